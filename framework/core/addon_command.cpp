/*
 * Builds and reads parameter lists for commands of other add-ons, and sends those commands through
 * the host. The entries live in the host's list, reached through one handle: each method fills a
 * host_command_record and passes it to host_utility_request with a request code. A parameter is
 * copied into C++ strings when it is read, so it outlives the list. The two call functions pass
 * the list's handle on and leave its ownership unchanged.
 */
#include "framework/core/addon_command.h"

#include <utility>

#include "GS/memory.h"
#include "framework/core/host_binding.h"

namespace Archi_frame
{
namespace
{
// Request codes for the host's parameter lists. ICLP creates a list and FCLP frees one, so both
// get the address of the handle; NCLP counts, GCLP reads, ACLP appends and CCLP changes an entry,
// and these get the handle itself.
constexpr std::uint32_t ICLP = host_fourcc("ICLP");
constexpr std::uint32_t FCLP = host_fourcc("FCLP");
constexpr std::uint32_t NCLP = host_fourcc("NCLP");
constexpr std::uint32_t GCLP = host_fourcc("GCLP");
constexpr std::uint32_t ACLP = host_fourcc("ACLP");
constexpr std::uint32_t CCLP = host_fourcc("CCLP");

// Keeps the list handle in state 1 while the host reads from it, and puts the previous state back
// however the read ends.
class handle_state_scope
{
  public:
    explicit handle_state_scope(GSHandle handle) : handle(handle), kept(BMModifyHandleState(handle, 1)) {}
    ~handle_state_scope() { BMModifyHandleState(handle, kept); }
    // Not copyable: a second object would put the old state back while the first still needs state
    // 1.
    handle_state_scope(const handle_state_scope&) = delete;
    handle_state_scope& operator=(const handle_state_scope&) = delete;

