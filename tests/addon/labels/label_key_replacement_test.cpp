// Replacing a note by others in placed notes labels: the rows each view type keeps and shows, the
// own form, the attached notes of the linked elements, and labels that must stay as they are.
#include <memory>
#include <string>
#include <vector>

#include "addon/labels/label_key_replacement.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes_label_fixture.h"
#include "framework/core/project_context.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_label.h"
#include "labels_fixture.h"

namespace
{
using vqhost::stored_parameter;

// The one GUID among the fixture's notes: rows for A1 can be matched by it, while A2, A3 and B1
// have none and are matched by key.
const std::u16string a1_guid = u"a1000000-0000-4000-8000-000000000000";

// One row of a label's parallel arrays as key_label writes them; `on` becomes the row's 1 or 0 in
// key_on.
struct row
{
    std::u16string key, guid;
    bool on = true;
};

class label_key_replacement_test : public labels_test
{
  protected:
    // Runs before each test, so a test that needs other project notes replaces these four
    // afterwards.
    void SetUp() override
    {
        labels_test::SetUp();
        notes_list held(1);
        for (const note_record& n : {a1, a2, a3, b1})
            held.add(n);
        project.replace_notes(&held);
    }

    std::int32_t part() const { return part_index(vqhost::quillmark_label_name); }

    // Places a label that lists its notes in the "Keys" form. The arrays run in parallel, so index
    // i of Keys, Guids and key_on and row i of Descriptions belong to the same note. Descriptions
    // starts out blank, so a text found there later was written by the replacement.
    host_element_head key_label(const std::u16string& view_type, const std::vector<row>& rows)
    {
        const auto n = static_cast<std::int32_t>(rows.size());
        std::vector<std::u16string> keys, guids;
        std::vector<double> on;
        for (const row& r : rows)
        {
            keys.push_back(r.key);
            guids.push_back(r.guid);
            on.push_back(r.on ? 1 : 0);
        }
        return place_notes_label(
            part(),
            {stored_parameter::text("viewType", view_type), stored_parameter::text_array("Keys", n, 1, keys),
             stored_parameter::text_array("Guids", n, 1, guids),
             stored_parameter::text_array("Descriptions", n, 7, std::vector<std::u16string>(rows.size() * 7)),
             stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, n, 1, on)});
    }

    // An own-form label: categories A (A1, A2) and B (B1), 2 x 3 cells, and `changes` on top.
    host_element_head own_label(std::vector<stored_parameter> changes = {})
    {
        // The six strings are laid out row by row: indexes 0 to 2 are the cells of category A, 3
        // to 5 those of category B.
        auto cells = [](const char* name, std::vector<std::u16string> v)
        { return stored_parameter::text_array(name, 2, 3, std::move(v)); };
        // The single empty text in Keys is what makes the label be read in its own form. own_nkeys
        // {2, 1} says how many of the three cells in each category's row count.
        std::vector<stored_parameter> params = {
            stored_parameter::text_array("Keys", 1, 1, {u""}),
            stored_parameter::number("own_ncat", HOST_PARAM_TYPE_INTEGER, 2),
            stored_parameter::text_array("own_cat", 2, 1, {u"A", u"B"}),
            stored_parameter::number_array("own_nkeys", HOST_PARAM_TYPE_INTEGER, 2, 1, {2, 1}),
            cells("own_keys", {u"A1", u"A2", u"", u"B1", u"", u""}),
            cells("own_guids", {a1_guid, u"", u"", u"", u"", u""}),
            cells("own_short_desc", {u"old", u"old", u"", u"old", u"", u""}),
        };
        // The remaining text arrays get the same 2 x 3 shape, so a cell index means the same note
        // in all of them.
        for (const char* name :
             {"own_long_desc_1", "own_long_desc_2", "own_long_desc_3", "own_long_desc_4", "own_spec_ref"})
            params.push_back(cells(name, std::vector<std::u16string>(6)));
        // A change takes the place of the default parameter of the same name; one whose name is
        // not in the list above is dropped, not added.
        for (stored_parameter& c : changes)
            for (stored_parameter& p : params)
                if (p.name == c.name)
                    p = c;
        return place_notes_label(part(), params);
    }

