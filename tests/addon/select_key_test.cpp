// The element cursor of the notes palette and the labels placed with the label tool (linked to the
// current element or left independent), the owner GUID kept in a label's user data, and a note
// applied to the selected elements or prepared in the label tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "GS/memory.h"
#include "addon/labels/label_owner.h"
#include "addon/labels/select_key.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_context.h"
#include "addon_resources.h"
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/project_context.h"
#include "framework/core/task_event.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_label.h"
#include "host/api_labels.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/project.h"
#include "host/quillmark_parts.h"
#include "notes_block_bytes.h"
#include "notes_label_fixture.h"

namespace
{
using vqhost::stored_parameter;

// The GUID of project note D1 as 36 characters of text, which is the form an element's user data
// holds.
const std::string d1_guid = "d1000000-0000-4000-8000-000000000000";

// Sets up a host with an open project, the Quillmark label part and two project notes, and gives
// each test a select_key working on them. The helpers place elements in the host, wrap them for
// the framework and read the results back from the host's records, so the tests judge what was
// stored and not what the task reports.
class select_key_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::dg_reset();
        vqhost::model().project.open = true;
        Archi_frame::bind_host(vqhost_function_table());
        // The loader returns the index of the first part it adds, and the label part is the one
        // after it. Another part, used for comparison, is thus found at label_part - 1.
        label_part = vqhost::load_quillmark_parts() + 1;
        // The project notes as stored: a count of 2, then six strings for each note, beginning
        // with GUID, key and short description and ending with the category. D1 has a GUID and W1
        // has none, so the tests cover both ways an element can refer to a note.
        const std::string block = block_bytes()
                                      .i32(2)
                                      .wide(u"d1000000-0000-4000-8000-000000000000")
                                      .wide(u"D1")
                                      .wide(u"Door")
                                      .wide(u"")
                                      .wide(u"")
                                      .wide(u"Doors")
                                      .wide(u"")
                                      .wide(u"W1")
                                      .wide(u"Wall")
                                      .wide(u"")
                                      .wide(u"")
                                      .wide(u"Walls")
                                      .i32(0)
                                      .i32(0)
                                      .bytes;
        vqhost::model().set_module_data(GS::UniString(), {12, 0x5757, block});
        // Comes after the notes were stored, so that they are in place when the holder learns of
        // the open project.
        holder.set_project_open(true);
        // Taken last, so handles that belong to the prepared host do not count as leaks of the
        // test.
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        // The task goes first, since whatever handles it still holds would otherwise be counted as
        // leaked. The count is an EXPECT, so the clean-up below it runs even when it fails.
        task.reset();
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "handles leaked";
        Archi_frame::the_application().drop_project();
        vqhost::model().reset();
        vqhost::dg_reset();
    }

    // Places an object whose user data holds one 37-byte entry per string: 36 characters of a GUID
    // and a NUL, or a shorter key padded with NULs. Two entries make 74 bytes. An empty list
    // leaves the object without user data, which is not the same as having user data of length
    // zero.
    static host_element_head object(const std::vector<std::string>& entries)
    {
        host_element record{};
        auto& o = reinterpret_cast<host_object_record&>(record);
        o.head.type_id = HOST_TYPE_OBJECT;
        vqhost::element_entry& entry = vqhost::elements().place(record);
        std::string bytes;
        for (std::string e : entries)
        {
            e.resize(37, '\0');
            bytes += e;
        }
        if (!entries.empty())
            entry.user_data = vqhost::stored_user_data{2, 0x5757, 0x0100000D, bytes};
        // Read after place, because the callers find the object again by the GUID in this head.
        return record.head;
    }
    // Asks the application's first project and its plan for a framework element. The caller owns
    // the result.
    static std::unique_ptr<Archi_frame::Archi_element> wrapper(const host_element_head& head)
    {
        return std::unique_ptr<Archi_frame::Archi_element>(
            Archi_frame::the_application().get_project(0)->get_plan(0, false)->make_element_by_guid(head.guid,
                                                                                                    0));
    }
    static std::unique_ptr<Archi_frame::Archi_label> label_wrapper(const host_element_head& head)
    {
        std::unique_ptr<Archi_frame::Archi_element> e = wrapper(head);
        // The element pointer is released to from_element, so the first unique_ptr no longer
        // deletes it and the returned one takes over as the owner.
        return std::unique_ptr<Archi_frame::Archi_label>(Archi_frame::Archi_label::from_element(e.release()));
    }
    // Fills a temporary memo from the stored one, copies its parameters into ordinary values and
    // frees the memo at once. If the memo were kept, TearDown would report its handles as leaked.
    static std::vector<stored_parameter> params(const vqhost::stored_memo& memo)
    {
        host_element_memo m{};
        EXPECT_EQ(vqhost::fill_memo(memo, m), NoError);
        std::vector<stored_parameter> out = vqhost::read_parameter_handle(m.handles[HOST_MEMO_PARAMS]);
        vqhost::dispose_memo(m);
        return out;
    }
    // Returns a reference into the list, so the list must outlive it. Calling this on a temporary
    // list is fine within one expression, but a reference that is kept needs a named list.
    static const stored_parameter& param(const std::vector<stored_parameter>& list, const std::string& name)
    {
        for (const stored_parameter& p : list)
            if (p.name == name)
                return p;
        // Static, so that a missing parameter still gives a valid reference; the test is marked as
        // failed and carries on with empty values.
        static const stored_parameter none{};
        ADD_FAILURE() << "no parameter " << name;
        return none;
    }
    static std::vector<stored_parameter> tool_defaults()
    {
        return params(vqhost::elements().defaults[{HOST_TYPE_LABEL, 0}].memo);
    }
    // Hands the task the event that the host sends for a newly placed element. The result is
    // NoError on every path, so the effect has to be read from the stored elements.
    GSErrCode new_element(const host_element_head& head)
    {
        host_element_notify n{};
        n.notification_id = 1;
        n.head = head;
        Archi_frame::element_event event(&n);
        task->on_element_event(event);
        return NoError;
    }
    // Without a GUID the note is attached by its key, so that the element's entry holds the key
    // text.
    static note_record note(const std::u16string& key, const std::u16string& guid = u"")
    {
        note_record n;
        n.key = key;
        n.guid = guid;
        n.short_description = u"New";
        n.category = u"Doors";
        return n;
    }
    static std::string user_data_bytes(const host_element_head& head)
    {
        const vqhost::element_entry* e = vqhost::elements().find(head.guid);
        return e != nullptr && e->user_data ? e->user_data->bytes : std::string();
    }

    own_addon_resources texts;
    notes_context holder;
    // Declared after holder because it receives its address and has to be destroyed before it. The
    // second argument starts the task with independent labels, the state that set_option(true)
    // also sets.
    std::unique_ptr<select_key> task = std::make_unique<select_key>(&holder, true);
    std::int32_t label_part = 0;
    std::int64_t handles_before = 0;
};

