/*
 * Wraps a UTF-16 string with conversion from and to 8-bit text, joining and comparison. Lengths
 * and comparisons count 16-bit units, not characters, so a surrogate pair counts as two.
 */
#include "GS/unistring.h"

#include <cstring>

#include "GS/chars.h"

namespace GS
{
UniString::UniString(const char16_t* text)
{
    if (text != nullptr)
        units.assign(text);
}

// Takes exactly length units, so zero units inside the text are kept; null gives an empty string
// whatever the length.
UniString::UniString(const char16_t* text, std::size_t length)
{
    if (text != nullptr)
        units.assign(text, length);
}

UniString::UniString(const std::u16string& text) : units(text) {}

UniString::UniString(const char* text, GSCharCode code)
{
    if (text == nullptr)
        return;
    const std::size_t length = std::strlen(text);
    // Reserves one unit per input byte, then cuts the string to the count the conversion returns.
    units.resize(length);
    const std::int32_t n = CHANSI2Unicode(text, static_cast<std::int32_t>(length), units.data(),
                                          static_cast<std::int32_t>(length), code);
    units.resize(static_cast<std::size_t>(n));
}

std::string UniString::ToCStr(GSCharCode code) const
{
    // Never longer than the units: a surrogate pair becomes one byte.
    std::string text(units.size() + 1, '\0');
    const std::int32_t n = CHUnicode2ANSI(units.data(), static_cast<std::int32_t>(units.size()), text.data(),
                                          static_cast<std::int32_t>(text.size()), code, false);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

UniString& UniString::Append(const UniString& other)
{
    units += other.units;
    return *this;
}

UniString UniString::operator+(const UniString& other) const
{
    UniString result(*this);
    result.units += other.units;
    return result;
}

bool UniString::IsEqual(const UniString& other, bool case_insensitive) const
{
    if (!case_insensitive)
        return units == other.units;
    // Unequal lengths end the comparison here, which also keeps the index below valid for both
    // strings. Case is folded unit by unit, so a match that would need a different length is not
    // found.
    if (units.size() != other.units.size())
        return false;
    for (std::size_t i = 0; i < units.size(); ++i)
        if (toulower(units[i]) != toulower(other.units[i]))
            return false;
    return true;
}
} // namespace GS