    // Builds a new label object from the placed element on each call, so a test that calls it
    // after a replacement reads the stored state and not an object from before.
    std::unique_ptr<Archi_frame::Archi_label> label_of(const host_element_head& head)
    {
        Archi_frame::Archi_plan* plan = Archi_frame::the_application().get_project(0)->get_plan(0, false);
        std::unique_ptr<Archi_frame::Archi_element> element(
            plan->make_element_by_guid(head.guid, HOST_TYPE_LABEL));
        // The element is released into the call so that one unique_ptr alone is left to delete it.
        return std::unique_ptr<Archi_frame::Archi_label>(
            Archi_frame::Archi_label::from_element(element.release()));
    }

    // Runs one replacement of `find` in the placed label. An empty `with` removes the note without
    // putting anything in its place, and a false result means that nothing was stored.
    bool replace(const host_element_head& head, const note_record& find, const std::vector<note_record>& with,
                 notes_context* context)
    {
        notes_list replacements(0);
        for (const note_record& n : with)
            replacements.add(n);
        std::unique_ptr<Archi_frame::Archi_label> label = label_of(head);
        return label_key_replacement::replace_in_label(*label, find, &replacements, context);
    }

    // Reads the parameters back from the host's element store, not from a label object, so the
    // checks see what was really saved. The head must belong to a placed element.
    static std::vector<stored_parameter> params_of(const host_element_head& head)
    {
        const vqhost::element_entry* entry = vqhost::elements().find(head.guid);
        host_element_memo memo{};
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(vqhost::fill_memo(entry->memo, memo), NoError);
        std::vector<stored_parameter> params = vqhost::read_parameter_handle(memo.handles[HOST_MEMO_PARAMS]);
        // The memo's handles are freed here, after their contents were read into the vector that
        // is returned.
        vqhost::dispose_memo(memo);
        return params;
    }
    static stored_parameter param(const host_element_head& head, const std::string& name)
    {
        for (const stored_parameter& p : params_of(head))
            if (p.name == name)
                return p;
        // A missing name fails the test but does not stop it; the empty parameter returned lets
        // the caller's comparison go on.
        ADD_FAILURE() << "no parameter " << name;
        return {};
    }

    // 1,100 characters are more than a row can hold, so that the cut at 1,000 shows in the
    // Descriptions test.
    const note_record a1 = label_note(u"A", u"A1", u"about A1", u"R-A1", a1_guid, std::u16string(1100, u'x'));
    const note_record a2 = label_note(u"A", u"A2");
    const note_record a3 = label_note(u"A", u"A3");
    const note_record b1 = label_note(u"B", u"B1");
    notes_context project;
};

