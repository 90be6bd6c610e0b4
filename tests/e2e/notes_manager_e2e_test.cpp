// The Notes Manager through the loaded add-on, as the user works it: the menu command, then scripted
// clicks and choices. Reading an XML notes file into the left tree, Add All with a duplicate key
// settled, OK writing the notes store (once, inside the menu command's undoable operation) and
// offering the update of labels only when there were notes before; Cancel and an unchanged OK
// write nothing; a failed write keeps the window and its working copy; Teamwork states and Reserve.
#include <algorithm>

#include "labels_session.h"

namespace
{
using vqhost::dg_action;

// Dialog resources the tests compare with opened_resources to see which windows came up and in
// what order.
constexpr std::int16_t manager_resource = 32400;
constexpr std::int16_t duplicates_resource = 32402;
constexpr std::int16_t update_labels_resource = 32417;

const char* const notes_file = "C:\\Notes\\office.xml";
// Categories nest; D2 differs from the project's D2 (a duplicate), W1 equals the project's W1, X1
// stands outside every category.
const char* const office_notes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<Notes>\r\n"
    "<Category name=\"Doors\">\r\n"
    "<Category name=\"Internal\">\r\n"
    "<Note guid=\"e3000000-0000-4000-8000-000000000000\" key=\"D3\">\r\n"
    "<ShortDescription>Door, sliding</ShortDescription>\r\n"
    "<LongDescription>Pocket door</LongDescription>\r\n"
    "<SpecificationRef>08 14</SpecificationRef>\r\n"
    "</Note>\r\n"
    "</Category>\r\n"
    "<Note guid=\"\" key=\"D2\">\r\n"
    "<ShortDescription>Door, double leaf, glazed</ShortDescription>\r\n"
    "</Note>\r\n"
    "</Category>\r\n"
    "<Category name=\"Walls\">\r\n"
    "<Note guid=\"\" key=\"W1\"><ShortDescription>Wall, brick</ShortDescription></Note>\r\n"
    "</Category>\r\n"
    "<Note guid=\"\" key=\"X1\"><ShortDescription>Loose</ShortDescription></Note>\r\n"
    "</Notes>\n\r";

// Only queues the action. Nothing happens until open_manager shows the window, which then takes
// the queue in order, so a test has to push the clicks for later windows, such as the duplicate
// window, before it opens the manager.
void push(dg_action::kind what, std::int16_t item, std::vector<std::int32_t> rows = {})
{
    dg_action action;
    action.what = what;
    action.item = item;
    action.rows = std::move(rows);
    vqhost::dg_push_action(action);
}
// The number belongs to whichever window is in front when the action is taken: 2 is Cancel in the
// manager, but Add in the note editor.
void click(std::int16_t item)
{
    push(dg_action::kind::click, item);
}

// What the manager's two trees and detail texts show when it closes.
struct manager_view : vqhost::dg_observer
{
    void on_dialog(const vqhost::dg_dialog_record& record) override
    {
        // Windows opened from the manager report here too and number their items on their own, so
        // their records must not overwrite the manager's.
        if (record.resource_id != manager_resource)
            return;
        if (record.moment == "closed")
        {
            // The trees are copied at this moment because the tests look at them after
            // open_manager has returned and the window is gone.
            left = vqhost::dg_get_item_state(record.dialog_id, 8).tree;
            right = vqhost::dg_get_item_state(record.dialog_id, 10).tree;
            closed_items = record.items;
        }
        else
            opened_items = record.items;
    }
    // Indents by two spaces for each level below the first: depth 1 gives "Doors", depth 2 "
    // Internal" and depth 3 "    D3 - Door, sliding".
    static std::vector<std::string> rows(const std::vector<vqhost::dg_tree_record>& tree)
    {
        std::vector<std::string> out;
        for (const vqhost::dg_tree_record& r : tree)
            out.push_back(std::string(static_cast<std::size_t>(2 * (r.depth - 1)), ' ') + r.text);
        return out;
    }
    // The items as the window showed them when it opened and when it closed.
    const vqhost::dg_item_record& opened(std::int16_t number) const { return opened_items.at(number - 1); }
    // Items count from 1 and the vector from 0, so item 25 is read at index 24; a number beyond
    // the last item throws.
    const vqhost::dg_item_record& closed(std::int16_t number) const { return closed_items.at(number - 1); }
    // The project's working copy is the right tree, item 10; the notes read from a file are the
    // left one, item 8.
    std::vector<vqhost::dg_tree_record> left, right;
    // Each opening of the manager replaces these, so after several openings they describe the last
    // one.
    std::vector<vqhost::dg_item_record> opened_items, closed_items;
};

// Starts each test with the office file in place and the three notes in an open project. Tests
// that need other notes call open_with_notes again, which replaces the block.
class notes_manager_session : public labels_session
{
  protected:
    void SetUp() override
    {
        labels_session::SetUp();
        vqhost::dg_set_observer(&view);
        put_file(notes_file, office_notes);
        open_with_notes(three_notes());
        // Clears what opening the project left in the dialog records, so tests count from zero.
        // The observer stays registered, as tests that reset again and then read view depend on
        // it.
        vqhost::dg_reset();
    }
    void TearDown() override
    {
        // The observer is a member of this fixture, so it has to be taken off before the fixture
        // is destroyed.
        vqhost::dg_set_observer(nullptr);
        labels_session::TearDown();
    }
    GSErrCode open_manager() { return pick_menu("Vantrel/Quillmarks", "Notes Manager..."); }
    void load_file()
    {
        // The file dialog takes its answer from a queue of its own, and the answer must be there
        // when item 12 opens it.
        vqhost::dg_push_file_dialog_answer(notes_file);
        click(12);
    }

