// "Update Labels..." through the loaded add-on: the dialog's initial state by front window, the
// windows each choice visits in order, `updateNotes` set only on labels of the notes label part,
// layers shown and unlocked for the run and put back (also when the run fails), and the Teamwork
// reservations taken and given back. Also the update-schedules dialog's answers at OK.
#include "host/navigator.h"
#include "labels_session.h"

namespace
{
using vqhost::stored_parameter;

// Each test sets the window in front with in(), queues the dialog's answers, and then calls
// update_labels(): the queue has to be filled before the menu is picked. SetUp puts a notes label
// in each of six databases, so the `updateNotes` values afterwards show which windows a run
// reached.
class update_labels_session : public labels_session
{
  protected:
    void SetUp() override
    {
        labels_session::SetUp();
        open_with_notes(three_notes());
        // The plan's notes label goes on the hidden layer and the section's on the locked one. The
        // second layer carries both flags, so a test can tell whether the two come back together.
        hidden_layer = host().attributes.add_layer("Hidden notes", HOST_LAYER_HIDDEN);
        locked_layer = host().attributes.add_layer("Locked notes", HOST_LAYER_LOCKED | HOST_LAYER_HIDDEN);
        plan_db = vqhost::elements().databases.front().info;
        // All five added databases get number 1, so a number alone doesn't tell them apart; a
        // check needs the type as well.
        section = add("Section A", HOST_DB_SECTION, 2, 1);
        elevation = add("North", HOST_DB_ELEVATION, 10, 1);
        detail = add("Detail 1", HOST_DB_DETAIL, 3, 1);
        worksheet = add("Sketch", HOST_DB_WORKSHEET, 12, 1);
        layout = add("A-101", HOST_DB_LAYOUT, 5, 1);

        // The placing helpers take no database, so in() must come before them. The plan gets three
        // labels, of which one belongs to the notes label part.
        in(plan_db);
        plan_label = notes_label(hidden_layer);
        other_part_label = label_of(schedule_part, HOST_LABEL_SYMBOL);
        text_label = label_of(0, HOST_LABEL_TEXT);
        in(section);
        section_label = notes_label(locked_layer);
        in(elevation);
        elevation_label = notes_label();
        in(detail);
        detail_label = notes_label();
        in(worksheet);
        worksheet_label = notes_label();
        in(layout);
        layout_label = notes_label();
        // The layout shows Section A in a placed drawing.
        host_element drawing{};
        // The layout is still current here, so the drawing lands on it. Its link holds the view
        // guid of Section A, which is how a run from the layout can find the section.
        drawing.head.type_id = HOST_TYPE_PLACED_DRAWING;
        vqhost::element_entry& placed = vqhost::elements().place(drawing);
        vqhost::stored_drawing_link link;
        link.link_type = 1;
        link.link_guid = vqhost::view_guid_of(*vqhost::elements().find_database(section.database_id));
        placed.drawing_link = link;
        // Calls recorded while the project was built are dropped, so windows_visited() reports
        // just what the test's own run did.
        vqhost::elements().calls.clear();
    }

