/*
 * Converts text between narrow and UTF-16 strings, changes letter case, formats and parses
 * numbers, and handles GUID, time, XML and path text. Conversions between the two kinds go through
 * the host's CHUnicode2ANSI and CHANSI2Unicode into an oversized buffer, and the result ends at
 * the first 0. Pointer arguments of the copy and _c functions pass through make_string or
 * make_wide_string, where null becomes the empty text. The XML functions share templates for both
 * kinds, so a change to an escape reaches narrow and wide output alike. No state is kept between
 * calls.
 */
#include "framework/core/string_utils.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GS/chars.h"
#include "GS/guid.h"
#include "GS/memory.h"
#include "GS/time.h"

// The narrow number conversions use the C library directly. They rely on the "C" locale, which the
// host program never changes; the wide forms go through the host's own locale-free parsers.

namespace Archi_frame
{
namespace
{
// A temporary array from the host's memory manager; a failed allocation raises the host's
// out-of-memory exception before anything is changed.
template <typename T> class host_buffer
{
  public:
    explicit host_buffer(std::size_t count) : data(static_cast<T*>(GS::NewOperator(count * sizeof(T))))
    {
        // The zero fill leaves a terminated, empty text even where a conversion writes nothing.
        std::fill(data, data + count, T(0));
    }
    ~host_buffer() { GS::DeleteOperator(data); }
    // The destructor frees the array, so a copy would free it a second time.
    host_buffer(const host_buffer&) = delete;
    host_buffer& operator=(const host_buffer&) = delete;
    T* get() const { return data; }

  private:
    T* data;
};

// Where long has 64 bits, 3000000000 becomes 2147483647 instead of wrapping to a negative number;
// where it has 32 bits, neither test can be true.
std::int32_t clamp_to_int32(long value)
{
    // On the original platform long is 32 bits and the C library saturates at its range.
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Going through unsigned char keeps a byte above 127 from being sign-extended when Ch is wider
// than char.
template <typename Ch> void append_ascii(std::basic_string<Ch>& out, const char* text)
{
    for (; *text != '\0'; ++text)
        out.push_back(static_cast<Ch>(static_cast<unsigned char>(*text)));
}

// Writes a decimal character reference: 233 becomes "&#233;".
template <typename Ch> void append_reference(std::basic_string<Ch>& out, std::uint32_t value)
{
    append_ascii(out, "&#");
    append_ascii(out, std::to_string(value).c_str());
    out.push_back(static_cast<Ch>(';'));
}

constexpr std::uint32_t replacement_character = 0xFFFD;

// Below the blank, XML 1.0 holds only tab, line feed and carriage return.
bool is_xml_control(std::uint32_t c)
{
    return c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D;
}

// The escapes shared by both kinds for the ASCII range; answers false when `c` is not one of them.
template <typename Ch> bool append_ascii_escape(std::basic_string<Ch>& out, std::uint32_t c, bool escape_all)
{
    // The ampersand is escaped whatever escape_all says, because a bare one would be read as the
    // start of an entity.
    if (c == '&')
    {
        append_ascii(out, "&amp;");
        return true;
    }
    // Without escape_all, quotes and angle brackets are not handled here, and the caller copies
    // them through unchanged.
    if (escape_all)
    {
        switch (c)
        {
        case '"':
            append_ascii(out, "&quot;");
            return true;
        case '\'':
            append_ascii(out, "&apos;");
            return true;
        case '<':
            append_ascii(out, "&lt;");
            return true;
        case '>':
            append_ascii(out, "&gt;");
            return true;
        default:
            break;
        }
    }
    if (is_xml_control(c))
    {
        // XML 1.0 forbids these characters even as references, so the control character itself is
        // lost and "&#65533;" stands in its place.
        append_reference(out, replacement_character);
        return true;
    }
    return false;
}

template <typename Ch> std::basic_string<Ch> unescape(std::basic_string<Ch> text)
{
    static const struct
    {
        const char* entity;
        char character;
    } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
    for (const auto& e : entities)
    {
        // The entity is rebuilt in the text's own character type, so one table serves both kinds.
        std::basic_string<Ch> entity;
        append_ascii(entity, e.entity);
        // The scan resumes after the inserted character, so "&amp;amp;" yields "&amp;" in this pass.
        for (auto pos = text.find(entity); pos != std::basic_string<Ch>::npos;
             pos = text.find(entity, pos + 1))
            text.replace(pos, entity.size(), 1, static_cast<Ch>(e.character));
    }
    return text;
}
} // namespace

// ---- Conversions between the kinds ----

std::string make_string(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

std::string copy_string(const std::string& text)
{
    return text;
}

std::string copy_string(const char* text)
{
    return make_string(text);
}

std::string to_narrow(const std::u16string& text)
{
    return convert_to_narrow(text);
}

std::string to_narrow_c(const char16_t* text)
{
    return convert_to_narrow(make_wide_string(text));
}

std::string convert_to_narrow(const std::u16string& text)
{
    // Two bytes are allowed for each code unit and for the terminator: 3 units get 8 bytes.
    const std::size_t capacity = 2 * (text.size() + 1);
    host_buffer<char> buffer(capacity);
    CHUnicode2ANSI(text.c_str(), -1, buffer.get(), static_cast<std::int32_t>(capacity), CC_Default, true,
                   nullptr);
    // strnlen stops at the capacity, so the scan stays inside the buffer even if no terminator was
    // written.
    return std::string(buffer.get(), strnlen(buffer.get(), capacity));
}

// Converts straight into the caller's string, whose storage is reused when it is large enough;
// this spares the temporary buffer of the other overload. Earlier contents of `out` are lost.
void convert_to_narrow(const std::u16string& text, std::string& out)
{
    const std::size_t capacity = 2 * (text.size() + 1);
    out.resize(capacity);
    CHUnicode2ANSI(text.c_str(), -1, out.data(), static_cast<std::int32_t>(capacity), CC_Default, true,
                   nullptr);
    // Cuts the string from its working capacity back to the converted text.
    out.resize(strnlen(out.data(), capacity));
}

std::u16string to_wide(const std::string& text)
{
    return convert_to_wide(text);
}

std::u16string to_wide_c(const char* text)
{
    return convert_to_wide(make_string(text));
}

std::u16string make_wide_string(const char16_t* text)
{
    return text != nullptr ? std::u16string(text) : std::u16string();
}

std::u16string copy_wide_string(const std::u16string& text)
{
    return text;
}

std::u16string copy_wide_string(const char16_t* text)
{
    return make_wide_string(text);
}

std::u16string convert_to_wide(const std::string& text)
{
    // One code unit for each byte is enough, since a double-byte character yields fewer units than
    // bytes; the extra unit holds the terminator.
    const std::size_t capacity = text.size() + 1;
    host_buffer<char16_t> buffer(capacity);
    CHANSI2Unicode(text.data(), static_cast<std::int32_t>(text.size()), buffer.get(),
                   static_cast<std::int32_t>(capacity), CC_Default, nullptr);
    // The string below is built from a bare pointer, so the last unit is forced to 0 to bound its
    // scan.
    buffer.get()[capacity - 1] = u'\0';
    return std::u16string(buffer.get());
}

// ---- Letter case ----

namespace
{
// Works on a copy, so the argument stays as it was. `count` goes to the host's case functions: the
// whole-text callers pass -1, capitalize_first passes 1.
std::string change_case(const std::string& text, bool upper, std::int32_t count)
{
    host_buffer<char> buffer(text.size() + 1);
    CHCopyC(text.c_str(), buffer.get());
    if (upper)
        CHtoUpper(buffer.get(), CC_Default, count);
    else
        CHtoLower(buffer.get(), CC_Default, count);
    return std::string(buffer.get());
}
} // namespace

std::string convert_to_upper(const std::string& text)
{
    return change_case(text, true, -1);
}

std::string to_upper_copy(const std::string& text)
{
    return convert_to_upper(text);
}

std::u16string to_upper_copy_wide(const std::u16string& text)
{
    return wide_to_upper(text);
}

std::string convert_to_lower(const std::string& text)
{
    return change_case(text, false, -1);
}

std::string capitalize_first(const std::string& text)
{
    if (text.empty())
        return std::string();
    return change_case(text, true, 1);
}

std::u16string wide_to_upper(const std::u16string& text)
{
    std::u16string result(text);
    // Each code unit is mapped on its own, so the text keeps its length and a surrogate pair is
    // not seen as one character.
    for (char16_t& c : result)
        c = GS::touupper(c);
    return result;
}

std::u16string wide_to_lower(const std::u16string& text)
{
    std::u16string result(text);
    for (char16_t& c : result)
        c = GS::toulower(c);
    return result;
}

std::u16string wide_capitalize_first(const std::u16string& text)
{
    std::u16string result(text);
    if (!result.empty())
        result[0] = GS::touupper(result[0]);
    return result;
}

// ---- Numbers to text ----

namespace
{
// Room for the longest number printed here: the smallest 64-bit integer takes 20 characters, and a
// double at 14 digits at most 21, as in "-1.2345678901235e-308".
constexpr std::size_t number_buffer_size = 50;

template <typename... Args> std::string print_narrow(const char* format, Args... args)
{
    char buffer[number_buffer_size] = {};
    std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer);
}

template <typename... Args> std::u16string print_wide(const char16_t* format, Args... args)
{
    char16_t buffer[number_buffer_size] = {};
    GS::snuprintf(buffer, number_buffer_size, format, args...);
    // Guarantees an end for the string constructor, whatever the formatter leaves in a full
    // buffer.
    buffer[number_buffer_size - 1] = u'\0';
    return std::u16string(buffer);
}
} // namespace

std::string int_to_string(std::int32_t value)
{
    return print_narrow("%i", static_cast<int>(value));
}

std::string float_to_string(float value)
{
    // Six significant digits hide the noise of a float: 0.1f prints as "0.1", while 1234567 prints
    // as "1.23457e+06".
    return print_narrow("%.6g", static_cast<double>(value));
}

std::string real_to_string(double value)
{
    // Fourteen significant digits are fewer than a double can need, so reading the text back may
    // give a slightly different value; 0.1 + 0.2 prints as "0.3".
    return print_narrow("%.14g", value);
}

std::string int64_to_string(std::int64_t value)
{
    return print_narrow("%lli", static_cast<long long>(value));
}

// Printed as unsigned int: a 32-bit argument read as unsigned long would be undefined on LP64.
std::string ulong_to_string(std::uint32_t value)
{
    return print_narrow("%u", static_cast<unsigned int>(value));
}

std::u16string int_to_wide(std::int32_t value)
{
    return print_wide(u"%i", static_cast<int>(value));
}

std::u16string float_to_wide(float value)
{
    return print_wide(u"%.6g", static_cast<double>(value));
}

std::u16string real_to_wide(double value)
{
    return print_wide(u"%.14g", value);
}

std::u16string int64_to_wide(std::int64_t value)
{
    return print_wide(u"%lli", static_cast<long long>(value));
}

std::u16string ulong_to_wide(std::uint32_t value)
{
    return print_wide(u"%u", static_cast<unsigned int>(value));
}

// ---- Text to numbers ----

double string_to_real(const std::string& text)
{
    // Reads the leading number and ignores what follows: "12.5 mm" gives 12.5, and a text without
    // a number gives 0.
    return std::atof(text.c_str());
}

double text_to_real(const char* text, char** end)
{
    if (text == nullptr)
    {
        // A null end equals the null text, just as strtod leaves the end at the start of the text
        // when it converts nothing.
        if (end != nullptr)
            *end = nullptr;
        return 0.0;
    }
    return std::strtod(text, end);
}

std::int32_t string_to_long(const std::string& text)
{
    // strtol saturates at the range of long first, then the clamp narrows to 32 bits. "12abc"
    // gives 12, and no digits give 0.
    return clamp_to_int32(std::strtol(text.c_str(), nullptr, 10));
}

double wide_string_to_real(const std::u16string& text)
{
    char16_t* end = nullptr;
    return GS::ucstod(text.c_str(), &end);
}

double wide_to_real(const char16_t* text, char16_t** end)
{
    if (text == nullptr)
    {
        if (end != nullptr)
            *end = nullptr;
        return 0.0;
    }
    // The parser gets a local end pointer, so callers may pass null for `end`.
    char16_t* stop = nullptr;
    const double value = GS::ucstod(text, &stop);
    if (end != nullptr)
        *end = stop;
    return value;
}

std::int32_t wide_to_long(const std::u16string& text)
{
    char16_t* end = nullptr;
    return clamp_to_int32(GS::ucstol(text.c_str(), &end, 10));
}

// Filters characters and does not parse: digits, a minus at index 0 and, unless integer_only is
// set, points. "-12.5" passes, but with integer_only it is refused at index 3. The empty text
// passes; a plus sign, a blank or an exponent is refused.
bool is_numeric_text(const std::string& text, bool integer_only)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        if (c == '-' && i == 0)
            continue;
        if (c == '.' && !integer_only)
            continue;
        return false;
    }
    return true;
}

