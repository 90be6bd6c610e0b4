#include "framework/io/language_file.h"

#include "GS/unistring.h"
#include "framework/core/host_binding.h"

namespace Archi_frame
{
bool language_file::load()
{
    GS::UniString text;
    if (host().host_environment_request(host_fourcc("ULNG"), &text, nullptr) != NoError)
    {
        ui_language.clear();
        return false;
    }
    ui_language = text.ToU16();
    return true;
}
} // namespace Archi_frame