// In every case the note to replace is A2, and the rows go in and come out as parallel arrays.
// What differs by view type is the switch a replacement gets: in Single Key it follows the switch
// A2 had, in Single Category it depends on the replacement's category, and in All Keys and Custom
// it is on.
TEST_F(label_key_replacement_test, each_view_type_keeps_and_shows_its_rows)
{
    const struct
    {
        const char* what;
        std::u16string view_type;
        std::vector<row> rows;
        // Some cases give B1 before A3 and expect A3 first: the order in which replacements are
        // handed over does not decide the order of the rows.
        std::vector<note_record> with;
        std::vector<std::u16string> keys, guids;
        // In the Single Category case the row shown is A1 of category A, so A3 comes in switched
        // on although A2 was off, and B1 of category B comes in off: {1, 1, 0}.
        std::vector<double> key_on;
    } cases[] = {
        {"Single Key showing the find note",
         u"Single Key",
         {{u"A2", u""}},
         {b1, a3},
         {u"A3", u"B1"},
         {u"", u""},
         {1, 1}},
        {"Single Key not showing it",
         u"Single Key",
         {{u"A1", a1_guid, true}, {u"A2", u"", false}},
         {b1, a3},
         {u"A1", u"A3", u"B1"},
         {a1_guid, u"", u""},
         {1, 0, 0}},
        {"Single Category shows its own category",
         u"Single Category",
         {{u"A1", a1_guid, true}, {u"A2", u"", false}},
         {a3, b1},
         {u"A1", u"A3", u"B1"},
         {a1_guid, u"", u""},
         {1, 1, 0}},
        {"All Keys keeps the switches",
         u"All Keys",
         {{u"A1", a1_guid, false}, {u"A2", u""}},
         {b1},
         {u"A1", u"B1"},
         {a1_guid, u""},
         {0, 1}},
        {"Custom as All Keys",
         u"Custom",
         {{u"A1", a1_guid, false}, {u"A2", u""}},
         {b1},
         {u"A1", u"B1"},
         {a1_guid, u""},
         {0, 1}},
        {"a listed replacement is not doubled",
         u"All Keys",
         {{u"A1", a1_guid, false}, {u"A2", u""}},
         {a1},
         {u"A1"},
         {a1_guid},
         {0}},
        // A row is found by its GUID first: a stale key is refreshed; a note the project lost goes.
        {"rows are refreshed from the project",
         u"All Keys",
         {{u"X9", u""}, {u"OLD", a1_guid, true}, {u"A2", u""}},
         {},
         {u"A1"},
         {a1_guid},
         {1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case places its own label, so no rows carry over from the case before.
        const host_element_head head = key_label(c.view_type, c.rows);
        EXPECT_TRUE(replace(head, a2, c.with, &project));
        EXPECT_EQ(param(head, "Keys").strings, c.keys);
        EXPECT_EQ(param(head, "Guids").strings, c.guids);
        EXPECT_EQ(param(head, "key_on").numbers, c.key_on);
        // Descriptions must shrink or grow with Keys, or its rows would no longer belong to the
        // keys beside them.
        EXPECT_EQ(param(head, "Descriptions").dim1, static_cast<std::int32_t>(c.keys.size()));
    }
}

TEST_F(label_key_replacement_test, a_row_carries_the_notes_texts_in_seven_columns)
{
    const host_element_head head = key_label(u"All Keys", {{u"A1", a1_guid}, {u"A2", u""}});
    ASSERT_TRUE(replace(head, a2, {}, &project));
    const stored_parameter d = param(head, "Descriptions");
    // One row of seven columns is left, so the flat list compared below is exactly that row from
    // left to right.
    ASSERT_EQ(d.dim1, 1);
    // The long description of 1,100 characters keeps its first 1,000, in four pieces.
    const std::vector<std::u16string> expected = {u"about A1",
                                                  std::u16string(250, u'x'),
                                                  std::u16string(250, u'x'),
                                                  std::u16string(250, u'x'),
                                                  std::u16string(250, u'x'),
                                                  u"R-A1",
                                                  u"A"};
    // The pieces of the long description fill columns 1 to 4 with 4 x 250 characters, and the last
    // 100 of the 1,100 are dropped. The reference and the category follow them.
    EXPECT_EQ(d.strings, expected);
}

TEST_F(label_key_replacement_test, removing_the_only_note_leaves_one_empty_row)
{
    const host_element_head head = key_label(u"Single Key", {{u"A2", u""}});
    ASSERT_TRUE(replace(head, a2, {}, &project));
    // Keys does not shrink to zero rows: one row with an empty key and GUID stays.
    EXPECT_EQ(param(head, "Keys").strings, std::vector<std::u16string>{u""});
    EXPECT_EQ(param(head, "Guids").strings, std::vector<std::u16string>{u""});
    // From now on the label is read in its own form, whose arrays were left alone.
    std::unique_ptr<Archi_frame::Archi_label> label = label_of(head);
    // A2 must not be found through either form, neither in the emptied row nor in the own arrays.
    EXPECT_FALSE(label_key_replacement::label_has_note(label.get(), a2));
}

TEST_F(label_key_replacement_test, the_own_form_gets_the_empty_entry_where_the_find_note_was)
{
    const host_element_head head = own_label();
    ASSERT_TRUE(replace(head, a2, {}, &project));
    EXPECT_EQ(param(head, "own_ncat").numbers, std::vector<double>{2});
    // Category A counted A1 and A2 and now counts A1 alone; B keeps its one note.
    EXPECT_EQ(param(head, "own_nkeys").numbers, (std::vector<double>{1, 1}));
    EXPECT_EQ(param(head, "own_cat").strings, (std::vector<std::u16string>{u"A", u"B"}));
    // Cell 1, where A2 was, is emptied in place. B1 stays at index 3, since a row's cells never
    // move into another category's row.
    EXPECT_EQ(param(head, "own_keys").strings,
              (std::vector<std::u16string>{u"A1", u"", u"", u"B1", u"", u""}));
    EXPECT_EQ(param(head, "own_guids").strings,
              (std::vector<std::u16string>{a1_guid, u"", u"", u"", u"", u""}));
    // Kept notes take the project's texts.
    EXPECT_EQ(param(head, "own_short_desc").strings,
              (std::vector<std::u16string>{u"about A1", u"", u"", u"about B1", u"", u""}));
    // A1 gains the project's reference; B1 has none in the project, so its cell stays empty.
    EXPECT_EQ(param(head, "own_spec_ref").strings,
              (std::vector<std::u16string>{u"R-A1", u"", u"", u"", u"", u""}));
    // Keys still holds its single empty text, so the label goes on being read in its own form.
    EXPECT_EQ(param(head, "Keys").strings, std::vector<std::u16string>{u""});
}

TEST_F(label_key_replacement_test, the_own_form_is_searched_within_its_counts)
{
    // One category of one note counted; A2 and category B are stale cells of earlier contents.
    const host_element_head head =
        own_label({stored_parameter::number("own_ncat", HOST_PARAM_TYPE_INTEGER, 1),
                   stored_parameter::number_array("own_nkeys", HOST_PARAM_TYPE_INTEGER, 2, 1, {1, 1})});
    std::unique_ptr<Archi_frame::Archi_label> label = label_of(head);
    EXPECT_TRUE(label_key_replacement::label_has_note(label.get(), a1));
    // A2 sits in column 1 of a row that counts one note, so the search ends before it.
    EXPECT_FALSE(label_key_replacement::label_has_note(label.get(), a2));
    // B1 lies in the second row while own_ncat is 1, so its category is not searched, although
    // own_nkeys gives it a note.
    EXPECT_FALSE(label_key_replacement::label_has_note(label.get(), b1));
    // By the matching rule: a GUID entry names only the note with that GUID.
    note_record same_key_other_guid = a1;
    same_key_other_guid.guid = u"ffffffff-0000-4000-8000-000000000000";
    // The key A1 alone is not enough here: the cell's GUID is set and differs from the one asked
    // for.
    EXPECT_FALSE(label_key_replacement::label_has_note(label.get(), same_key_other_guid));
}

TEST_F(label_key_replacement_test, own_form_counts_past_the_arrays_are_bounded_by_their_dimensions)
{
    // A note without key (an XML Note without a key) to find: every empty cell would match it.
    note_record keyless;
    keyless.category = u"A";
    // The largest signed 32-bit value: a loop that trusted it would run far past the arrays, and
    // multiplying it by the columns would overflow.
    constexpr double huge = 2147483647.0;
    {
        // No own_keys rows at all: nothing to keep, and the replacement ends at once.
        const host_element_head head = own_label(
            {stored_parameter::number_array("own_nkeys", HOST_PARAM_TYPE_INTEGER, 2, 1, {huge, huge}),
             stored_parameter::text_array("own_keys", 0, 3, {})});
        ASSERT_TRUE(replace(head, keyless, {}, &project));
        // The array keeps its zero rows; the call still reports success, as there was merely
        // nothing to keep.
        EXPECT_EQ(param(head, "own_keys").dim1, 0);
    }
    {
        // Counts past the columns: the notes in the cells that are there are kept.
        const host_element_head head = own_label(
            {stored_parameter::number("own_ncat", HOST_PARAM_TYPE_INTEGER, huge),
             stored_parameter::number_array("own_nkeys", HOST_PARAM_TYPE_INTEGER, 2, 1, {huge, huge})});
        ASSERT_TRUE(replace(head, keyless, {}, &project));
        EXPECT_EQ(param(head, "own_keys").strings,
                  (std::vector<std::u16string>{u"A1", u"A2", u"", u"B1", u"", u""}));
        // The counts are written anew from the notes kept. The dimensions limit the search to 2 x
        // 3 cells, where row A has two keys and one empty cell and row B one key and two empty
        // cells, which gives {2, 1}.
        EXPECT_EQ(param(head, "own_nkeys").numbers, (std::vector<double>{2, 1}));
    }
}

TEST_F(label_key_replacement_test, linked_elements_get_the_labels_notes_at_full_entry_width)
{
    // Keys of 33 to 35 characters stay whole; a longer key is cut at 35, never past the entry.
    const std::u16string key35(35, u'K');
    const std::u16string key40 = u"L" + std::u16string(39, u'x');
    notes_list held(1);
    for (const note_record& n : {a1, a2, label_note(u"C", key35), label_note(u"C", key40)})
        held.add(n);
    // Replaces the notes from SetUp, because a row whose note the project lacks would be dropped
    // before it could reach the wall.
    project.replace_notes(&held);

    host_element wall{};
    wall.head.type_id = HOST_TYPE_WALL;
    vqhost::elements().place(wall);
    const host_element_head head =
        key_label(u"All Keys", {{u"A1", a1_guid}, {u"A2", u""}, {key35, u""}, {key40, u""}});
    // The link goes straight into the label's stored entry, and must be there before the
    // replacement, which passes the notes on to the linked elements.
    vqhost::elements().find(head.guid)->links.push_back(wall.head.guid);

    ASSERT_TRUE(replace(head, a2, {}, &project));
    const vqhost::element_entry* element = vqhost::elements().find(wall.head.guid);
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(element->user_data.has_value());
    EXPECT_EQ(element->user_data->version, 2);
    EXPECT_EQ(element->user_data->platform_sign, 0x5757);
    EXPECT_EQ(static_cast<std::uint32_t>(element->user_data->flags), 0x0100000Du);
    // An entry is 37 bytes padded with NULs: a GUID of 36 characters leaves room for one NUL, a
    // key of 35 for two.
    auto entry = [](std::string text)
    {
        text.resize(37, '\0');
        return text;
    };
    // A1 is written by its GUID, the two notes without GUID by their keys, in row order and with
    // no separator, 3 x 37 = 111 bytes in all. A2 was removed and has no entry. The 40-character
    // key keeps its L and 34 of its 39 x.
    EXPECT_EQ(element->user_data->bytes, entry("a1000000-0000-4000-8000-000000000000") +
                                             entry(std::string(35, 'K')) + entry("L" + std::string(34, 'x')));
}

TEST_F(label_key_replacement_test, labels_stay_as_they_are_without_project_notes_or_when_refused)
{
    const host_element_head head = key_label(u"All Keys", {{u"A1", a1_guid}, {u"A2", u""}});
    // All parameters are kept for comparison, so a change to any array shows, not just one to
    // Keys.
    const std::vector<stored_parameter> before = params_of(head);

    notes_context no_notes;
    // The label does hold A2 and a replacement is given, so the context without notes is the one
    // reason to refuse.
    EXPECT_FALSE(replace(head, a2, {b1}, &no_notes));
    EXPECT_EQ(params_of(head), before);

    // A label the host will not change (locked) is not reported as stored.
    vqhost::elements().find(head.guid)->locked = true;
    // The same call as above but with the project's notes, so that the refusal comes from the
    // lock.
    EXPECT_FALSE(replace(head, a2, {b1}, &project));
    EXPECT_EQ(params_of(head), before);
}
} // namespace
