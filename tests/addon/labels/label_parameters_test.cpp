// Rebuilding a placed notes label's rows from the notes attached to its element: which rows stay
// shown by view type, the descriptions written, the text size, and labels that go.
#include <memory>
#include <string>
#include <vector>

#include "addon/labels/label_parameters.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/app/project_context.h"
#include "framework/elements/archi_label.h"
#include "framework/model/archi_drawing.h"
#include "labels_fixture.h"

namespace
{
// Reads the parameters back as the host keeps them: the stored memo is turned into a memo with
// handles, the parameter handle is read into a vector, and the handles are given back. The guid
// must name an element in the store, because the entry is used without a look at whether it was
// found.
std::vector<vqhost::stored_parameter> parameters_of(const host_guid& guid)
{
    const vqhost::element_entry* entry = vqhost::elements().find(guid);
    host_element_memo memo{};
    // EXPECT and not ASSERT, because the ASSERT macros can only leave a function that returns
    // void.
    EXPECT_EQ(vqhost::fill_memo(entry->memo, memo), NoError);
    std::vector<vqhost::stored_parameter> params =
        vqhost::read_parameter_handle(memo.handles[HOST_MEMO_PARAMS]);
    // The vector is filled by now, so the handles can go. One kept alive here would count as a
    // leak in the fixture's TearDown.
    vqhost::dispose_memo(memo);
    return params;
}

// The result points into the caller's vector, so the vector has to be a named variable that
// outlives it. A missing name throws, which fails the running test and spares the callers a null
// check.
const vqhost::stored_parameter& find(const std::vector<vqhost::stored_parameter>& params,
                                     const std::string& name)
{
    for (const vqhost::stored_parameter& p : params)
        if (p.name == name)
            return p;
    throw std::runtime_error("no parameter " + name);
}

// The tests place a label with a known old state, run the update on it by guid, then look at what
// the store holds. Nothing is read from the framework's element objects, so a change counts only
// once it has reached the host.
class label_parameters_test : public labels_test
{
  protected:
    // A notes label with old rows: keys and whether each is shown.
    host_guid place(const std::u16string& view_type, const std::vector<std::pair<std::u16string, bool>>& rows,
                    double text_size = 1.0)
    {
        // A copy of the part's own parameters, so replacing some of them here leaves the loaded
        // part as it was for the next label.
        std::vector<vqhost::stored_parameter> params = vqhost::quillmark_label_part().parameters;
        const auto n = static_cast<std::int32_t>(rows.size());
        std::vector<std::u16string> keys;
        std::vector<double> on;
        for (const auto& [key, shown] : rows)
        {
            keys.push_back(key);
            on.push_back(shown ? 1 : 0);
        }
        // Only the view type and the row arrays are replaced. Descriptions stays as the part
        // brings it, so the seven columns and texts checked later must come from the update. The
        // guids of the old rows are empty, which leaves the keys to match old rows to notes.
        for (vqhost::stored_parameter& p : params)
            if (p.name == "viewType")
                p = vqhost::stored_parameter::text("viewType", view_type);
            else if (p.name == "Keys")
                p = vqhost::stored_parameter::text_array("Keys", n, 1, keys);
            else if (p.name == "Guids")
                p = vqhost::stored_parameter::text_array("Guids", n, 1,
                                                         std::vector<std::u16string>(rows.size()));
            else if (p.name == "key_on")
                p = vqhost::stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, n, 1, on);
        const vqhost::stored_memo stored = parameters_memo(params);
        // The label record is a view onto the general element record. Value initialisation zeroes
        // the fields that are not set below.
        host_element record{};
        auto& l = reinterpret_cast<host_label_record&>(record);
        l.head.type_id = HOST_TYPE_LABEL;
        l.head.has_memo = 1;
        l.head.layer = 1;
        l.kind = HOST_LABEL_SYMBOL;
        l.library_index = part_index(vqhost::quillmark_label_name);
        l.style_368 = text_size;
        // The guid is returned from the record after placing, since nothing has set it before this
        // call.
        vqhost::elements().place(record, stored);
        return record.head.guid;
    }