// Runs one label through different user data. From version 2 on, the first 16 bytes are the
// owner's GUID; a version 1 entry holds a reference number that the current database has to
// translate. Data that are too short or unknown give a null GUID.
TEST_F(select_key_test, the_owner_guid_is_read_only_from_data_that_hold_one)
{
    const host_element_head label = place_notes_label(label_part, {});
    host_guid owner{};
    // Sixteen readable characters serve as the raw bytes of a GUID, so the user data in the table
    // below can be written as the same text.
    std::memcpy(&owner, "0123456789abcdef", 16);
    host_guid referenced{};
    std::memcpy(&referenced, "fedcba9876543210", 16);
    // Makes reference 7 known to the current database. Reference 9 of the table stays unknown.
    vqhost::elements().current().old_references[7] = referenced;

    struct owner_case
    {
        const char* what;
        std::int16_t version;
        std::string bytes;
        host_guid expected;
    };
    // The row with reference 7 has to stay last: its converted result remains on the label and is
    // examined after the loop.
    const owner_case cases[] = {
        {"version 2, 16 bytes", 2, "0123456789abcdef", owner},
        {"version 2, longer data: the first 16 bytes", 3, "0123456789abcdefXYZ", owner},
        {"version 2, 15 bytes: too short", 2, "0123456789abcde", host_guid{}},
        {"version 2, no bytes", 2, "", host_guid{}},
        {"version 1, no bytes", 1, "", host_guid{}},
        {"version 1, a reference the database does not know", 1, "\x09", host_guid{}},
        {"version 1, reference 7", 1, "\x07", referenced},
    };
    for (const owner_case& c : cases)
    {
        SCOPED_TRACE(c.what);
        vqhost::elements().find(label.guid)->user_data =
            vqhost::stored_user_data{c.version, 0x5757, 0, c.bytes};
        const host_guid read = label_owner::get_label_owner_guid(*label_wrapper(label));
        EXPECT_TRUE(vqhost::same_guid(read, c.expected));
    }
    // The version-1 reference was converted once and is kept as a version-2 GUID.
    const vqhost::stored_user_data& now = *vqhost::elements().find(label.guid)->user_data;
    EXPECT_EQ(now.version, 2);
    EXPECT_EQ(now.flags, 0);
    EXPECT_EQ(now.bytes, "fedcba9876543210");
    // With the table of references emptied, the owner can now be found only from the GUID that the
    // conversion stored.
    vqhost::elements().current().old_references.clear();
    EXPECT_TRUE(vqhost::same_guid(label_owner::get_label_owner_guid(*label_wrapper(label)), referenced));
}

