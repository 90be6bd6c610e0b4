#pragma once
// Group elements (type 28): their record kept and written back whole, with the memo the host
// keeps for them.
#include "framework/elements/archi_record_element.h"
#include "framework/model/archi_group_memo.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_group_type : public Archi_memo_element<host_group_record>, public Archi_group_memo
{
  public:
    // The type id alone: no defaults are read.
    Archi_group_type();
    Archi_group_type(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_group_type(const Archi_group_type& other);
    Archi_group_type& operator=(const Archi_group_type&) = delete;
    ~Archi_group_type() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);

    // The group memo never loads: without a memo given, store and create send the element's memo
    // as the host keeps it, which for a new group is the empty memo. A memo given is sent as it is.
    bool store(const host_element* templ, host_element_memo* memo) override;
    bool create(Archi_drawing* drawing) override;

  protected:
    Archi_memo* memo_part() override { return this; }
    bool memo_defaults() override { return group_defaults(); }
    bool read_memo_parts(const host_element_memo& memo) override { return read_group_memo(memo); }
    bool write_memo_parts(host_element_memo& memo) override { return write_group_memo(memo); }
};

void register_group_type_creators(element_factory_map& factory);
} // namespace Archi_frame