    // Runs the update on the placed label with the element's notes.
    bool update(const host_guid& guid, const std::vector<note_record>& notes, notes_context* context)
    {
        // The label is reached the way the add-on reaches it, from the project's plan. The element
        // stays owned here and the label is only a view of it, so it must live until the update
        // returns.
        Archi_frame::Archi_plan* plan = Archi_frame::the_application().get_project(0)->get_plan(0, false);
        std::unique_ptr<Archi_frame::Archi_element> element(
            plan->make_element_by_guid(guid, HOST_TYPE_LABEL));
        // The list is handed over with the call and belongs to the update afterwards. A new one is
        // built for each run.
        auto list = std::make_unique<notes_list>(1);
        for (const note_record& n : notes)
            list->add(n);
        return label_parameters::update_label_parameters(
            context, Archi_frame::Archi_label::from_element(element.get()), std::move(list));
    }

    static bool removed(const host_guid& guid)
    {
        // An entry that is gone and an entry that is still there but flagged as deleted both count
        // as removed.
        const vqhost::element_entry* entry = vqhost::elements().find(guid);
        return entry == nullptr || entry->deleted;
    }
};

TEST_F(label_parameters_test, the_shown_rows_follow_the_view_type)
{
    // This project knows D1, D2 and W1 but neither D3 nor X9. The Single Category cases depend on
    // that, as the category of the shown key is looked up among these notes.
    notes_context project;
    notes_list held(1);
    for (const note_record& n :
         {label_note(u"Doors", u"D1"), label_note(u"Doors", u"D2"), label_note(u"Walls", u"W1")})
        held.add(n);
    project.replace_notes(&held);
    notes_context no_project;

    const note_record d1 = label_note(u"Doors", u"D1"), d2 = label_note(u"Doors", u"D2"),
                      d3 = label_note(u"Doors", u"D3"), w1 = label_note(u"Walls", u"W1"),
                      n1 = label_note(u"", u"N1");
    // For Single Category, the old row D1 is on and belongs to Doors, so D1 and D2 are shown and
    // W1 is not: {1, 1, 0}, although D2 had no old row. For Custom, D1 stays off, D2 stays on and
    // D3, which has no old row, starts shown: {0, 1, 1}.
    const struct
    {
        const char* what;
        std::u16string view_type;
        std::vector<std::pair<std::u16string, bool>> old_rows;
        notes_context* context;
        std::vector<note_record> notes;
        // A removed label also expects false from the update, so the return value alone does not
        // tell an unchanged label from one that went.
        bool removed;
        std::vector<double> key_on;
        bool changed;
    } cases[] = {
        {"All Keys shows every note", u"All Keys", {{u"D1", false}}, &project, {d1, d2}, false, {1, 1}, true},
        {"Single Key keeps its key",
         u"Single Key",
         {{u"D1", false}, {u"D2", true}},
         &project,
         {d1, d2, d3},
         false,
         {0, 1, 0},
         true},
        {"Single Key whose note went", u"Single Key", {{u"D2", true}}, &project, {d1}, true, {}, false},
        {"Single Category keeps its category",
         u"Single Category",
         {{u"D1", true}, {u"W1", false}},
         &project,
         {d1, d2, w1},
         false,
         {1, 1, 0},
         true},
        // The shown note is no longer in the project: no category matches, not even the empty one.
        {"Single Category whose note went",
         u"Single Category",
         {{u"X9", true}},
         &project,
         {d1, n1},
         true,
         {},
         false},
        {"Single Category without notes is custom",
         u"Single Category",
         {{u"D1", false}},
         &no_project,
         {d1, d2},
         false,
         {0, 1},
         true},
        {"Custom keeps old switches, shows new notes",
         u"Custom",
         {{u"D1", false}, {u"D2", true}},
         &project,
         {d1, d2, d3},
         false,
         {0, 1, 1},
         true},
        {"Custom unchanged", u"Custom", {{u"D1", true}}, &project, {d1}, false, {1}, false},
        {"no note left", u"All Keys", {{u"D1", true}}, &project, {}, true, {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const host_guid guid = place(c.view_type, c.old_rows);
        EXPECT_EQ(update(guid, c.notes, c.context), c.changed);
        // This has to stop the test: if the label had gone against expectation, reading its
        // parameters below would have no entry to work on.
        ASSERT_EQ(removed(guid), c.removed);
        if (c.removed)
            continue;
        const auto params = parameters_of(guid);
        // The whole vector is compared, so its length is checked too. Old rows without a note must
        // be gone and new notes must have a switch.
        EXPECT_EQ(find(params, "key_on").numbers, c.key_on);
        EXPECT_EQ(find(params, "Keys").dim1, static_cast<std::int32_t>(c.notes.size()));
        EXPECT_EQ(find(params, "Descriptions").dim2, 7);
    }
}

// A row of Descriptions has seven cells: the short text, four pieces of the long text of up to 250
// characters, the reference and the category. Cell c of row r is at r * 7 + c, with both counted
// from zero.
TEST_F(label_parameters_test, descriptions_hold_the_long_text_in_four_pieces_and_the_text_size_is_raised)
{
    // Four pieces hold 1000 characters, so the last 100 of these 1100 are expected to be dropped.
    const std::u16string ten_hundred(1100, u'x');
    const std::u16string six_hundred =
        std::u16string(250, u'a') + std::u16string(250, u'b') + std::u16string(100, u'c');
    // The context can be null in these updates, since All Keys shows every note without looking up
    // a category.
    const host_guid small = place(u"All Keys", {{u"L1", true}}, 0.1);
    ASSERT_TRUE(update(
        small,
        {label_note(u"Long", u"L1", u"short", u"REF", u"11111111-1111-4111-8111-111111111111", ten_hundred),
         label_note(u"Long", u"L2", u"", u"", u"", six_hundred)},
        nullptr));
    const auto params = parameters_of(small);
    const vqhost::stored_parameter& d = find(params, "Descriptions");
    // Two notes with seven cells each. The checks below index into the array, so a wrong size must
    // stop the test here.
    ASSERT_EQ(d.strings.size(), 14u);
    EXPECT_EQ(d.strings[0], u"short");
    for (int piece = 1; piece <= 4; ++piece)
        EXPECT_EQ(d.strings[static_cast<std::size_t>(piece)], std::u16string(250, u'x'));
    EXPECT_EQ(d.strings[5], u"REF");
    EXPECT_EQ(d.strings[6], u"Long");
    // Row 1 starts at 7, so its pieces are at 8 to 11. The 600 characters fill 250, 250 and 100,
    // and the fourth piece is empty.
    EXPECT_EQ(d.strings[8], std::u16string(250, u'a'));
    EXPECT_EQ(d.strings[10], std::u16string(100, u'c'));
    EXPECT_EQ(d.strings[11], u"");
    EXPECT_EQ(find(params, "Guids").strings[0], u"11111111-1111-4111-8111-111111111111");
    EXPECT_EQ(reinterpret_cast<const host_label_record&>(vqhost::elements().find(small)->record).style_368,
              2.0);

    // A size of 0.2 is left as it is, while 0.1 above became 2.0. The return value is ignored
    // because only the size matters here.
    const host_guid kept = place(u"All Keys", {{u"L1", true}}, 0.2);
    update(kept, {label_note(u"Long", u"L1")}, nullptr);
    EXPECT_EQ(reinterpret_cast<const host_label_record&>(vqhost::elements().find(kept)->record).style_368,
              0.2);
}

TEST_F(label_parameters_test, anything_but_a_notes_label_is_left_alone)
{
    // Placing comes before unloading, because the label is built from the loaded part's parameters
    // and index.
    const host_guid guid = place(u"All Keys", {{u"D1", true}});
    vqhost::unload_quillmark_parts();
    // Taken after the parts are unloaded, so a difference found below can only come from the
    // update.
    const auto before = parameters_of(guid);
    EXPECT_FALSE(update(guid, {label_note(u"Doors", u"D2")}, nullptr));
    EXPECT_EQ(parameters_of(guid), before);
    // Without a label or a list the update answers false instead of failing.
    EXPECT_FALSE(label_parameters::update_label_parameters(nullptr, nullptr, nullptr));
    EXPECT_TRUE(vqhost::dg_alert_log().empty()) << "no alert";
}
} // namespace
