/*
 * Changes one parameter of a label part through the host's parameter editing and makes the
 * resulting list the label tool's default. The steps depend on their order: open, read, change,
 * read again, close, and only then replace the list in the defaults. Two holders own the host's
 * handles, so the early returns free them too.
 */
#include "addon/labels/label_tool_defaults.h"

#include <cstring>

#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "host/api.h"
#include "host/api_elements.h"

using Archi_frame::host;
namespace host_request = Archi_frame::host_request;

namespace
{
// A parameter list the host handed out, disposed of with its array handles.
struct handed_parameters
{
    host_get_params list{};
    handed_parameters() = default;
    // Not copyable, because two holders of one handle would dispose of it twice.
    handed_parameters(const handed_parameters&) = delete;
    handed_parameters& operator=(const handed_parameters&) = delete;
    ~handed_parameters() { release(); }
    void release()
    {
        if (list.params != nullptr)
            host().host_memo_dispose_handle_array(&list.params);
        list.params = nullptr;
    }
    // Hands the handle over and clears the holder's own, so the destructor leaves it alone.
    GSHandle take()
    {
        GSHandle taken = list.params;
        list.params = nullptr;
        return taken;
    }
};

struct disposed_memo
{
    host_element_memo memo{};
    disposed_memo() = default;
    disposed_memo(const disposed_memo&) = delete;
    disposed_memo& operator=(const disposed_memo&) = delete;
    ~disposed_memo() { host().host_element_memo_dispose(&memo); }
};
} // namespace

bool set_default_label_update_notes(std::int32_t label_part)
{
    if (label_part == 0)
        return false;
    host_param_owner owner{};
    owner.library_index = label_part;
    owner.type_id = HOST_TYPE_LABEL;
    if (host_request::open_parameters(owner) != NoError)
        return false;
    // There is no early return between here and the closing call, so an opened parameter session
    // is closed on failure as well.
    handed_parameters changed;
    bool done = host_request::get_parameters(changed.list) == NoError;
    if (done)
    {
        host_change_param change{};
        // One byte less than the field is copied; the zeroed struct supplies the terminator.
        std::strncpy(change.name, "updateNotes", sizeof change.name - 1);
        change.real = 1.0;
        done = host_request::change_parameter(change) == NoError;
        if (done)
        {
            // The first list is disposed of before the second read overwrites its handle. The
            // second read is needed to pick up the values as they stand after the change.
            changed.release();
            done = host_request::get_parameters(changed.list) == NoError && changed.list.params != nullptr;
        }
    }
    (void)host_request::close_parameters(); // the list read stands either way
    if (!done)
        return false;

    host_element defaults{};
    defaults.head.type_id = HOST_TYPE_LABEL;
    disposed_memo memo;
    if (host().host_element_get_defaults(&defaults, &memo.memo) != NoError)
        return false;
    // The defaults' old list is freed first, as the next assignment would lose its handle.
    if (memo.memo.handles[HOST_MEMO_PARAMS] != nullptr)
        host().host_memo_dispose_handle_array(&memo.memo.handles[HOST_MEMO_PARAMS]);
    // From here on the memo owns the list, and its holder disposes of it on return.
    memo.memo.handles[HOST_MEMO_PARAMS] = changed.take();
    const host_element nothing{};
    return host().host_element_change_defaults(&defaults, &memo.memo, &nothing) == NoError;
}
