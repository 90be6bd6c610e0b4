// The duplicate keys window run modally on a working copy, driven by the user's scripted actions.
#include "addon/ui/duplicate_keys_dlg.h"

#include "note_editors_fixture.h"

namespace
{
class duplicate_keys : public note_editors_test
{
  protected:
    // The working copy holds A1 and A1a; an incoming A1 differs from the existing one.
    void SetUp() override
    {
        note_editors_test::SetUp();
        fill();
    }
    void fill()
    {
        project.clear();
        incoming_notes.clear();
        existing_notes.clear();
        project.add(make(u"A1", u"old", guid_of(1)));
        project.add(make(u"A1a", u"variation", guid_of(2)));
        offer(make(u"A1", u"new", guid_of(9)));
    }
    // An incoming note and the working copy's note of its key become a pair.
    void offer(const note_record& incoming)
    {
        incoming_notes.add(incoming);
        existing_notes.add(find_key(project, incoming.key));
    }
    // The window, noting the rows of its list as they were filled.
    class watched_window : public duplicate_key_dlg
    {
      public:
        using duplicate_key_dlg::duplicate_key_dlg;
        void on_init(std::intptr_t data) override
        {
            duplicate_key_dlg::on_init(data);
            rows = vqhost::dg_get_item_state(get_dialog_id(), keys_list).rows;
        }
        std::vector<vqhost::dg_row_record> rows;
    };
    std::int16_t run_window()
    {
        watched_window dialog(&project, &incoming_notes, &existing_notes);
        dialog.run();
        rows = dialog.rows;
        for (const std::string& e : vqhost::dg_errors())
            ADD_FAILURE() << e;
        const vqhost::dg_dialog_record* closed = snapshot(duplicate_key_dlg::resource, "closed");
        return closed != nullptr ? closed->result : -100;
    }
    static std::string g(int n) { return Archi_frame::to_narrow(guid_of(n)); }

