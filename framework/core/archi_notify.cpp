/*
 * Turns the stored kind and title into one application alert; show passes on the button number,
 * while ask reduces it to a bool.
 */
#include "framework/core/archi_notify.h"

#include "framework/core/application_services.h"

namespace Archi_frame
{
std::int16_t Archi_notify::show(const std::string& message)
{
    return application().alert(kind, title, message, "OK", "", "");
}

bool Archi_confirm::ask(const std::string& message)
{
    return application().alert(kind, title, message, "OK", "Cancel", "") == 1;
}
} // namespace Archi_frame
