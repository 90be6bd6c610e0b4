// The application object's small services: locations and versions, GUID texts, Teamwork rights and
// object sets, menu items, views, groups, printing and library folders. Each is a thin wrapper
// around one or two host calls and keeps no state.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "GS/memory.h"
#include "IO/file_system.h"
#include "IO/location.h"
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_handle.h"
#include "framework/core/host_requests.h"
#include "framework/core/menu_item_flags.h"
#include "framework/core/project_context.h"
#include "framework/core/string_utils.h"
#include "host/api_teamwork.h"
#include "host/api_views.h"
#include "win/windows.h"

namespace Archi_frame
{
namespace
{
// Right ids and the Teamwork object sets they name; the ids of a pair share one set.
struct right_entry
{
    // The ids from first to last, both ends included; a single id has the same number twice, as
    // 1029 does.
    std::int32_t first;
    std::int32_t last;
    const char* guid;
};
// Ids outside these ranges, such as 1023 to 1028, have no object set: permission_object_guid
// leaves the GUID at its default for them, and has_permission grants them. An id added here also
// needs a branch in has_permission, or it is granted without asking the host.
constexpr right_entry right_table[] = {
    {1001, 1002, "702A8569-EA8F-4de8-900C-696980FB13D6"},
    {1003, 1004, "4C036A66-C2FF-4c3b-9FF4-F45A810B5F84"},
    {1005, 1006, "A36401CC-77B1-4410-BCEB-A7684706A17F"},
    {1007, 1008, "08B4B9BB-3DD6-4ea1-A084-80D80B8B7742"},
    {1009, 1010, "4779D92D-ACFB-429d-91E5-1D585B9D2CE5"},
    {1011, 1012, "5D8068E2-7430-4871-9D67-E06001F256A1"},
    {1013, 1014, "156BCF98-CFA6-4be0-BC2C-8252D640A9FB"},
    {1015, 1016, "B83F2FD1-0AD4-4c41-A8EB-6D7558B0A120"},
    {1017, 1018, "CDC7AC39-A204-4bf9-ACEF-39343CC9E064"},
    {1019, 1020, "5B6A4F99-C72D-4811-90A5-6D696E1AB51F"},
    {1021, 1022, "F97013BD-662E-42a1-A749-9C73CD2D0790"},
    {1029, 1029, "34569E4B-9250-4460-BA7D-1D32A83DB9FB"},
    {1030, 1030, "D13F8A89-2AEC-4c32-B04E-85A5393F9C47"},
    {1037, 1037, "3E3C2443-ABC6-41f2-8304-EF39DBD17B2C"},
    {1060, 1061, "258B2630-3098-48ea-8923-F712214FBDAE"},
    {1062, 1062, "A806E46D-9A0A-4fd0-AFB4-B6401CECE9DA"},
};

// UuidCreate's answer for an identifier that is unique on this computer only: still usable.
constexpr RPC_STATUS uuid_local_only = 1824;

// Runs one of the two host requests that fill a database record, passed as a function pointer so
// that the database and window queries share the same failure handling.
bool read_database(GSErrCode (*request)(host_database_info&), host_database_info& info)
{
    // The callers declare the record without initialising it, so it is cleared here before the
    // host sees it.
    info = host_database_info{};
    return request(info) == NoError;
}

// Copies the host's conflict list into `conflicts` and frees it.
void take_conflicts(host_teamwork_conflicts& list, std::vector<std::int16_t>& conflicts)
{
    // Old entries go even when the host returns no list, so the caller never sees conflicts of an
    // earlier call.
    conflicts.clear();
    if (list.members == nullptr)
        return;
    // The handle's real size limits the copy as well as the reported count: with a count of 5 and
    // a handle of 6 bytes, available is 3 and three ids are copied.
    const std::int64_t available =
        BMGetHandleSize(list.members) / static_cast<std::int64_t>(sizeof(std::int16_t));
    const auto* ids = reinterpret_cast<const std::int16_t*>(*list.members);
    for (std::int64_t i = 0; i < list.count && i < available; ++i)
        conflicts.push_back(ids[i]);
    // The ids have to be copied before this point, since `ids` points into the memory that is
    // released here. The fields are then reset so that the record no longer refers to it.
    host_handle(list.members).reset();
    list.members = nullptr;
    list.count = 0;
}

// Asks for the state of one object set. The conflict list is taken over whatever the status is,
// because the handle in it must be freed in every case.
std::int32_t object_set_status(const GS::Guid& guid, std::vector<std::int16_t>& conflicts)
{
    host_teamwork_conflicts list{};
    const std::int32_t status = host().host_teamwork_get_object_set_status(&guid, &list);
    take_conflicts(list, conflicts);
    return status;
}
} // namespace

GSHandle allocate_clear_handle(std::int64_t size)
{
    return BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
}

// With ignore_case both texts are lower-cased before the tails are compared: "Door.GSM" and ".gsm"
// compare 4 characters from position 4 and match. An empty suffix matches every text.
bool string_ends_with(const std::string& text, const std::string& suffix, bool ignore_case)
{
    // Without this test the subtraction in the comparison below would wrap round for a suffix
    // longer than the text.
    if (suffix.size() > text.size())
        return false;
    const std::string t = ignore_case ? convert_to_lower(text) : text;
    const std::string s = ignore_case ? convert_to_lower(suffix) : suffix;
    if (s.size() > t.size()) // lower-casing through the code page may change a length
        return false;
    return t.compare(t.size() - s.size(), s.size(), s) == 0;
}

// ---- project data

void addon_application::set_data_provider(project_data_provider* data_provider)
{
    // The provider is kept even when no project is open; an open project is switched to it at
    // once. Only the pointer is stored, and nothing here deletes it.
    provider = data_provider;
    if (project != nullptr)
        project->set_provider(data_provider);
}

// ---- locations and versions

std::string addon_application::get_addon_folder() const
{
    IO::Location location;
    if (host().host_get_own_location(&location) != NoError)
        return std::string();
    // Two names are dropped from the end: C:\A\B\module becomes C:\A. get_module_path puts a
    // folder name and a file name back on.
    location.DeleteLastLocalName();
    location.DeleteLastLocalName();
    GS::UniString path;
    if (location.ToPath(&path) != NoError)
        return std::string();
    return to_narrow(path.ToU16());
}

std::string addon_application::get_module_path() const
{
    return get_addon_folder() + "\\" + get_tools_folder_name() + "\\" + file_name;
}

// Reads the version from the file's Windows version resource, not from a constant in the code.
// Every failure gives an empty text.
std::string addon_application::get_file_version() const
{
    const std::string path = get_module_path();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    // Size 0 means that the file has no version information or could not be read.
    if (size == 0)
        return std::string();
    std::vector<unsigned char> buffer(size);
    void* block = nullptr;
    unsigned length = 0;
    // The query for "\" yields the fixed version record as a pointer into `buffer`, so the buffer
    // must stay alive until the record is copied. The length is checked first, because a shorter
    // block would make the copy read too far.
    if (GetFileVersionInfoA(path.c_str(), handle, size, buffer.data()) == 0 ||
        VerQueryValueA(buffer.data(), "\\", &block, &length) == 0 || block == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO))
        return std::string();
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, block, sizeof info);
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(info.dwFileVersionMS >> 16),
                  unsigned(info.dwFileVersionMS & 0xFFFFu), unsigned(info.dwFileVersionLS >> 16),
                  unsigned(info.dwFileVersionLS & 0xFFFFu));
    return text;
}

