/*
 * Copies names and file locations out of host records that the events only point to, answering an
 * empty value when the record or the field is null.
 */
#include "framework/app/file_events.h"

namespace Archi_frame
{
GS::UniString io_event::get_name() const
{
    if (record == nullptr || record->name == nullptr)
        return GS::UniString();
    return *record->name;
}

Archi_file file_event::get_location() const
{
    // The record arrives untyped, so this cast relies on host_file_record matching its layout.
    const auto* file = static_cast<const host_file_record*>(record);
    if (file == nullptr || file->location == nullptr)
        return Archi_file();
    return Archi_file(*file->location);
}

Archi_file io_event::get_location() const
{
    if (record == nullptr || record->location == nullptr)
        return Archi_file();
    return Archi_file(*record->location);
}
} // namespace Archi_frame
