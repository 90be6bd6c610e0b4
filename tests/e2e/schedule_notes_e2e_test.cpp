// "Create/Update Schedules..." through the loaded add-on: a schedule on a layout lists the notes its
// labels show (by category and key, duplicates marked), copies come from the master layout, the
// creation choices of the dialog, Single Schedule Mode with its position prompt (Esc included),
// Teamwork reservation and release, and failed host writes told to the user.
#include "host/model_input.h"
#include "labels_session.h"

namespace
{
using vqhost::stored_parameter;

// Fixture with one master layout and two layouts that use it. Tests fill layouts with labels and
// schedules, run the menu command through update, and read the result back from the stored
// parameters of the schedules.
class schedule_session : public labels_session
{
  protected:
    void SetUp() override
    {
        labels_session::SetUp();
        open_with_notes(three_notes());
        // The master has to exist before the layouts, because add_layout copies its id into each
        // of them. The first layout is both the front window and the current database, the state a
        // run starts from.
        master = vqhost::elements().add_database(HOST_DB_MASTER_LAYOUT, 9, 1, "Master A").info;
        layout_1 = add_layout(1, "A-101");
        layout_2 = add_layout(2, "A-102");
        host().front_window = layout_1;
        host().current_database = layout_1;
    }
    host_database_info add_layout(std::int32_t number, const std::string& name)
    {
        vqhost::element_database& db = vqhost::elements().add_database(HOST_DB_LAYOUT, 5, number, name);
        db.info.master_layout_id = master.database_id;
        // The info is returned as a copy, so it is taken after the link to the master has been
        // set.
        return db.info;
    }
    // Switches the current database only and leaves the front window alone. Labels and schedules
    // are placed in the current database, so a test calls this before it places or looks up
    // elements on another layout.
    void in(const host_database_info& db) { host().current_database = db; }

    // A notes label whose script has shown the rows: key, GUID, short description, category.
    host_element_head label_showing(const std::vector<std::vector<std::u16string>>& rows,
                                    std::int16_t layer = 1)
    {
        std::vector<std::u16string> keys, guids, descriptions;
        std::vector<double> on;
        for (const auto& r : rows)
        {
            keys.push_back(r[0]);
            guids.push_back(r[1]);
            // Seven columns per row: the short description in column 0, five empty ones, and the
            // category in column 6.
            descriptions.insert(descriptions.end(), {r[2], u"", u"", u"", u"", u"", r[3]});
            on.push_back(1);
        }
        const auto n = static_cast<std::int32_t>(rows.size());
        std::vector<stored_parameter> params = vqhost::quillmark_label_part().parameters;
        // Only the four arrays are replaced, in place, with one line per note; the other
        // parameters keep the values of the library part.
        for (stored_parameter& p : params)
        {
            if (p.name == "Keys")
                p = stored_parameter::text_array("Keys", n, 1, keys);
            else if (p.name == "Guids")
                p = stored_parameter::text_array("Guids", n, 1, guids);
            else if (p.name == "Descriptions")
                p = stored_parameter::text_array("Descriptions", n, 7, descriptions);
            else if (p.name == "key_on")
                p = stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, n, 1, on);
        }
        // Evaluated after the arrays are in, because the script's results are derived from them.
        vqhost::evaluate_quillmark_label(params);
        host_label_record settings{};
        settings.head.layer = layer;
        return place_notes_label(label_part, params, &settings);
    }
    // Places a schedule in the current database. With from_labels set it is one that the run fills
    // from the labels; without it the schedule keeps its own table.
    host_element_head schedule(bool from_labels, double x = 0, double y = 0, std::int16_t layer = 1)
    {
        std::vector<stored_parameter> params = vqhost::quillmark_schedule_part().parameters;
        for (stored_parameter& p : params)
            if (p.name == "data_from_labels")
                p.numbers = {from_labels ? 1.0 : 0.0};
        host_element_memo memo{};
        memo.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
        const vqhost::stored_memo stored = vqhost::store_memo(memo);
        // The memo can be disposed of here because the element is placed from stored, which is
        // still used below.
        vqhost::dispose_memo(memo);
        host_element record{};
        auto& o = reinterpret_cast<host_object_record&>(record);
        o.head.type_id = HOST_TYPE_OBJECT;
        o.head.has_memo = 1;
        o.head.layer = layer;
        o.library_index = schedule_part;
        o.position[0] = x;
        o.position[1] = y;
        // The head is returned after placing, and its GUID is what the tests use to find the
        // element again.
        vqhost::elements().place(record, stored);
        return record.head;
    }
    // The schedules of a database, in index order.
    std::vector<const vqhost::element_entry*> schedules(const host_database_info& db)
    {
        std::vector<const vqhost::element_entry*> out;
        // The type is tested before the record is read as an object, since library_index has a
        // meaning only there. The pointers refer to entries of the store, so tests fetch the list
        // anew after a run.
        for (const vqhost::element_entry* e : vqhost::elements().find_database(db.database_id)->live())
            if (e->record.head.type_id == HOST_TYPE_OBJECT &&
                reinterpret_cast<const host_object_record&>(e->record).library_index == schedule_part)
                out.push_back(e);
        return out;
    }
    // Column 0 (the keys) of all_keys_desc, and the duplicate marks.
    std::vector<std::u16string> listed_keys(const vqhost::element_entry* s)
    {
        const std::vector<stored_parameter> all = params_of(s);
        // desc refers into all, so the parameters are held in a local variable for as long as it
        // is used.
        const stored_parameter& desc = param(all, "all_keys_desc");
        std::vector<std::u16string> keys;
        // The table is eight columns wide, stored row by row, so keys stand at 0, 8, 16 and so on;
        // 24 strings give three keys. A schedule that lists nothing still has one empty row and
        // yields one empty key.
        for (std::size_t r = 0; r * 8 < desc.strings.size(); ++r)
            keys.push_back(desc.strings[r * 8]);
        return keys;
    }
    std::vector<double> duplicates(const vqhost::element_entry* s)
    {
        const std::vector<stored_parameter> all = params_of(s);
        return param(all, "all_keys_duplicate").numbers;
    }

