/*
 * Works on a single 256-byte array in which byte 0 holds the length and character i sits in byte i
 * + 1. Bytes beyond the length are neither cleared nor compared, so equal values may differ there.
 * Both checks raise Archi_except_badindex before anything is read or written.
 */
#include "framework/core/archi_pascal_string.h"

#include <algorithm>

#include "framework/core/archi_exception.h"

namespace Archi_frame
{
namespace
{
const char* const class_name = "Archi_pascal_string";
}

void Archi_pascal_string::set_length(std::int32_t new_length)
{
    // The check keeps the cast below lossless: 256 would otherwise be stored as length 0.
    if (new_length < 0 || new_length > max_length)
        throw Archi_except_badindex(class_name);
    bytes[0] = static_cast<unsigned char>(new_length);
}

void Archi_pascal_string::check_index(std::int32_t index) const
{
    if (index < 0 || index >= length())
        throw Archi_except_badindex(class_name);
}

char Archi_pascal_string::at(std::int32_t index) const
{
    check_index(index);
    return static_cast<char>(bytes[static_cast<std::size_t>(index) + 1]);
}

char& Archi_pascal_string::at(std::int32_t index)
{
    check_index(index);
    // The reference points into this object's own bytes, so it must not outlive the object.
    return reinterpret_cast<char&>(bytes[static_cast<std::size_t>(index) + 1]);
}

Archi_pascal_string& Archi_pascal_string::assign(const Archi_pascal_string& other)
{
    bytes = other.bytes;
    return *this;
}

Archi_pascal_string& Archi_pascal_string::assign(const std::string& text)
{
    // The minimum is taken in size_t, before narrowing, so a huge size cannot wrap: 300 characters
    // give 255.
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), max_length));
    set_length(n);
    std::copy_n(text.begin(), n, bytes.begin() + 1);
    return *this;
}

bool Archi_pascal_string::operator==(const Archi_pascal_string& other) const
{
    // The range starts at the length byte, so different lengths already count as a difference; for
    // length 3 four bytes are compared.
    return std::equal(bytes.begin(), bytes.begin() + length() + 1, other.bytes.begin());
}

bool Archi_pascal_string::operator==(const std::string& text) const
{
    // The lengths first, so a text longer than 255 characters is never equal.
    if (text.size() != static_cast<std::size_t>(length()))
        return false;
    for (std::int32_t i = length() - 1; i >= 0; --i)
        if (at(i) != text[static_cast<std::size_t>(i)])
            return false;
    return true;
}

void Archi_pascal_string::append(const std::string& chars)
{
    // The old length is read before set_length overwrites it. With 250 characters held and 10 to
    // add, n is 255 and the loop writes k = 4 down to 0, dropping the last five.
    const std::int32_t a = length();
    const auto b = static_cast<std::int64_t>(chars.size());
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(a + b, max_length));
    // The length must grow before the loop, because at() refuses positions beyond the current
    // length.
    set_length(n);
    for (std::int32_t k = n - a - 1; k >= 0; --k)
        at(a + k) = chars[static_cast<std::size_t>(k)];
}

Archi_pascal_string Archi_pascal_string::operator+(const Archi_pascal_string& other) const
{
    return *this + other.to_string();
}

Archi_pascal_string Archi_pascal_string::operator+(const std::string& text) const
{
    Archi_pascal_string result = *this;
    result.append(text);
    return result;
}

Archi_pascal_string Archi_pascal_string::operator+=(const Archi_pascal_string& other)
{
    // The second part is taken as a text first, so appending a value to itself reads it unchanged.
    append(other.to_string());
    return *this;
}

Archi_pascal_string Archi_pascal_string::operator+=(const std::string& text)
{
    append(text);
    return *this;
}

std::string Archi_pascal_string::to_string() const
{
    // Built from pointer and length, so zero characters inside the value are kept.
    return std::string(reinterpret_cast<const char*>(bytes.data() + 1), static_cast<std::size_t>(length()));
}
} // namespace Archi_frame
