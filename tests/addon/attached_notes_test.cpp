// Attached-notes data: the entries as written for each kind of target, and decoding them against
// the project's notes (entry widths, the extra byte, GUID or key, entries that name nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GS/memory.h"
#include "addon/notes/attached_notes.h"
#include "addon/notes/notes_list.h"
#include "framework/core/host_binding.h"
#include "host/project.h"

namespace
{
// The text of a GUID has 36 characters, which leaves one NUL in an entry of 37 bytes.
const std::u16string door_guid = u"0a1b2c3d-0000-4000-8000-00000000000a";
const std::u16string wall_guid = u"0a1b2c3d-0000-4000-8000-00000000000b";
// As long as a GUID on purpose: this length decides whether an entry is read as a GUID or as a
// key.
const std::u16string long_key = u"KEY-OF-THIRTY-SIX-CHARACTERS-LONG-36"; // 36 characters

// Without a text of its own the note takes its key as short description, so tests that look at
// keys can leave the text out.
note_record note(const std::u16string& key, const std::u16string& guid, const std::u16string& text = u"")
{
    note_record r;
    r.key = key;
    r.guid = guid;
    r.short_description = text.empty() ? key : text;
    r.category = std::u16string(u"C"); // assigning the literal trips a false restrict warning of GCC 12
    return r;
}

// Each entry padded to `width` bytes with NULs.
std::string entries(const std::vector<std::string>& texts, std::size_t width = 37)
{
    std::string out;
    for (std::string t : texts)
    {
        // Shorter texts are filled up and longer ones cut: "K12" at width 37 becomes 3 characters
        // and 34 NULs. A text of exactly the width gets no NUL at all.
        t.resize(width, '\0');
        out += t;
    }
    return out;
}

class attached_notes_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        Archi_frame::bind_host(vqhost_function_table());
        // Taken after the reset and compared in TearDown, so a test has to free each handle it
        // makes, and so does the code it calls.
        handles_before = vqhost::live_handle_count();
        // The project's notes are what entries are looked up in. They cover a note with both GUID
        // and key, notes with a key alone, a key of 10 characters that fills a version 1 entry,
        // and a key as long as a GUID.
        project.add(note(u"D1", door_guid, u"Door"));
        project.add(note(u"W1", wall_guid, u"Wall"));
        project.add(note(u"K12", u""));
        project.add(note(u"ABCDEFGHIJ", u""));
        project.add(note(long_key, u""));
        // A note whose key is empty, reached only by its GUID.
        project.add(note(u"", u"ffffffff-0000-4000-8000-000000000000"));
    }
    void TearDown() override { EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "handles leaked"; }

    struct decoded
    {
        std::vector<std::u16string> keys; // in the list's order (by GUID: no GUID first)
        std::vector<std::int32_t> sources;
        bool extra = false;
        std::int32_t result = 0;
        std::int64_t size_after = 0;
    };
    // Puts the bytes in a handle, adds them to a fresh list of order 0 and collects what came of
    // it: the return value, the flag, the handle's size and the notes in list order.
    decoded decode(const std::string& data, std::int32_t version, std::int32_t source = 0)
    {
        GSHandle h = attached_notes::make_handle(data);
        notes_list list(0);
        decoded d;
        d.result = notes_list::add_attached_notes(list, h, version, &project, source);
        d.extra = list.has_extra_byte();
        // The size is read after the call and before the handle is freed, because the call itself
        // shortens the handle when it cuts off the extra byte.
        d.size_after = BMGetHandleSize(h);
        BMKillHandle(&h);
        list.reset_cursor();
        note_record r;
        while (list.get_next(r))
        {
            d.keys.push_back(r.key);
            d.sources.push_back(r.source);
        }
        return d;
    }

    std::int64_t handles_before = 0;
    notes_list project{0};
};

