/*
 * Converts a GUID between its integer and byte fields and its text form, and makes new ones
 * through the Windows UUID call. Text passes through one strict parser into 16 bytes in reading
 * order, from which the fields are then built. The default-constructed value serves both as the
 * null GUID and as the result of a failed parse.
 */
#include "GS/guid.h"

#include <cstdio>
#include <cstring>

#include "win/windows.h"

namespace
{
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the 32 digits of "8-4-4-4-12", optionally in braces, into 16 bytes in text order.
bool parse_guid_text(const char* text, std::uint8_t (&bytes)[16])
{
    if (text == nullptr)
        return false;
    std::size_t length = std::strlen(text);
    const bool braced = length > 0 && text[0] == '{';
    if (braced)
    {
        if (length != 38 || text[37] != '}')
            return false;
        ++text;
        length = 36;
    }
    if (length != 36)
        return false;
    int byte = 0;
    for (std::size_t i = 0; i < 36;)
    {
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (text[i] != '-')
                return false;
            ++i;
            continue;
        }
        // The groups between dashes have even lengths, so i + 1 stays inside the 36 characters;
        // "1F" gives 1 * 16 + 15 = 31.
        const int high = hex_value(text[i]);
        const int low = hex_value(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    return true;
}
} // namespace

namespace GS
{
Guid::Guid(const char* text)
{
    // The error code is dropped here, so bad text shows only as a null GUID.
    ConvertFromString(text);
}

GSErrCode Guid::ConvertFromString(const char* text)
{
    std::uint8_t b[16];
    if (!parse_guid_text(text, b))
    {
        *this = Guid();
        return ErrParam;
    }
    // Shifting makes the result independent of the machine's byte order: bytes 12 34 56 78 give
    // 0x12345678.
    data1 = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
    data2 = static_cast<std::uint16_t>((b[4] << 8) | b[5]);
    data3 = static_cast<std::uint16_t>((b[6] << 8) | b[7]);
    std::memcpy(data4, b + 8, 8);
    return NoError;
}

GSErrCode Guid::ConvertToString(char* buffer) const
{
    if (buffer == nullptr)
        return ErrParam;
    // The buffer must hold 37 bytes, 36 characters and the terminator.
    std::snprintf(buffer, 37, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", data1, data2, data3,
                  data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return NoError;
}

bool Guid::IsNull() const
{
    return *this == Guid();
}

void Guid::Generate()
{
    UUID uuid{};
    UuidCreate(&uuid);
    data1 = uuid.Data1;
    data2 = uuid.Data2;
    data3 = uuid.Data3;
    std::memcpy(data4, uuid.Data4, 8);
}

bool Guid::operator==(const Guid& other) const
{
    return data1 == other.data1 && data2 == other.data2 && data3 == other.data3 &&
           std::memcmp(data4, other.data4, 8) == 0;
}
} // namespace GS
