#pragma once
// Free functions over the system's two kinds of text: narrow text (bytes in the ANSI code page) and
// wide text (UTF-16 code units). All code-page work goes through the host's conversions.
// Nothing here raises except the host's GS::OutOfMemoryException when a temporary buffer cannot be
// allocated; bad input gives 0, the empty text or false.
#include <cstdint>
#include <string>

#include "GS/types.h"

namespace Archi_frame
{
// Conversions between the kinds. A null C string or buffer is taken as the empty text.
std::string make_string(const char* text);
std::string copy_string(const std::string& text);
std::string copy_string(const char* text);
std::string to_narrow(const std::u16string& text);
std::string to_narrow_c(const char16_t* text);
std::string convert_to_narrow(const std::u16string& text);
// The same as convert_to_narrow, into `out`, whose room serves again (a caller converting many texts
// allocates once).
void convert_to_narrow(const std::u16string& text, std::string& out);
std::u16string to_wide(const std::string& text);
std::u16string to_wide_c(const char* text);
std::u16string make_wide_string(const char16_t* text);
std::u16string copy_wide_string(const std::u16string& text);
std::u16string copy_wide_string(const char16_t* text);
std::u16string convert_to_wide(const std::string& text);

// Letter case, as the host folds it (per byte for narrow text, per code unit for wide text).
std::string convert_to_upper(const std::string& text);
std::string convert_to_lower(const std::string& text);
std::string capitalize_first(const std::string& text);
std::u16string wide_to_upper(const std::u16string& text);
std::u16string wide_to_lower(const std::u16string& text);
std::u16string wide_capitalize_first(const std::u16string& text);
// Upper-case copies for comparisons that ignore letter case (type names, story names, request
// names and categories); the same folding as convert_to_upper and wide_to_upper.
std::string to_upper_copy(const std::string& text);
std::u16string to_upper_copy_wide(const std::u16string& text);

// Numbers to text: "%i", "%.6g", "%.14g", "%lli" and unsigned decimal.
std::string int_to_string(std::int32_t value);
std::string float_to_string(float value);
std::string real_to_string(double value);
std::string int64_to_string(std::int64_t value);
std::string ulong_to_string(std::uint32_t value);
std::u16string int_to_wide(std::int32_t value);
std::u16string float_to_wide(float value);
std::u16string real_to_wide(double value);
std::u16string int64_to_wide(std::int64_t value);
std::u16string ulong_to_wide(std::uint32_t value);

// Text to numbers with the C library's contract: leading blanks skipped, the longest numeric prefix
// converted, 0 when there is none. Integer results saturate at the 32-bit range.
double string_to_real(const std::string& text);
double text_to_real(const char* text, char** end);
std::int32_t string_to_long(const std::string& text);
double wide_string_to_real(const std::u16string& text);
double wide_to_real(const char16_t* text, char16_t** end);
std::int32_t wide_to_long(const std::u16string& text);
// Digits, a leading '-' and (unless integer_only) any number of '.'; the empty text passes.
bool is_numeric_text(const std::string& text, bool integer_only);

// GUIDs and times in the host's text forms; the empty text for text the host cannot read as a GUID.
std::string canonical_guid_text(const char* guid_text);
std::u16string guid_text_wide(const char* guid_text);
std::string time_to_string(GSTime time, std::uint32_t flags);
std::u16string time_to_wide(GSTime time, std::uint32_t flags);

// XML character data. '&' always becomes "&amp;"; with escape_all the quote, apostrophe, '<' and '>'
// become entities as well. Anything outside ASCII becomes a numeric reference (per ANSI byte for
// narrow text, per code point for wide text), and characters XML cannot hold become U+FFFD.
std::string xml_escape(const std::string& text, bool escape_all);
std::u16string xml_escape_wide(const std::u16string& text, bool escape_all);
// Turns the five named entities back into characters, "&amp;" first; numeric references stay.
std::string xml_unescape(const std::string& text);
std::u16string xml_unescape_wide(const std::u16string& text);

// Cuts `levels` trailing components off a backslash-separated path, in place, keeping the trailing
// backslash; a level count below 1 leaves the path unchanged. Returns the path.
std::string& strip_path_levels(std::string& path, std::int32_t levels);
} // namespace Archi_frame
