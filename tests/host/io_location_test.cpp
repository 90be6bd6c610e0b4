/*
 * Checks how path texts become locations and how locations are edited and turned back into text. A
 * table runs each text through the constructor and ToPath, and later tests append and remove
 * single names or convert between wide and narrow text. No disk is involved: whether a path exists
 * plays no part, only its form.
 */
#include <gtest/gtest.h>

#include <string>

#include "IO/location.h"

namespace
{
// The marker cannot be mistaken for a result, since an accepted path starts with a drive letter.
std::string path_of(const IO::Location& location)
{
    GS::UniString text;
    return location.ToPath(&text) == NoError ? text.ToCStr() : "<refused>";
}
} // namespace

TEST(IoLocation, PathTextsAreNormalisedOrRefused)
{
    // A ".." takes away the name before it, so C:\a\.\b\..\c loses the dot and b and becomes
    // C:\a\c. With no name left to remove, the text is refused and not cut off at the drive.
    struct
    {
        const char* given;
        const char* expected;
    } cases[] = {
        {"C:\\Users\\User", "C:\\Users\\User"},
        {"c:/Users//User\\", "C:\\Users\\User"}, // either separator, doubled and trailing ones dropped
        {"C:", "C:\\"},
        {"C:\\", "C:\\"},
        {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
        {"C:\\a\\..", "C:\\"},
        {"C:\\..", "<refused>"}, // would leave the drive
        {"C:\\a\\..\\..\\b", "<refused>"},
        {"C:\\a\\..\\..\\..\\etc\\passwd", "<refused>"},
        {"..\\x", "<refused>"}, // relative
        {"a\\b", "<refused>"},
        {"\\a", "<refused>"},               // rooted, no drive
        {"\\\\server\\share", "<refused>"}, // UNC
        {"C:a", "<refused>"},               // drive-relative
        {"/etc/passwd", "<refused>"},
        {"", "<refused>"},
        {"1:\\a", "<refused>"},
        {"C:\\a*b", "<refused>"}, // names Windows refuses
        {"C:\\a?b", "<refused>"},
        {"C:\\a:b", "<refused>"},
        {"C:\\a|b", "<refused>"},
        {"C:\\a\tb", "<refused>"},
        {"C:\\Program Files\\Host", "C:\\Program Files\\Host"},
    };
    for (const auto& c : cases)
    {
        const IO::Location location(c.given);
        EXPECT_EQ(path_of(location), c.expected) << c.given;
        // Status and path text must agree, so a refused location cannot pass for a usable one
        // through either call.
        EXPECT_EQ(location.GetStatus() == NoError, std::string(c.expected) != "<refused>") << c.given;
    }
    EXPECT_EQ(IO::Location().GetStatus(), IO::ERR_BAD_LOCATION);
}

TEST(IoLocation, LocalNamesCanBeTakenOffAndAppended)
{
    IO::Location location("C:\\Users\\User");
    IO::Name last;
    ASSERT_EQ(location.GetLastLocalName(&last), NoError);
    EXPECT_EQ(last.GetText(), GS::UniString("User"));

    EXPECT_EQ(location.AppendToLocal(IO::Name("AppData")), NoError);
    EXPECT_EQ(path_of(location), "C:\\Users\\User\\AppData");
    // Only single valid names: no way up or out through an appended name.
    for (const char* bad : {"..", ".", "", "a\\b", "a/b", "x:", "*"})
    {
        // A refused append must leave the location as it was, not half changed.
        EXPECT_EQ(location.AppendToLocal(IO::Name(bad)), IO::ERR_BAD_LOCATION) << bad;
        EXPECT_EQ(path_of(location), "C:\\Users\\User\\AppData") << bad;
    }

    // Three names are left, Users, User and AppData, so three removals reach the drive root, which
    // itself cannot be removed.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(location.DeleteLastLocalName(), NoError);
    EXPECT_TRUE(location.IsDriveRoot());
    EXPECT_EQ(location.DeleteLastLocalName(), IO::ERR_NOT_FOUND);
    EXPECT_EQ(location.GetLastLocalName(&last), IO::ERR_NOT_FOUND);

    IO::Location refused("..\\x");
    EXPECT_EQ(refused.AppendToLocal(IO::Name("a")), IO::ERR_BAD_LOCATION);
    EXPECT_EQ(refused.DeleteLastLocalName(), IO::ERR_BAD_LOCATION);
}

TEST(IoLocation, UnicodeNamesAndNarrowPathTexts)
{
    const GS::UniString wide(u"C:\\Daten\\T\u00fcr \u6587\u4ef6");
    IO::Location location(wide);
    GS::UniString back;
    ASSERT_EQ(location.ToPath(&back), NoError);
    EXPECT_EQ(back, wide);

    // The narrow form is ANSI: a character outside the code page becomes '?'.
    IO::CString<256> narrow;
    ASSERT_EQ(location.ToPath(&narrow), NoError);
    EXPECT_EQ(std::string(narrow.Get()), "C:\\Daten\\T\xfcr ??");

    IO::CString<8> small;
    // The path has 9 characters and the buffer holds 8 with its terminator, so it is refused and
    // not shortened.
    EXPECT_EQ(IO::Location("C:\\abcdef").ToPath(&small), IO::ERR_TOO_LONG);
    EXPECT_EQ(IO::Location("C:\\abcd").ToPath(&small), NoError); // 7 characters and the terminator
    EXPECT_STREQ(small.Get(), "C:\\abcd");

    // A lone surrogate cannot be stored as UTF-8: refused.
    const char16_t lone[] = {u'C', u':', u'\\', 0xD800, 0};
    EXPECT_EQ(IO::Location(GS::UniString(lone)).GetStatus(), IO::ERR_BAD_LOCATION);
}