// The data are split into whole entries of 37 bytes for version 2 and 10 for version 1. A
// remainder of exactly one byte is the extra byte: 75 bytes give two entries, a set flag and a
// handle of 74 bytes. With 76 bytes the remainder is 2, so the flag stays clear and the handle
// keeps its size.
TEST_F(attached_notes_test, entries_decode_by_width_and_version_and_the_extra_byte_is_cut_off)
{
    const std::string guid_door = "0a1b2c3d-0000-4000-8000-00000000000a";
    const std::string guid_wall = "0a1b2c3d-0000-4000-8000-00000000000b";
    // `result` is the number of bytes in whole entries, whether or not they name a note;
    // `size_after` is the length of the handle after the call.
    struct row
    {
        const char* what;
        std::int32_t version;
        std::string data;
        std::vector<std::u16string> keys;
        bool extra;
        std::int32_t result;
        std::int64_t size_after;
    };
    // Three entries of 37 bytes give 111 even where two of them name nothing or repeat a note.
    // Expected keys follow the list's order and not the data's: "K12" has no GUID and so comes
    // before "D1", though it is written second. The empty entry must not find the project's note
    // with the empty key.
    const std::vector<row> rows = {
        {"two entries", 2, entries({guid_door, "K12"}), {u"K12", u"D1"}, false, 74, 74},
        {"two entries and the extra byte",
         2,
         entries({guid_door, guid_wall}) + '\0',
         {u"D1", u"W1"},
         true,
         74,
         74},
        {"a remainder of 2 is no extra byte",
         2,
         entries({guid_door, guid_wall}) + "xy",
         {u"D1", u"W1"},
         false,
         74,
         76},
        {"version 1: three keys of 10 bytes",
         1,
         entries({"K12", "D1", "W1"}, 10),
         {u"K12", u"D1", u"W1"},
         false,
         30,
         30},
        {"version 1 with the extra byte", 1, entries({"K12"}, 10) + '\0', {u"K12"}, true, 10, 10},
        {"36 characters are a GUID, even when written as a key",
         2,
         entries({"KEY-OF-THIRTY-SIX-CHARACTERS-LONG-36"}),
         {},
         false,
         37,
         37},
        {"a key that fills its entry ends there",
         1,
         "ABCDEFGHIJ" + entries({"K12"}, 10),
         {u"ABCDEFGHIJ", u"K12"},
         false,
         20,
         20},
        {"unknown notes are dropped",
         2,
         entries({"0a1b2c3d-0000-4000-8000-0000000000ff", "NOPE", "K12"}),
         {u"K12"},
         false,
         111,
         111},
        {"an empty entry names no note", 2, entries({"", "K12"}), {u"K12"}, false, 74, 74},
        {"one note named twice is listed once",
         2,
         entries({guid_door, "D1", guid_door}),
         {u"D1"},
         false,
         111,
         111},
        {"an attribute without notes: one byte", 2, std::string(1, '\0'), {}, true, 0, 0},
        {"an element without notes: no bytes", 2, "", {}, false, 0, 0},
        {"a piece of an entry only", 2, "K12", {}, false, 0, 3},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        const decoded d = decode(r.data, r.version);
        EXPECT_EQ(d.keys, r.keys);
        EXPECT_EQ(d.extra, r.extra);
        EXPECT_EQ(d.result, r.result);
        EXPECT_EQ(d.size_after, r.size_after);
    }
}

TEST_F(attached_notes_test, decoded_notes_are_the_projects_own_stamped_with_the_source)
{
    const decoded d =
        decode(entries({"0a1b2c3d-0000-4000-8000-00000000000a", "K12"}), 2, note_record::source_material);
    // Both notes get the source passed in, here 4, whether they were found by GUID or by key.
    EXPECT_EQ(d.sources, (std::vector<std::int32_t>{4, 4}));

    GSHandle h = attached_notes::make_handle(entries({"K12"}));
    // This list has order 1 while the project's list has order 0, so the flag checked below shows
    // which of the two the copied note follows.
    notes_list list(1);
    notes_list::add_attached_notes(list, h, 2, &project, 0);
    note_record r;
    list.reset_cursor();
    ASSERT_TRUE(list.get_next(r));
    EXPECT_EQ(r.short_description, u"K12");
    EXPECT_EQ(r.category, u"C");
    EXPECT_EQ(r.sort_flag, 1) << "stamped with the receiving list's order";
    BMKillHandle(&h);

    notes_list untouched(0);
    // A null handle counts as no data and gives 0. Without project notes the entry is still
    // measured, which gives 37, but nothing can be looked up and the list stays empty.
    EXPECT_EQ(notes_list::add_attached_notes(untouched, nullptr, 2, &project, 0), 0);
    h = attached_notes::make_handle(entries({"K12"}));
    EXPECT_EQ(notes_list::add_attached_notes(untouched, h, 2, nullptr, 0), 37) << "no project notes";
    EXPECT_TRUE(untouched.empty());
    BMKillHandle(&h);
}