// ---- identifiers

bool addon_application::new_guid_text(std::string& text) const
{
    // `text` is written only on success; after a false answer it still holds what the caller had
    // in it.
    UUID uuid{};
    const RPC_STATUS made = UuidCreate(&uuid);
    if (made != RPC_S_OK && made != uuid_local_only)
        return false;
    unsigned char* formatted = nullptr;
    if (UuidToStringA(&uuid, &formatted) != RPC_S_OK || formatted == nullptr)
        return false;
    // The formatted text belongs to the RPC runtime, so it is copied first and then given back
    // with RpcStringFreeA.
    text = reinterpret_cast<const char*>(formatted);
    RpcStringFreeA(&formatted);
    return true;
}

// ---- Teamwork

bool addon_application::is_teamwork_project() const
{
    // A host that does not answer counts as no Teamwork project, and has_permission then grants
    // every right.
    host_project_info info{};
    if (host_request::project_info(info) != NoError)
        return false;
    return info.teamwork != 0;
}

bool addon_application::has_teamwork_connection() const
{
    return host().host_teamwork_has_connection();
}

bool addon_application::is_teamwork_online() const
{
    return host().host_teamwork_is_online();
}

bool addon_application::is_working_offline() const
{
    // A project outside Teamwork is never working offline, whatever the connection state is.
    return is_teamwork_project() && !is_teamwork_online();
}