// The cursor counts from 1, and 0 means no current element. Adding an element moves the cursor to
// it, so three additions leave it at 3. Steps beyond either end return false and leave the cursor
// where it is.
TEST_F(select_key_test, the_cursor_steps_through_the_shown_elements_and_selects_each_alone)
{
    EXPECT_FALSE(task->select_current());
    EXPECT_FALSE(task->select_next()) << "an empty list";
    const host_element_head a = object({}), b = object({}), c = object({});
    for (const host_element_head& h : {a, b, c})
        task->add_element(wrapper(h));
    EXPECT_EQ(task->get_cursor(), 3u);
    EXPECT_FALSE(task->select_next()) << "on the last element";
    ASSERT_TRUE(task->select_previous());
    ASSERT_TRUE(task->select_previous());
    EXPECT_FALSE(task->select_previous()) << "on the first element";
    EXPECT_EQ(task->get_cursor(), 1u);
    ASSERT_EQ(vqhost::elements().selection.size(), 1u);
    EXPECT_TRUE(vqhost::same_guid(vqhost::elements().selection[0].guid, a.guid));
    ASSERT_TRUE(task->select_next());
    // Still one selected element: a step replaces the selection and does not extend it.
    ASSERT_EQ(vqhost::elements().selection.size(), 1u);
    EXPECT_TRUE(vqhost::same_guid(vqhost::elements().selection[0].guid, b.guid));
    EXPECT_TRUE(task->deselect_all());
    EXPECT_TRUE(vqhost::elements().selection.empty());
}

// Independent mode clears the cursor because no element is followed, and linked mode returns to
// the first element of the list. Both prepare the defaults of the label tool.
TEST_F(select_key_test, the_labelling_mode_prepares_the_label_tool_and_moves_the_cursor)
{
    task->set_option(false);
    EXPECT_EQ(task->get_cursor(), 0u) << "linked labels with an empty list: nothing to link to";
    EXPECT_EQ(param(tool_defaults(), "own_ncat").numbers, std::vector<double>{0});

    task->add_element(wrapper(object({})));
    task->add_element(wrapper(object({})));
    // The two additions had moved the cursor to 2; choosing independent labels takes it back to 0.
    task->set_option(true);
    EXPECT_EQ(task->get_cursor(), 0u);
    EXPECT_EQ(param(tool_defaults(), "Keys").strings, std::vector<std::u16string>{u""});
    task->set_option(false);
    EXPECT_EQ(task->get_cursor(), 1u);

    vqhost::unload_quillmark_parts();
    // With the part loaded this same call set the cursor to 0. Now it stays at 1, since the
    // preparation of the tool is not reached.
    task->set_option(true);
    EXPECT_TRUE(task->get_independent_labels());
    EXPECT_EQ(task->get_cursor(), 1u) << "without the label part only the flag changes";
}