// Entries are written in list order, so "K12", which has no GUID, precedes the note added before
// it. "D1" appears by its GUID although it has a key as well.
TEST_F(attached_notes_test, written_entries_name_each_note_by_guid_else_by_key_within_the_entry)
{
    notes_list list(0);
    list.add(note(u"D1", door_guid));
    list.add(note(u"K12", u""));
    EXPECT_EQ(attached_notes::encode(list, attached_notes::target::element, false),
              entries({"K12", "0a1b2c3d-0000-4000-8000-00000000000a"}));
    EXPECT_EQ(attached_notes::encode(list, attached_notes::target::tool_defaults, true),
              entries({"K12", "0a1b2c3d-0000-4000-8000-00000000000a"}) + '\0');
    EXPECT_EQ(attached_notes::encode(list, attached_notes::target::attribute, true),
              entries({"K12", "0a1b2c3d-0000-4000-8000-00000000000a"}))
        << "attributes never carry the extra byte";

    // Texts too long for an entry: a key is cut at 35 so that it still reads as a key, a GUID at 36.
    notes_list too_long(0);
    // Uncut, this key would fill 36 characters and be read back as a GUID that no note has.
    too_long.add(note(long_key, u""));
    too_long.add(note(u"X", u"0a1b2c3d-0000-4000-8000-00000000000a-and-more"));
    too_long.add(note(std::u16string(60, u'Q'), u""));
    const std::string written = attached_notes::encode(too_long, attached_notes::target::element, false);
    // The two notes without a GUID come first; the one with a GUID was added second but is written
    // last.
    EXPECT_EQ(written, entries({"KEY-OF-THIRTY-SIX-CHARACTERS-LONG-3", std::string(35, 'Q'),
                                "0a1b2c3d-0000-4000-8000-00000000000a"}));
    // Three entries make 111 bytes, and the last byte of each is at 36, 73 and 110.
    for (std::size_t i = 0; i < written.size(); i += 37)
        EXPECT_EQ(written[i + 36], '\0') << "every entry ends in a NUL";

    // The cut key differs from the project's 36-character key, so a note with the shorter key is
    // needed for it to be found. The entry of 35 letters Q matches no note and is dropped, while
    // the GUID cut to 36 characters finds the door again.
    project.add(note(u"KEY-OF-THIRTY-SIX-CHARACTERS-LONG-3", u""));
    const decoded d = decode(written, 2);
    EXPECT_EQ(d.keys, (std::vector<std::u16string>{u"KEY-OF-THIRTY-SIX-CHARACTERS-LONG-3", u"D1"}));
}

// An element stores nothing, an attribute one NUL, and tool defaults one blank entry of 37 bytes,
// which the extra byte makes 38. An attribute gets its single byte even though the flag passed is
// false.
TEST_F(attached_notes_test, each_target_stores_no_notes_in_its_own_way)
{
    notes_list none(0);
    EXPECT_EQ(attached_notes::encode(none, attached_notes::target::element, false), "");
    EXPECT_EQ(attached_notes::encode(none, attached_notes::target::attribute, false), std::string(1, '\0'));
    EXPECT_EQ(attached_notes::encode(none, attached_notes::target::tool_defaults, false),
              std::string(37, '\0'));
    EXPECT_EQ(attached_notes::encode(none, attached_notes::target::tool_defaults, true),
              std::string(38, '\0'));
    // Read as version 2, the three forms have 0, 1 and 37 bytes; the single byte counts as the
    // extra byte and the blank entry names no note.
    for (auto kind : {attached_notes::target::element, attached_notes::target::attribute,
                      attached_notes::target::tool_defaults})
        EXPECT_TRUE(decode(attached_notes::encode(none, kind, false), 2).keys.empty());
}

// The version stored with a record selects the entry width when it is read, so version 2 and width
// 37 belong together: 36 characters and a closing NUL.
TEST_F(attached_notes_test, the_record_constants)
{
    EXPECT_EQ(attached_notes::record_version, 2);
    EXPECT_EQ(attached_notes::platform_sign, 0x5757);
    EXPECT_EQ(attached_notes::element_flags, 0x0100000Du);
    EXPECT_EQ(attached_notes::attribute_flags, 0u);
    EXPECT_EQ(attached_notes::width_of(1), 10);
    EXPECT_EQ(attached_notes::width_of(2), 37);
    // A version below 1 is read with the narrow width of version 1.
    EXPECT_EQ(attached_notes::width_of(-3), 10);
}
} // namespace
