#pragma once
// The platform's Unicode string: UTF-16 code units (char16_t; wchar_t is 32-bit on Linux).
#include <cstddef>
#include <cstdint>
#include <string>

#include "GS/types.h"

namespace GS
{
class VQHOST_API UniString
{
  public:
    UniString() = default;
    UniString(const char16_t* text); // zero-terminated; null gives the empty string
    UniString(const char16_t* text, std::size_t length);
    explicit UniString(const std::u16string& text);
    // Narrow text in the given character code (default: the ANSI code page).
    UniString(const char* text, GSCharCode code = CC_Default);

    const char16_t* ToUStr() const { return units.c_str(); } // zero-terminated UTF-16
    std::u16string ToU16() const { return units; }
    std::string ToCStr(GSCharCode code = CC_Default) const; // narrow text in the code page
    std::size_t GetLength() const { return units.size(); }
    bool IsEmpty() const { return units.empty(); }
    char16_t operator[](std::size_t i) const { return units[i]; }
    void Clear() { units.clear(); }

    UniString& Append(const UniString& other);
    UniString& operator+=(const UniString& other) { return Append(other); }
    UniString operator+(const UniString& other) const;
    bool operator==(const UniString& other) const { return units == other.units; }
    bool operator!=(const UniString& other) const { return units != other.units; }
    bool operator<(const UniString& other) const { return units < other.units; }
    bool IsEqual(const UniString& other, bool case_insensitive) const;

  private:
    std::u16string units;
};
} // namespace GS