    host_database_info add(const std::string& name, std::int32_t type, std::int16_t family,
                           std::int32_t number)
    {
        return vqhost::elements().add_database(type, family, number, name).info;
    }
    // Sets two things that the tests need together: the current database, where new elements are
    // placed, and the front window, by which the dialog picks its first choice.
    void in(const host_database_info& db)
    {
        host().current_database = db;
        host().front_window = db;
    }
    // The default layer 1 has no flags; a test passes another index when the label should start
    // hidden or locked.
    host_element_head notes_label(std::int16_t layer = 1)
    {
        host_label_record settings{};
        settings.head.layer = layer;
        return place_notes_label(label_part, {}, &settings);
    }
    // Builds a label by hand where place_notes_label doesn't fit: a symbol label of any library
    // part, or a text label, which gets no parameters.
    host_element_head label_of(std::int32_t library_index, std::uint32_t kind)
    {
        host_element record{};
        auto& l = reinterpret_cast<host_label_record&>(record);
        l.head.type_id = HOST_TYPE_LABEL;
        l.head.layer = 1;
        l.kind = kind;
        l.library_index = library_index;
        if (kind == HOST_LABEL_SYMBOL)
        {
            l.head.has_memo = 1;
            host_element_memo memo{};
            // These are the notes label part's parameters whatever `library_index` says. The label
            // of the other part therefore has `updateNotes` too, and its library index is what
            // sets it apart.
            memo.handles[HOST_MEMO_PARAMS] =
                vqhost::make_parameter_handle(vqhost::quillmark_label_part().parameters);
            // The memo is turned into its stored form before it is disposed; the element is placed
            // with the stored form.
            const vqhost::stored_memo stored = vqhost::store_memo(memo);
            vqhost::dispose_memo(memo);
            vqhost::elements().place(record, stored);
        }
        else
            vqhost::elements().place(record);
        // The head is read after place(): no guid was set above, and entry_of() finds the element
        // by its guid.
        return record.head;
    }

    // The label's `updateNotes`, looked up in every database.
    static const vqhost::element_entry* entry_of(const host_element_head& head)
    {
        // A run can end with another database current than the one holding the label, so the
        // search doesn't depend on the current one. The answer is null when no database has the
        // guid.
        for (vqhost::element_database& db : vqhost::elements().databases)
            if (const vqhost::element_entry* e = db.find(head.guid))
                return e;
        return nullptr;
    }
    // True when `updateNotes` holds exactly the one number 1; a label the run passed over still
    // has its old value and gives false.
    bool updated(const host_element_head& head)
    {
        const std::vector<stored_parameter> all = params_of(entry_of(head));
        return param(all, "updateNotes").numbers == std::vector<double>{1};
    }
    std::vector<std::string> windows_visited()
    {
        std::vector<std::string> out;
        // Comparing with rfind at position 0 keeps entries that begin with "window", such as
        // "window Section A", in the order they were recorded.
        for (const std::string& c : vqhost::elements().calls)
            if (c.rfind("window", 0) == 0)
                out.push_back(c);
        return out;
    }
    std::uint16_t layer_flags(std::int16_t index)
    {
        return host().attributes.find(HOST_ATTR_LAYER, index)->record.head.flags;
    }

    static void push(vqhost::dg_action::kind what, std::int16_t item, std::int32_t value = 0)
    {
        vqhost::dg_action action;
        action.what = what;
        action.item = item;
        action.value = value;
        vqhost::dg_push_action(action);
    }
    // Item numbers used below: 1 is OK, 2 Cancel, 5 the current view, 6 the current layout, 7
    // Multiple Views, 8 to 14 its view boxes and 15 the entire project.
    static void click(std::int16_t item) { push(vqhost::dg_action::kind::click, item); }
    GSErrCode update_labels() { return pick_menu("Vantrel/Quillmarks", "Update Labels..."); }

    // The closing snapshot of the update-labels dialog.
    const vqhost::dg_dialog_record* closed_dialog()
    {
        for (const vqhost::dg_dialog_record& d : dialogs())
            if (d.resource_id == 32417 && d.moment == "closed")
                return &d;
        return nullptr;
    }