    // Runs "Create/Update Schedules..." with the dialog's choices: all layouts or the current one,
    // the creation item (8 always, 9 when notes are found, 10 never).
    GSErrCode update(bool all_layouts, std::int16_t creation_item = 8, bool confirm = true)
    {
        const auto click = [](std::int16_t item)
        {
            vqhost::dg_action action;
            action.what = vqhost::dg_action::kind::click;
            action.item = item;
            vqhost::dg_push_action(action);
        };
        // The clicks are queued before the menu command is picked, because the command runs its
        // dialog to the end before it returns. The button that closes the dialog comes last, after
        // both choices.
        click(all_layouts ? 6 : 5);
        click(creation_item);
        click(confirm ? 1 : 2);
        return pick_menu("Vantrel/Quillmarks", "Create/Update Schedules...");
    }

    host_database_info master{}, layout_1{}, layout_2{};
};

TEST_F(schedule_session, a_layouts_schedule_lists_the_notes_its_labels_show_by_category_and_key)
{
    in(layout_1);
    // The notes are placed out of order and over two labels, so the expected D1, D2, W1 shows the
    // sorting: Doors before Walls, and keys within a category.
    label_showing({{u"W1", u"", u"Wall, brick", u"Walls"}, {u"D2", u"", u"Door, double leaf", u"Doors"}});
    label_showing({{u"D1", u"d1000000-0000-4000-8000-000000000000", u"Door, single leaf", u"Doors"}});
    // The label below is put on layer 2, which is the index this new layer is counted on to get.
    // Its note X9 must be missing from the list.
    host().attributes.add_layer("Locked notes", HOST_LAYER_LOCKED);
    label_showing({{u"X9", u"", u"On a locked layer", u"Extra"}}, 2);
    const host_element_head own = schedule(false);
    schedule(true);

    ASSERT_EQ(update(false), NoError);
    const std::vector<const vqhost::element_entry*> s = schedules(layout_1);
    ASSERT_EQ(s.size(), 2u);
    // The schedule filled from labels was placed second, so it is s[1].
    EXPECT_EQ(listed_keys(s[1]), (std::vector<std::u16string>{u"D1", u"D2", u"W1"}));
    EXPECT_EQ(duplicates(s[1]), (std::vector<double>{0, 0, 0}));
    const std::vector<stored_parameter> p = params_of(s[1]);
    // A row is the key followed by the label's seven description columns. Index 1 is therefore the
    // short description of the first row, and index 7 its category, which was column 6 in the
    // label.
    EXPECT_EQ(param(p, "all_keys_desc").strings[1], u"Door, single leaf");
    EXPECT_EQ(param(p, "all_keys_desc").strings[7], u"Doors");
    // A schedule that keeps its own table is only told to refresh itself.
    const std::vector<stored_parameter> kept = params_of(vqhost::elements().find(own.guid));
    EXPECT_EQ(param(kept, "update_schedule").numbers, std::vector<double>{1});
    EXPECT_EQ(listed_keys(vqhost::elements().find(own.guid)), std::vector<std::u16string>{u""});
    EXPECT_EQ(undo_titles(), std::vector<std::string>{"Update Quillmark Schedule"});
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(host().errors.empty());
}

