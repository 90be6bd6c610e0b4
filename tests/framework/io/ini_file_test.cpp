/*
 * Checks reading, lookup, change and saving of INI files. A test writes raw bytes at one path in
 * the add-on folder, opens the file by its bare name and compares lines, values or the bytes
 * saved. The object keeps all lines, also comments and blank ones, so that saving can write them
 * back, while lookups see just the lines that carry a value. Lookups with a cursor start at a
 * given line and report where they ended, which lets a caller walk through repeated keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IO/file.h"
#include "IO/location.h"
#include "IO/sandbox.h"
#include "framework/io/ini_file.h"
#include "support/file_sandbox.h"

using namespace Archi_frame;

namespace
{
class ini_file_test : public file_sandbox_test
{
  protected:
    const std::string path = "C:\\Program Files\\Host\\Add-Ons\\VntTools.ini";

    // Opens the file by name alone, so finding the right folder is part of each test that uses
    // this helper.
    ini_file read(const std::string& bytes)
    {
        put_file(path, bytes);
        return ini_file("VntTools.ini");
    }
    static std::vector<std::string> lines_of(const ini_file& ini)
    {
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < ini.get_lines().count(); ++i)
            lines.push_back(ini.get_lines().get_item(i));
        return lines;
    }
};

// A carriage return with a following line feed is one line end, but a line feed with a following
// carriage return is two, hence the empty line in the third case. A line end at the very end of
// the file does not start another line, and blanks within a line are kept.
TEST_F(ini_file_test, every_line_end_ends_one_line)
{
    struct case_
    {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const case_ cases[] = {
        {"a=1\r\nb=2\nc=3\rd=4", {"a=1", "b=2", "c=3", "d=4"}},
        {"a=1\r\n", {"a=1"}},
        {"a=1\n\rb=2", {"a=1", "", "b=2"}},
        {"\r\n\r\n", {"", ""}},
        {"a= x \t", {"a= x \t"}},
        {"", {}},
    };
    for (const case_& c : cases)
    {
        const ini_file ini = read(c.bytes);
        EXPECT_EQ(lines_of(ini), c.lines) << c.bytes;
        EXPECT_EQ(ini.get_path(), path);
    }
}

TEST_F(ini_file_test, lookups_see_value_lines_only)
{
    const ini_file ini = read("; comment=1\r\n"
                              "\r\n"
                              "  \t\r\n"
                              "  ; key=commented\r\n"
                              "  Key  =  a b = c  \r\n"
                              "[Section]\r\n"
                              "flag\r\n"
                              "key=second\r\n");
    EXPECT_EQ(ini.value_line_count(), 4);
    EXPECT_EQ(ini.get_string("KEY", "none"), "a b = c");
    EXPECT_EQ(ini.get_string("comment", "none"), "none");
    EXPECT_EQ(ini.get_string("[section]", "none"), "");
    EXPECT_EQ(ini.get_string("flag", "none"), "");
    EXPECT_TRUE(ini.has_key(" flag "));
    EXPECT_FALSE(ini.has_key("; key"));

    struct entry
    {
        std::string key, value;
    };
    const entry expected[] = {{"Key", "a b = c"}, {"[Section]", ""}, {"flag", ""}, {"key", "second"}};
    for (std::int32_t n = 0; n < 4; ++n)
    {
        std::string key, value;
        ASSERT_TRUE(ini.get_entry(n, key, value)) << n;
        EXPECT_EQ(key, expected[n].key);
        EXPECT_EQ(value, expected[n].value);
    }
    std::string key = "k", value = "v";
    // Past the last entry both output strings keep what they held.
    EXPECT_FALSE(ini.get_entry(4, key, value));
    EXPECT_EQ(key + value, "kv");

    // The cursor stays on the line found; one past it finds the next.
    std::int32_t cursor = 0;
    std::string found;
    ini.get_string(found, cursor, "key", "none");
    EXPECT_EQ(cursor, 4);
    ini.get_string(found, cursor, "key", "none");
    EXPECT_EQ(cursor, 4);
    ++cursor;
    ini.get_string(found, cursor, "key", "none");
    EXPECT_EQ(found, "second");
    EXPECT_EQ(cursor, 7);
    ++cursor;
    ini.get_string(found, cursor, "key", "none");
    EXPECT_EQ(found, "none");
    // When nothing is found the cursor ends at 8, the number of lines, so a loop can stop there.
    EXPECT_EQ(cursor, 8);
}

TEST_F(ini_file_test, numbers_need_numeric_text)
{
    const ini_file ini = read("neg=-42\nreal=2.5\nempty=\nletters=12a\nblank=  \n");
    struct case_
    {
        const char* key;
        std::int32_t as_int;
        double as_real;
    };
    // The whole text must be a number of the wanted kind: 2.5 read as an integer gives the default
    // 7 rather than 2, and "12a" gives the default for both kinds.
    const case_ cases[] = {
        {"neg", -42, -42.0}, {"real", 7, 2.5},    {"empty", 7, 0.5},
        {"letters", 7, 0.5}, {"missing", 7, 0.5}, {"blank", 7, 0.5},
    };
    for (const case_& c : cases)
    {
        std::int32_t cursor = 0;
        EXPECT_EQ(ini.get_int(cursor, c.key, 7), c.as_int) << c.key;
        // The first lookup has moved the cursor, to the end for a missing key, so it goes back to
        // the start to keep the two lookups apart.
        cursor = 0;
        EXPECT_EQ(ini.get_real(cursor, c.key, 0.5), c.as_real) << c.key;
    }
}

TEST_F(ini_file_test, save_writes_every_line_back_with_crlf)
{
    ini_file ini = read("; settings\n\nZoneCat-Office = 12\r[x]\nbasehotspots=1");
    // A key is found in any letter case and its whole line is replaced in place, taking the new
    // spelling and losing blanks around the equals sign. ZoneCat-Hall is not there yet and is
    // appended.
    ini.set_value("BaseHotSpots", "0");
    ini.set_value("ZoneCat-Hall", "3");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(file_bytes(path),
              "; settings\r\n\r\nZoneCat-Office = 12\r\n[x]\r\nBaseHotSpots=0\r\nZoneCat-Hall=3\r\n");

    // A write-protected file is made writable first.
    {
        // The inner block ends the life of this file object before the INI file is saved.
        IO::File file(IO::Location(path.c_str()));
        ASSERT_EQ(file.SetWriteProtection(), NoError);
    }
    ini.set_value("zonecat-office", "13");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(file_bytes(path),
              "; settings\r\n\r\nzonecat-office=13\r\n[x]\r\nBaseHotSpots=0\r\nZoneCat-Hall=3\r\n");
}

TEST_F(ini_file_test, a_failed_save_is_reported_and_keeps_the_former_content)
{
    ini_file ini = read("a=1\r\n");
    ini.set_value("b", std::string(4096, 'x'));
    // The text to save is far larger than the limit of 10, so the write fails partway. The old
    // content must survive that.
    vqhost::set_disk_full_after(10);
    EXPECT_FALSE(ini.save());
    vqhost::set_disk_full_after(-1);
    EXPECT_EQ(file_bytes(path), "a=1\r\n");
}

TEST_F(ini_file_test, nothing_opened_means_defaults_and_no_save)
{
    // No file was put in place, so the path stays empty and saving has no target. Changes are
    // still accepted in memory.
    const ini_file missing("VntTools.ini");
    EXPECT_EQ(missing.get_path(), "");
    EXPECT_EQ(missing.value_line_count(), 0);
    EXPECT_FALSE(missing.has_key("a"));
    EXPECT_EQ(missing.get_string("a", "d"), "d");
    ini_file copy = missing;
    copy.set_value("a", "1");
    EXPECT_FALSE(copy.save());
    EXPECT_FALSE(on_disk(path));

    ini_file empty;
    empty.set_value("a", "1");
    EXPECT_FALSE(empty.save());

    // An empty file can be saved: its path is known.
    ini_file blank = read("");
    blank.set_value("a", "1");
    ASSERT_TRUE(blank.save());
    EXPECT_EQ(file_bytes(path), "a=1\r\n");
}
} // namespace