// Places three labels with the same pointer, one independent, one linked and one of another part,
// so a difference between them comes from the mode or the part and not from the geometry.
TEST_F(select_key_test, a_label_placed_with_the_tool_follows_its_pointer_and_is_linked_in_linked_mode)
{
    const host_element_head element = object({});
    task->add_element(wrapper(element));
    host_label_record settings{};
    // The middle point is (1, 0) and the end (1, 1), so the last section runs in direction (0, 1).
    // Upwards is a quarter turn counter-clockwise, which counted clockwise is three quarters of a
    // turn, 3 pi / 2.
    settings.pointer_middle[0] = 1;
    settings.pointer_end[0] = 1;
    settings.pointer_end[1] = 1; // straight up: clockwise polar angle 3 pi / 2
    const host_element_head independent = place_notes_label(label_part, {}, &settings);
    ASSERT_EQ(new_element(independent), NoError);
    // Looks the element up again at every call, so it shows the record as it is after the event
    // and not an earlier copy.
    const auto& stored = [](const host_element_head& h) -> const host_label_record&
    { return reinterpret_cast<const host_label_record&>(vqhost::elements().find(h.guid)->record); };
    EXPECT_NEAR(stored(independent).symbol_angle, 3 * M_PI / 2, 1e-12);
    EXPECT_TRUE(vqhost::elements().find(element.guid)->links.empty()) << "independent labels stay free";

    // Linked mode puts the cursor on the first element, the object added above, and that is where
    // the next label gets attached.
    task->set_option(false);
    const host_element_head linked = place_notes_label(label_part, {}, &settings);
    ASSERT_EQ(new_element(linked), NoError);
    ASSERT_EQ(vqhost::elements().find(element.guid)->links.size(), 1u);
    EXPECT_TRUE(vqhost::same_guid(vqhost::elements().find(element.guid)->links[0], linked.guid));
    // The link is kept on both sides, and the element is also observed, which the independent
    // label did not cause.
    ASSERT_EQ(vqhost::elements().find(linked.guid)->links.size(), 1u);
    EXPECT_TRUE(vqhost::elements().find(element.guid)->observed);
    ASSERT_EQ(vqhost::elements().selection.size(), 1u) << "selected again for the next label";

    // A label of another part is left alone.
    const host_element_head other = place_notes_label(label_part - 1, {}, &settings);
    ASSERT_EQ(new_element(other), NoError);
    EXPECT_EQ(vqhost::elements().find(element.guid)->links.size(), 1u);
    EXPECT_EQ(stored(other).symbol_angle, 0.0);
}

// Applies W1 twice to an object that already has D1. The second call must find W1 by its entry and
// add nothing, and the label linked to the object has to gain the new row.
TEST_F(select_key_test, a_note_applied_to_selected_elements_is_attached_once_and_rebuilds_their_labels)
{
    task->set_option(false);
    const host_element_head desk = object({d1_guid});
    const host_element_head shown = place_notes_label(
        label_part, {stored_parameter::text("viewType", u"Single Key"),
                     stored_parameter::text_array("Keys", 1, 1, {u"D1"}),
                     stored_parameter::text_array("Guids", 1, 1, {u"d1000000-0000-4000-8000-000000000000"}),
                     stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, 1, 1, {1})});
    // The label is found through the object's links, so it need not be selected itself.
    vqhost::elements().find(desk.guid)->links.push_back(shown.guid);
    const host_element_head a_label = place_notes_label(label_part, {});
    vqhost::elements().selection = {vqhost::neig_of(desk), vqhost::neig_of(a_label)};

    note_record w1 = note(u"W1");
    w1.short_description = u"Wall";
    w1.category = u"Walls";
    add_note_to_selected_elements(*task, w1);
    add_note_to_selected_elements(*task, w1);
    // The expected data are two entries of 37 bytes: the GUID of D1 with its ending NUL, then "W1"
    // padded to the same length.
    std::string expected = d1_guid;
    expected.resize(37, '\0');
    std::string key = "W1";
    key.resize(37, '\0');
    EXPECT_EQ(user_data_bytes(desk), expected + key) << "W1 once, after D1";
    EXPECT_EQ(vqhost::elements().find(desk.guid)->user_data->flags, 0x0100000D);
    EXPECT_FALSE(vqhost::elements().find(a_label.guid)->user_data) << "a selected label is skipped";

    const std::vector<stored_parameter> rows = params(vqhost::elements().find(shown.guid)->memo);
    EXPECT_EQ(param(rows, "Keys").strings, (std::vector<std::u16string>{u"D1", u"W1"}));
    EXPECT_EQ(param(rows, "key_on").numbers, (std::vector<double>{1, 0})) << "the single key stays shown";
    // Both calls count as an undoable operation, including the second one, which attached nothing.
    EXPECT_EQ(vqhost::model().undo.size(), 2u);
    EXPECT_EQ(vqhost::model().undo[0].title, GS::UniString("Add Note to Element"));

    // Nothing selected: no undoable operation.
    vqhost::elements().selection.clear();
    add_note_to_selected_elements(*task, w1);
    EXPECT_EQ(vqhost::model().undo.size(), 2u);
}