    std::int16_t hidden_layer = 0, locked_layer = 0;
    host_database_info plan_db{}, section{}, elevation{}, detail{}, worksheet{}, layout{};
    host_element_head plan_label{}, other_part_label{}, text_label{}, section_label{}, elevation_label{},
        detail_label{}, worksheet_label{}, layout_label{};
};

// Items are numbered from 1 but stored from 0, hence the `- 1`. For a section, item 5 is chosen
// and 6 disabled: `items[4].value` is 1 and `items[5].enabled` is false.
TEST_F(update_labels_session,
       the_dialog_offers_the_layout_choice_only_on_a_layout_and_the_view_boxes_with_multiple)
{
    struct row
    {
        const char* where;
        host_database_info* front;
        std::int16_t checked, disabled;
    };
    const row rows[] = {
        {"a layout", &layout, 6, 5}, {"a section", &section, 5, 6}, {"the plan", &plan_db, 5, 6}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.where);
        // Without the reset, `dialogs().front()` would still be the opening snapshot of the first
        // row.
        vqhost::dg_reset();
        in(*r.front);
        click(7); // Multiple Views enables the boxes ...
        // Box 9 is cleared while it is enabled. Its 0 must outlast the disabling that the next
        // click causes, which the closing snapshot shows in `items[8]`.
        push(vqhost::dg_action::kind::set_value, 9, 0);
        click(r.checked); // ... another choice disables them again
        click(2);
        ASSERT_EQ(update_labels(), NoError);
        const vqhost::dg_dialog_record* opened = &dialogs().front();
        ASSERT_EQ(opened->resource_id, 32417);
        EXPECT_EQ(opened->title, "Update Labels");
        EXPECT_EQ(opened->width, 350);
        EXPECT_EQ(opened->height, 380);
        EXPECT_EQ(opened->items[r.checked - 1].value, 1);
        EXPECT_FALSE(opened->items[r.disabled - 1].enabled);
        // At opening the boxes are all ticked yet disabled, because Multiple Views is not the
        // first choice in any row.
        for (std::int16_t box = 8; box <= 14; ++box)
        {
            EXPECT_EQ(opened->items[box - 1].value, 1) << box;
            EXPECT_FALSE(opened->items[box - 1].enabled) << box;
        }
        const vqhost::dg_dialog_record* closed = closed_dialog();
        ASSERT_NE(closed, nullptr);
        EXPECT_EQ(closed->items[8].value, 0) << "the box the user cleared";
        for (std::int16_t box = 8; box <= 14; ++box)
            EXPECT_FALSE(closed->items[box - 1].enabled) << box;
        EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    }
    // Checked after all three rows, so none of the cancelled dialogs left an undo step behind.
    EXPECT_TRUE(undo().empty()) << "Cancel does nothing";
    EXPECT_FALSE(updated(plan_label));
}

TEST_F(update_labels_session, each_choice_visits_its_windows_in_order_and_brings_the_users_window_back)
{
    struct row
    {
        const char* what;
        host_database_info* front;
        std::vector<std::int16_t> clicks;  // before OK
        std::vector<std::int16_t> cleared; // view boxes unchecked by the user
        // The expected window calls, ending with the return to the user's window. The list is
        // empty when the run stays in the front window.
        std::vector<std::string> windows;
        std::vector<host_element_head*> updated;
    };
    // The window already in front is worked on without a window call, so the layout row starts
    // with Section A and the entire project row from the plan starts there too. The entire project
    // leaves the layout's label alone. In the floor plan row the section's own label stays
    // unchanged, although its window was in front.
    const std::vector<row> rows = {
        {"current view only", &section, {}, {}, {}, {&section_label}},
        {"current layout and its drawings",
         &layout,
         {},
         {},
         {"window Section A", "window A-101"},
         {&layout_label, &section_label}},
        {"multiple views, floor plan only, from a section",
         &section,
         {7},
         {9, 10, 11, 12, 13, 14},
         {"window Floor plan", "window Section A"},
         {&plan_label}},
        {"multiple views, details and worksheets, from the plan",
         &plan_db,
         {7},
         {8, 9, 10, 11},
         {"window Detail 1", "window Sketch", "window Floor plan"},
         {&detail_label, &worksheet_label}},
        {"entire project from the plan",
         &plan_db,
         {15},
         {},
         {"window Section A", "window North", "window Detail 1", "window Sketch", "window Floor plan"},
         {&plan_label, &section_label, &elevation_label, &detail_label, &worksheet_label}},
    };
    // Every notes label is checked in each row, so a label updated by mistake fails the test as
    // well as one left out.
    host_element_head* every[] = {&plan_label,   &section_label,   &elevation_label,
                                  &detail_label, &worksheet_label, &layout_label};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        // The first row uses the project that the fixture has already set up; comparing addresses
        // tells that row from the others.
        if (&r != &rows.front())
        {
            // Every choice starts from an untouched project.
            TearDown();
            // The rows point at the fixture's members, not at copies. SetUp fills those same
            // members again, so the pointers lead to the new project's databases and labels.
            SetUp();
        }
        // Has to follow SetUp, which ends with the layout in front.
        in(*r.front);
        // The choice is clicked before the boxes are cleared, because they are disabled until
        // Multiple Views is chosen.
        for (std::int16_t c : r.clicks)
            click(c);
        for (std::int16_t box : r.cleared)
            push(vqhost::dg_action::kind::set_value, box, 0);
        click(1);
        ASSERT_EQ(update_labels(), NoError);
        EXPECT_EQ(windows_visited(), r.windows);
        for (host_element_head* label : every)
        {
            const bool expected = std::find(r.updated.begin(), r.updated.end(), label) != r.updated.end();
            EXPECT_EQ(updated(*label), expected) << vqhost::guid_text(label->guid);
        }
        // Number and type are compared together: Section A and Detail 1, for example, both have
        // number 1.
        EXPECT_EQ(host().front_window.database_id.number, r.front->database_id.number);
        EXPECT_EQ(host().front_window.type_id, r.front->type_id);
        EXPECT_EQ(undo_titles(), std::vector<std::string>{"Update Labels"});
        EXPECT_TRUE(undo().back().closed);
        EXPECT_TRUE(alerts().empty());
        EXPECT_TRUE(dg_errors().empty());
    }
}

