#include "framework/elements/archi_lamp.h"

#include <new>

#include "framework/elements/archi_record_element.h"
#include "framework/library/lib_part_creators.h"

namespace Archi_frame
{
Archi_lamp::Archi_lamp(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_object(record, drawing, neig)
{
}

Archi_lamp::Archi_lamp(const Archi_object& other) : Archi_memo(), Archi_object(other)
{
    set_loaded(false);
}

Archi_lamp::Archi_lamp(const Archi_lamp& other) : Archi_lamp(static_cast<const Archi_object&>(other)) {}

Archi_lamp::~Archi_lamp() = default;

Archi_element* Archi_lamp::make_from_host(const host_element& record, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    return new (std::nothrow) Archi_lamp(record, drawing, neig);
}

Archi_element* Archi_lamp::make_from_lib_part(const host_libpart& libpart, std::int32_t variation)
{
    host_element full;
    host_element_memo memo;
    if (!read_lib_part_defaults(HOST_TYPE_LAMP, variation, full, memo))
        return nullptr;
    reinterpret_cast<host_object_record&>(full).library_index = libpart.index;
    Archi_element* made = new (std::nothrow) Archi_lamp(full, nullptr, nullptr);
    record_steps::dispose_memo(memo);
    return made;
}

void register_lamp_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_LAMP] = &Archi_lamp::make_from_host;
}
} // namespace Archi_frame
