#pragma once
// The add-on's resource-string loader. An item of one of the add-on's string lists is fetched (the
// caller adds language_offset to the id) and formatted printf-style with the caller's arguments;
// an item the host cannot deliver gives a text naming the id and the index instead, so a missing
// text never stops an operation.
//
// Arguments are narrow texts (std::string or C strings) for "%s", integers for "%i", "%d", "%u",
// "%x", "%o" and "%c", and reals for "%f", "%e", "%g". An item whose conversions the arguments do
// not match (too few, another kind, or a conversion such as "%n" or "*" that is never passed) is
// answered unformatted: a translated item must not make the formatter read what was never passed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace resource_detail
{
struct argument
{
    enum class kind
    {
        integer,
        real,
        text
    };
    kind what = kind::integer;
    long long integer = 0;
    double real = 0;
    const char* text = "";
};

inline argument make_argument(const std::string& text)
{
    return {argument::kind::text, 0, 0, text.c_str()};
}
inline argument make_argument(const char* text)
{
    return {argument::kind::text, 0, 0, text != nullptr ? text : ""};
}
template <typename T>
requires std::is_integral_v<T> argument make_argument(T value)
{
    return {argument::kind::integer, static_cast<long long>(value), 0, ""};
}
template <typename T>
requires std::is_floating_point_v<T> argument make_argument(T value)
{
    return {argument::kind::real, 0, static_cast<double>(value), ""};
}

std::string load(bool fixed, std::int16_t id, std::int16_t index, const argument* arguments,
                 std::size_t count);
} // namespace resource_detail

// Item `index` (1-based) of string list `id` of the add-on's own resources, formatted. When the
// host cannot deliver it: "Failed to load localised string resource (id = <id>, index = <index>)".
template <typename... Args>
std::string load_localised_string(std::int16_t id, std::int16_t index, const Args&... args)
{
    const resource_detail::argument list[] = {resource_detail::make_argument(args)..., {}};
    return resource_detail::load(false, id, index, list, sizeof...(Args));
}

// The same from the add-on's fixed (not localised) texts; the failure text begins "Failed to load
// fixed string resource (id = ".
template <typename... Args>
std::string load_fixed_string(std::int16_t id, std::int16_t index, const Args&... args)
{
    const resource_detail::argument list[] = {resource_detail::make_argument(args)..., {}};
    return resource_detail::load(true, id, index, list, sizeof...(Args));
}

// The item without arguments, from the localised lists (localised set) or the fixed ones.
std::string get_resource_string(std::int16_t id, std::int16_t index, bool localised);
