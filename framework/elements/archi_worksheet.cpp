/*
 * Wraps the host's worksheets and details in one shared base, which does all the work on the
 * record, the polygon memo and the owned database. The two classes on top only supply their
 * element type and database type, and a static creator that the factory calls for host records of
 * that type. Creating an element with a marker gathers two records and two memos first and sends
 * them to the host in a single call.
 */
#include "framework/elements/archi_worksheet.h"

#include <cstring>
#include <new>

#include "framework/library/archi_object.h"

namespace Archi_frame
{
Archi_view_sheet::Archi_view_sheet(std::int32_t type_id, std::int32_t database_type)
    : Archi_memo_element(type_id, true), database_type(database_type)
{
}

Archi_view_sheet::Archi_view_sheet(const host_element& record, Archi_drawing* drawing, const host_neig* neig,
                                   std::int32_t database_type)
    : Archi_memo_element(record, drawing, neig), database_type(database_type)
{
}

// Archi_memo is a virtual base, built by the most derived class, so the copy constructors of the
// worksheet and the detail name it again.
Archi_view_sheet::Archi_view_sheet(const Archi_view_sheet& other)
    : Archi_memo(), Archi_memo_element(other), Archi_polygon_memo(), database_type(other.database_type)
{
}

bool Archi_view_sheet::read_memo_parts(const host_element_memo& memo)
{
    return read_from_host_memo(record.polygon, memo);
}

bool Archi_view_sheet::write_memo_parts(host_element_memo& memo)
{
    // Named in full because this class also overrides a one-argument write_to_host_memo, which
    // goes through Archi_memo_element instead.
    return Archi_polygon_memo::write_to_host_memo(record.polygon, memo, false, false);
}

bool Archi_view_sheet::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen});
}

bool Archi_view_sheet::uses_line_type(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.line_type});
}

void Archi_view_sheet::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen});
}

void Archi_view_sheet::set_line_type(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

host_database_info& Archi_view_sheet::get_database_info(host_database_info& info) const
{
    // Clears whatever the caller had in the structure. The type comes from the constructor, not
    // from the record.
    info = host_database_info{};
    info.type_id = database_type;
    info.database_id = record.own_database;
    return info;
}

// The database type is not compared, only the two parts of the id.
bool Archi_view_sheet::is_own_database(const host_database_info& info) const
{
    return info.database_id.family == record.own_database.family &&
           info.database_id.number == record.own_database.number;
}

bool Archi_view_sheet::create_with_marker(Archi_drawing* drawing, Archi_object& marker)
{
    host_element_memo own{};
    if (!record_steps::own_or_host_memo(*this, *this, own))
        return false;
    host_element marker_record{};
    // Only the object's part of the record is copied; the rest of the larger host record stays
    // zero.
    std::memcpy(static_cast<void*>(&marker_record), &marker.object_record(), HOST_OBJECT_RECORD_PART);
    host_element_memo marker_memo{};
    if (!marker.copy_element_memo(marker_memo))
    {
        // The marker's memo is disposed of after a failed copy too, since it may be partly filled.
        record_steps::dispose_memo(marker_memo);
        record_steps::dispose_memo(own);
        return false;
    }
    // Tells the host that the marker's record comes with a memo.
    marker_record.head.has_memo = 1;
    // The host works on a local copy of the record, and take_back then brings it into this
    // element, whether or not the creation succeeded.
    host_element full = full_record();
    const bool done = create_in_host_ext(full, sends_memo() ? &own : nullptr, drawing, &marker_record,
                                         &marker_memo, nullptr, nullptr);
    take_back(full);
    // Both memos are ours: the host keeps copies of what it was given.
    record_steps::dispose_memo(marker_memo);
    record_steps::dispose_memo(own);
    return done;
}

Archi_worksheet::Archi_worksheet() : Archi_view_sheet(HOST_TYPE_WORKSHEET, HOST_DB_WORKSHEET) {}

Archi_worksheet::Archi_worksheet(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_view_sheet(record, drawing, neig, HOST_DB_WORKSHEET)
{
}

Archi_element* Archi_worksheet::make_from_host(const host_element& record, Archi_drawing* drawing,
                                               const host_neig* neig)
{
    // Null when memory runs out; an exception from the constructor itself would still pass
    // through. The caller owns the object.
    return new (std::nothrow) Archi_worksheet(record, drawing, neig);
}

Archi_detail::Archi_detail() : Archi_view_sheet(HOST_TYPE_DETAIL, HOST_DB_DETAIL) {}

Archi_detail::Archi_detail(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_view_sheet(record, drawing, neig, HOST_DB_DETAIL)
{
}

Archi_element* Archi_detail::make_from_host(const host_element& record, Archi_drawing* drawing,
                                            const host_neig* neig)
{
    // Null when memory runs out, as for the worksheet.
    return new (std::nothrow) Archi_detail(record, drawing, neig);
}

// Must run before the factory meets a detail record; a creator already entered for the type is
// replaced.
void register_detail_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_DETAIL] = &Archi_detail::make_from_host;
}

void register_worksheet_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_WORKSHEET] = &Archi_worksheet::make_from_host;
}
} // namespace Archi_frame