// Looks up the object set of a right id: 1003 and 1004 both give the second entry of the table.
// The GUID is reset first, so an id that is not listed gives the default GUID and not the caller's
// old value.
void addon_application::permission_object_guid(GS::Guid& guid, std::int32_t right_id) const
{
    guid = GS::Guid();
    for (const right_entry& entry : right_table)
    {
        if (right_id >= entry.first && right_id <= entry.last)
        {
            guid = GS::Guid(entry.guid);
            return;
        }
    }
}

// The tests run from general to specific: outside Teamwork everything is allowed, in Teamwork
// without a connection nothing is, and only then does the host decide by the object set.
bool addon_application::has_permission(std::int32_t right_id) const
{
    if (!is_teamwork_project())
        return true;
    if (!has_teamwork_connection())
        return false;
    GS::Guid guid;
    permission_object_guid(guid, right_id);
    // Both checks are wrapped in lambdas so that the host is asked only for the right that the id
    // calls for.
    const auto create = [&] { return host().host_teamwork_has_create_right(&guid); };
    const auto modify = [&] { return host().host_teamwork_has_modify_right(&guid); };
    // From 1001 to 1022 an odd id asks for the create right and the even id after it for the
    // modify right: 1003 creates, 1004 modifies. The pair 1060 and 1061 runs the other way round,
    // even for create and odd for modify, and is therefore named separately.
    if ((right_id >= 1001 && right_id <= 1022 && right_id % 2 == 1) || right_id == 1060)
        return create();
    if ((right_id >= 1001 && right_id <= 1022 && right_id % 2 == 0) || right_id == 1061)
        return modify();
    // These ids stand alone in the table, so either right is enough; the modify right is asked for
    // only when the create right is missing.
    if (right_id == 1029 || right_id == 1030 || right_id == 1037 || right_id == 1062)
        return create() || modify();
    return true;
}

// Returns the host's status unchanged and replaces the contents of `conflicts`. Rights are not
// checked here, unlike in the reserve and release methods.
std::int32_t addon_application::get_reservation_state(std::int32_t right_id,
                                                      std::vector<std::int16_t>& conflicts) const
{
    GS::Guid guid;
    permission_object_guid(guid, right_id);
    return object_set_status(guid, conflicts);
}

bool addon_application::reserve_permission_object(std::int32_t right_id) const
{
    if (!has_permission(right_id))
        return false;
    GS::Guid guid;
    permission_object_guid(guid, right_id);
    std::vector<std::int16_t> conflicts;
    // Only a free set is reserved. One that this user already holds skips the call and still ends
    // in true; one held by somebody else skips it too and ends in false.
    if (object_set_status(guid, conflicts) == HOST_TW_FREE)
    {
        host_teamwork_conflicts list{};
        const GSErrCode err = host().host_teamwork_reserve_object_set(&guid, &list);
        take_conflicts(list, conflicts);
        if (err != NoError)
            return false;
    }
    // The status is asked for again, so the answer reflects what the host now reports and not
    // merely that the reserve call succeeded.
    return object_set_status(guid, conflicts) == HOST_TW_RESERVED_BY_ME;
}