TEST_F(schedule_session, a_key_met_with_other_contents_is_listed_once_with_its_first_contents_and_marked)
{
    const std::u16string long_key = u"K-0123456789012345678901234567890123"; // 36 characters
    in(layout_1);
    // D2 is the same in the first two labels, which alone is no conflict; the third label's
    // "Changed" is what marks it. The long key already differs between "First" and "Second".
    label_showing({{u"D2", u"", u"Door, double leaf", u"Doors"}, {long_key, u"", u"First", u"Long"}});
    label_showing({{u"D2", u"", u"Door, double leaf", u"Doors"}, {long_key, u"", u"Second", u"Long"}});
    label_showing({{u"D2", u"", u"Changed", u"Doors"}});
    schedule(true);
    ASSERT_EQ(update(false), NoError);
    const std::vector<const vqhost::element_entry*> s = schedules(layout_1);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(listed_keys(s[0]), (std::vector<std::u16string>{u"D2", long_key}));
    EXPECT_EQ(duplicates(s[0]), (std::vector<double>{1, 1})) << "long keys keep their mark as well";
    const std::vector<stored_parameter> all = params_of(s[0]);
    const stored_parameter& desc = param(all, "all_keys_desc");
    EXPECT_EQ(desc.strings[1], u"Door, double leaf");
    // Index 9 is 8 + 1, the short description in the second row.
    EXPECT_EQ(desc.strings[9], u"First");
}

TEST_F(schedule_session, layouts_without_a_schedule_get_a_copy_of_the_master_layouts_by_the_creation_choice)
{
    in(layout_1);
    label_showing({{u"W1", u"", u"Wall, brick", u"Walls"}});
    in(master);
    schedule(true, 3, 4, 1);
    // The master's template is hidden and on another layer; copies are shown and on layer 1.
    {
        // The layer is changed directly in the stored record, so the template differs from the
        // layer 1 that the copy is checked for below.
        vqhost::element_entry* templ = vqhost::elements().find(schedules(master)[0]->record.head.guid);
        templ->record.head.layer = 2;
    }
    in(layout_1);

    // The three runs build on each other, from the choice that creates nothing to the one that
    // always creates. In another order, the schedules placed by an earlier run would hide what a
    // later choice does.
    ASSERT_EQ(update(true, 10), NoError); // create no new schedules
    EXPECT_TRUE(schedules(layout_1).empty());
    EXPECT_TRUE(schedules(layout_2).empty());

    ASSERT_EQ(update(true, 9), NoError); // only where notes are found
    ASSERT_EQ(schedules(layout_1).size(), 1u);
    EXPECT_TRUE(schedules(layout_2).empty()) << "no notes on A-102";
    const vqhost::element_entry* copy = schedules(layout_1)[0];
    const auto& o = reinterpret_cast<const host_object_record&>(copy->record);
    // The position comes from the template, while the layer does not: the template is on 2 by now
    // and the copy must be on 1.
    EXPECT_EQ(o.position[0], 3.0);
    EXPECT_EQ(o.position[1], 4.0);
    EXPECT_EQ(o.head.layer, 1);
    EXPECT_EQ(param(params_of(copy), "hide").numbers, std::vector<double>{0});
    EXPECT_EQ(listed_keys(copy), std::vector<std::u16string>{u"W1"});
    EXPECT_EQ(host().current_database.database_id.number, layout_1.database_id.number)
        << "the run ends in the database it started in";

    ASSERT_EQ(update(true, 8), NoError); // always
    ASSERT_EQ(schedules(layout_2).size(), 1u);
    EXPECT_EQ(listed_keys(schedules(layout_2)[0]), std::vector<std::u16string>{u""}) << "one empty row";
    EXPECT_EQ(schedules(layout_1).size(), 1u) << "updated, not placed again";
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(host().current_database.database_id.number, layout_1.database_id.number);
}

TEST_F(schedule_session, without_a_master_schedule_the_failure_is_told_once_per_run)
{
    in(layout_1);
    label_showing({{u"W1", u"", u"Wall, brick", u"Walls"}});
    in(layout_2);
    label_showing({{u"D2", u"", u"Door, double leaf", u"Doors"}});
    in(layout_1);
    // Both layouts have notes and no schedule, so creation fails twice, yet one alert is expected.
    // The command itself still returns NoError; the user learns of the failure from the alert.
    ASSERT_EQ(update(true, 8), NoError);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].kind, -1);
    EXPECT_EQ(alerts()[0].title, "Failed to Create New Schedule");
    EXPECT_EQ(alerts()[0].large_text,
              "To automatically create schedules on all layouts, you need to have placed "
              "schedules on each Master Layout used.");
}

