#include "framework/core/application_services.h"

#include "framework/core/archi_exception.h"

namespace Archi_frame
{
namespace
{
application_services& (*application_source)() = nullptr;
} // namespace

void install_application(application_services& (*source)())
{
    application_source = source;
}

application_services& application()
{
    // framework/app installs it while the module loads, before any caller can run.
    if (application_source == nullptr)
        throw Archi_exception("", "The application object is not installed.");
    return application_source();
}

project_services* current_project()
{
    return application().get_current_project();
}
} // namespace Archi_frame