bool addon_application::release_permission_object(std::int32_t right_id) const
{
    if (!has_permission(right_id))
        return false;
    GS::Guid guid;
    permission_object_guid(guid, right_id);
    std::vector<std::int16_t> conflicts;
    // The release is tried only for a set this user holds. A set that was already free gives true,
    // and one held by another user gives false without a release call.
    if (object_set_status(guid, conflicts) == HOST_TW_RESERVED_BY_ME &&
        host().host_teamwork_release_object_set(&guid) != NoError)
        return false;
    return object_set_status(guid, conflicts) == HOST_TW_FREE;
}

// ---- menu items

bool addon_application::enable_menu_item(std::int16_t menu_id, std::int32_t item_index, bool enable) const
{
    // The host's flag says disabled, so the wish is negated: enabling an item clears the flag.
    return change_menu_item_flag(menu_id, item_index, HOST_MENU_DISABLED, !enable);
}

bool addon_application::check_menu_item(std::int16_t menu_id, std::int32_t item_index, bool check) const
{
    return change_menu_item_flag(menu_id, item_index, HOST_MENU_CHECKED, check);
}

bool addon_application::is_menu_item_enabled(std::int16_t menu_id, std::int32_t item_index) const
{
    std::int32_t flags = 0;
    // False also when the flags cannot be read, so a false answer does not prove that the item is
    // disabled.
    return read_menu_item_flags(menu_id, item_index, flags) && (flags & HOST_MENU_DISABLED) == 0;
}

bool addon_application::is_menu_item_marked(std::int16_t menu_id, std::int32_t item_index) const
{
    std::int32_t flags = 0;
    return read_menu_item_flags(menu_id, item_index, flags) && (flags & HOST_MENU_CHECKED) != 0;
}

bool addon_application::try_enable_menu_item(std::int16_t menu_id, std::int32_t item_index) const
{
    // The answer is the reverse of enable_menu_item's: false means that the flag was changed, true
    // that it was not.
    return !change_menu_item_flag(menu_id, item_index, HOST_MENU_DISABLED, false);
}

bool addon_application::try_disable_menu_item(std::int16_t menu_id, std::int32_t item_index) const
{
    return !change_menu_item_flag(menu_id, item_index, HOST_MENU_DISABLED, true);
}

std::string addon_application::get_menu_item_text(std::int16_t menu_id, std::int32_t item_index) const
{
    host_menu_item_ref ref{menu_id, 0, item_index};
    GS::UniString text;
    // An empty result can be an item without text or a failed request; the caller cannot tell them
    // apart.
    if (host_request::menu_item_text(ref, text) != NoError)
        return std::string();
    return to_narrow(text.ToU16());
}

bool addon_application::set_menu_item_text(std::int16_t menu_id, std::int32_t item_index,
                                           const std::string& text) const
{
    host_menu_item_ref ref{menu_id, 0, item_index};
    GS::UniString item_text(to_wide(text));
    return host_request::set_menu_item_text(ref, item_text) == NoError;
}

// ---- views, databases, groups, printing

bool addon_application::is_current_database(std::int32_t database_type) const
{
    host_database_info info;
    // The type is compared only after a successful read, so a silent host gives false for every
    // type, even 0.
    return read_database(&host_request::current_database, info) && info.type_id == database_type;
}

bool addon_application::is_front_window(std::int32_t window_type) const
{
    host_database_info info;
    return read_database(&host_request::current_window, info) && info.type_id == window_type;
}

bool addon_application::is_floor_plan_current() const
{
    return is_current_database(HOST_DB_FLOOR_PLAN);
}

std::int32_t addon_application::current_database_number() const
{
    host_database_info info;
    if (!read_database(&host_request::current_database, info))
        return -1;
    // The -1 above stands for a host that gave no answer.
    return info.database_id.number;
}

bool addon_application::view_settings_on() const
{
    return host_request::set_view_settings(true) == NoError;
}

bool addon_application::view_settings_off() const
{
    return host_request::set_view_settings(false) == NoError;
}