TEST_F(update_labels_session, only_labels_of_the_notes_label_part_are_changed_and_layers_get_their_flags_back)
{
    in(plan_db);
    // Read before the run. This label has an `updateNotes` of its own, so a run that ignored the
    // library index would change it and the comparison below would fail.
    const std::vector<stored_parameter> other_before = params_of(entry_of(other_part_label));
    click(1);
    ASSERT_EQ(update_labels(), NoError);
    EXPECT_TRUE(updated(plan_label)) << "on a hidden layer";
    EXPECT_EQ(params_of(entry_of(other_part_label)), other_before) << "a label of another part is left alone";
    // The text label and the other part's label are counted in the progress all the same.
    const vqhost::progress_state& progress = host().progress;
    EXPECT_EQ(vqhost::to_utf8(progress.title), "Update Labels");
    ASSERT_EQ(progress.phases.size(), 1u);
    EXPECT_EQ(vqhost::to_utf8(progress.phases[0].text), "Updating Labels");
    // The plan holds three labels: the notes label, the one of the other part and the text label.
    EXPECT_EQ(progress.phases[0].maximum, 3);
    EXPECT_EQ(progress.phases[0].value, 3);
    EXPECT_FALSE(progress.open);
    // Layer 1 started without flags and must end without them; the two layers below must get back
    // exactly what they had.
    EXPECT_EQ(host().attributes.find(HOST_ATTR_LAYER, 1)->record.head.flags, 0);
    EXPECT_EQ(layer_flags(hidden_layer), HOST_LAYER_HIDDEN);
    EXPECT_EQ(layer_flags(locked_layer), HOST_LAYER_LOCKED | HOST_LAYER_HIDDEN);
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(update_labels_session, a_failing_run_still_puts_the_layers_back_and_closes_the_undo_step)
{
    // A label of the part whose parameters lack `updateNotes` ends the run with an exception.
    in(section);
    std::vector<stored_parameter> params = vqhost::quillmark_label_part().parameters;
    // Just this one parameter goes; the library index below still marks the label as one of the
    // notes label part, so the run takes it up.
    std::erase_if(params, [](const stored_parameter& p) { return p.name == "updateNotes"; });
    host_element record{};
    auto& l = reinterpret_cast<host_label_record&>(record);
    l.head.type_id = HOST_TYPE_LABEL;
    l.head.has_memo = 1;
    l.kind = HOST_LABEL_SYMBOL;
    l.library_index = label_part;
    host_element_memo memo{};
    memo.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
    const vqhost::stored_memo stored = vqhost::store_memo(memo);
    vqhost::dispose_memo(memo);
    vqhost::elements().place(record, stored);

    // The broken label was placed with the section in front. The plan must be in front again, so
    // that the run does the plan first, fails in Section A and doesn't get to North.
    in(plan_db);
    click(15);
    click(1);
    click(2); // closes the internal-error dialog
    // The failure is told in a dialog; the menu command itself still answers NoError.
    ASSERT_EQ(update_labels(), NoError);
    EXPECT_TRUE(updated(plan_label)) << "the plan came first";
    EXPECT_FALSE(updated(elevation_label)) << "the run ended in the section";
    EXPECT_EQ(host().front_window.type_id, HOST_DB_FLOOR_PLAN) << "the user's window comes back";
    EXPECT_EQ(layer_flags(hidden_layer), HOST_LAYER_HIDDEN);
    EXPECT_EQ(layer_flags(locked_layer), HOST_LAYER_LOCKED | HOST_LAYER_HIDDEN);
    EXPECT_FALSE(host().progress.open);
    EXPECT_EQ(host().progress.stray_close_calls, 0);
    // The failed run leaves one undo step, and it is closed, so the plan's changes are not left in
    // an open step.
    ASSERT_EQ(undo().size(), 1u);
    EXPECT_TRUE(undo()[0].closed);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
}

TEST_F(update_labels_session,
       in_teamwork_labels_not_held_are_reserved_and_released_and_conflicts_told_once_per_view)
{
    host().project.teamwork = true;
    host().project.teamwork_connected = true;
    host().project.user_id = 3;
    // Owners: free, the user, the user written negative, another member.
    struct row
    {
        std::int16_t owner, after;
    };
    // A free label is reserved for the run and is free again afterwards. One the user already
    // held, written 3 or -3, stays held, and one of member 5 keeps its owner.
    const row rows[] = {{0, 0}, {3, 3}, {-3, -3}, {5, 5}};
    std::vector<host_element_head> placed;
    for (host_database_info* db : {&plan_db, &section})
    {
        in(*db);
        for (const row& r : rows)
        {
            placed.push_back(notes_label());
            // The owner is written straight into the stored record, since notes_label() has no
            // argument for it.
            vqhost::elements().find(placed.back().guid)->record.head.owner_user = r.owner;
        }
    }
    // The elevation is in front, so the plan and the section are both reached by switching
    // windows. Its own label has no owner and takes the way of a free one.
    in(elevation);
    click(15);
    click(1);
    ASSERT_EQ(update_labels(), NoError);
    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        // Four labels were placed in each of two databases, in row order: index 5 is the section's
        // second label, and 5 % 4 gives row 1, owner 3.
        const row& r = rows[i % 4];
        SCOPED_TRACE(r.owner);
        EXPECT_EQ(entry_of(placed[i])->record.head.owner_user, r.after);
        // Every label is written; the host refuses the change of one another member holds.
        EXPECT_EQ(updated(placed[i]), r.owner != 5);
    }
    // One conflict alert in each view holding a label of another member.
    ASSERT_EQ(alerts().size(), 2u);
    for (const auto& a : alerts())
    {
        EXPECT_EQ(a.kind, -2);
        EXPECT_EQ(a.title, "Teamwork Conflict");
        EXPECT_EQ(a.large_text, "One or more Labels could not be Reserved for updating.");
        EXPECT_EQ(a.buttons[0], "OK");
    }
    EXPECT_EQ(entry_of(elevation_label)->record.head.owner_user, 0) << "reserved and given back";
}
} // namespace

