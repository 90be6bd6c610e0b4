// The note editor run modally on a working copy, driven by the user's scripted actions.
#include "addon/ui/note_editor_dlg.h"

#include <algorithm>

#include "note_editors_fixture.h"

namespace
{
// Gives the tests four notes and edit(), which runs the real editor on one of them. A test queues
// its actions first, then calls edit(), then looks at the notes, the logged windows and the
// alerts.
class note_editor : public note_editors_test
{
  protected:
    // The four notes differ where the editor has to decide something: D1 has no GUID, N1 has no
    // category, and Walls is used twice so that the pop-up has a duplicate to drop. The counts and
    // category positions expected in the tests depend on this set.
    void SetUp() override
    {
        note_editors_test::SetUp();
        notes.add(make(u"A1", u"first", guid_of(1), u"Walls"));
        notes.add(make(u"B1", u"second", guid_of(2), u"Doors"));
        notes.add(make(u"D1", u"third", u"", u"Walls"));
        notes.add(make(u"N1", u"loose", guid_of(4), u""));
    }
    // The editor, noting the pop-up's entries as they were filled.
    class watched_editor : public edit_note_dlg
    {
      public:
        using edit_note_dlg::edit_note_dlg;
        void on_init(std::intptr_t data) override
        {
            // The base class fills the pop-up, so its on_init has to run before the entries are
            // read. They are copied here, while the window is open, because edit() looks at them
            // after run() has ended.
            edit_note_dlg::on_init(data);
            entries = vqhost::dg_get_item_state(get_dialog_id(), category_popup).entries;
        }
        std::vector<vqhost::dg_entry_record> entries;
    };
    // The editor on the note of that key; answers what run() answered.
    bool edit(const std::u16string& key)
    {
        // The editor gets the list by pointer and the note as the copy find_key() returns, so an
        // edit reaches the list only if the editor writes it there. That is what lets the tests
        // compare the list after Cancel and after Update.
        watched_editor dialog(&notes, find_key(notes, key));
        const bool changed = dialog.run();
        entries = dialog.entries;
        // Errors the host noted while the window ran become test failures here, so the tests that
        // call edit() need no check of their own.
        for (const std::string& e : vqhost::dg_errors())
            ADD_FAILURE() << e;
        return changed;
    }

