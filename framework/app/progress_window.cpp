/*
 * Drives the host's progress display through requests while keeping a small local record of it: a
 * text prefix and an open flag. Opening clears the prefix, so a prefix has to be set after opening
 * and before the phase that should carry it. The open flag changes through this object's own calls
 * or by assignment from another object, so it tells what was asked for, not what the host shows.
 */
#include "framework/app/progress_window.h"
#include "framework/core/host_requests.h"

#include "framework/core/host_binding.h"
#include "framework/core/string_utils.h"

namespace Archi_frame
{
// The host's answers to the window's requests are not reported: the progress display is advisory.

progress_window::~progress_window()
{
    // The binding is tested as well because this object can outlive the host's services; without
    // them no request is sent.
    if (open_flag && close_on_destruction && host_is_bound())
        (void)host_request::close_progress();
}

progress_window::progress_window(const progress_window& other)
    : prefix(other.prefix), open_flag(other.open_flag), close_on_destruction(false)
{
}

progress_window& progress_window::operator=(const progress_window& other)
{
    // The close-on-destruction flag is never copied: this object keeps its own.
    prefix = other.prefix;
    open_flag = other.open_flag;
    return *this;
}

void progress_window::open(const std::string& title, std::int16_t phases)
{
    GS::UniString host_title(to_wide(title));
    (void)host_request::open_progress(host_title, phases);
    prefix.clear();
    open_flag = true;
}

void progress_window::next_phase(const std::string& text, std::int32_t maximum)
{
    GS::UniString phase_text(to_wide(prefix + text));
    (void)host_request::next_progress_phase(phase_text, maximum);
}

void progress_window::advance(std::int32_t increment)
{
    (void)host_request::advance_progress(increment);
}

bool progress_window::cancelled() const
{
    // Other answers, errors included, count as not cancelled, so a loop polling this carries on.
    return host_request::progress_cancel_state() == HOST_ERR_CANCEL;
}

void progress_window::set_prefix(const std::string& text)
{
    // With "Floor" the stored prefix is "Floor ", and next_phase("walls", 10) then shows "Floor
    // walls".
    prefix = text.empty() ? std::string() : text + " ";
}

void progress_window::close()
{
    (void)host_request::close_progress();
    open_flag = false;
}
} // namespace Archi_frame