// Adding D2 to an element with D1 and W1 makes three rows, so the label's arrays are rebuilt and
// not just extended. The old descriptions must give way to the current notes, and whether a key is
// shown must follow the key to its new row.
TEST_F(select_key_test, a_note_applied_rebuilds_every_row_of_the_elements_labels_by_their_view_type)
{
    task->set_option(false);
    const host_element_head wall = object({d1_guid, "W1"});
    // Two labels of the wall that show D1 and hide W1, their descriptions out of date.
    const auto label = [&](const std::u16string& view_type)
    {
        host_label_record settings{};
        settings.style_368 = 0.1; // a text size too small to read
        const host_element_head head = place_notes_label(
            label_part,
            {stored_parameter::text("viewType", view_type),
             stored_parameter::text_array("Keys", 2, 1, {u"D1", u"W1"}),
             stored_parameter::text_array("Guids", 2, 1, {u"d1000000-0000-4000-8000-000000000000", u""}),
             stored_parameter::text_array("Descriptions", 2, 7,
                                          {u"old D1", u"", u"", u"", u"", u"", u"Doors", u"old W1", u"", u"",
                                           u"", u"", u"", u"Walls"}),
             stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, 2, 1, {1, 0})},
            &settings);
        vqhost::elements().find(wall.guid)->links.push_back(head.guid);
        return head;
    };
    const host_element_head all_keys = label(u"All Keys");
    const host_element_head custom = label(u"Custom");
    vqhost::elements().selection = {vqhost::neig_of(wall)};

    add_note_to_selected_elements(*task, note(u"D2"));
    const struct
    {
        const char* view_type;
        host_element_head label;
        std::vector<double> shown;
    } expected[] = {{"All Keys", all_keys, {1, 1, 1}}, {"Custom", custom, {1, 1, 0}}};
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.view_type);
        const vqhost::element_entry* entry = vqhost::elements().find(e.label.guid);
        ASSERT_NE(entry, nullptr);
        const std::vector<stored_parameter> rows = params(entry->memo);
        // D2 was attached last but stands before W1, because the rows are grouped by category: D1
        // and D2 belong to Doors and W1 to Walls.
        EXPECT_EQ(param(rows, "Keys").strings, (std::vector<std::u16string>{u"D1", u"D2", u"W1"}));
        const stored_parameter& descriptions = param(rows, "Descriptions");
        ASSERT_EQ(descriptions.strings.size(), 21u) << "three rows of seven";
        EXPECT_EQ(descriptions.strings[0], u"Door");
        // Row 1 begins at 1 * 7 = 7 and its category lies at 7 + 6 = 13; row 2 begins at 14.
        EXPECT_EQ(descriptions.strings[7], u"New");
        EXPECT_EQ(descriptions.strings[13], u"Doors");
        EXPECT_EQ(descriptions.strings[14], u"Wall") << "row 2 is W1's";
        EXPECT_EQ(param(rows, "key_on").numbers, e.shown);
        EXPECT_EQ(reinterpret_cast<const host_label_record&>(entry->record).style_368, 2.0) << "raised";
    }
}

