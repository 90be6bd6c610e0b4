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

  protected:
    // The group memo never loads, so store sends the memo the host keeps. A new group has none
    // there and nothing of its own: it is created without a memo.
    Archi_memo* memo_part() override;
    bool memo_defaults() override { return group_defaults(); }
    bool read_memo_parts(const host_element_memo& memo) override { return read_group_memo(memo); }
    bool write_memo_parts(host_element_memo& memo) override { return write_group_memo(memo); }
};

void register_group_type_creators(element_factory_map& factory);
} // namespace Archi_frame
