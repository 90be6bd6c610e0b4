// Commands of other add-ons and the parameter lists they exchange.
#include <algorithm>

#include "GS/memory.h"
#include "api_services.h"
#include "host/project.h"

namespace vqhost
{
// Both parts of the id must match. Null means that the add-on is not registered.
addon_registration* host_model::find_addon(const host_module_id& id)
{
    for (addon_registration& a : addons)
        if (a.id.developer_id == id.developer_id && a.id.local_id == id.local_id)
            return &a;
    return nullptr;
}

GSErrCode host_model::test_addon_command(const host_module_id& id, std::uint32_t command_id,
                                         std::int32_t version)
{
    const addon_registration* addon = find_addon(id);
    if (addon == nullptr)
        return HOST_ERR_ADDON_MISSING;
    // A preset answer replaces the search through the commands, so it can refuse a command that
    // exists or accept one that does not.
    if (addon->test_answer)
        return *addon->test_answer;
    // Remembers that the id was seen with another version. With versions 1 and 2 on offer, asking
    // for 2 passes over the first and succeeds, asking for 3 gives HOST_ERR_COMMAND_VERSION, and
    // an unknown id gives HOST_ERR_COMMAND_UNSUPPORTED.
    bool offered = false;
    for (const addon_registration::command& c : addon->commands)
    {
        if (c.id != command_id)
            continue;
        if (c.version == version)
            return NoError;
        offered = true;
    }
    return offered ? HOST_ERR_COMMAND_VERSION : HOST_ERR_COMMAND_UNSUPPORTED;
}

// Also serves as the test of whether a handle is a parameter list at all, as the entries live in
// the model and not in the handle's memory.
std::vector<command_parameter_entry>* host_model::parameter_list(GSHandle handle)
{
    const auto it = parameter_lists.find(handle);
    return it == parameter_lists.end() ? nullptr : &it->second;
}
} // namespace vqhost