// Crosses two databases: the object lies in the first one, the cut element and its label in the
// section. The note has to be attached to the object, and the label in the section rebuilt from
// there.
TEST_F(select_key_test, a_note_applied_to_a_section_element_goes_to_its_model_element_and_rebuilds_its_labels)
{
    task->set_option(false);
    const host_element_head desk = object({d1_guid});
    const host_database_info section =
        vqhost::elements().add_database(HOST_DB_SECTION, 2, 1, "Section A").info;
    // The object was placed before this switch, so it belongs to the first database; what is
    // placed from here on belongs to the section.
    vqhost::model().current_database = section;
    host_element record{};
    auto& cut = reinterpret_cast<host_section_element_record&>(record);
    cut.head.type_id = HOST_TYPE_SECTION_ELEMENT;
    // Type and GUID of the parent are the only way from the cut element to the object.
    cut.parent_type = desk.type_id;
    cut.parent_guid = desk.guid;
    vqhost::elements().place(record);
    // The section's label names the desk as its owner; the host links nothing to section elements.
    const host_element_head label = place_notes_label(
        label_part,
        {stored_parameter::text("viewType", u"All Keys"), stored_parameter::text_array("Keys", 1, 1, {u"D1"}),
         stored_parameter::text_array("Guids", 1, 1, {u"d1000000-0000-4000-8000-000000000000"}),
         stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, 1, 1, {1})});
    // Sixteen raw bytes under version 2, the form in which label_owner reads an owner.
    vqhost::elements().find(label.guid)->user_data =
        vqhost::stored_user_data{2, 0x5757, 0, std::string(reinterpret_cast<const char*>(&desk.guid), 16)};
    vqhost::elements().selection = {vqhost::neig_of(record.head)};

    note_record w1 = note(u"W1");
    w1.short_description = u"Wall";
    w1.category = u"Walls";
    add_note_to_selected_elements(*task, w1);
    EXPECT_FALSE(vqhost::elements().find(record.head.guid)->user_data) << "the section element gets nothing";
    EXPECT_EQ(vqhost::model().current_database.type_id, HOST_DB_SECTION) << "back in the section";
    const std::vector<stored_parameter> rows = params(vqhost::elements().find(label.guid)->memo);
    EXPECT_EQ(param(rows, "Keys").strings, (std::vector<std::u16string>{u"D1", u"W1"}));
    // The object is looked up in its own database, so the test has to leave the section before it
    // can read the object's data.
    vqhost::model().current_database = vqhost::elements().databases[0].info;
    std::string key = "W1";
    key.resize(37, '\0');
    // Skips the first entry of 37 bytes, D1, and compares the rest, so a further entry after W1
    // would fail as well.
    EXPECT_EQ(user_data_bytes(desk).substr(37), key) << "the desk has the note";
}

TEST_F(select_key_test, keys_too_long_for_an_entry_are_cut_and_never_written_past_it)
{
    // A project note with a 40-character key: its entry holds 35 characters and the ending NUL.
    const std::u16string long_key = u"K123456789012345678901234567890123456789";
    const host_element_head desk = object({});
    vqhost::elements().selection = {vqhost::neig_of(desk)};
    task->set_option(false);
    add_note_to_selected_elements(*task, note(long_key));
    const std::string bytes = user_data_bytes(desk);
    ASSERT_EQ(bytes.size(), 37u) << "one entry, no more";
    // The 40 characters are cut to K and 34 digits, 35 in all, and two NULs fill the entry to 37
    // bytes.
    EXPECT_EQ(bytes, std::string("K1234567890123456789012345678901234") + std::string(2, '\0'));
}

