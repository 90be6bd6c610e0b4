/*
 * Turns a library-part type into a list of file names by searching the loaded libraries' folders,
 * and a list position back into a host library part. A change of type or pattern clears the list
 * and runs scan, which takes the extension and file type from a table shared by the browsers. The
 * search hands its files to Record_libparts, which appends to the browser's own names. Positions
 * therefore hold only until the next rescan.
 */
#include "framework/library/archi_library_browser.h"

#include <algorithm>
#include <map>
#include <memory>

#include "GS/memory.h"
#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "framework/core/string_utils.h"
#include "host/api_views.h"

namespace Archi_frame
{
namespace
{
struct file_kind
{
    const char* extension;
    const char* file_type;
};

// Shared by every browser, filled by the first.
std::map<std::int32_t, file_kind>& file_kinds()
{
    static std::map<std::int32_t, file_kind> kinds;
    return kinds;
}

const char* const creator_code = "GSAC";
} // namespace

bool Library::Record_libparts::inspect_file(const Archi_file& file)
{
    std::u16string name;
    // A file whose name cannot be read is left out, and the result is true all the same.
    if (file.get_name(name))
        names->push_back(name);
    return true;
}

Archi_library_browser::Archi_library_browser()
{
    std::map<std::int32_t, file_kind>& kinds = file_kinds();
    if (!kinds.empty())
        return;
    // Objects and plan signs share one extension and file type, so both types list the same files.
    kinds[HOST_LIBPART_OBJECT] = {"GSM", "GSYM"};
    kinds[HOST_LIBPART_PLAN_SIGN] = {"GSM", "GSYM"};
    kinds[HOST_LIBPART_MACRO] = {"GDL", "TEXT"};
    kinds[HOST_LIBPART_PROPERTY] = {"GPS", ".GPS"};
    kinds[HOST_LIBPART_DOOR] = {"DOR", "DSYM"};
    kinds[HOST_LIBPART_WINDOW] = {"WIN", "WSYM"};
    kinds[HOST_LIBPART_LAMP] = {"LMP", "LSYM"};
    kinds[HOST_LIBPART_LABEL] = {"LSM", ".LSM"};
    kinds[HOST_LIBPART_ROOM] = {"RSM", "RSYM"};
}

void Archi_library_browser::set_type(std::int32_t new_type)
{
    // The same type again does not rescan; set_name_pattern has to go through 0 for that.
    if (new_type == type)
        return;
    type = new_type;
    names.clear();
    // The table check also keeps scan's lookup with at from throwing for a type without files.
    if (type != 0 && file_kinds().count(type) != 0)
        scan();
}

bool Archi_library_browser::set_name_pattern(const std::u16string& pattern)
{
    const std::int32_t remembered = type;
    set_type(0);
    name_pattern = pattern;
    set_type(remembered);
    return !names.empty();
}

std::u16string Archi_library_browser::name_at(std::int32_t index) const
{
    // The sign is tested first, since a negative index would turn into a huge one in the cast.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size())
        throw Archi_except_badindex("Archi_library_browser");
    return names[static_cast<std::size_t>(index)];
}

bool Archi_library_browser::find_libpart(host_libpart& record, std::int32_t index) const
{
    // The caller's record is cleared even when the call then fails, and the search sees only the
    // name and type set below.
    record = host_libpart{};
    std::u16string name;
    try
    {
        name = name_at(index);
    }
    catch (const Archi_except_badindex&)
    {
        return false;
    }
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 255), record.doc_name);
    record.type_id = type;
    return host().host_libpart_search(&record, false) == NoError;
}

void Archi_library_browser::scan()
{
    host_library_list list{};
    if (host().host_environment_get_libraries(&list) != NoError)
        return;
    // The single location is the receiver's whatever is scanned.
    const std::unique_ptr<IO::Location> single(list.single_location);
    list.single_location = nullptr;
    GSHandle entries = list.libraries;
    const file_kind& kind = file_kinds().at(type);
    const file_search_filter filter(to_narrow(name_pattern), kind.extension, creator_code, kind.file_type);
    Library::Record_libparts recorder(&names);
    if (entries != nullptr)
        BMModifyHandleState(entries, BM_HANDLE_LOCKED);
    // The count is checked against what the handle holds.
    const std::int64_t fits =
        entries != nullptr ? BMGetHandleSize(entries) / static_cast<std::int64_t>(sizeof(host_library_entry))
                           : 0;
    // With room for 3 entries and a reported count of 5, only 3 are visited, in the scan and in
    // the destruction below alike.
    const std::int64_t count = std::clamp<std::int64_t>(list.count, 0, fits);
    auto* records = entries != nullptr ? reinterpret_cast<host_library_entry*>(*entries) : nullptr;
    if (list.single != 0)
    {
        // The libraries are loaded from one location: that one is scanned, not the entries.
        if (single != nullptr)
            search_state.find_files(Archi_file(*single), recorder, filter);
    }
    else
        for (std::int64_t i = 0; i < count; ++i)
            search_state.find_files(Archi_file(records[i].location()), recorder, filter);
    // Entries are released even when the single location was scanned instead of them.
    if (entries == nullptr)
        return;
    // Each entry's location was built in place by the host: destroy it before the handle goes.
    for (std::int64_t i = 0; i < count; ++i)
        records[i].location().~Location();
    BMModifyHandleState(entries, BM_HANDLE_UNLOCKED);
    BMKillHandle(&entries);
}
} // namespace Archi_frame
