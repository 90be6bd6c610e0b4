// The edit mode of the project, kept in the default parameters of the library part
// "vtrl_edit_mode" that the add-on's scripts read.
#include <algorithm>
#include <cstring>

#include "GS/memory.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/core/string_utils.h"
#include "framework/model/archi_drawing.h"
#include "host/api_elements.h"
#include "host/api_library.h"

namespace Archi_frame
{
namespace
{
// The record starts zeroed, which leaves is_text at 0 and keeps a zero behind a name cut to the
// field's size less one.
host_change_param number_change(const char* name, double value)
{
    host_change_param change{};
    std::strncpy(change.name, name, sizeof change.name - 1);
    change.real = value;
    return change;
}

host_change_param text_change(const char* name, const std::u16string& text)
{
    host_change_param change{};
    std::strncpy(change.name, name, sizeof change.name - 1);
    change.is_text = 1;
    // Longer text is cut one short of the field, so the last element keeps the zero from the
    // initialiser.
    const std::size_t n = std::min(text.size(), std::size(change.text) - 1);
    std::copy_n(text.begin(), n, change.text);
    return change;
}
} // namespace

// The type number does two jobs in write_edit_mode: it indexes the table of type names and picks
// which value field is sent. The other value fields keep their defaults and are not read.
GSErrCode project_context::set_edit_mode(const std::string& name, std::int32_t value)
{
    edit_mode mode;
    mode.name = to_wide(name);
    mode.value_type = 0;
    mode.integer = value;
    return write_edit_mode(mode);
}

GSErrCode project_context::set_edit_mode(const std::string& name, double value)
{
    edit_mode mode;
    mode.name = to_wide(name);
    mode.value_type = 1;
    mode.real = value;
    return write_edit_mode(mode);
}

GSErrCode project_context::set_edit_mode(const std::string& name, const std::string& text)
{
    edit_mode mode;
    mode.name = to_wide(name);
    mode.value_type = 2;
    // The record's text field holds 255 characters and its zero.
    const std::size_t n = std::min(text.size(), sizeof mode.text - 1);
    std::memcpy(mode.text, text.data(), n);
    mode.text[n] = '\0';
    return write_edit_mode(mode);
}

// Finds the library part, opens its parameters, sends the changes one by one, closes the
// parameters and rebuilds the front window. A part that cannot be found ends the call before
// anything is opened or redrawn.
GSErrCode project_context::write_edit_mode(const edit_mode& mode)
{
    host_libpart part{};
    const std::u16string part_name = u"vtrl_edit_mode";
    std::copy_n(part_name.begin(), std::min<std::size_t>(part_name.size(), 255), part.doc_name);
    GSErrCode answer = host().host_libpart_search(&part, false);
    // A search can succeed and still leave the index at 0; that counts as not found, so index 0
    // never reaches the parameter calls.
    if (answer == NoError && part.index == 0)
        answer = HOST_ERR_LIBPART_NOT_FOUND;
    if (answer != NoError)
        return answer;

    host_param_owner owner{};
    owner.library_index = part.index;
    owner.type_id = HOST_TYPE_OBJECT;
    // Zeroed so that the clean-up after closing can tell an array that was delivered from one that
    // never came, for instance when opening fails.
    host_get_params params{};
    answer = host_request::open_parameters(owner);
    if (answer == NoError)
    {
        answer = host_request::get_parameters(params);
        if (answer == NoError)
        {
            static const char* const type_names[] = {"Integer", "Real", "String"};
            std::vector<host_change_param> changes;
            // For set_edit_mode("Roof", 2) the list is EditModeName "Roof", EditModeType
            // "Integer", EditModeIntVal 2.0 and EditModeSet 1.0. Only the value parameter that
            // fits the type is sent; the other two are left as they are in the part.
            changes.push_back(text_change("EditModeName", mode.name));
            changes.push_back(text_change("EditModeType", to_wide(type_names[mode.value_type])));
            if (mode.value_type == 0)
                changes.push_back(number_change("EditModeIntVal", mode.integer));
            else if (mode.value_type == 1)
                changes.push_back(number_change("EditModeRealVal", mode.real));
            else
                changes.push_back(text_change("EditModeStrVal", to_wide(mode.text)));
            // The set flag goes last because the loop stops at the first failure: it is sent only
            // once name, type and value have been accepted.
            changes.push_back(number_change("EditModeSet", 1.0));
            for (host_change_param& change : changes)
                if ((answer = host_request::change_parameter(change)) != NoError)
                    break;
            if (answer == NoError)
            {
                // The same record is filled again by the next call, so the first array is disposed
                // of beforehand; its handle would otherwise be overwritten and lost.
                if (params.params != nullptr)
                    host().host_memo_dispose_handle_array(&params.params);
                answer = host_request::get_parameters(params);
            }
        }
        (void)host_request::close_parameters(); // the change stands or failed already
    }
    if (params.params != nullptr)
        host().host_memo_dispose_handle_array(&params.params);

    // This part runs whether or not the change succeeded, and its outcome does not touch the
    // answer. Sections and elevations have their database rebuilt, other windows the window
    // itself; if the current window is unknown, nothing is rebuilt.
    host_database_info window{};
    if (host_request::current_window(window) == NoError)
    {
        Archi_plan* plan = get_plan(0, false);
        if (window.type_id == HOST_DB_SECTION || window.type_id == HOST_DB_ELEVATION)
            plan->rebuild_database();
        else
            plan->rebuild_window();
    }
    // The change's own result: a failed change is not reported as success.
    return answer;
}
} // namespace Archi_frame