    // The keys the notes store holds, in its row order; empty without a store.
    std::vector<std::u16string> stored_keys()
    {
        std::vector<std::u16string> keys;
        for (vqhost::element_database& db : vqhost::elements().databases)
            if (db.name == "Quillmarks Full Set")
                for (const vqhost::element_entry* e : db.live())
                    if (e->record.head.type_id == HOST_TYPE_OBJECT)
                    {
                        const std::vector<vqhost::stored_parameter> all = params_of(e);
                        const vqhost::stored_parameter& desc = param(all, "all_keys_desc");
                        // The array holds rows of eight columns one after another, with the key in
                        // column 0. Three notes make 24 strings, read at 0, 8 and 16.
                        for (std::size_t r = 0; r * 8 < desc.strings.size(); ++r)
                            keys.push_back(desc.strings[r * 8]);
                    }
        return keys;
    }
    // The store's rows as "key=short description@GUID", in row order.
    std::vector<std::string> stored_notes()
    {
        std::vector<std::string> out;
        for (vqhost::element_database& db : vqhost::elements().databases)
            if (db.name == "Quillmarks Full Set")
                for (const vqhost::element_entry* e : db.live())
                    if (e->record.head.type_id == HOST_TYPE_OBJECT)
                    {
                        const std::vector<vqhost::stored_parameter> all = params_of(e);
                        const vqhost::stored_parameter& desc = param(all, "all_keys_desc");
                        const vqhost::stored_parameter& guids = param(all, "all_keys_guid");
                        // Key and short text are columns 0 and 1 of the description array, while
                        // the GUID sits in an array of its own with one value per row. Fewer GUIDs
                        // than rows would make at() throw.
                        for (std::size_t r = 0; r * 8 < desc.strings.size(); ++r)
                            out.push_back(vqhost::to_utf8(GS::UniString(desc.strings[r * 8])) + "=" +
                                          vqhost::to_utf8(GS::UniString(desc.strings[r * 8 + 1])) + "@" +
                                          vqhost::to_utf8(GS::UniString(guids.strings.at(r))));
                    }
        return out;
    }
    std::vector<std::int16_t> opened_resources()
    {
        std::vector<std::int16_t> out;
        // A window is recorded when it opens and again when it closes; counting the openings alone
        // lists it once.
        for (const vqhost::dg_dialog_record& d : dialogs())
            if (d.moment == "opened")
                out.push_back(d.resource_id);
        return out;
    }
    std::vector<std::string> alert_titles()
    {
        std::vector<std::string> out;
        for (const vqhost::dg_alert_record& a : alerts())
            out.push_back(a.title);
        return out;
    }

    // No databases but the floor plan, no Teamwork.
    void fresh_project()
    {
        close_project();
        // Removes the notes store as well, which would otherwise carry its notes from one round of
        // a loop into the next.
        vqhost::elements().reset();
        vqhost::project_state& p = host().project;
        p.teamwork = p.teamwork_connected = p.teamwork_online = false;
        // Current database and front window are pointed at the floor plan again, because they may
        // still name a database that the reset has just dropped.
        host().current_database = host().front_window = vqhost::elements().databases.front().info;
    }
    // A Teamwork project of user 3; Ben Miller is user 7.
    void teamwork(bool online = true)
    {
        // Offline changes teamwork_online alone; the project still counts as a connected Teamwork
        // project.
        vqhost::project_state& p = host().project;
        p.teamwork = p.teamwork_connected = true;
        p.teamwork_online = online;
        // The user's own id, against which the store's owner is judged: 3 is the user's
        // reservation and 7 is Ben Miller's.
        p.user_id = 3;
        p.users = {{u"anna", u"Anna", 3, false}, {u"ben", u"Ben Miller", 7, false}};
    }
    // The notes database, with a store holding the keys and reserved by `owner` when `with_store`.
    void notes_store(bool with_store, std::int16_t owner, const std::vector<std::u16string>& keys = {},
                     bool without_guids = false)
    {
        // Remembered and put back at the end, because the store has to be placed while the notes
        // database is the current one, and the manager must not open with that database in front.
        const host_database_info front = host().current_database;
        host().current_database =
            vqhost::elements().add_database(HOST_DB_WORKSHEET, 12, 9, "Quillmarks Full Set").info;
        // Without a store the database is left empty, a state of its own: there is a place for the
        // notes but nothing to reserve.
        if (with_store)
        {
            // Starts from the schedule part's own parameters and replaces just the array of notes,
            // so the object has the rest of what a real schedule carries.
            std::vector<vqhost::stored_parameter> params = vqhost::quillmark_schedule_part().parameters;
            std::vector<std::u16string> rows;
            // Eight columns per key: the key, its short text, five empty ones and the category.
            // "S1" shows up in the tree as "S1 - about S1" below "Store".
            for (const std::u16string& key : keys)
                rows.insert(rows.end(), {key, u"about " + key, u"", u"", u"", u"", u"", u"Store"});
            for (vqhost::stored_parameter& p : params)
                if (p.name == "all_keys_desc")
                    p = vqhost::stored_parameter::text_array(p.name, static_cast<std::int32_t>(keys.size()),
                                                             8, rows);
            // A store whose GUID array is missing is what the add-on has to recognise as damaged.
            if (without_guids)
                std::erase_if(params,
                              [](const vqhost::stored_parameter& p) { return p.name == "all_keys_guid"; });
            host_element_memo memo{};
            memo.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
            // The stored form is taken before the memo is disposed and is used after it, when the
            // object is placed.
            const vqhost::stored_memo stored = vqhost::store_memo(memo);
            vqhost::dispose_memo(memo);
            host_element record{};
            auto& o = reinterpret_cast<host_object_record&>(record);
            o.head.type_id = HOST_TYPE_OBJECT;
            o.head.has_memo = 1;
            // An owner of 0 leaves the store free, 3 or -3 makes it the user's, and 7 makes it Ben
            // Miller's.
            o.head.owner_user = owner;
            o.library_index = schedule_part;
            vqhost::elements().place(record, stored);
        }
        host().current_database = front;
    }