// ---- GUIDs and times ----

std::string canonical_guid_text(const char* guid_text)
{
    GS::Guid guid;
    char buffer[255] = {};
    // The round trip through the GUID type gives one spelling for equal GUIDs. The text is
    // formatted only after parsing succeeded, and either failure gives the empty text.
    if (guid.ConvertFromString(guid_text) != NoError || guid.ConvertToString(buffer) != NoError)
        return std::string();
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

std::u16string guid_text_wide(const char* guid_text)
{
    return to_wide(canonical_guid_text(guid_text));
}

std::string time_to_string(GSTime time, std::uint32_t flags)
{
    char buffer[1024] = {};
    TIGetTimeString(time, buffer, flags);
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

std::u16string time_to_wide(GSTime time, std::uint32_t flags)
{
    return to_wide(time_to_string(time, flags));
}

// ---- XML text ----

std::string xml_escape(const std::string& text, bool escape_all)
{
    std::string result;
    // Escaping never shortens the text, so its size is a lower bound for the result.
    result.reserve(text.size());
    for (const char ch : text)
    {
        // char may be signed; without the cast, byte 0xE9 would turn negative and miss the test
        // above 127. With it the byte is written as "&#233;".
        const auto c = static_cast<unsigned char>(ch);
        // Bytes of the ANSI code page are written as their byte value.
        if (c > 127)
            append_reference(result, c);
        else if (!append_ascii_escape(result, c, escape_all))
            result.push_back(ch);
    }
    return result;
}

std::u16string xml_escape_wide(const std::u16string& text, bool escape_all)
{
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const std::uint32_t c = text[i];
        // The bounds test comes before the look at the next unit. 0xD83D followed by 0xDE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600, written as "&#128512;".
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            // One reference for the whole character: a reference to a surrogate is not well-formed XML.
            append_reference(result, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            // The low half is already part of the reference; visiting it again would add a
            // replacement character.
            ++i;
        }
        else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
            append_reference(result, replacement_character);
        else if (c > 127)
            append_reference(result, c);
        else if (!append_ascii_escape(result, c, escape_all))
            result.push_back(static_cast<char16_t>(c));
    }
    return result;
}

std::string xml_unescape(const std::string& text)
{
    return unescape(text);
}

std::u16string xml_unescape_wide(const std::u16string& text)
{
    return unescape(text);
}

// ---- Paths ----

std::string& strip_path_levels(std::string& path, std::int32_t levels)
{
    // Nothing to strip: the path stays as it is. This also keeps size() - 1 below from wrapping on
    // an empty path.
    if (levels < 1 || path.empty())
        return path;
    std::size_t i = path.size() - 1;
    for (std::int32_t level = 0; level < levels && i > 0; ++level)
    {
        // Stepping back before the search passes over a trailing backslash, or the one found for
        // the previous level. From "C:\a\b.txt", one level leaves "C:\a\" and two leave "C:\".
        --i;
        while (i > 0 && path[i] != '\\')
            --i;
    }
    // Keeps the separator at the end of what remains. If the search reached the start without
    // finding one, i is 0 and the path becomes empty, as "b.txt" does.
    if (path[i] == '\\')
        ++i;
    path.resize(i);
    return path;
}
} // namespace Archi_frame
