/*
 * Gives a slab's height and plan direction from its record and keeps its polygon in step with the
 * host memo. The polygon is read at construction when a memo is supplied, and otherwise through
 * the memo operations at the end.
 */
#include "framework/elements/archi_slab.h"

#include <cmath>
#include <new>

#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
Archi_slab::Archi_slab() : Archi_plate_element(HOST_TYPE_SLAB, true) {}

Archi_slab::Archi_slab(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_plate_element(record, drawing, neig)
{
}

Archi_slab::Archi_slab(const host_element& record, const host_element_memo& memo, Archi_drawing* drawing)
    : Archi_plate_element(record, drawing, nullptr)
{
    // A failed read leaves the slab marked as not loaded.
    set_loaded(Archi_polygon_memo::read_from_host_memo(this->record.polygon, memo));
}

Archi_slab::~Archi_slab() = default;

Archi_element* Archi_slab::make_from_host(const host_element& record, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    return new (std::nothrow) Archi_slab(record, drawing, neig);
}

void register_slab_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_SLAB] = &Archi_slab::make_from_host;
}

bool Archi_slab::get_height(double& value)
{
    value = record.height;
    return true;
}

Archi_point Archi_slab::direction_vector() const
{
    const double a = record.direction[0];
    const double b = record.direction[1];
    const double length = std::sqrt(a * a + b * b);
    // A zero pair names no direction: the slab keeps the plan's x axis.
    if (record.direction_flag == 0 || round_to_decimals(length, coordinate_decimals) == 0.0)
        return Archi_point(1, 0, 0);
    // The pair is turned a quarter to the left and scaled to length 1: (3, 4) has length 5 and
    // gives (-0.8, 0.6).
    return Archi_point(-b / length, a / length, 0);
}

// ---- memo

bool Archi_slab::memo_defaults()
{
    // No outline is made up: the defaults succeed only if a polygon is already there.
    return has_polygon();
}

bool Archi_slab::read_memo_parts(const host_element_memo& memo)
{
    return Archi_polygon_memo::read_from_host_memo(record.polygon, memo);
}

bool Archi_slab::write_memo_parts(host_element_memo& memo)
{
    return Archi_polygon_memo::write_to_host_memo(record.polygon, memo, false, false);
}
} // namespace Archi_frame