namespace
{
// A project with one layout, for the schedules dialog. A test places the schedule first and picks
// the menu after that; the schedule's `update_schedule` parameter then tells whether the run
// reached it.
class update_schedules_session : public labels_session
{
  protected:
    void SetUp() override
    {
        labels_session::SetUp();
        open_with_notes(three_notes());
        layout = vqhost::elements().add_database(HOST_DB_LAYOUT, 5, 1, "A-101").info;
    }
    // A schedule on the layout that keeps its own table: a run only tells it to refresh itself.
    host_element_head own_table_schedule()
    {
        // The schedule must land on the layout, so that is made current for the placing. The floor
        // plan is put back before returning, and the front window is not touched.
        host().current_database = layout;
        std::vector<vqhost::stored_parameter> params = vqhost::quillmark_schedule_part().parameters;
        host_element_memo memo{};
        memo.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
        const vqhost::stored_memo stored = vqhost::store_memo(memo);
        vqhost::dispose_memo(memo);
        host_element record{};
        auto& o = reinterpret_cast<host_object_record&>(record);
        o.head.type_id = HOST_TYPE_OBJECT;
        o.head.has_memo = 1;
        o.head.layer = 1;
        o.library_index = schedule_part;
        vqhost::elements().place(record, stored);
        host().current_database = vqhost::elements().databases.front().info;
        // Taken after place(), as the caller looks the schedule up by its guid.
        return record.head;
    }
    host_database_info layout{};
};

TEST_F(update_schedules_session, ok_at_once_away_from_a_layout_updates_all_layouts_as_the_dialog_shows)
{
    const host_element_head schedule = own_table_schedule();
    host().front_window = vqhost::elements().databases.front().info; // the floor plan
    vqhost::dg_action ok;
    ok.item = 1;
    vqhost::dg_push_action(ok);
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Create/Update Schedules..."), NoError);

    const vqhost::dg_dialog_record& shown = dialogs().front();
    ASSERT_EQ(shown.resource_id, 32418);
    // `items[5]` is item 6 and `items[4]` is item 5, which can't be chosen while the floor plan is
    // in front. OK is pressed without choosing anything, so the run must follow the choice shown.
    EXPECT_EQ(shown.items[5].value, 1) << "All Layouts is shown chosen";
    EXPECT_FALSE(shown.items[4].enabled);
    // This lookup names no database, so the layout holding the schedule is made current first.
    host().current_database = layout;
    const std::vector<vqhost::stored_parameter> after = params_of(vqhost::elements().find(schedule.guid));
    EXPECT_EQ(param(after, "update_schedule").numbers, std::vector<double>{1})
        << "the layout's schedule was reached";
    EXPECT_TRUE(dg_errors().empty());
}
} // namespace

