/*
 * Turns whatever a callback body raises into a plain result for the host. Both wrappers install
 * the translator before running the body; guarded_call then sorts the exception by type and passes
 * its text to show_internal_error, while quiet_guarded_call drops it.
 */
#include "framework/core/callback_guard.h"

#include <exception>

#include "framework/core/archi_exception.h"
#include "framework/core/archi_exception_dlg.h"
#include "framework/core/structured_exception.h"
#include "win/windows.h"

namespace Archi_frame
{
void show_internal_error(const std::string& message)
{
    // Reporting must never fail into the host either.
    try
    {
        Archi_exception_dlg dialog(message);
        dialog.run_modal();
    }
    catch (...)
    {
    }
}

// User_abort_err does not derive from Archi_exception, so without its own handler it would reach
// the last one and open the dialog.
int guarded_call(const std::function<int()>& body, int failure_result)
{
    _set_se_translator(&translate_structured_exception);
    try
    {
        return body();
    }
    catch (const User_abort_err&)
    {
        // The user abandoned an input: not a failure.
        return failure_result;
    }
    catch (const Archi_exception& e)
    {
        show_internal_error(e.get_system_message());
    }
    catch (const std::exception& e)
    {
        // Wrapped only to get the standard-library prefix in front of what().
        show_internal_error(Archi_except_std(e).get_system_message());
    }
    catch (...)
    {
        show_internal_error("No internal error information is available.");
    }
    return failure_result;
}

int quiet_guarded_call(const std::function<int()>& body, int failure_result)
{
    _set_se_translator(&translate_structured_exception);
    try
    {
        return body();
    }
    catch (...)
    {
        return failure_result;
    }
}
} // namespace Archi_frame
