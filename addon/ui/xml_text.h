#pragma once
// The form in which the notes user interface writes a text into XML: every code point above ASCII
// as a decimal character reference, "&" and, with `escape_markup`, the markup characters as entities.
#include <string>

namespace Archi_frame
{
std::u16string to_xml_text(const std::u16string& text, bool escape_markup);
} // namespace Archi_frame
