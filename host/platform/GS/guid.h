#pragma once
// The base library's 128-bit identifier and its text form.
#include <cstdint>

#include "GS/types.h"

namespace GS
{
// A 128-bit identifier. Its canonical text is 36 upper-case hexadecimal digits in groups
// of 8-4-4-4-12 joined by hyphens, without braces.
class VQHOST_API Guid
{
  public:
    Guid() = default;                // the null GUID
    explicit Guid(const char* text); // parses with or without braces, either case; bad text gives null
    GSErrCode ConvertToString(char* buffer) const; // buffer of at least 37 bytes
    GSErrCode ConvertFromString(const char* text);
    bool IsNull() const;
    void Generate(); // a new random GUID (the seeded source of vqhost::seed_uuids in tests)
    bool operator==(const Guid& other) const;
    bool operator!=(const Guid& other) const { return !(*this == other); }

    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
};
static_assert(sizeof(Guid) == 16, "GS::Guid is 16 bytes");
} // namespace GS