    manager_view view;
    // Number of alerts before the opening under test, so that alerts of an earlier opening are not
    // counted.
    std::size_t alerts_before = 0;
};

using notes_manager_without_library = host_session;

// Runs on the plain host session, where the quillmark parts are not loaded. The command must stop
// at its alert and open no window at all.
TEST_F(notes_manager_without_library, the_menu_command_shows_the_alert_only)
{
    open_project("No library");
    vqhost::dg_reset();
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Notes Manager..."), NoError);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].title, "Loaded Libraries");
    EXPECT_NE(alerts()[0].large_text.find("'Vantrel Quillmark Schedule'"), std::string::npos);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(notes_manager_session, a_file_added_with_a_duplicate_settled_reaches_the_store_at_ok)
{
    load_file();
    click(4);                               // >> Add All >>: D2 differs, so the duplicate window opens
    push(dg_action::kind::select, 21, {1}); // its only key
    click(9);                               // Overwrite >>: the last pair settled closes it
    click(1);                               // OK
    click(2);                               // the update-labels dialog offered: Cancel
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();

    EXPECT_EQ(opened_resources(),
              (std::vector<std::int16_t>{manager_resource, duplicates_resource, update_labels_resource}));
    EXPECT_EQ(
        manager_view::rows(view.left),
        (std::vector<std::string>{"X1 - Loose", "Doors", "  D2 - Door, double leaf, glazed", "Doors",
                                  "  Internal", "    D3 - Door, sliding", "Walls", "  W1 - Wall, brick"}));
    EXPECT_EQ(manager_view::rows(view.right),
              (std::vector<std::string>{"X1 - Loose", "Doors", "  D1 - Door, single leaf",
                                        "  D2 - Door, double leaf, glazed", "Doors", "  Internal",
                                        "    D3 - Door, sliding", "Walls", "  W1 - Wall, brick"}))
        << "each category gets nodes of its own, also where an earlier one made a node of that text";
    // The store follows the order of the right tree: X1 without a category first, then Doors with
    // D1 and D2, then D3 from Internal below Doors, then W1.
    EXPECT_EQ(stored_keys(), (std::vector<std::u16string>{u"X1", u"D1", u"D2", u"D3", u"W1"}));
    // The store is written in its own operation inside the menu command's step.
    ASSERT_EQ(undo().size(), 1u);
    EXPECT_EQ(undo()[0].title, GS::UniString("Quillmark Manager"));
    // A single nested entry: one OK writes the store one time, although several notes changed.
    EXPECT_EQ(undo()[0].nested, std::vector<GS::UniString>{GS::UniString("Update Notes")});
    EXPECT_TRUE(undo()[0].closed);
}

TEST_F(notes_manager_session, cancel_and_an_unchanged_ok_write_nothing_and_offer_nothing)
{
    load_file();
    click(4);
    push(dg_action::kind::select, 21, {1});
    // Settles the pair in favour of the project's D2. That was the only duplicate, so its window
    // closes and the next click reaches the manager.
    click(7); // Keep
    click(2); // Cancel
    ASSERT_EQ(open_manager(), NoError);
    click(1); // OK without a change
    // The actions pushed before the first opening are used up by now, so this opening sees only
    // the click on OK.
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    // No store exists: neither the cancelled opening nor the unchanged OK may create one.
    EXPECT_TRUE(stored_keys().empty());
    EXPECT_EQ(opened_resources(),
              (std::vector<std::int16_t>{manager_resource, duplicates_resource, manager_resource}));
    EXPECT_EQ(manager_view::rows(view.left).size(), 8u)
        << "the file's notes stay from one opening to the next";
    EXPECT_EQ(manager_view::rows(view.right),
              (std::vector<std::string>{"Doors", "  D1 - Door, single leaf", "  D2 - Door, double leaf",
                                        "Walls", "  W1 - Wall, brick"}));
}

TEST_F(notes_manager_session,
       notes_added_to_a_project_without_notes_are_written_without_offering_the_labels_update)
{
    // Opens another project over the one from SetUp, this time with a block that holds no notes.
    open_with_notes({});
    vqhost::dg_reset();
    load_file();
    click(4);
    // No duplicate window comes between, since an empty project has no key to collide with, so
    // this click is already the manager's OK.
    click(1);
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    EXPECT_EQ(stored_keys(), (std::vector<std::u16string>{u"X1", u"D2", u"D3", u"W1"}));
    EXPECT_EQ(opened_resources(), std::vector<std::int16_t>{manager_resource});
}

TEST_F(notes_manager_session, a_failed_write_at_ok_keeps_the_window_and_its_working_copy)
{
    open_with_notes({});
    vqhost::dg_reset();
    load_file();
    click(4);
    click(1);
    // This first round creates the store. The write in the second round therefore changes an
    // existing element, which is the step the test makes fail.
    ASSERT_EQ(open_manager(), NoError);

    push(dg_action::kind::select, 10, {1}); // X1, the first note item
    click(6);                               // Remove
    click(1);                               // OK: the host refuses the store's change
    click(1);                               // OK again once the host takes it
    click(2);                               // the update-labels dialog offered: Cancel
    // Set after the first round, so it hits the first OK of the second opening. It fails one
    // change only, and the second OK goes through.
    vqhost::elements().fail_next["change"] = HOST_ERR_REFUSED;
    alerts_before = alerts().size();
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    ASSERT_EQ(alerts().size(), alerts_before + 1);
    EXPECT_EQ(alerts().back().title, "Project Notes Not Saved");
    // X1 was removed before the failed OK and the second OK did not repeat that, so its absence
    // here shows that the edit survived the failure.
    EXPECT_EQ(stored_keys(), (std::vector<std::u16string>{u"D2", u"D3", u"W1"}))
        << "the second OK wrote the working copy the first could not";
}

// Each row gives a project state and what the opened window must show: editable covers items 4 to
// 7, 12 and 13, and the next two are the Reserve and Release buttons, items 24 and 25.
TEST_F(notes_manager_session, the_teamwork_state_decides_what_may_be_edited_and_what_is_offered)
{
    struct row
    {
        const char* what;
        bool teamwork, online, database, store;
        std::int16_t owner;
        bool editable, reserve_shown, release_shown;
        const char* status;
    };
    // The sign of the owner does not matter: 3 and -3 both count as user 3. A database without a
    // store differs from a free store, since there is nothing in it to reserve and editing stays
    // locked.
    const row rows[] = {
        {"no Teamwork", false, true, false, false, 0, true, false, false, "Free for Reservation"},
        {"free", true, true, true, true, 0, false, true, false, "Free for Reservation"},
        {"reserved by the user", true, true, true, true, 3, true, false, true, "Editable"},
        {"reserved by the user, negative id", true, true, true, true, -3, true, false, true, "Editable"},
        {"reserved by another member", true, true, true, true, 7, false, false, false, "by Ben Miller"},
        {"no notes store: not editable, nothing to reserve", true, true, true, false, 0, false, false, false,
         "No Access Right"},
        {"offline", true, false, true, true, 0, false, false, false, "You are offline"},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        // Each row starts from the floor plan alone; a store left by the row before would decide
        // the next result.
        fresh_project();
        if (r.teamwork)
            teamwork(r.online);
        open_with_notes(three_notes());
        if (r.database)
            notes_store(r.store, r.owner, {u"S1"});
        vqhost::dg_reset();
        click(2);
        ASSERT_EQ(open_manager(), NoError);
        EXPECT_TRUE(dg_errors().empty());
        for (std::int16_t i : {4, 5, 6, 7, 12, 13})
            EXPECT_EQ(view.opened(i).enabled, r.editable) << "item " << i;
        // These three stay usable in every state, whether or not the notes may be edited.
        for (std::int16_t i : {1, 2, 11})
            EXPECT_TRUE(view.opened(i).enabled) << "item " << i;
        EXPECT_EQ(view.opened(24).visible, r.reserve_shown);
        EXPECT_EQ(view.opened(25).visible, r.release_shown);
        // The status text is looked for in Teamwork projects only, so the first row's text is not
        // compared.
        if (r.teamwork)
        {
            // Any visible item may carry the text; the check does not depend on the number of the
            // status item.
            const bool status_shown = std::any_of(view.opened_items.begin(), view.opened_items.end(),
                                                  [&](const vqhost::dg_item_record& it)
                                                  { return it.visible && it.text == r.status; });
            EXPECT_TRUE(status_shown) << r.status;
        }
    }
}

TEST_F(notes_manager_session, reserving_loads_the_stores_notes_and_unlocks_editing_a_refusal_changes_nothing)
{
    for (const bool refused : {false, true})
    {
        SCOPED_TRACE(refused ? "refused" : "reserved");
        fresh_project();
        teamwork();
        open_with_notes(three_notes());
        // Two notes in the store that the project's own block does not have, so the tree shows
        // plainly which of the two sources is on display.
        notes_store(true, 0, {u"S1", u"S2"});
        vqhost::dg_reset();
        // Opening the project or the round before may have left undo steps, and the title check
        // below expects just the one of this menu command.
        host().undo.clear();
        // Fails the reservation itself, not the write of the store, which goes by the name
        // "change".
        if (refused)
            vqhost::elements().fail_next["reserve"] = HOST_ERR_REFUSED;
        click(24);
        click(2);
        ASSERT_EQ(open_manager(), NoError);
        EXPECT_TRUE(dg_errors().empty());
        // The three items move together: a reservation enables Add All and swaps Reserve for
        // Release, a refusal leaves all of them as at the opening.
        EXPECT_EQ(view.closed(4).enabled, !refused);
        EXPECT_EQ(view.closed(25).visible, !refused);
        EXPECT_EQ(view.closed(24).visible, refused);
        const std::vector<std::string> project_rows{
            "Doors", "  D1 - Door, single leaf", "  D2 - Door, double leaf", "Walls", "  W1 - Wall, brick"};
        const std::vector<std::string> store_rows{"Store", "  S1 - about S1", "  S2 - about S2"};
        EXPECT_EQ(manager_view::rows(view.right), refused ? project_rows : store_rows);
        const std::vector<std::string> titles = undo_titles();
        EXPECT_EQ(titles, std::vector<std::string>{"Quillmark Manager"})
            << "Reserve runs inside the menu command's operation";
    }
}

TEST_F(notes_manager_session, a_reimported_note_with_its_guid_kept_as_variation_keeps_both_notes)
{
    // D1 was exported, changed elsewhere and comes back with its GUID; X5 carries the GUID of D1 too,
    // under another key, and cannot come in beside it.
    put_file(notes_file,
             std::string("<?xml version=\"1.0\"?>\r\n<Notes>\r\n<Category name=\"Doors\">") +
                 "<Note guid=\"" + d1_guid + "\" key=\"D1\"><ShortDescription>Door, single leaf, oak" +
                 "</ShortDescription></Note></Category><Note guid=\"" + d1_guid + "\" key=\"X5\"/></Notes>");
    load_file();
    click(4);
    push(dg_action::kind::select, 21, {1});
    // Keeps both texts: the note from the file takes the key D1, and the project's own note moves
    // to the key D1a.
    click(6); // Keep as Variation
    click(1);
    click(2); // no update of labels
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    const std::vector<std::string> stored = stored_notes();
    // The three notes of the project and one more; X5 would make it five.
    ASSERT_EQ(stored.size(), 4u);
    // The new GUID cannot be known beforehand, so the row is compared up to the @ here, and the
    // next check only rules out the old GUID.
    EXPECT_EQ(stored[0].substr(0, stored[0].find('@') + 1), "D1=Door, single leaf, oak@");
    EXPECT_NE(stored[0], std::string("D1=Door, single leaf, oak@") + d1_guid)
        << "the new note takes a GUID of its own";
    // The older note changes its key but keeps its GUID, so an element that names it by GUID still
    // means this text and not the new one.
    EXPECT_EQ(stored[1], std::string("D1a=Door, single leaf@") + d1_guid);
    EXPECT_EQ(stored[2], "D2=Door, double leaf@");
    EXPECT_EQ(stored[3], "W1=Wall, brick@");
    // The file held X5 under D1's GUID as well: the file keeps the first note with a GUID, so X5 is
    // not among the file's notes at all; nothing was left out of the add unseen.
    EXPECT_EQ(manager_view::rows(view.left),
              (std::vector<std::string>{"Doors", "  D1 - Door, single leaf, oak"}));
}

TEST_F(notes_manager_session, the_user_is_told_of_long_keys_foreign_guids_and_notes_whose_guid_is_taken)
{
    const std::string long_key(36, 'K');
    // Three different troubles in one file: D9 carries the GUID that the project's D1 has, one key
    // has 36 characters, and the GUID of B1 is not in the usual form.
    put_file(notes_file, std::string("<?xml version=\"1.0\"?>\r\n<Notes>") + "<Note guid=\"" + d1_guid +
                             "\" key=\"D9\"/><Note key=\"" + long_key +
                             "\"/><Note guid=\"{1234}\" key=\"B1\"/>" + "</Notes>");
    load_file();
    click(4);
    click(2);
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    // The first two alerts come from reading the file, which names B1 and then the long key; the
    // third comes from Add All, where D9 meets the D1 already in the project.
    ASSERT_EQ(alert_titles(),
              (std::vector<std::string>{"Notes File Read", "Notes File Read", "Notes Not Added"}));
    EXPECT_NE(alerts()[0].large_text.find("\"B1\""), std::string::npos) << alerts()[0].large_text;
    EXPECT_NE(alerts()[1].large_text.find("\"" + long_key + "\""), std::string::npos)
        << alerts()[1].large_text;
    EXPECT_NE(alerts()[2].large_text.find("\"D9\""), std::string::npos) << alerts()[2].large_text;
    // A row is made of key, " - " and short text, so a note without a text reads "B1 - ".
    EXPECT_EQ(manager_view::rows(view.right),
              (std::vector<std::string>{"B1 - ", long_key + " - ", "Doors", "  D1 - Door, single leaf",
                                        "  D2 - Door, double leaf", "Walls", "  W1 - Wall, brick"}))
        << "the long key and B1 (without its GUID) come in; D9 does not";
}

TEST_F(notes_manager_session, a_file_that_is_no_notes_file_empties_the_left_tree_and_changes_nothing_else)
{
    // A readable file comes first, so an empty left tree at the end shows that the broken one
    // cleared it.
    load_file();
    // The note and the root element are never closed, yet the opening tag is that of a notes file.
    put_file("C:\\Notes\\broken.xml", "<?xml version=\"1.0\"?>\r\n<Notes><Note key=\"A\">");
    vqhost::dg_push_file_dialog_answer("C:\\Notes\\broken.xml");
    click(12);
    vqhost::dg_push_file_dialog_cancel();
    click(12); // cancelled: nothing changes
    click(4);  // nothing to add
    click(2);
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(view.left.empty());
    // The five rows are the project's own, three notes and two categories: Add All on an empty
    // left tree adds nothing.
    EXPECT_EQ(manager_view::rows(view.right).size(), 5u);
    // Entry 0 is the first file dialog, the one answered with office.xml. It lists broken.xml too,
    // because both files are in place before the queued clicks run.
    EXPECT_EQ(vqhost::dg_file_dialog_log().at(0).listed,
              (std::vector<std::string>{"broken.xml", "office.xml"}))
        << "a file that begins as a notes file is listed, whether or not it can be read";
}

TEST_F(notes_manager_session, a_file_that_cannot_be_read_is_named_with_the_reason_and_loads_nothing)
{
    put_folder("C:\\Notes\\folder.xml");
    // One file per reason for not reading it, with the words that the alert must contain.
    struct
    {
        const char* path;
        const char* bytes; // null: no file put there
        // Needed for the binary case: its text has 10 bytes with zeros at the end, and a string
        // made from the pointer alone would stop after 8.
        std::size_t size;  // 0: up to the terminator
        // A piece of the message, not the whole; the binary case leaves out the end of the
        // parser's text.
        const char* why;
    } cases[] = {
        {"C:\\Notes\\empty.xml", "", 0, "its XML is not well-formed (no element found at line 1)"},
        {"C:\\Notes\\binary.xml", "\x89PNG\r\n\x1a\n\0\0", 10, "its XML is not well-formed (not well-formed"},
        {"C:\\Notes\\truncated.xml", "<?xml version=\"1.0\"?>\r\n<Notes>\r\n<Note key=\"A\">", 0,
         "its XML is not well-formed (no element found at line 3)"},
        {"C:\\Notes\\other.xml", "<?xml version=\"1.0\"?>\r\n<notes><Note key=\"A\"/></notes>", 0,
         "its root element is <notes>, not <Notes>"},
        {"C:\\Notes\\folder.xml", nullptr, 0, "it is a folder"},
        {"C:\\Notes\\missing.xml", nullptr, 0, "there is no such file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        if (c.bytes != nullptr)
            put_file(c.path, c.size > 0 ? std::string(c.bytes, c.size) : std::string(c.bytes));
        // Clears the alerts of the case before, so exactly one is expected in each round.
        vqhost::dg_reset();
        load_file(); // the left tree shows a notes file first
        vqhost::dg_push_file_dialog_answer(c.path);
        click(12);
        click(2);
        ASSERT_EQ(open_manager(), NoError);
        EXPECT_TRUE(view.left.empty());
        ASSERT_EQ(alert_titles(), std::vector<std::string>{"Notes File Not Read"});
        EXPECT_EQ(alerts()[0].kind, -1);
        const std::string& text = alerts()[0].large_text;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // beginning of the text; a match there returns 0.
        EXPECT_EQ(
            text.rfind("The file \"" + std::string(c.path) + "\" could not be read as a notes file: ", 0), 0u)
            << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_NE(text.find(". No notes were loaded from it."), std::string::npos) << text;
        EXPECT_EQ(manager_view::rows(view.right).size(), 5u) << "the working copy is as it was";
        EXPECT_TRUE(stored_keys().empty()) << "cancelled: nothing written";
    }
}

TEST_F(notes_manager_session, the_detail_starts_hidden_and_keeps_its_state_and_shows_the_chosen_note)
{
    click(2);
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_EQ(view.opened(14).text, "Detail >>");
    for (std::int16_t i : {15, 16, 17})
        EXPECT_FALSE(view.opened(i).visible);
    // The right tree is 236 high with the detail hidden and 164 with it shown, so opening the
    // detail takes 72 from it.
    EXPECT_EQ(view.opened(10).height, 320 - 84);

    click(14);                              // Detail >>
    push(dg_action::kind::select, 10, {3}); // D2 (Doors 1, D1 2, D2 3)
    click(2);
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_EQ(view.closed(14).text, "Detail <<");
    // The detail shows the chosen note in the same form as its row in the tree.
    EXPECT_EQ(view.closed(16).text, "D2 - Door, double leaf");
    EXPECT_EQ(view.closed(10).height, 320 - 156);
    EXPECT_TRUE(view.closed(13).enabled);

    // A third opening without any click on Detail: the open state is remembered from the second
    // one, while the chosen note is not, so its text is empty.
    click(2);
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_EQ(view.opened(14).text, "Detail <<");
    EXPECT_TRUE(view.opened(15).visible);
    EXPECT_EQ(view.opened(16).text, "");
}

TEST_F(notes_manager_session, a_release_that_fails_keeps_the_reservation_and_writes_the_working_copy_at_ok)
{
    fresh_project();
    teamwork();
    open_with_notes(three_notes());
    notes_store(true, 0, {u"S1", u"S2"});
    vqhost::dg_reset();
    click(24);                              // Reserve: the store's notes come in
    // The numbers go on counting when a tree is refilled. The project's five rows took 1 to 5, so
    // the store's rows are Store 6, S1 7 and S2 8.
    push(dg_action::kind::select, 10, {7}); // S1 (the refill after Doors .. W1: Store 6, S1 7)
    click(6);                               // Remove S1
    click(25);                              // Release: the host refuses the store's change
    click(1);                               // OK: still reserved, so the working copy is written
    click(2);                               // no update of labels
    // Reserving has its own entry, "reserve", and is not hit by this. The first change of the
    // store is the one Release attempts, so that fails and the later OK succeeds.
    vqhost::elements().fail_next["change"] = HOST_ERR_REFUSED;
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    // Release first tries to write the working copy, so its failure gives two alerts: the notes
    // were not saved, and therefore they were not released.
    EXPECT_EQ(alert_titles(), (std::vector<std::string>{"Project Notes Not Saved", "Notes Not Released"}));
    // S1 was removed before the failed release and is gone from the store, so OK wrote the same
    // working copy.
    EXPECT_EQ(stored_keys(), std::vector<std::u16string>{u"S2"});
    EXPECT_TRUE(view.closed(25).visible) << "still reserved by the user";
}

TEST_F(notes_manager_session, a_damaged_store_refuses_the_release_with_its_own_message_and_keeps_its_notes)
{
    fresh_project();
    teamwork();
    open_with_notes(three_notes());
    notes_store(true, 3, {u"S1"}, true); // reserved by the user, without all_keys_guid
    vqhost::dg_reset();
    click(25); // Release
    click(2);
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    EXPECT_EQ(alert_titles(), std::vector<std::string>{"Project Notes Damaged"});
    // stored_keys reads only the description array and so works on this store; stored_notes would
    // need the missing GUID array.
    EXPECT_EQ(stored_keys(), std::vector<std::u16string>{u"S1"});
    EXPECT_TRUE(view.closed(25).visible) << "still reserved by the user";
    for (const vqhost::dg_dialog_record& d : dialogs())
        EXPECT_EQ(d.resource_id, manager_resource) << "no internal-error dialog";
}

TEST_F(notes_manager_session, category_nodes_add_and_remove_every_note_below_them)
{
    load_file();
    // The left tree: X1 1, Doors 2, D2 3, Doors 4, Internal 5, D3 6, Walls 7, W1 8.
    push(dg_action::kind::select, 8, {4, 1});
    // Neither D3 nor X1 is in the project, so no duplicate window opens and the following actions
    // stay in the manager.
    click(5); // >> Add >>: D3 from the nested node, X1
    // The right tree refilled after its first five items: X1 6, Doors 7 (D1 8, D2 9), Doors 10 ...
    push(dg_action::kind::select, 10, {7});
    // The nested category has a "Doors" node of its own, number 10, so D3 below it is not touched
    // by removing number 7.
    click(6); // Remove the first "Doors" node: D1 and D2 go
    click(2);
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    EXPECT_EQ(manager_view::rows(view.right),
              (std::vector<std::string>{"X1 - Loose", "Doors", "  Internal", "    D3 - Door, sliding",
                                        "Walls", "  W1 - Wall, brick"}));
}

TEST_F(notes_manager_session, growing_the_window_splits_the_width_between_the_two_trees)
{
    dg_action grow;
    grow.what = dg_action::kind::resize;
    // An odd width, so the two sides cannot grow by the same amount and the rounding becomes
    // visible.
    grow.dx = 21;
    grow.dy = 10;
    vqhost::dg_push_action(grow);
    click(2);
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    // Tree 8 and group 9 are equally wide: the left side takes 21 / 2 = 10, the right side 11.
    struct row
    {
        std::int16_t item, left, top, width, height;
    };
    // Both sides were 218 wide before: tree 8 becomes 218 + 10 = 228 and group 9 becomes 218 + 11
    // = 229.
    for (const row& r : {row{8, 16, 36, 228, 302}, row{9, 252, 8, 229, 330}, row{12, 16, 6, 228, 24},
                         row{11, 260, 308, 213, 24}, row{5, 154, 344, 90, 24}, row{4, 16, 344, 120, 24},
                         row{1, 411, 404, 70, 24}, row{17, 401, 206, 72, 16}, row{3, 8, 374, 481, 3},
                         row{24, 225, 404, 96, 24}})
    {
        const vqhost::dg_item_record& it = view.closed(r.item);
        // The four values are compared as one list, so a failure prints the item's whole rectangle
        // and not a single number.
        EXPECT_EQ((std::vector<int>{it.left, it.top, it.width, it.height}),
                  (std::vector<int>{r.left, r.top, r.width, r.height}))
            << "item " << r.item;
    }
}

// Keys of any length get their variation: the duplicate window and the note editor alike.
class long_keys_session : public notes_manager_session
{
  protected:
    void SetUp() override
    {
        // The base opens its three notes first; they are then replaced by three without category,
        // whose keys have 34, 35 and 40 characters.
        notes_manager_session::SetUp();
        open_with_notes(
            {{u"", key34, u"short 34", u""}, {u"", key35, u"short 35", u""}, {u"", key40, u"short 40", u""}});
        // The same keys with other short texts, so that each note of the file is a duplicate of
        // one in the project.
        put_file(notes_file,
                 "<?xml version=\"1.0\"?>\r\n<Notes><Note key=\"" + narrow(key34) +
                     "\"><ShortDescription>file 34</ShortDescription></Note><Note key=\"" + narrow(key35) +
                     "\"><ShortDescription>file 35</ShortDescription></Note><Note key=\"" + narrow(key40) +
                     "\"><ShortDescription>file 40</ShortDescription></Note></Notes>");
        vqhost::dg_reset();
    }
    // Copies each 16-bit unit into a byte, which is right for the plain letters used here and not
    // for other text.
    static std::string narrow(const std::u16string& key) { return std::string(key.begin(), key.end()); }
    // The store's rows as "key=short description", sorted.
    std::vector<std::string> stored_sorted()
    {
        std::vector<std::string> out;
        // The GUID is cut off because the tests cannot know one given to a new note.
        for (const std::string& row : stored_notes())
            out.push_back(row.substr(0, row.find('@')));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The lengths lie around 35: with "a" added, 34 becomes 35 and still fits, 35 becomes 36, and
    // 40 was over from the start.
    const std::u16string key34 = std::u16string(34, u'A');
    const std::u16string key35 = std::u16string(35, u'B');
    const std::u16string key40 = std::u16string(40, u'C');
};

TEST_F(long_keys_session, add_as_variation_and_add_all_as_variations_take_every_long_key)
{
    load_file();
    click(4);                               // >> Add All >>: all three keys are duplicates
    // The duplicates are listed from 1 in the order 34, 35, 40, so row 2 is the key of Bs.
    push(dg_action::kind::select, 21, {2}); // the 35-character key
    click(8);                               // Add as Variation
    // Settles the two pairs that are left. The window closes with the last one, so the next click
    // is the manager's OK.
    click(3);                               // Add All as Variations: the 34- and 40-character keys
    click(1);                               // OK
    click(2);                               // no update of labels
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    // The project's notes keep their keys and the file's notes get the letter a, without any key
    // being shortened: the longest now has 41 characters.
    EXPECT_EQ(stored_sorted(),
              (std::vector<std::string>{narrow(key34) + "=short 34", narrow(key34) + "a=file 34",
                                        narrow(key35) + "=short 35", narrow(key35) + "a=file 35",
                                        narrow(key40) + "=short 40", narrow(key40) + "a=file 40"}));
}

TEST_F(long_keys_session, the_note_editor_adds_a_taken_long_key_as_its_variation)
{
    for (const std::u16string& key : {key35, key40})
    {
        SCOPED_TRACE(key.size());
        fresh_project(); // no notes store from the round before
        open_with_notes(
            {{u"", key34, u"short 34", u""}, {u"", key35, u"short 35", u""}, {u"", key40, u"short 40", u""}});
        vqhost::dg_reset();
        // Without categories the notes are the tree's only rows, so the 35-character key is row 2
        // and the 40-character one row 3.
        push(dg_action::kind::select, 10, {key == key35 ? 2 : 3});
        click(13); // Edit Quillmark
        dg_action typed;
        typed.what = dg_action::kind::set_text;
        // Item 10 is a text field in the editor, whereas in the manager the same number is the
        // right tree.
        typed.item = 10;
        typed.text = "copy";
        vqhost::dg_push_action(typed);
        // Only the text was changed. Add therefore meets a key that is taken by the very note
        // being edited and has to make a variation of it.
        click(2); // Add
        click(1); // OK
        click(2); // no update of labels
        ASSERT_EQ(open_manager(), NoError);
        EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
        const std::vector<std::string> titles = alert_titles();
        // A key that could not be varied would be refused with this alert.
        EXPECT_EQ(std::find(titles.begin(), titles.end(), "Key in Use"), titles.end());
        const std::vector<std::string> stored = stored_sorted();
        EXPECT_NE(std::find(stored.begin(), stored.end(), narrow(key) + "a=copy"), stored.end())
            << ::testing::PrintToString(stored);
        // The edited note stays and its copy is added: three notes become four.
        EXPECT_EQ(stored.size(), 4u);
    }
}

TEST_F(long_keys_session, the_import_warns_of_keys_whose_variation_is_cut)
{
    // A 35-character key the working copy does not hold comes in under itself: no variation.
    const std::string key35_new(35, 'N');
    put_file(notes_file, "<?xml version=\"1.0\"?>\r\n<Notes><Note key=\"" + narrow(key34) +
                             "\"/><Note key=\"" + narrow(key35) + "\"/><Note key=\"" + narrow(key40) +
                             "\"/><Note key=\"" + key35_new + "\"/></Notes>");
    load_file();
    // Cancelled without adding anything; the warning comes from reading the file alone.
    click(2);
    ASSERT_EQ(open_manager(), NoError);
    ASSERT_EQ(alert_titles(), std::vector<std::string>{"Notes File Read"});
    const std::string& text = alerts()[0].large_text;
    EXPECT_NE(text.find("\"" + narrow(key40) + "\""), std::string::npos) << text;
    // Its length of 35 is allowed by itself, but the project holds this key already, and the
    // variation it would need has 36 characters.
    EXPECT_NE(text.find("\"" + narrow(key35) + "\""), std::string::npos)
        << "a variation of a taken 35-character key is longer: " << text;
    // The project holds this one too, but its variation has just 35 characters, so nothing is
    // reported.
    EXPECT_EQ(text.find("\"" + narrow(key34) + "\""), std::string::npos) << text;
    // As long as the reported key of Bs but new to the project, so it needs no variation: length
    // alone does not decide.
    EXPECT_EQ(text.find("\"" + key35_new + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("or have 35 characters and are in the project notes with other texts already"),
              std::string::npos)
        << text;
}

// What the editor's pop-up shows for a note without category is the category it stores.
TEST_F(notes_manager_session, a_note_without_category_takes_the_category_its_editor_shows)
{
    open_with_notes({{u"", u"N1", u"loose", u""},
                     {u"", u"W1", u"Wall, brick", u"Walls"},
                     {u"", u"D1", u"Door", u"Doors"}});
    vqhost::dg_reset();
    // A note without a category stands before the categories, so it is row 1 although Doors and
    // Walls sort below it.
    push(dg_action::kind::select, 10, {1}); // N1, at the top level before the categories
    click(13);                              // Edit Quillmark
    dg_action typed;
    typed.what = dg_action::kind::set_text;
    typed.item = 10;
    typed.text = "still loose";
    vqhost::dg_push_action(typed);
    // Update changes the note itself instead of adding one. The test types only a text and never
    // touches the category.
    click(3); // Update
    click(2); // Cancel the manager: its tree shows the working copy as it closes
    ASSERT_EQ(open_manager(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    // N1 has moved below Doors, the first category in sorted order, although Walls comes first in
    // the notes block.
    EXPECT_EQ(manager_view::rows(view.right),
              (std::vector<std::string>{"Doors", "  D1 - Door", "  N1 - still loose", "Walls",
                                        "  W1 - Wall, brick"}));
}
} // namespace