TEST_F(schedule_session, single_mode_lists_every_layouts_notes_in_the_front_windows_schedule)
{
    in(layout_1);
    label_showing({{u"W1", u"", u"Wall, brick", u"Walls"}});
    in(layout_2);
    label_showing({{u"D2", u"", u"Door, double leaf", u"Doors"}});
    in(layout_1);
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Single Schedule Mode"), NoError);
    // Placing a new schedule asks for its settings and then for a point. Both answers must be
    // waiting before the command starts, as it consumes them while it runs.
    host().library.object_settings_answers.push_back({});
    vqhost::input_answer click;
    click.points = {host_coord_3d{7, 8, 0}};
    host().input.answers.push_back(click);
    // Only the current layout is chosen, but D2 from the other layout must be listed too, because
    // single mode collects from every layout.
    ASSERT_EQ(update(false), NoError);
    const std::vector<const vqhost::element_entry*> s = schedules(layout_1);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(listed_keys(s[0]), (std::vector<std::u16string>{u"D2", u"W1"}));
    EXPECT_EQ(reinterpret_cast<const host_object_record&>(s[0]->record).position[0], 7.0);
    ASSERT_EQ(host().input.requests.size(), 1u);
    EXPECT_EQ(host().input.requests[0].prompt, "Click for Schedule Position");
    EXPECT_EQ(host().front_window.database_id.number, layout_1.database_id.number)
        << "brought back to the front";
    EXPECT_TRUE(schedules(layout_2).empty());
}

TEST_F(schedule_session, esc_at_the_position_prompt_places_nothing_and_ends_quietly)
{
    in(layout_1);
    label_showing({{u"W1", u"", u"Wall, brick", u"Walls"}});
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Single Schedule Mode"), NoError);
    host().library.object_settings_answers.push_back({});
    vqhost::input_answer esc;
    esc.cancel = true;
    host().input.answers.push_back(esc);
    ASSERT_EQ(update(false), NoError);
    EXPECT_TRUE(schedules(layout_1).empty());
    EXPECT_TRUE(alerts().empty()) << "no internal-error dialog";
    // The run had opened an undo step by the time of the prompt, and cancelling must not leave it
    // open.
    ASSERT_EQ(undo().size(), 1u);
    EXPECT_TRUE(undo()[0].closed);
}

TEST_F(schedule_session, a_cancelled_dialog_does_nothing)
{
    in(layout_1);
    label_showing({{u"W1", u"", u"Wall, brick", u"Walls"}});
    schedule(true);
    ASSERT_EQ(update(false, 8, false), NoError);
    // The one empty row shows that the schedule was not filled, although the label has a note for
    // it. No undo step may appear either.
    EXPECT_EQ(listed_keys(schedules(layout_1)[0]), std::vector<std::u16string>{u""});
    EXPECT_TRUE(undo().empty());
}

TEST_F(schedule_session,
       in_teamwork_the_run_reserves_what_the_user_does_not_hold_and_gives_back_what_it_wrote)
{
    host().project.teamwork = true;
    host().project.teamwork_connected = true;
    host().project.user_id = 3;
    const host_database_info layout_3 = add_layout(3, "A-103");
    // A-101's schedule is free, A-102's held by the user already, A-103's free with no notes to
    // list; a schedule that keeps its own table is free too.
    in(layout_1);
    label_showing({{u"W1", u"", u"Wall, brick", u"Walls"}});
    const host_element_head free_listed = schedule(true);
    const host_element_head own_table = schedule(false);
    in(layout_2);
    label_showing({{u"D2", u"", u"Door, double leaf", u"Doors"}});
    const host_element_head mine = schedule(true);
    // The user's own hold is entered as the negative of user id 3. This schedule must not be
    // reserved again, but it is written and so is released with the others.
    vqhost::elements().find(mine.guid)->record.head.owner_user = -3;
    in(layout_3);
    const host_element_head free_empty = schedule(true);
    in(layout_1);
    // Cleared after the elements are placed, so that the log holds the calls of the run alone.
    vqhost::elements().calls.clear();

    ASSERT_EQ(update(true, 9), NoError);
    EXPECT_TRUE(alerts().empty()) << "every write reached the host";
    EXPECT_EQ(listed_keys(schedules(layout_1)[0]), std::vector<std::u16string>{u"W1"});
    EXPECT_EQ(param(params_of(vqhost::elements().find(own_table.guid)), "update_schedule").numbers,
              std::vector<double>{1});
    // The leading space lets the pieces be joined directly into the log's form, a verb followed by
    // one or more GUIDs.
    const auto text = [](const host_element_head& h) { return " " + vqhost::guid_text(h.guid); };
    std::vector<std::string> teamwork_calls;
    for (const std::string& c : vqhost::elements().calls)
        if (c.rfind("reserve", 0) == 0 || c.rfind("release", 0) == 0)
            teamwork_calls.push_back(c);
    EXPECT_EQ(teamwork_calls,
              (std::vector<std::string>{
                  "reserve" + text(own_table),
                  "reserve" + text(free_listed),
                  "reserve" + text(free_empty),
                  "release" + text(own_table) + text(free_listed) + text(mine) + text(free_empty),
              }))
        << "the free schedules reserved one by one; every written or reserved one released together";
    in(layout_2);
    EXPECT_EQ(listed_keys(schedules(layout_2)[0]), std::vector<std::u16string>{u"D2"});
    const std::pair<host_database_info, host_element_head> given_back[] = {
        {layout_1, free_listed}, {layout_1, own_table}, {layout_2, mine}, {layout_3, free_empty}};
    // Each element is looked up with its own layout as the current database. Owner 0 is expected
    // for all four, including the one the user held before the run.
    for (const auto& [db, head] : given_back)
    {
        in(db);
        EXPECT_EQ(vqhost::elements().find(head.guid)->record.head.owner_user, 0) << "given back";
    }
}