  private:
    GSHandle handle;
    std::int32_t kept;
};

// Building a std::string from a null pointer is undefined, so null becomes an empty text first.
const char* text_or_empty(const char* text)
{
    return text != nullptr ? text : "";
}
} // namespace

// The values of the other types keep their defaults, and operator== compares all fields with the
// type among them: integer 3 and real 3.0 are different parameters.
command_parameter::command_parameter(std::string name, std::int32_t value)
    : name(std::move(name)), type(integer_type), integer(value)
{
}

command_parameter::command_parameter(std::string name, double value)
    : name(std::move(name)), type(real_type), real(value)
{
}

command_parameter::command_parameter(std::string name, std::string text)
    : name(std::move(name)), type(text_type), text(std::move(text))
{
}

command_parameter::command_parameter(std::string name, const char* text)
    : command_parameter(std::move(name), std::string(text_or_empty(text)))
{
}

// The host writes the new handle through the pointer. After a failure the object stays usable:
// adding, counting, reading and changing all test for a null handle first.
command_parameter_list::command_parameter_list() : owned(true)
{
    if (host().host_utility_request(ICLP, &handle, nullptr) != NoError)
        handle = nullptr;
}

command_parameter_list::command_parameter_list(GSHandle list) : handle(list), owned(false) {}

command_parameter_list::~command_parameter_list()
{
    // An owned list is freed only while the host is bound, since the request goes through it.
    if (owned && handle != nullptr && host_is_bound())
        host().host_utility_request(FCLP, &handle, nullptr);
}

void command_parameter_list::add(command_parameter parameter)
{
    if (handle == nullptr || parameter.get_type() == command_parameter::none)
        return;
    host_command_record record{};
    // The record only points at the texts of `parameter`. It was taken by value, so they stay
    // valid until the host call below returns.
    record.name = parameter.get_name().c_str();
    record.type = parameter.get_type();
    record.integer = parameter.get_integer();
    record.real = parameter.get_number();
    record.text = parameter.get_text().c_str();
    host().host_utility_request(ACLP, handle, &record);
}

std::int32_t command_parameter_list::count() const
{
    if (handle == nullptr)
        return 0;
    std::int32_t n = 0;
    // A failed count is reported as 0, which also makes get refuse every index.
    if (host().host_utility_request(NCLP, handle, &n) != NoError)
        return 0;
    return n;
}

command_parameter command_parameter_list::get(std::int32_t index) const
{
    // Indexes start at 1: in a list of 3 entries 1 to 3 are valid, while 0 and 4 give a parameter
    // of type none. The count is asked from the host on each call.
    if (handle == nullptr || index < 1 || index > count())
        return {};
    // Stays in force until the return, so the texts are copied while the handle is still in state
    // 1.
    const handle_state_scope state(handle);
    host_command_record record{};
    record.index = index;
    if (host().host_utility_request(GCLP, handle, &record) != NoError)
        return {};
    // The record's texts point into the host's list: copied here, before anything else can change it.
    const std::string name = text_or_empty(record.name);
    // The type decides which field of the record is read and which constructor is chosen; an
    // unknown type gives a default parameter.
    switch (record.type)
    {
    case command_parameter::text_type:
        return {name, std::string(text_or_empty(record.text))};
    case command_parameter::integer_type:
        return {name, record.integer};
    case command_parameter::real_type:
        return {name, record.real};
    default:
        return {};
    }
}

// Shared by all the setters. An entry is found by name or by index, never both: a name that is not
// null sets the index to 0.
void command_parameter_list::change(const char* name, std::int32_t index, std::int32_t type,
                                    std::int32_t integer, double real, const std::string& text)
{
    if (handle == nullptr)
        return;
    host_command_record record{};
    record.name = name;
    record.index = name == nullptr ? index : 0;
    record.type = type;
    record.integer = integer;
    record.real = real;
    // The text goes along only for a text parameter. The pointer is valid during the call because
    // the caller's string outlives it.
    record.text = type == command_parameter::text_type ? text.c_str() : nullptr;
    host().host_utility_request(CCLP, handle, &record);
}

void command_parameter_list::set_integer(const std::string& name, std::int32_t value)
{
    change(name.c_str(), 0, command_parameter::integer_type, value, 0, {});
}

void command_parameter_list::set_integer(std::int32_t index, std::int32_t value)
{
    change(nullptr, index, command_parameter::integer_type, value, 0, {});
}

void command_parameter_list::set_real(const std::string& name, double value)
{
    change(name.c_str(), 0, command_parameter::real_type, 0, value, {});
}

void command_parameter_list::set_real(std::int32_t index, double value)
{
    change(nullptr, index, command_parameter::real_type, 0, value, {});
}

void command_parameter_list::set_text(const std::string& name, const std::string& value)
{
    change(name.c_str(), 0, command_parameter::text_type, 0, 0, value);
}

void command_parameter_list::set_text(std::int32_t index, const std::string& value)
{
    change(nullptr, index, command_parameter::text_type, 0, 0, value);
}

bool command_parameter_list::clear()
{
    if (!owned)
        return false;
    // The answer covers the free alone. If the free works but the new list cannot be created, the
    // result is still true and the handle stays null.
    const bool freed = host().host_utility_request(FCLP, &handle, nullptr) == NoError;
    if (freed)
        handle = nullptr;
    // A list the host would not free is still the host's to keep: its handle is not given up.
    GSHandle fresh = nullptr;
    if (freed && host().host_utility_request(ICLP, &fresh, nullptr) == NoError)
        handle = fresh;
    return freed;
}

// Counts equal entries and stops at the second: for A, B, A and the parameter A it ends at index
// 3. A parameter found once in the list is no duplicate.
bool command_parameter_list::has_duplicate(const command_parameter& parameter) const
{
    const std::int32_t n = count();
    std::int32_t equal = 0;
    for (std::int32_t i = 1; i <= n && equal < 2; ++i)
        if (get(i) == parameter)
            ++equal;
    return equal >= 2;
}

bool addon_command_available(const addon_identifier& addon)
{
    const GSErrCode answer = host().host_addon_command_test(&addon, 0, 0);
    // The two error codes come from an add-on that is there but does not know command 0; any other
    // error counts as absent.
    return answer == NoError || answer == HOST_ERR_COMMAND_UNSUPPORTED || answer == HOST_ERR_COMMAND_VERSION;
}

bool addon_command_available_version(const addon_identifier& addon, std::uint32_t command_id,
                                     std::int32_t version)
{
    return host().host_addon_command_test(&addon, command_id, version) == NoError;
}

bool call_addon_command(const addon_identifier& addon, std::uint32_t command_id, std::int32_t version,
                        const command_parameter_list* parameters, GSHandle* result, bool silent)
{
    // No parameter object and a list whose creation failed look the same to the host: both pass a
    // null handle.
    GSHandle list = parameters != nullptr ? parameters->get_handle() : nullptr;
    return host().host_addon_command_call(&addon, command_id, version, list, result, silent) == NoError;
}

bool call_addon_command_in_project(const addon_identifier& addon, const GS::UniString& location,
                                   std::uint32_t command_id, std::int32_t version,
                                   const command_parameter_list* parameters, bool silent,
                                   host_command_done_fn done, GSErrCode* answer)
{
    GSHandle list = parameters != nullptr ? parameters->get_handle() : nullptr;
    const GSErrCode code =
        host().host_addon_command_call_later(&location, &addon, command_id, version, list, silent, done);
    // The code is handed over on success as well as on failure, so the caller can read the reason
    // behind a false result.
    if (answer != nullptr)
        *answer = code;
    return code == NoError;
}
} // namespace Archi_frame