    notes_list notes{0};
    std::vector<vqhost::dg_entry_record> entries;
};

TEST_F(note_editor, blanks_leave_the_key_and_emptied_fields_take_the_opening_key)
{
    // The blanks inside the key go as well as those around it: " A 1 b " becomes "A1b". The two
    // emptied fields become "B1", the key the window opened with, and not the "A1b" typed just
    // before.
    type(edit_note_dlg::key_field, " A 1 b ");
    type(edit_note_dlg::short_description_field, "");
    type(edit_note_dlg::specification_ref_field, "");
    click(edit_note_dlg::cancel_button);
    EXPECT_FALSE(edit(u"B1"));
    // The closed record is used because the corrected texts exist only after the typing has been
    // played; the opened one would still show the note as stored.
    const vqhost::dg_dialog_record* closed = snapshot(edit_note_dlg::resource, "closed");
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(item_of(*closed, edit_note_dlg::key_field).text, "A1b");
    EXPECT_EQ(item_of(*closed, edit_note_dlg::short_description_field).text, "B1");
    EXPECT_EQ(item_of(*closed, edit_note_dlg::specification_ref_field).text, "B1");
    EXPECT_EQ(item_of(*closed, edit_note_dlg::long_description_field).text, "second long");
    // Typing has enabled Update, which is disabled when the window opens on an unedited note.
    EXPECT_TRUE(item_of(*closed, edit_note_dlg::update_button).enabled);
    EXPECT_EQ(find_key(notes, u"B1").short_description, u"second"); // cancelled: nothing changed
    EXPECT_EQ(notes.count(), 4);
}

TEST_F(note_editor, opens_with_the_note_and_the_categories_in_use)
{
    click(edit_note_dlg::cancel_button);
    EXPECT_FALSE(edit(u"D1"));
    const vqhost::dg_dialog_record* opened = snapshot(edit_note_dlg::resource, "opened");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(item_of(*opened, edit_note_dlg::key_field).text, "D1");
    EXPECT_EQ(item_of(*opened, edit_note_dlg::short_description_field).text, "third");
    EXPECT_EQ(item_of(*opened, edit_note_dlg::long_description_field).text, "third long");
    EXPECT_EQ(item_of(*opened, edit_note_dlg::specification_ref_field).text, "R-D1");
    // Add and Update start disabled, so a script that clicks one of them first has to change
    // something, by typing or by picking a category.
    EXPECT_FALSE(item_of(*opened, edit_note_dlg::add_button).enabled);
    EXPECT_FALSE(item_of(*opened, edit_note_dlg::update_button).enabled);
    EXPECT_FALSE(item_of(*opened, edit_note_dlg::category_icon).visible);
    EXPECT_FALSE(item_of(*opened, edit_note_dlg::category_button).visible);
    // Each category in use once, sorted; the empty one never.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Doors");
    EXPECT_EQ(entries[1].text, "Walls");
    EXPECT_EQ(entries[0].icon, 32413);
    // Pop-up values count from 1, so 2 is entries[1], the "Walls" of note D1.
    EXPECT_EQ(item_of(*opened, edit_note_dlg::category_popup).value, 2);
}

// Each row edits one note of a fresh set of four and compares the whole list afterwards, so a
// change to a note that was not edited fails too. Update keeps the GUID, even when the key has to
// become a variation, and gives one to a note that had none; Add leaves the edited note and stores
// a copy with a new GUID.
TEST_F(note_editor, add_and_update)
{
    struct row
    {
        const char* story;
        std::u16string key; // the note edited
        std::vector<std::pair<std::int16_t, std::string>> typed;
        std::int32_t category_entry; // picked in the pop-up (1 Doors, 2 Walls); 0: none picked
        std::int16_t button;
        std::vector<std::string> expected; // "key=short@guid/category", sorted; "fresh": a new GUID
    };
    // The four notes as they stand before the edit, in the form the loop builds. A row names those
    // it expects unchanged and spells out the one that differs.
    const std::string a1 = "A1=first@" + Archi_frame::to_narrow(guid_of(1)) + "/Walls";
    const std::string b1 = "B1=second@" + Archi_frame::to_narrow(guid_of(2)) + "/Doors";
    const std::string d1 = "D1=third@/Walls";
    const std::string n1 = "N1=loose@" + Archi_frame::to_narrow(guid_of(4)) + "/";
    const row rows[] = {
        {"Add with the key unchanged makes a variation",
         u"A1",
         {{edit_note_dlg::short_description_field, "copy"}},
         0,
         edit_note_dlg::add_button,
         {a1, "A1a=copy@fresh/Walls", b1, d1, n1}},
        {"Update with the key unchanged keeps key and GUID",
         u"A1",
         {{edit_note_dlg::short_description_field, "changed"}},
         1,
         edit_note_dlg::update_button,
         {"A1=changed@" + Archi_frame::to_narrow(guid_of(1)) + "/Doors", b1, d1, n1}},
        {"Update to a taken key keeps the GUID under a variation",
         u"A1",
         {{edit_note_dlg::key_field, "B1"}},
         0,
         edit_note_dlg::update_button,
         {"B1a=first@" + Archi_frame::to_narrow(guid_of(1)) + "/Walls", b1, d1, n1}},
        {"Update of a note without GUID gives it one",
         u"D1",
         {{edit_note_dlg::short_description_field, "now"}},
         0,
         edit_note_dlg::update_button,
         {a1, b1, "D1=now@fresh/Walls", n1}},
        {"a note without category takes the first category, which the pop-up shows",
         u"N1",
         {{edit_note_dlg::short_description_field, "still loose"}},
         0,
         edit_note_dlg::update_button,
         {a1, b1, d1, "N1=still loose@" + Archi_frame::to_narrow(guid_of(4)) + "/Doors"}},
        {"... or the one the user picks",
         u"N1",
         {},
         2,
         edit_note_dlg::update_button,
         {a1, b1, d1, "N1=loose@" + Archi_frame::to_narrow(guid_of(4)) + "/Walls"}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.story);
        vqhost::dg_reset();
        // gtest has already run SetUp() once, and running it again adds the four notes again.
        // Without the clear the second row would start with the notes of the first still in the
        // list.
        notes.clear();
        SetUp();
        for (const auto& [item, text] : r.typed)
            type(item, text);
        if (r.category_entry != 0)
            select(edit_note_dlg::category_popup, r.category_entry);
        // Actions are played in the order they are queued, so the button comes last: it closes the
        // window, and typing queued after it would go unused.
        click(r.button);
        EXPECT_TRUE(edit(r.key));
        std::vector<std::string> got;
        notes.reset_cursor();
        note_record n;
        while (notes.get_next(n))
        {
            // The GUIDs from guid_of() begin with "aaaaaaaa-", so a GUID that is neither empty nor
            // begins that way was made by the editor. Searching backwards from position 0 can
            // match only at the start, which makes this a test of the prefix.
            const bool fresh = !n.guid.empty() && n.guid.rfind(u"aaaaaaaa-", 0) != 0;
            if (fresh)
            {
                // A new GUID differs on each run, so its length is checked (32 digits and 4
                // hyphens) and the word "fresh" takes its place in the comparison.
                EXPECT_EQ(n.guid.size(), 36u);
            }
            got.push_back(Archi_frame::to_narrow(n.key + u"=" + n.short_description + u"@") +
                          (fresh ? "fresh" : Archi_frame::to_narrow(n.guid)) + "/" +
                          Archi_frame::to_narrow(n.category));
        }
        std::vector<std::string> expected = r.expected;
        // Both sides are sorted because the test is about which notes exist, not about their order
        // in the list.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
}

// A key is kept as it is: editing another field of a note whose key is longer than an
// attached-notes entry holds (an imported one) leaves the key whole.
TEST_F(note_editor, a_long_key_stays_whole_when_another_field_is_edited)
{
    // 40 characters is more than the 30 the English key field accepts, so a key passed through a
    // shortening step would come back changed and the lookup below would fail.
    const std::u16string long_key(40, u'K');
    notes.add(make(long_key, u"long", guid_of(5)));
    type(edit_note_dlg::short_description_field, "longer");
    click(edit_note_dlg::update_button);
    EXPECT_TRUE(edit(long_key));
    const note_record stored = find_key(notes, long_key);
    EXPECT_EQ(stored.key, long_key);
    EXPECT_EQ(stored.short_description, u"longer");
    EXPECT_EQ(stored.guid, guid_of(5));
    // The four notes of SetUp() and the long one: Update has replaced the note and not added a
    // second under a shortened key.
    EXPECT_EQ(notes.count(), 5);
}

// "Update" to a key that is taken with every variation: the user is told and chooses again; the
// edited note is never lost. "Add" likewise adds nothing then.
TEST_F(note_editor, a_taken_key_without_a_free_variation_is_refused_and_nothing_is_lost)
{
    // Together with B1 itself this takes B1a to B1z, 26 notes, so no variation is left to fall
    // back on.
    for (char16_t c = u'a'; c <= u'z'; ++c)
        notes.add(make(std::u16string(u"B1") + c, u"v"));
    struct row
    {
        std::int16_t button;
        std::u16string edited;
        std::string other_key;
    };
    // The rows build on each other and the notes are not set up again between them: the first
    // renames A1 to C1, and the second opens that C1 and adds C2. Their order cannot be changed.
    const row rows[] = {{edit_note_dlg::update_button, u"A1", "C1"},
                        {edit_note_dlg::add_button, u"C1", "C2"}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.button);
        vqhost::dg_reset();
        type(edit_note_dlg::key_field, "B1");
        click(r.button); // refused: the window stays open
        type(edit_note_dlg::key_field, r.other_key);
        click(r.button);
        EXPECT_TRUE(edit(r.edited));
        // Exactly one alert shows that the first click was refused and that the second, with a
        // free key, went through.
        ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
        EXPECT_EQ(vqhost::dg_alert_log()[0].title, "Key in Use");
        EXPECT_EQ(
            vqhost::dg_alert_log()[0].large_text,
            "The key \"B1\" is already in use and every variation of it (a to z) is taken. Please choose "
            "another key.");
        // Both rows expect "first": C1 is the old A1 under its new key, and C2 is a copy of C1.
        EXPECT_EQ(find_key(notes, Archi_frame::to_wide(r.other_key)).short_description, u"first");
        EXPECT_EQ(find_key(notes, u"B1").short_description, u"second");
    }
    EXPECT_EQ(find_key(notes, u"C1").guid, guid_of(1)) << "Add left the edited note as it was";
    // The 4 notes of SetUp(), the 26 variations and the C2 that was added. The Update to C1 adds
    // nothing, since it replaces A1.
    EXPECT_EQ(notes.count(), 4 + 26 + 1);
}

TEST_F(note_editor, cancel_or_closing_changes_nothing)
{
    // The notes are not set up again for the second way out, so it also relies on the first having
    // left them alone.
    for (bool close_box : {false, true})
    {
        vqhost::dg_reset();
        type(edit_note_dlg::short_description_field, "edited");
        if (close_box)
            act(kind::close, 0);
        else
            click(edit_note_dlg::cancel_button);
        EXPECT_FALSE(edit(u"A1"));
        EXPECT_EQ(find_key(notes, u"A1").short_description, u"first");
        EXPECT_EQ(notes.count(), 4);
    }
}

TEST_F(note_editor, the_window_in_both_languages)
{
    struct row
    {
        std::uint16_t offset;
        std::string title, cancel, add, update;
    };
    const row rows[] = {
        {0, "Edit Quillmark", "Cancel", "Add", "Update"},
        {100, "Anmerkung Bearbeiten", "Abbrechen", "Hinzuf\xFCgen", "Aktualisieren"},
    };
    for (const row& r : rows)
    {
        vqhost::dg_reset();
        // The offset is set before the editor is made so that it opens the German window, 100
        // above the English one. TearDown() puts it back to 0.
        language_offset = r.offset;
        click(edit_note_dlg::cancel_button);
        EXPECT_FALSE(edit(u"A1"));
        const vqhost::dg_dialog_record* opened =
            snapshot(static_cast<std::int16_t>(edit_note_dlg::resource + r.offset), "opened");
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->title, r.title);
        // Both languages share one size, so it is checked here and not listed in the rows.
        EXPECT_EQ(opened->width, 510);
        EXPECT_EQ(opened->height, 136);
        EXPECT_EQ(item_of(*opened, 1).text, r.cancel);
        EXPECT_EQ(item_of(*opened, 2).text, r.add);
        EXPECT_EQ(item_of(*opened, 3).text, r.update);
    }
}
} // namespace
