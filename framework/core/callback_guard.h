#pragma once
// The exception barrier of every host callback: nothing may unwind into the host.
#include <functional>
#include <string>

namespace Archi_frame
{
// Installs the structured-exception translator for this thread, runs `body` and answers its result.
// An Archi_exception, a standard exception or anything else is reported in the internal-error
// dialog and `failure_result` is answered; a user abort (User_abort_err) returns it quietly.
int guarded_call(const std::function<int()>& body, int failure_result = 0);

// As guarded_call, but a failure is answered without the dialog: for calls the caller made silent,
// which must never wait for the user.
int quiet_guarded_call(const std::function<int()>& body, int failure_result);

// Shows the internal-error dialog modally with `message`.
void show_internal_error(const std::string& message);
} // namespace Archi_frame
