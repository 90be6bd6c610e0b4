/*
 * Fetches one string item from the host into a static buffer and formats it without handing the
 * whole item to printf. load asks the host, then format_item walks the text and gives one
 * conversion at a time to convert, which checks the argument's kind and casts it to the type the
 * conversion reads; print does the printing. Nothing from print or convert ends format_item with
 * nothing, and load then answers the raw item. The result is a string of its own, so the next load
 * may reuse the buffer.
 */
#include "addon/notes/resource_strings.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "framework/core/host_binding.h"
#include "framework/core/own_resources.h"

namespace
{
using resource_detail::argument;

// printf into a string: measure, reserve length + 1, print. Nothing when the C library fails.
template <typename T> std::optional<std::string> print(const std::string& spec, T value)
{
    const int length = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (length < 0)
        return std::nullopt;
    // snprintf also writes a terminating NUL, which the resize below drops: for "%d" with 42 the
    // length is 2, the buffer 3 and the result "42".
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// One conversion "%...x" with the argument it takes; nothing when the argument does not fit it.
std::optional<std::string> convert(const std::string& spec, char conversion,
                                   const std::string& length_modifier, const argument& arg)
{
    switch (conversion)
    {
    case 's':
        if (arg.what != argument::kind::text || !length_modifier.empty())
            return std::nullopt;
        return print(spec, arg.text);
    case 'd':
    case 'i':
        if (arg.what != argument::kind::integer)
            return std::nullopt;
        // The cast must give the very type printf reads for the modifier, or the variadic call is
        // undefined. With a 32-bit int, 4294967301 under a plain "%d" prints as 5.
        if (length_modifier.empty())
            return print(spec, static_cast<int>(arg.integer));
        if (length_modifier == "l")
            return print(spec, static_cast<long>(arg.integer));
        // What is left here is "ll", because format_item refuses other modifiers before it calls.
        return print(spec, arg.integer);
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        if (arg.what != argument::kind::integer)
            return std::nullopt;
        if (length_modifier.empty())
            return print(spec, static_cast<unsigned>(arg.integer));
        if (length_modifier == "l")
            return print(spec, static_cast<unsigned long>(arg.integer));
        return print(spec, static_cast<unsigned long long>(arg.integer));
    case 'c':
        // A modifier would change the type read: "%lc" takes a wint_t, where an int is passed
        // here.
        if (arg.what != argument::kind::integer || !length_modifier.empty())
            return std::nullopt;
        return print(spec, static_cast<int>(arg.integer));
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        if (arg.what != argument::kind::real || !length_modifier.empty())
            return std::nullopt;
        return print(spec, arg.real);
    default:
        return std::nullopt;
    }
}

// The item formatted with the arguments, one conversion at a time; nothing when an argument is
// missing or of the wrong kind for its conversion. Arguments beyond the conversions are ignored.
std::optional<std::string> format_item(const char* item, const argument* arguments, std::size_t count)
{
    // Built from a C string, so it holds no NUL; strchr below would take one for a flag, since it
    // finds the terminator too.
    const std::string format = item;
    std::string out;
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < format.size())
    {
        const std::size_t percent = format.find('%', i);
        out.append(format, i, percent == std::string::npos ? std::string::npos : percent - i);
        if (percent == std::string::npos)
            break;
        std::size_t j = percent + 1;
        if (j < format.size() && format[j] == '%')
        {
            out += '%';
            i = j + 1;
            continue;
        }
        // Flags, width and precision: digits only, never '*'.
        while (j < format.size() && std::strchr("-+ #0123456789.", format[j]) != nullptr)
            ++j;
        const std::size_t modifier_start = j;
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h'))
            ++j;
        const std::string modifier = format.substr(modifier_start, j - modifier_start);
        // An item that ends inside a conversion, such as "100%", is refused here, and "h" or "hh"
        // never reaches convert.
        if (j >= format.size() || used >= count || (modifier != "" && modifier != "l" && modifier != "ll"))
            return std::nullopt;
        // With "%5.1f m" and 2.5 the spec is "%5.1f", the piece "  2.5", and the walk goes on at
        // the blank before the m.
        const std::optional<std::string> piece =
            convert(format.substr(percent, modifier_start - percent) + modifier + format[j], format[j],
                    modifier, arguments[used]);
        if (!piece)
            return std::nullopt;
        out += *piece;
        ++used;
        i = j + 1;
    }
    return out;
}

// One buffer per variant, as large as any item the add-on holds; the loaders run on the host's
// thread only.
char localised_buffer[10240];
// Must stay as large as localised_buffer, whose size load uses for both when it sets the last
// byte.
char fixed_buffer[10240];
} // namespace

namespace resource_detail
{
std::string load(bool fixed, std::int16_t id, std::int16_t index, const argument* arguments,
                 std::size_t count)
{
    std::string result;
    const Archi_frame::own_resources_active resources;
    char* buffer = fixed ? fixed_buffer : localised_buffer;
    // Without this, an answer of NoError with nothing written would give the text of an earlier
    // load.
    buffer[0] = '\0';
    const auto& api = Archi_frame::host();
    const GSErrCode answer =
        fixed ? api.host_resource_get_string_converted(buffer, id, index, HOST_STRING_FIXED)
              : api.host_resource_get_string(buffer, id, index, HOST_STRING_LOCALISED);
    if (answer == NoError)
    {
        buffer[sizeof localised_buffer - 1] = '\0';
        // "50% off" loaded without arguments reads "% o" as a conversion, finds no argument for it
        // and comes back as it stands.
        result = format_item(buffer, arguments, count).value_or(buffer);
    }
    else
    {
        result = std::string(fixed ? "Failed to load fixed string resource (id = "
                                   : "Failed to load localised string resource (id = ") +
                 std::to_string(id) + ", index = " + std::to_string(index) + ")";
    }
    return result;
}
} // namespace resource_detail

std::string get_resource_string(std::int16_t id, std::int16_t index, bool localised)
{
    return localised ? load_localised_string(id, index) : load_fixed_string(id, index);
}
