/*
 * Checks GUID text, time text and the byte order helpers. guid_text and time_text turn a value
 * into a string and check the result code on the way, so the tests can compare plain text. The
 * UUID seed and the clock are set through vqhost and outlast the call, so the tests that change
 * them put 0 back before they end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GS/byteorder.h"
#include "GS/guid.h"
#include "GS/time.h"
#include "win/windows.h"

namespace
{
std::string guid_text(const GS::Guid& guid)
{
    char buffer[64];
    EXPECT_EQ(guid.ConvertToString(buffer), NoError);
    return buffer;
}

std::string time_text(GSTime time, std::uint32_t flags)
{
    char buffer[1024];
    // With the buffer full of x, the text ends in the right place only if the formatter writes its
    // own terminator.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(TIGetTimeString(time, buffer, flags), NoError);
    return buffer;
}
} // namespace

TEST(GuidText, ParsesEitherFormAndPrintsCanonicalUpperCase)
{
    const char* canonical = "0123ABCD-EF01-4567-89AB-CDEF01234567";
    for (const char* text : {"0123ABCD-EF01-4567-89AB-CDEF01234567", "0123abcd-ef01-4567-89ab-cdef01234567",
                             "{0123abcd-EF01-4567-89ab-CDEF01234567}"})
    {
        SCOPED_TRACE(text);
        const GS::Guid guid(text);
        EXPECT_FALSE(guid.IsNull());
        EXPECT_EQ(guid_text(guid), canonical);
    }
    const GS::Guid guid(canonical);
    EXPECT_EQ(guid.data1, 0x0123ABCDu);
    EXPECT_EQ(guid.data2, 0xEF01u);
    EXPECT_EQ(guid.data3, 0x4567u);
    EXPECT_EQ(guid.data4[0], 0x89u);
    EXPECT_EQ(guid.data4[7], 0x67u);
    EXPECT_EQ(guid_text(GS::Guid()), "00000000-0000-0000-0000-000000000000");
}

TEST(GuidText, TextThatIsNotAGuidIsAnErrorAndGivesTheNullGuid)
{
    for (const char* text : {
             "",                                       // empty
             "0123ABCD-EF01-4567-89AB-CDEF0123456",    // 35 characters
             "0123ABCD-EF01-4567-89AB-CDEF012345678",  // 37 characters
             "0123ABCDEF01456789ABCDEF01234567",       // no hyphens
             "0123ABCD-EF01-4567-89AB-CDEF01234567 ",  // a trailing blank
             " 0123ABCD-EF01-4567-89AB-CDEF01234567",  // a leading blank
             "0123ABCD_EF01-4567-89AB-CDEF01234567",   // another separator
             "0123ABCG-EF01-4567-89AB-CDEF01234567",   // a non-hex digit
             "0123ABCD-EF01-4567-89AB-CDEF0123456 ",   // a blank for the last digit
             "0123ABCD-EF0-14567-89AB-CDEF01234567",   // a hyphen out of place
             "{0123ABCD-EF01-4567-89AB-CDEF01234567",  // an open brace
             "0123ABCD-EF01-4567-89AB-CDEF01234567}",  // a closing brace alone
             "{0123ABCD-EF01-4567-89AB-CDEF01234567)", // the wrong closing brace
         })
    {
        SCOPED_TRACE(text);
        // Starting from a non-null GUID shows that a failed parse clears the old value and does
        // not merely leave it alone.
        GS::Guid guid("11111111-2222-3333-4444-555555555555");
        EXPECT_NE(guid.ConvertFromString(text), NoError);
        EXPECT_TRUE(guid.IsNull());
    }
    EXPECT_TRUE(GS::Guid(nullptr).IsNull());
    EXPECT_NE(GS::Guid().ConvertToString(nullptr), NoError);
}

TEST(GuidText, GenerateIsRandomVersion4AndRepeatableWhenSeeded)
{
    // Seeding with 42 twice restarts the sequence, so again must equal the first value a, while
    // the second value b must differ from it.
    vqhost::seed_uuids(42);
    GS::Guid a;
    a.Generate();
    GS::Guid b;
    b.Generate();
    vqhost::seed_uuids(42);
    GS::Guid again;
    again.Generate();
    vqhost::seed_uuids(0);
    GS::Guid random;
    random.Generate();

    EXPECT_EQ(a, again);
    EXPECT_NE(a, b);
    for (const GS::Guid& g : {a, b, random})
    {
        const std::string text = guid_text(g);
        // In the 36-character form index 14 is the version digit. Index 19 carries the variant,
        // whose top two bits are 10, which leaves 8, 9, A or B.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    }
}

TEST(TimeText, FormatsInUtc)
{
    // The value is 20808 whole days and 72490 seconds, and 72490 seconds are 20 h 8 min 10 s.
    const GSTime t = 1797883690; // 2026-12-21 20:08:10 UTC
    struct format_case
    {
        std::uint32_t flags;
        const char* text;
    };
    // No flags means short date plus long time, so the first two rows agree. A date flag alone
    // leaves the time out, and a time flag alone leaves the date out.
    const format_case cases[] = {
        {0, "2026-12-21 20:08:10"},
        {TI_SHORT_DATE_FORMAT | TI_LONG_TIME_FORMAT, "2026-12-21 20:08:10"},
        {TI_LONG_DATE_FORMAT, "21 December 2026"},
        {TI_SHORT_DATE_FORMAT, "2026-12-21"},
        {TI_SHORT_TIME_FORMAT, "20:08"},
        {TI_LONG_TIME_FORMAT, "20:08:10"},
        {TI_LONG_DATE_FORMAT | TI_SHORT_TIME_FORMAT, "21 December 2026 20:08"},
    };
    for (const format_case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(time_text(t, c.flags), c.text);
    }
    EXPECT_EQ(time_text(0, 0), "1970-01-01 00:00:00");
    // 951782400 is exactly 11016 days: 10957 up to 1 January 2000 and 59 more, which lands on the
    // leap day.
    EXPECT_EQ(time_text(951782400, TI_LONG_DATE_FORMAT), "29 February 2000");
    EXPECT_NE(TIGetTimeString(t, nullptr, 0), NoError);
}

TEST(TimeText, FixedClock)
{
    vqhost::set_fixed_time(1234567890);
    EXPECT_EQ(TIGetTime(), 1234567890u);
    // 0 goes back to the running clock, which can only be tested against a lower bound.
    vqhost::set_fixed_time(0);
    EXPECT_GT(TIGetTime(), 1700000000u);
}

TEST(ByteOrder, SwapsOnlyForTheOtherPlatform)
{
    std::int16_t s = 0x0102;
    std::uint16_t us = 0xA1B2;
    std::int32_t l = 0x01020304;
    std::uint32_t ul = 0xA1B2C3D4u;
    std::int64_t ll = 0x0102030405060708ll;
    double d = 1.0;
    bool flag = true;
    // Data marked with the Windows sign is already in host order and must stay as it is; the Mac
    // sign below reverses the bytes in place.
    IVShort(GS_WIN_PLATFORM_SIGN, &s);
    IVLong(GS_WIN_PLATFORM_SIGN, &l);
    IVDouble(GS_WIN_PLATFORM_SIGN, &d);
    EXPECT_EQ(s, 0x0102);
    EXPECT_EQ(l, 0x01020304);
    EXPECT_EQ(d, 1.0);

    IVShort(GS_MAC_PLATFORM_SIGN, &s);
    IVUShort(GS_MAC_PLATFORM_SIGN, &us);
    IVLong(GS_MAC_PLATFORM_SIGN, &l);
    IVULong(GS_MAC_PLATFORM_SIGN, &ul);
    IVInt64(GS_MAC_PLATFORM_SIGN, &ll);
    IVDouble(GS_MAC_PLATFORM_SIGN, &d);
    IVBool(GS_MAC_PLATFORM_SIGN, &flag);
    EXPECT_EQ(s, 0x0201);
    EXPECT_EQ(us, 0xB2A1);
    EXPECT_EQ(l, 0x04030201);
    EXPECT_EQ(ul, 0xD4C3B2A1u);
    EXPECT_EQ(ll, 0x0807060504030201ll);
    const unsigned char swapped_one[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}; // 1.0 stored big-endian
    // Compared as bytes because the swapped pattern reads as another number; the second swap below
    // restores 1.0.
    EXPECT_EQ(std::memcmp(&d, swapped_one, 8), 0);
    EXPECT_TRUE(flag);
    IVDouble(GS_MAC_PLATFORM_SIGN, &d);
    EXPECT_EQ(d, 1.0);
}