// Covers the note written into the label tool's defaults, then two ways for that to stop early: a
// refused tool change and a missing label part. The order matters, as each stage clears what the
// one before it left behind.
TEST_F(select_key_test, an_independent_label_is_prepared_in_the_label_tool)
{
    note_record n = note(u"D7", u"d7000000-0000-4000-8000-000000000000");
    // Longer than one text parameter takes, so that the description has to be spread over several.
    n.long_description = std::u16string(600, u'x');
    // The tool's pointer points straight up: polar angle 3 pi / 2, half a turn less pi / 2.
    {
        host_element tool{};
        auto& defaults = reinterpret_cast<host_label_record&>(tool);
        defaults.head.type_id = HOST_TYPE_LABEL;
        defaults.pointer_end[1] = 4;
        vqhost::elements().defaults[{HOST_TYPE_LABEL, 0}].record = tool;
    }
    apply_note_to_label_tool(*task, n);
    EXPECT_EQ(vqhost::model().current_tool.type_id, HOST_TYPE_LABEL);
    const host_element& tool = vqhost::elements().defaults[{HOST_TYPE_LABEL, 0}].record;
    // Read as a raw byte at offset 120 of the record, so a change in the record's layout would
    // move what this line checks.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&tool)[120], 1) << "the flag a favourite sets";
    // A label already placed with an upward pointer got 3 pi / 2, while the tool's defaults get pi
    // / 2.
    EXPECT_NEAR(reinterpret_cast<const host_label_record&>(tool).symbol_angle, M_PI / 2, 1e-12);
    // The tool's defaults got updateNotes through the host's parameter editing of those defaults
    // (the operation the element notes page uses too); the part's own defaults stay.
    const std::vector<std::string>& calls = vqhost::elements().calls;
    // The five calls must follow one another directly; other calls may stand before or after them.
    const std::vector<std::string> change = {"OPAR", "GPAR", "CHGP", "GPAR", "CPAR"};
    EXPECT_NE(std::search(calls.begin(), calls.end(), change.begin(), change.end()), calls.end());
    EXPECT_EQ(param(vqhost::model().library.at(label_part)->parameters, "updateNotes").numbers,
              std::vector<double>{0});
    const std::vector<stored_parameter> d = tool_defaults();
    EXPECT_EQ(param(d, "updateNotes").numbers, std::vector<double>{1});
    // The project rows Keys and Guids hold one empty row, while the note itself goes into the
    // parameters beginning with own_.
    EXPECT_EQ(param(d, "Keys").strings, std::vector<std::u16string>{u""});
    EXPECT_EQ(param(d, "Guids").strings, std::vector<std::u16string>{u""});
    EXPECT_EQ(param(d, "own_ncat").numbers, std::vector<double>{1});
    EXPECT_EQ(param(d, "own_cat").strings, std::vector<std::u16string>{u"Doors"});
    EXPECT_EQ(param(d, "own_keys").strings, std::vector<std::u16string>{u"D7"});
    EXPECT_EQ(param(d, "own_guids").strings,
              std::vector<std::u16string>{u"d7000000-0000-4000-8000-000000000000"});
    // Of the 600 characters the third part holds the last 100, so the parts before it hold 500.
    // The fourth is written as empty, which also removes text left from a longer note.
    EXPECT_EQ(param(d, "own_long_desc_3").strings, std::vector<std::u16string>{std::u16string(100, u'x')});
    EXPECT_EQ(param(d, "own_long_desc_4").strings, std::vector<std::u16string>{u""});
    ASSERT_FALSE(holder.recent_notes().empty());
    // The note is remembered as its key and short description joined by " - ", with the newest one
    // at the back.
    EXPECT_EQ(holder.recent_notes().back(), "D7 - New");

    // The tool refused: nothing further.
    vqhost::model().request_answers[host_fourcc("STOL")] = HOST_ERR_REFUSED;
    // Emptied so that whatever the refused call still wrote to the defaults would show up below.
    vqhost::elements().defaults.clear();
    apply_note_to_label_tool(*task, n);
    EXPECT_TRUE(vqhost::elements().defaults.empty());

    // The label part missing: the "Loaded Libraries" alert.
    vqhost::model().request_answers.clear();
    vqhost::unload_quillmark_parts();
    apply_note_to_label_tool(*task, n);
    // The log was cleared in SetUp, so a count of one also shows that the refused tool change
    // raised no alert.
    ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
    EXPECT_EQ(vqhost::dg_alert_log()[0].title, "Loaded Libraries");
    EXPECT_EQ(vqhost::dg_alert_log()[0].large_text,
              "This tool requires 'Vantrel Quillmark Label' to be in the loaded libraries.  Please add the "
              "Quillmarks Library to the loaded libraries using the Library Manager...dialog.");
}
} // namespace
