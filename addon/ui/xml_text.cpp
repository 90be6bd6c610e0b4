/*
 * Hands both arguments unchanged to xml_escape_wide and returns its result.
 */
#include "addon/ui/xml_text.h"

#include "framework/core/string_utils.h"

namespace Archi_frame
{
std::u16string to_xml_text(const std::u16string& text, bool escape_markup)
{
    return xml_escape_wide(text, escape_markup);
}
} // namespace Archi_frame