bool addon_application::set_view_option(std::uint8_t value) const
{
    if (value != 1 && value != 2)
        return false;
    // The complete options record is read first and only one field is changed before it is written
    // back, so the other options keep their values. The attribute index from the read goes back
    // with it.
    host_view_options options{};
    std::int32_t attribute_index = 0;
    if (host_request::view_options(options, attribute_index) != NoError)
        return true;
    options.option_35 = value;
    return host_request::change_view_options(options, attribute_index) != NoError;
}

bool addon_application::get_view_option(std::uint8_t& value) const
{
    host_view_options options{};
    std::int32_t attribute_index = 0;
    // True means failure here, and `value` then keeps what the caller had in it.
    if (host_request::view_options(options, attribute_index) != NoError)
        return true;
    value = options.option_35;
    return false;
}

bool addon_application::groups_suspended() const
{
    bool suspended = false;
    (void)host_request::groups_suspended(suspended); // unanswered: not suspended
    return suspended;
}

bool addon_application::set_groups_suspended(bool wanted) const
{
    // The host can only toggle the state, so the current one is read first; toggling when the
    // wanted state is already set would undo it.
    if (groups_suspended() == wanted)
        return true;
    return host_request::toggle_groups_suspended() == NoError;
}

bool addon_application::print(std::int16_t value, std::uint8_t first, std::uint8_t second) const
{
    host_print_record record{};
    record.value = value;
    record.flag_a = first;
    record.flag_b = second;
    // This flag is fixed; the caller chooses only the value and the other two flags.
    record.flag_c = 1;
    return host_request::print_front_window(record) == NoError;
}

// Creates a chain of folders below the selected library and returns the location of the last one,
// or null on failure. Names are separated by colons: "A:B" creates A in the library and B in A. An
// empty path creates nothing and returns the library's own location. Folders made before a failure
// stay.
std::unique_ptr<IO::Location> addon_application::create_library_folder(const std::string& path) const
{
    host_library_list list{};
    if (host().host_environment_get_libraries(&list) != NoError)
        return nullptr;
    // Not used here, but the receiver's to delete.
    const std::unique_ptr<IO::Location> single(list.single_location);
    list.single_location = nullptr;
    std::unique_ptr<IO::Location> location;
    auto* entries =
        list.libraries != nullptr ? reinterpret_cast<host_library_entry*>(*list.libraries) : nullptr;
    const std::int64_t available =
        list.libraries != nullptr
            ? BMGetHandleSize(list.libraries) / static_cast<std::int64_t>(sizeof(host_library_entry))
            : 0;
    // The reported count is cut to what the handle can hold, so neither the selection nor the
    // clean-up below reaches past its end.
    const std::int64_t count = std::min<std::int64_t>(list.count, available);
    // A selected index outside the list names no library: there is nowhere to create the folders.
    if (entries != nullptr && list.selected_index >= 0 && list.selected_index < count)
    {
        // Running out of memory is caught here because the host's list still has to be cleaned up;
        // leaving now would leak it.
        try
        {
            location = std::make_unique<IO::Location>(entries[list.selected_index].location());
        }
        catch (const std::bad_alloc&)
        {
            location.reset();
        }
    }
    // Freeing the handle releases raw memory and runs no destructors, so each location in it is
    // destroyed by hand first. The selected one has already been copied.
    for (std::int64_t i = 0; i < count; ++i)
        entries[i].location().~Location();
    host_handle(list.libraries).reset();
    list.libraries = nullptr;
    if (!location)
        return nullptr;

    std::string rest = path;
    while (!rest.empty())
    {
        // Without a further colon, find gives npos and the name takes all that is left. After "A:"
        // the rest is empty and the loop ends, so a trailing colon adds no folder.
        const std::size_t colon = rest.find(':');
        const std::string name = rest.substr(0, colon);
        IO::Location folder = *location;
        if (folder.AppendToLocal(IO::Name(name.c_str())) != NoError)
            return nullptr;
        const GSErrCode err = IO::fileSystem.CreateFolder(folder);
        // A folder that already exists is accepted, so the same path can be requested again.
        if (err != NoError && err != IO::ERR_EXISTS)
            return nullptr;
        *location = folder;
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    }
    return location;
}
} // namespace Archi_frame