namespace vqhost::services
{
namespace
{
// Selectors of parameter_list_request: ICLP creates a list, FCLP frees it, NCLP counts its
// entries, GCLP reads one, ACLP appends one and CCLP changes one.
constexpr std::uint32_t ICLP = host_fourcc("ICLP");
constexpr std::uint32_t FCLP = host_fourcc("FCLP");
constexpr std::uint32_t NCLP = host_fourcc("NCLP");
constexpr std::uint32_t GCLP = host_fourcc("GCLP");
constexpr std::uint32_t ACLP = host_fourcc("ACLP");
constexpr std::uint32_t CCLP = host_fourcc("CCLP");

bool valid_type(std::int32_t type)
{
    return type == HOST_PARAM_TEXT || type == HOST_PARAM_INTEGER || type == HOST_PARAM_REAL;
}

// The value fields of a record by its type; the fields of the other types stay cleared.
void set_value(command_parameter_entry& entry, const host_command_record& record)
{
    entry.type = record.type;
    entry.integer = record.type == HOST_PARAM_INTEGER ? record.integer : 0;
    entry.real = record.type == HOST_PARAM_REAL ? record.real : 0;
    // A null text is stored as an empty string, so the entry can always hand out a valid pointer
    // later.
    entry.text = record.type == HOST_PARAM_TEXT && record.text != nullptr ? record.text : "";
}

GSErrCode create_list(GSHandle* handle)
{
    if (handle == nullptr)
        return HOST_ERR_BADPARS;
    // A small real handle, so that the memory manager's handle operations work on it.
    GSHandle list = BMAllocateHandle(8, ALLOCATE_CLEAR, 0);
    if (list == nullptr)
        return HOST_ERR_MEMFULL;
    // The handle only acts as the key; its own bytes stay unused.
    model().parameter_lists[list] = {};
    *handle = list;
    return NoError;
}

// The list is erased while the handle value is still there to look it up. The caller's variable
// ends up null, so freeing it again gives HOST_ERR_BADPARS.
GSErrCode free_list(GSHandle* handle)
{
    if (handle == nullptr || model().parameter_list(*handle) == nullptr)
        return HOST_ERR_BADPARS;
    model().parameter_lists.erase(*handle);
    BMKillHandle(handle);
    *handle = nullptr;
    return NoError;
}
} // namespace

bool is_parameter_list_selector(std::uint32_t selector)
{
    return selector == ICLP || selector == FCLP || selector == NCLP || selector == GCLP || selector == ACLP ||
           selector == CCLP;
}

GSErrCode parameter_list_request(std::uint32_t selector, void* par1, void* par2)
{
    host_model& m = model();
    // A scripted answer comes before any look at the parameters, so the request then has no effect
    // on a list.
    if (const auto scripted = m.utility_answers.find(selector); scripted != m.utility_answers.end())
        return scripted->second;
    if (selector == ICLP)
        return create_list(static_cast<GSHandle*>(par1));
    if (selector == FCLP)
        return free_list(static_cast<GSHandle*>(par1));

    // From here par1 is the list handle itself, whereas ICLP and FCLP take a pointer to a handle.
    std::vector<command_parameter_entry>* list = m.parameter_list(static_cast<GSHandle>(par1));
    if (list == nullptr || par2 == nullptr)
        return HOST_ERR_BADPARS;
    const auto count = static_cast<std::int32_t>(list->size());
    if (selector == NCLP)
    {
        *static_cast<std::int32_t*>(par2) = count;
        return NoError;
    }
    if (selector == GCLP)
    {
        auto* record = static_cast<host_command_record*>(par2);
        if (record->index < 1 || record->index > count)
            return HOST_ERR_BADINDEX;
        const command_parameter_entry& entry = (*list)[static_cast<std::size_t>(record->index - 1)];
        // Name and text point into the stored entry and are not copies, so they are good only
        // until the list is changed or freed.
        record->name = entry.name.c_str();
        record->type = entry.type;
        record->integer = entry.integer;
        record->real = entry.real;
        record->text = entry.text.c_str();
        return NoError;
    }
    const auto* record = static_cast<const host_command_record*>(par2);
    // Checked only after GCLP has returned, because for that selector the type is an output and
    // may hold anything on entry.
    if (!valid_type(record->type))
        return HOST_ERR_BADPARS;
    if (selector == ACLP)
    {
        command_parameter_entry entry;
        entry.name = record->name != nullptr ? record->name : "";
        set_value(entry, *record);
        // Names are not checked for duplicates. A later change by name then reaches the first
        // match, and the others only by index.
        list->push_back(entry);
        return NoError;
    }
    // 'CCLP'
    command_parameter_entry* target = nullptr;
    // A name takes precedence and the index is then ignored. Without a name the index counts from
    // 1.
    if (record->name != nullptr)
    {
        const auto it =
            std::find_if(list->begin(), list->end(),
                         [&](const command_parameter_entry& e) { return e.name == record->name; });
        if (it == list->end())
            return HOST_ERR_BADNAME;
        target = &*it;
    }
    else
    {
        if (record->index < 1 || record->index > count)
            return HOST_ERR_BADINDEX;
        target = &(*list)[static_cast<std::size_t>(record->index - 1)];
    }
    // Replaces type and value but not the name, so an integer entry can become a text entry in
    // place.
    set_value(*target, *record);
    return NoError;
}

namespace
{
// Logs the call, then runs the command when the test lets it; `ran` tells whether it did.
GSErrCode run_command(addon_command_call call, GSHandle params, GSHandle* result, bool& ran)
{
    ran = false;
    host_model& m = model();
    call.had_parameters = params != nullptr;
    // The log gets its own copy of the parameters, so it still shows what was passed if the
    // command edits or frees the list.
    if (const auto* list = m.parameter_list(params); list != nullptr)
        call.parameters = *list;
    GSErrCode answer = m.test_addon_command(call.addon, call.command_id, call.version);
    // A handle that is no parameter list never reaches the command.
    if (answer == NoError && params != nullptr && m.parameter_list(params) == nullptr)
        answer = HOST_ERR_BADPARS;
    // The position is kept instead of a reference, because the command may make calls of its own
    // that grow the log. Logging before the run also puts the outer call ahead of those.
    const std::size_t logged = m.command_calls.size();
    m.command_calls.push_back(call);
    if (answer == NoError)
    {
        ran = true;
        // Not null here, since test_addon_command answers NoError only for a registered add-on.
        const addon_registration* addon = m.find_addon(call.addon);
        // If a preset answer allowed a command that has no matching function, the loop runs
        // nothing, the answer stays NoError and ran is still true.
        for (const addon_registration::command& c : addon->commands)
            if (c.id == call.command_id && c.version == call.version && c.run)
            {
                const addon_command_fn run = c.run; // the command may change the registry
                answer = run(call, params, result);
                break;
            }
    }
    m.command_calls[logged].answer = answer;
    return answer;
}
} // namespace

GSErrCode command_test(const host_module_id* addon, std::uint32_t command_id, std::int32_t version)
{
    if (addon == nullptr)
        return HOST_ERR_BADPARS;
    return model().test_addon_command(*addon, command_id, version);
}

// Runs the command before returning. The parameter list stays with the caller, as nothing here
// frees it.
GSErrCode command_call(const host_module_id* addon, std::uint32_t command_id, std::int32_t version,
                       GSHandle params, GSHandle* result, bool silent)
{
    if (addon == nullptr)
        return HOST_ERR_BADPARS;
    addon_command_call call;
    call.addon = *addon;
    call.command_id = command_id;
    call.version = version;
    call.silent = silent;
    bool ran = false;
    return run_command(call, params, result, ran);
}

// The command runs within this call and nothing is queued, so done is called before the function
// returns. The location must not be empty; it is logged but plays no part in finding the add-on.
GSErrCode command_call_later(const GS::UniString* location, const host_module_id* addon,
                             std::uint32_t command_id, std::int32_t version, GSHandle params, bool silent,
                             host_command_done_fn done)
{
    if (addon == nullptr || location == nullptr || location->IsEmpty())
        return HOST_ERR_BADPARS;
    addon_command_call call;
    call.later = true;
    call.location = *location;
    call.addon = *addon;
    call.command_id = command_id;
    call.version = version;
    call.silent = silent;
    call.had_callback = done != nullptr;
    bool ran = false;
    const GSErrCode answer = run_command(call, params, nullptr, ran);
    // A call refused before the run is reported by the return value alone. Once it has run, done
    // also receives an error the command itself returned.
    if (ran && done != nullptr)
        done(params, answer);
    return answer;
}
} // namespace vqhost::services
