#include "framework/elements/archi_group_type.h"

#include <new>

namespace Archi_frame
{
Archi_group_type::Archi_group_type() : Archi_memo_element(HOST_TYPE_GROUP, false) {}

Archi_group_type::Archi_group_type(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

Archi_group_type::Archi_group_type(const Archi_group_type& other)
    : Archi_memo(), Archi_memo_element(other), Archi_group_memo()
{
}

Archi_group_type::~Archi_group_type() = default;

Archi_element* Archi_group_type::make_from_host(const host_element& record, Archi_drawing* drawing,
                                                const host_neig* neig)
{
    return new (std::nothrow) Archi_group_type(record, drawing, neig);
}

Archi_memo* Archi_group_type::memo_part()
{
    return get_index() != 0 ? this : nullptr;
}

void register_group_type_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_GROUP] = &Archi_group_type::make_from_host;
}
} // namespace Archi_frame
