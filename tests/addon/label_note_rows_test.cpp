// Refreshing a notes label's rows from its element's notes: the view types' rules for the switched
// on rows, what counts as a change, and when the label goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addon/notes/label_note_rows.h"
#include "addon/notes/notes_list.h"

namespace
{
// The guid may be left out, which gives a note that can only be recognised by its key.
note_record make_note(const std::u16string& key, const std::u16string& category,
                      const std::u16string& guid = u"")
{
    note_record r;
    r.key = key;
    r.category = category;
    r.guid = guid;
    return r;
}

const note_record d1 = make_note(u"D1", u"Doors", u"d1000000-0000-4000-8000-000000000000");
const note_record d2 = make_note(u"D2", u"Doors", u"d2000000-0000-4000-8000-000000000000");
const note_record w1 = make_note(u"W1", u"Walls", u"w1000000-0000-4000-8000-000000000000");
// Has no guid on purpose; the rows that refer to it must find it by key.
const note_record k9 = make_note(u"K9", u"Walls");
// The category differs from "Doors" only in its case and must still count as the same one.
const note_record d3 = make_note(u"D3", u"doors", u"d3000000-0000-4000-8000-000000000000");

TEST(label_note_rows_test, the_view_type_chooses_the_mode)
{
    struct row
    {
        std::u16string view_type;
        bool has_notes;
        label_refresh_mode mode;
    };
    // The texts are compared exactly: "single key" in small letters is no known view type and
    // falls back to custom. "Single Category" also becomes custom when its flag is false, whereas
    // "Single Key" does not depend on the flag.
    for (const row& r : std::vector<row>{
             {u"Single Key", true, label_refresh_mode::single_key},
             {u"Single Key", false, label_refresh_mode::single_key},
             {u"Single Category", true, label_refresh_mode::single_category},
             {u"Single Category", false, label_refresh_mode::custom},
             {u"All Keys", false, label_refresh_mode::all_keys},
             {u"Custom", true, label_refresh_mode::custom},
             {u"single key", true, label_refresh_mode::custom},
         })
        EXPECT_EQ(refresh_mode(r.view_type, r.has_notes), r.mode);
}

TEST(label_note_rows_test, the_switched_on_rows_follow_the_view_type)
{
    // The project list knows all five notes, also those the element no longer has, so the category
    // of an old row can still be looked up.
    notes_list project(0);
    for (const note_record& n : {d1, d2, d3, w1, k9})
        project.add(n);
    struct row
    {
        const char* what;
        std::u16string view_type;
        label_note_rows old_rows;
        std::vector<note_record> notes; // the element's notes now (sorted by category and key)
        std::vector<bool> key_on;
        bool changed;
        bool remove;
    };
    // A label that showed one note, D1, switched on; most cases refresh it against other notes.
    const label_note_rows d1_on{{u"D1"}, {d1.guid}, {true}};
    // In the key and category modes the old switched-on row decides. K9 without a guid is found by
    // key in "Walls", so K9 and W1 come on and D1 stays off. In the other modes each note keeps
    // its old switch and an unknown one starts on: D1 on and W1 off give {true, true, false} once
    // D2 joins. The changed and remove answers are independent: without notes nothing counts as
    // changed, yet the label goes.
    const std::vector<row> rows = {
        {"single key: the key stays on", u"Single Key", d1_on, {d1, d2}, {true, false}, true, false},
        {"single key: its key gone, the label goes",
         u"Single Key",
         d1_on,
         {d2, w1},
         {false, false},
         true,
         true},
        {"single category: the category stays on",
         u"Single Category",
         d1_on,
         {d1, d2, w1},
         {true, true, false},
         true,
         false},
        {"single category: the category spelled another way is the same",
         u"Single Category",
         d1_on,
         {d1, d3, w1},
         {true, true, false},
         true,
         false},
        {"single category: reference found by key",
         u"Single Category",
         {{u"K9"}, {u""}, {true}},
         {d1, k9, w1},
         {false, true, true},
         true,
         false},
        {"all keys: old switches kept, a new note on",
         u"All Keys",
         {{u"D1", u"W1"}, {d1.guid, w1.guid}, {true, false}},
         {d1, d2, w1},
         {true, true, false},
         true,
         false},
        {"all keys: the same notes are no change",
         u"All Keys",
         {{u"D1", u"W1"}, {d1.guid, w1.guid}, {false, true}},
         {d1, w1},
         {false, true},
         false,
         false},
        {"all keys: every remaining row off, the label goes",
         u"All Keys",
         {{u"D1", u"W1"}, {d1.guid, w1.guid}, {false, true}},
         {d1},
         {false},
         true,
         true},
        {"custom: as all keys", u"Custom", {{u"K9"}, {u""}, {false}}, {k9, w1}, {false, true}, true, false},
        {"a row named twice counts once",
         u"All Keys",
         {{u"D1", u"D1"}, {d1.guid, d1.guid}, {true, true}},
         {d1},
         {true},
         false,
         false},
        {"no notes: one empty row and the label goes", u"All Keys", d1_on, {}, {false}, false, true},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        // The list is built in the order of the table, and the expected switches are matched to it
        // by index.
        notes_list notes(1);
        for (const note_record& n : r.notes)
            notes.add(n);
        const label_refresh result = refresh_label_rows(r.view_type, r.old_rows, &project, notes);
        EXPECT_EQ(result.rows.key_on, r.key_on);
        EXPECT_EQ(result.changed, r.changed);
        EXPECT_EQ(result.remove, r.remove);
        // Asserted because the loop below indexes the rows. Without notes the result still has one
        // row, and the loop does not run.
        ASSERT_EQ(result.rows.keys.size(), r.key_on.size());
        for (std::size_t i = 0; i < r.notes.size(); ++i)
        {
            EXPECT_EQ(result.rows.keys[i], r.notes[i].key);
            EXPECT_EQ(result.rows.guids[i], r.notes[i].guid);
        }
    }
}

TEST(label_note_rows_test, a_single_category_label_without_project_notes_keeps_its_switches)
{
    notes_list notes(1);
    notes.add(d1);
    notes.add(d2);
    // With a null project list the category rule does not apply. It would switch on both "Doors"
    // rows because D2 is on; instead the old switches false and true are kept, as in custom mode.
    const label_refresh result = refresh_label_rows(
        u"Single Category", {{u"D1", u"D2"}, {d1.guid, d2.guid}, {false, true}}, nullptr, notes);
    EXPECT_EQ(result.rows.key_on, (std::vector<bool>{false, true}));
    EXPECT_FALSE(result.changed);
}
} // namespace
