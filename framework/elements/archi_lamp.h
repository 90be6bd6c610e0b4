#pragma once
// The wrapper of the host's lamps: a library-part object that answers every element operation as an
// object does.
#include <cstdint>

#include "framework/library/archi_object.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_lamp : public Archi_object
{
  public:
    Archi_lamp(const host_element& record, Archi_drawing* owner, const host_neig* neig);
    // From any object wrapper; the memo data start not loaded.
    explicit Archi_lamp(const Archi_object& other);
    Archi_lamp(const Archi_lamp& other);
    Archi_lamp& operator=(const Archi_lamp&) = delete;
    ~Archi_lamp() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* owner,
                                         const host_neig* neig);
    // From the lamp tool's defaults of the variation, with the part's library index; null when the
    // host cannot give the defaults.
    static Archi_element* create_from_lib_part(const host_libpart& libpart, std::int32_t variation);
};

void register_lamp_creators(element_factory_map& factory);
} // namespace Archi_frame
