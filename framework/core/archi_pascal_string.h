#pragma once
// A fixed-size, length-counted narrow string: one length byte and up to 255 characters, 256 bytes in
// all, copied by value. Every index is checked; results that would grow past 255 characters are cut.
#include <array>
#include <cstdint>
#include <string>

namespace Archi_frame
{
class Archi_pascal_string
{
  public:
    static constexpr std::int32_t max_length = 255;

    // The empty value.
    Archi_pascal_string() = default;

    std::int32_t length() const { return bytes[0]; }
    // Sets the length byte only; below 0 or above 255 raises Archi_except_badindex.
    void set_length(std::int32_t new_length);
    // Character `index` (from 0); an index outside 0 to length - 1 raises Archi_except_badindex.
    char at(std::int32_t index) const;
    char& at(std::int32_t index);

    Archi_pascal_string& assign(const Archi_pascal_string& other);
    // A text longer than 255 characters is cut to its first 255.
    Archi_pascal_string& assign(const std::string& text);

    bool operator==(const Archi_pascal_string& other) const;
    bool operator==(const std::string& text) const;

    // This value followed by as much of the second part as fits in 255 characters.
    Archi_pascal_string operator+(const Archi_pascal_string& other) const;
    Archi_pascal_string operator+(const std::string& text) const;
    // Appends in place the same way; answers a copy of the changed value.
    Archi_pascal_string operator+=(const Archi_pascal_string& other);
    Archi_pascal_string operator+=(const std::string& text);

    std::string to_string() const;

  private:
    void append(const std::string& chars);
    void check_index(std::int32_t index) const;

    std::array<unsigned char, 256> bytes{};
};
static_assert(sizeof(Archi_pascal_string) == 256);
} // namespace Archi_frame