TEST_F(schedule_session, in_teamwork_a_schedule_the_run_places_is_given_back)
{
    host().project.teamwork = true;
    host().project.teamwork_connected = true;
    host().project.user_id = 3;
    in(layout_1);
    label_showing({{u"W1", u"", u"Wall, brick", u"Walls"}});
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Single Schedule Mode"), NoError);
    host().library.object_settings_answers.push_back({});
    vqhost::input_answer click;
    click.points = {host_coord_3d{7, 8, 0}};
    host().input.answers.push_back(click);
    // The log is emptied just before the run, so the single release expected below must be the
    // run's own and name nothing but the placed schedule.
    vqhost::elements().calls.clear();
    ASSERT_EQ(update(false), NoError);
    ASSERT_EQ(schedules(layout_1).size(), 1u);
    const vqhost::element_entry* placed = schedules(layout_1)[0];
    EXPECT_EQ(listed_keys(placed), std::vector<std::u16string>{u"W1"});
    EXPECT_EQ(placed->record.head.owner_user, 0);
    std::vector<std::string> released;
    for (const std::string& c : vqhost::elements().calls)
        if (c.rfind("release", 0) == 0)
            released.push_back(c);
    EXPECT_EQ(released, std::vector<std::string>{"release " + vqhost::guid_text(placed->record.head.guid)});
    EXPECT_TRUE(alerts().empty());
}

TEST_F(schedule_session, a_schedule_held_by_another_member_is_left_and_single_mode_says_so)
{
    host().project.teamwork = true;
    host().project.teamwork_connected = true;
    host().project.user_id = 3;
    in(layout_1);
    label_showing({{u"W1", u"", u"Wall, brick", u"Walls"}});
    const host_element_head held = schedule(true);
    // Owner 5 is not the current user 3, so the reservation has to fail. No settings or position
    // answers are queued, because the front layout already has a schedule and none should be
    // placed.
    vqhost::elements().find(held.guid)->record.head.owner_user = 5;
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Single Schedule Mode"), NoError);
    ASSERT_EQ(update(false), NoError);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].title, "Teamwork Conflict");
    EXPECT_EQ(alerts()[0].large_text, "The Schedule could not be Reserved for updating.");
    // The label's W1 has not been written: the other member's schedule still has its one empty
    // row.
    EXPECT_EQ(listed_keys(schedules(layout_1)[0]), std::vector<std::u16string>{u""});
}

TEST_F(schedule_session, failed_host_writes_are_told_instead_of_a_complete_update)
{
    in(layout_1);
    label_showing({{u"W1", u"", u"Wall, brick", u"Walls"}});
    schedule(true);
    // Set after the label and the schedule are in place, so that the failure hits the write made
    // by the run. It concerns one call, which is the "1" counted in the message.
    vqhost::elements().fail_next["change_parameters"] = HOST_ERR_GENERAL;
    ASSERT_EQ(update(false), NoError);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].kind, -1);
    EXPECT_EQ(alerts()[0].title, "Schedules Not Fully Updated");
    EXPECT_EQ(alerts()[0].large_text,
              "1 schedule writes failed: the schedules may not list the notes now shown on "
              "the layouts. Please run Create/Update Schedules again.");
}
} // namespace