namespace
{
class german_update_labels_session : public host_session
{
  protected:
    // The language file has to be there before the add-on is loaded, so it is written in this hook
    // and not in the test.
    void before_load() override { write_language_file("German"); }
};

TEST_F(german_update_labels_session, the_german_dialog_lies_100_ids_higher_with_its_own_texts)
{
    open_project("Deutsch");
    vqhost::dg_action cancel;
    cancel.item = 2;
    vqhost::dg_push_action(cancel);
    // Picked by numbers, because the English menu texts used elsewhere don't apply to the German
    // add-on.
    ASSERT_EQ(pick_menu(32501, 7), NoError);
    ASSERT_FALSE(dialogs().empty());
    const vqhost::dg_dialog_record& shown = dialogs().front();
    // The English dialog is 32417, and 32417 + 100 = 32517.
    EXPECT_EQ(shown.resource_id, 32517);
    EXPECT_EQ(shown.title, "Etiketten aktualisieren");
    // Stops the test when the count differs, before the items are read by index. `items[1]` is
    // Cancel, item 2, and `items[14]` the entire project, item 15, the same places as in the
    // English dialog.
    ASSERT_EQ(shown.items.size(), 16u);
    EXPECT_EQ(shown.items[1].text, "Abbrechen");
    EXPECT_EQ(shown.items[14].text, "Gesamtes Projekt");
    EXPECT_TRUE(undo().empty());
    EXPECT_TRUE(dg_errors().empty());
}
} // namespace