    // Every note with the GUIDs that were made while the window ran shown as "fresh".
    std::vector<std::string> settled()
    {
        std::vector<std::string> out;
        project.reset_cursor();
        note_record r;
        while (project.get_next(r))
        {
            bool known = r.guid.empty();
            for (int n = 1; n <= 9; ++n)
                known = known || r.guid == guid_of(n);
            EXPECT_TRUE(known || r.guid.size() == 36);
            out.push_back(Archi_frame::to_narrow(r.key + u"=" + r.short_description + u"@") +
                          (known ? Archi_frame::to_narrow(r.guid) : "fresh"));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    std::vector<vqhost::dg_row_record> rows;
    notes_list project{0};
    notes_list incoming_notes{0};
    notes_list existing_notes{0};
};

// Each way, for the selected key and for all keys, with A1 and A1a in the working copy.
TEST_F(duplicate_keys, each_way_of_settling_a1_with_a1a_present)
{
    const std::vector<std::string> kept = {"A1=old@" + g(1), "A1a=variation@" + g(2)};
    const std::vector<std::string> overwritten = {"A1a=variation@" + g(2), "A1=new@" + g(9)};
    const std::vector<std::string> added = {"A1=old@" + g(1), "A1a=variation@" + g(2), "A1b=new@" + g(9)};
    const std::vector<std::string> moved = {"A1b=old@" + g(1), "A1a=variation@" + g(2), "A1=new@" + g(9)};
    struct row
    {
        std::int16_t button;
        bool per_key;
        std::vector<std::string> expected;
    };
    const row rows[] = {
        {duplicate_key_dlg::keep_button, true, kept},
        {duplicate_key_dlg::overwrite_button, true, overwritten},
        {duplicate_key_dlg::add_as_variation_button, true, added},
        {duplicate_key_dlg::keep_as_variation_button, true, moved},
        {duplicate_key_dlg::keep_all_button, false, kept},
        {duplicate_key_dlg::overwrite_all_button, false, overwritten},
        {duplicate_key_dlg::add_all_as_variations_button, false, added},
        {duplicate_key_dlg::keep_all_as_variations_button, false, moved},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.button);
        vqhost::dg_reset();
        fill();
        if (r.per_key)
            select(duplicate_key_dlg::keys_list, 1);
        click(r.button); // settling the last pair closes the window
        EXPECT_EQ(run_window(), r.button);
        std::vector<std::string> expected = r.expected;
        std::vector<std::string> got = contents(project);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
        if (r.per_key)
        {
            EXPECT_TRUE(incoming_notes.empty());
            EXPECT_TRUE(existing_notes.empty());
        }
    }
}

TEST_F(duplicate_keys, the_variation_key_rule)
{
    struct row
    {
        std::vector<std::u16string> taken;
        std::u16string key;
        std::u16string expected; // empty: none
    };
    std::vector<std::u16string> all_letters;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        all_letters.push_back(std::u16string(u"Q7") + c);
    const std::u16string longest(35, u'K');
    const row rows[] = {
        {{u"A1"}, u"A1", u"A1a"},
        {{u"A1", u"A1a"}, u"A1", u"A1b"},
        {{u"A1b"}, u"A1b", u"A1bc"},
        {{u"A1B"}, u"A1B", u"A1Ba"},
        {{u"A1", u"a1a"}, u"A1", u"A1a"}, // letter case counts
        {{u"X9z"}, u"X9z", u""},
        {all_letters, u"Q7", u""},
        // Keys of any length: only the writers of attached entries bound what they store.
        {{longest.substr(1)}, longest.substr(1), longest.substr(1) + u"a"},
        {{longest}, longest, longest + u"a"},
        {{longest + u"KKKKK", longest + u"KKKKKa"}, longest + u"KKKKK", longest + u"KKKKKb"},
        {{longest + u"z"}, longest + u"z", u""},
    };
    for (const row& r : rows)
    {
        notes_list list(0);
        for (const std::u16string& key : r.taken)
            list.add(make(key, u"x"));
        const std::optional<std::u16string> got = variation_key(list, r.key);
        EXPECT_EQ(got.value_or(u""), r.expected) << Archi_frame::to_narrow(r.key);
    }
}

TEST_F(duplicate_keys, choosing_a_key_shows_both_notes_and_settling_one_leaves_the_others_listed)
{
    project.add(make(u"B2", u"old B2"));
    offer(make(u"B2", u"new B2"));

    // The rows follow the incoming list's order: B2 (without GUID) before A1.
    select(duplicate_key_dlg::keys_list, 2);
    select(duplicate_key_dlg::keys_list, 1);
    click(duplicate_key_dlg::keep_button); // B2 settled; A1 stays listed
    act(kind::close, 0);                   // A1 left open: kept as it is
    EXPECT_EQ(run_window(), 2);

    const vqhost::dg_dialog_record* opened = snapshot(duplicate_key_dlg::resource, "opened");
    ASSERT_NE(opened, nullptr);
    const vqhost::dg_dialog_record* closed = snapshot(duplicate_key_dlg::resource, "closed");
    ASSERT_NE(closed, nullptr);
    // The per-key buttons wait for a key; after B2 was settled no key is chosen any more.
    for (std::int16_t item = 6; item <= 9; ++item)
    {
        EXPECT_FALSE(item_of(*opened, item).enabled) << item;
        EXPECT_FALSE(item_of(*closed, item).enabled) << item;
    }
    EXPECT_EQ(item_of(*closed, 12).text, "");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].texts.at(0), "B2");
    EXPECT_EQ(rows[1].texts.at(0), "A1");
    EXPECT_EQ(rows[0].image_id, 32415);
    // What the window showed after the key was chosen: the journal of the texts it set.
    const auto& calls = vqhost::dg_call_log();
    const auto shown = [&](const std::string& text)
    {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(shown("\"new B2\""));
    EXPECT_TRUE(shown("\"old B2\""));
    EXPECT_TRUE(shown("\"new long\""));
    EXPECT_TRUE(shown("\"R-A1\""));
    EXPECT_EQ(find_key(project, u"B2").short_description, u"old B2");
    EXPECT_EQ(find_key(project, u"A1").short_description, u"old");
    EXPECT_EQ(project.count(), 3);
}
// The working copy keeps one note per GUID: a note the chosen way keeps takes a new GUID when
// another note already has its GUID, so no note is dropped unseen.
TEST_F(duplicate_keys, notes_that_would_share_a_guid_are_all_kept)
{
    struct row
    {
        const char* story;
        int incoming_guid;         // of the incoming A1
        bool first_incoming_taken; // an earlier incoming note with the same GUID went in as B1
        std::int16_t button;
        std::vector<std::string> expected;
    };
    const std::string a1a = "A1a=variation@" + g(2);
    const std::string b1 = "B1=first@" + g(9);
    const row rows[] = {
        {"the incoming note brings the existing note's GUID, added as variation",
         1,
         false,
         duplicate_key_dlg::add_as_variation_button,
         {"A1=old@" + g(1), a1a, "A1b=new@fresh"}},
        {"... the existing note kept as variation keeps its GUID",
         1,
         false,
         duplicate_key_dlg::keep_as_variation_button,
         {"A1=new@fresh", a1a, "A1b=old@" + g(1)}},
        {"... overwriting takes the incoming note as it is",
         1,
         false,
         duplicate_key_dlg::overwrite_button,
         {"A1=new@" + g(1), a1a}},
        {"two incoming notes with one GUID, the second overwrites",
         9,
         true,
         duplicate_key_dlg::overwrite_button,
         {"A1=new@fresh", a1a, b1}},
        {"... the second added as variation",
         9,
         true,
         duplicate_key_dlg::add_as_variation_button,
         {"A1=old@" + g(1), a1a, "A1b=new@fresh", b1}},
        {"... all kept as variations",
         9,
         true,
         duplicate_key_dlg::keep_all_as_variations_button,
         {"A1=new@fresh", a1a, "A1b=old@" + g(1), b1}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.story);
        vqhost::dg_reset();
        fill();
        incoming_notes.clear();
        existing_notes.clear();
        if (r.first_incoming_taken)
            project.add(make(u"B1", u"first", guid_of(9)));
        offer(make(u"A1", u"new", guid_of(r.incoming_guid)));
        if (r.button >= duplicate_key_dlg::keep_as_variation_button)
            select(duplicate_key_dlg::keys_list, 1);
        click(r.button);
        EXPECT_EQ(run_window(), r.button);
        std::vector<std::string> expected = r.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(settled(), expected);
    }
}

// A key ending in "z" has no variation: both variation ways leave its pair listed, and closing with
// "Keep All as Variations" ends it as under "Keep".
TEST_F(duplicate_keys, a_key_without_variation_stays_listed_and_ends_as_kept)
{
    project.clear();
    incoming_notes.clear();
    existing_notes.clear();
    project.add(make(u"X9z", u"old", guid_of(1)));
    offer(make(u"X9z", u"new", guid_of(2)));
    select(duplicate_key_dlg::keys_list, 1);
    click(duplicate_key_dlg::add_as_variation_button);
    click(duplicate_key_dlg::keep_as_variation_button); // still listed and chosen
    click(duplicate_key_dlg::keep_all_as_variations_button);
    EXPECT_EQ(run_window(), duplicate_key_dlg::keep_all_as_variations_button);
    EXPECT_EQ(settled(), (std::vector<std::string>{"X9z=old@" + g(1)}));
}

// Overwrite All with three listed keys replaces all three; a pair's existing note is taken out as
// itself, so a key of 35 characters is not mistaken for a GUID.
TEST_F(duplicate_keys, overwrite_all_replaces_every_listed_note_long_keys_too)
{
    const std::u16string long_key(35, u'L');
    project.clear();
    incoming_notes.clear();
    existing_notes.clear();
    project.add(make(u"A1", u"old"));
    project.add(make(u"B1", u"old", guid_of(3)));
    project.add(make(long_key, u"old"));
    for (const std::u16string& key : {std::u16string(u"A1"), std::u16string(u"B1"), long_key})
        offer(make(key, u"new"));
    click(duplicate_key_dlg::overwrite_all_button);
    EXPECT_EQ(run_window(), duplicate_key_dlg::overwrite_all_button);
    EXPECT_EQ(settled(),
              (std::vector<std::string>{"A1=new@", "B1=new@", Archi_frame::to_narrow(long_key) + "=new@"}));
}

TEST_F(duplicate_keys, resizing_splits_the_growth_between_the_two_columns)
{
    resize(41, 10);
    resize(1, 0); // the new column is a pixel narrower now: it takes this one
    click(duplicate_key_dlg::keep_all_button);
    EXPECT_EQ(run_window(), duplicate_key_dlg::keep_all_button);
    const vqhost::dg_dialog_record* closed = snapshot(duplicate_key_dlg::resource, "closed");
    ASSERT_NE(closed, nullptr);
    struct place
    {
        std::int16_t item, left, top, width, height;
    };
    const place places[] = {
        {21, 16, 24, 486, 110}, {10, 16, 138, 210, 16}, {14, 16, 180, 231, 50}, {15, 255, 180, 231, 50},
        {18, 177, 234, 70, 20}, {19, 416, 234, 70, 20}, {5, 8, 282, 486, 3},    {9, 16, 256, 90, 24},
        {8, 135, 256, 112, 24}, {6, 374, 256, 112, 24}, {1, 374, 288, 112, 24},
    };
    for (const place& p : places)
    {
        const vqhost::dg_item_record& it = item_of(*closed, p.item);
        EXPECT_EQ(std::vector<int>({it.left, it.top, it.width, it.height}),
                  std::vector<int>({p.left, p.top, p.width, p.height}))
            << p.item;
    }
}
} // namespace
