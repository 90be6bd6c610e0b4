// The notes schedule store in the stand-in's project: notes round trip through the schedule
// object's parameters, the store and its database made only when there is none, Teamwork
// reservation and release, the reservation states, and the failures that must lose no notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "GS/memory.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_database_record.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_object_manager.h"
#include "addon_resources.h"
#include "framework/core/addon_application.h"
#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/project.h"
#include "host/quillmark_parts.h"
#include "notes_block_bytes.h"

namespace
{
// Gives each test a newly reset model project, a notes context with its manager, and two notes to
// write. The tests drive the manager and then look straight into the model to see what it really
// stored.
class notes_store_manager_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::dg_reset();
        vqhost::model().project.open = true;
        vqhost::model().project.untitled = false;
        vqhost::load_quillmark_parts();
        Archi_frame::bind_host(vqhost_function_table());
        Archi_frame::the_application().drop_project();
        // Counted after the parts are loaded and the host is bound, so that TearDown compares only
        // what came later.
        handles_before = vqhost::live_handle_count();
        notes.add(sample_note(u"Doors", u"D1", u"d1000000-0000-4000-8000-000000000000"));
        // This note has no GUID, and its long description of 1200 units is more than the store
        // keeps, so a round trip shows both the order and the cut.
        notes.add(sample_note(u"Walls", u"W1", u"", std::u16string(1200, u'x')));
    }
    void TearDown() override
    {
        // The project is dropped before the count, so that nothing it held is taken for a leak.
        // The fixture's members are still alive at this point, so a handle kept by one of them
        // would be counted.
        Archi_frame::the_application().drop_project();
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "handles leaked";
        vqhost::model().reset();
        vqhost::dg_reset();
    }

    // The worksheets named as the notes database.
    static std::size_t notes_databases()
    {
        // Both the kind and the name have to fit; a database of another kind under the same name
        // is not counted.
        std::size_t n = 0;
        for (const vqhost::element_database& db : vqhost::elements().databases)
            n += db.info.type_id == HOST_DB_WORKSHEET && db.name == "Quillmarks Full Set" ? 1 : 0;
        return n;
    }
    // The schedule objects in the notes database.
    static std::vector<const vqhost::element_entry*> stores()
    {
        // The pointers lead into the model's own entries and are not copies. A test that goes on
        // to place or delete elements first copies the entry or head it wants to compare with
        // later.
        std::vector<const vqhost::element_entry*> out;
        for (vqhost::element_database& db : vqhost::elements().databases)
            if (db.name == "Quillmarks Full Set")
                for (const vqhost::element_entry* e : db.live())
                    if (e->record.head.type_id == 6)
                        out.push_back(e);
        return out;
    }
    // A null list fails the test, whereas an empty one is returned for the caller to judge: a
    // store without notes still has to load.
    static std::vector<note_texts> loaded(notes_object_manager& m)
    {
        std::unique_ptr<notes_list> list = m.load_notes();
        EXPECT_NE(list, nullptr);
        return notes_of(list.get());
    }
    static std::vector<std::string> alert_titles()
    {
        // Titles are kept in log order, so comparing with a list of one title also proves that no
        // second alert was shown.
        std::vector<std::string> out;
        for (const vqhost::dg_alert_record& a : vqhost::dg_alert_log())
            out.push_back(a.title);
        return out;
    }
    // Makes the project an online Teamwork project seen by the given user. The ids 3 and 7 are
    // both known, so a test that acts as 3 can use 7 as the other owner.
    void teamwork(std::int16_t user)
    {
        vqhost::project_state& p = vqhost::model().project;
        p.teamwork = p.teamwork_connected = p.teamwork_online = true;
        p.user_id = user;
        p.users = {{u"anna", u"Anna", 3, false}, {u"ben", u"Ben Miller", 7, false}};
    }

    own_addon_resources texts;
    std::int64_t handles_before = 0;
    notes_context holder;
    // Bound from holder, so it has to be declared after it. Tests go on using this reference after
    // holder.drop(), and therefore rely on the manager outliving a drop.
    notes_object_manager& manager = *holder.get_object_manager();
    // With the sort flag 0, notes without a GUID come first, so W1 stands before D1 although it
    // was added second.
    notes_list notes{0};
};

TEST_F(notes_store_manager_test, notes_written_into_a_new_store_read_back_from_it)
{
    ASSERT_TRUE(manager.update_notes(&notes));
    EXPECT_EQ(notes_databases(), 1u);
    ASSERT_EQ(stores().size(), 1u);
    EXPECT_EQ(stores()[0]->record.head.layer, 1);
    EXPECT_EQ(alert_titles(), std::vector<std::string>{"New Schedule Window Created"});
    EXPECT_EQ(vqhost::model().current_database.type_id, HOST_DB_FLOOR_PLAN) << "back where it was";

    // Index 3 of a row is the long description. It is the only text expected to change on the way
    // through the store; the others must come back as they went in.
    std::vector<note_texts> expected = notes_of(&notes);
    expected[0][3] = std::u16string(1000, u'x'); // W1 (no GUID) first; cut at 1000
    EXPECT_EQ(loaded(manager), expected);

    // Written again: the same store, no second database.
    notes.add(sample_note(u"Doors", u"D2", u""));
    ASSERT_TRUE(manager.update_notes(&notes));
    EXPECT_EQ(notes_databases(), 1u);
    EXPECT_EQ(stores().size(), 1u);
    EXPECT_EQ(loaded(manager).size(), 3u);

    // A null list is not ignored: it is written as no notes and replaces the three that the store
    // held.
    ASSERT_TRUE(manager.update_notes(nullptr));
    EXPECT_TRUE(loaded(manager).empty()) << "one empty row reads as no notes";
}

TEST_F(notes_store_manager_test, the_holder_loads_its_notes_from_the_store_of_the_opened_project)
{
    ASSERT_TRUE(manager.update_notes(&notes));
    // Dropping and opening again stands for opening a project. The test never hands its notes to
    // the holder, so the two it returns have to come from what the manager wrote.
    holder.drop();
    holder.set_project_open(true);
    std::unique_ptr<notes_list> got = holder.get_notes(0);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->count(), 2);

    // A project without a store falls back to its notes block.
    holder.drop();
    // Takes the databases away and the store with them. The notes block set next holds one note
    // with the key K1, which neither stored note has, so the key shows where the result came from.
    vqhost::elements().reset();
    vqhost::model().set_module_data(
        GS::UniString(), {10, 0x5757, block_bytes().i32(1).old_note("K1", "T", "A").i32(0).i32(0).bytes});
    holder.set_project_open(true);
    got = holder.get_notes(0);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(notes_of(got.get())[0][1], u"K1");
}

TEST_F(notes_store_manager_test, a_notes_database_without_its_store_gets_the_store_not_a_second_database)
{
    // Makes the database alone, without a schedule object in it. Forgetting it afterwards forces
    // the next write to look for it in the project again.
    ASSERT_TRUE(manager.create_notes_database());
    manager.forget_database();
    ASSERT_TRUE(manager.update_notes(&notes));
    EXPECT_EQ(notes_databases(), 1u);
    EXPECT_EQ(stores().size(), 1u);
    EXPECT_EQ(loaded(manager).size(), 2u);
}

TEST_F(notes_store_manager_test, a_notes_database_that_cannot_be_reached_is_not_joined_by_another)
{
    ASSERT_TRUE(manager.update_notes(&notes));
    vqhost::dg_reset();
    // The database is still in the project, but the request for it now fails. If that failure were
    // taken for "there is none", a second database would be made beside the first and the notes
    // would be split between them.
    vqhost::model().request_answers[host_fourcc("CDAT")] = HOST_ERR_GENERAL;
    manager.forget_database();
    EXPECT_FALSE(manager.update_notes(&notes));
    EXPECT_FALSE(manager.reserve_notes());
    EXPECT_EQ(notes_databases(), 1u);
    // Two calls were refused, yet one alert is all that was logged. The alert from the first write
    // was cleared by the reset above.
    EXPECT_EQ(alert_titles(), std::vector<std::string>{"Project Notes Not Saved"});
}

TEST_F(notes_store_manager_test, without_the_schedule_part_nothing_is_made_and_the_user_is_told)
{
    vqhost::unload_quillmark_parts();
    EXPECT_FALSE(manager.update_notes(&notes));
    EXPECT_TRUE(stores().empty());
    // Asserted rather than expected, because the lines below index into the log. The first alert
    // is not looked at; the second names the part that is not loaded, and the third says that the
    // notes were not saved.
    ASSERT_EQ(vqhost::dg_alert_log().size(), 3u);
    EXPECT_EQ(vqhost::dg_alert_log()[1].title, "Loaded Libraries");
    EXPECT_EQ(vqhost::dg_alert_log()[1].kind, -2);
    EXPECT_NE(vqhost::dg_alert_log()[1].large_text.find("'Vantrel Quillmark Schedule'"), std::string::npos);
    EXPECT_EQ(vqhost::dg_alert_log()[2].title, "Project Notes Not Saved");
}

TEST_F(notes_store_manager_test, a_damaged_store_is_reported_once_naming_its_part_and_never_written_over)
{
    using vqhost::stored_parameter;
    // One case removes a parameter, the other two put an array of numbers under the same name. A
    // check that only asked whether the name exists would let those two through.
    struct
    {
        const char* what;
        const char* parameter;
        std::vector<stored_parameter> replacement; // none: the parameter is removed
    } cases[] = {
        {"no all_keys_guid", "all_keys_guid", {}},
        {"all_keys_desc of numbers, 2 x 0",
         "all_keys_desc",
         {stored_parameter::number_array("all_keys_desc", HOST_PARAM_TYPE_REAL, 2, 0, {})}},
        {"all_keys_guid of numbers",
         "all_keys_guid",
         {stored_parameter::number_array("all_keys_guid", HOST_PARAM_TYPE_REAL, 2, 1, {0, 0})}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts again from an empty project, because the one before it left a damaged
        // store behind. The holder and the manager have to let go of the earlier project as well,
        // or they could answer from what they remember of it.
        vqhost::model().reset();
        vqhost::model().project.open = true;
        vqhost::load_quillmark_parts();
        Archi_frame::the_application().drop_project();
        holder.drop();
        manager.forget_database();
        ASSERT_TRUE(manager.update_notes(&notes));
        vqhost::model().front_window = vqhost::elements().databases.front().info; // the plan in front again
        // The store's parameter is taken away or changed in kind.
        vqhost::element_entry* store = nullptr;
        // stores() gives only const pointers, so the entry to be changed is searched for here. The
        // project holds a single schedule object, which makes it harmless that the loop keeps the
        // last one found.
        for (vqhost::element_database& db : vqhost::elements().databases)
            for (auto& [type, entries] : db.types)
                for (vqhost::element_entry& e : entries)
                    if (type == 6)
                        store = &e;
        ASSERT_NE(store, nullptr);
        // The parameters are copied out into handles, edited as a list and stored again. Both
        // memos are disposed of, since the handle count in TearDown would otherwise report them as
        // leaked.
        host_element_memo memo{};
        ASSERT_EQ(vqhost::fill_memo(store->memo, memo), NoError);
        std::vector<stored_parameter> params = vqhost::read_parameter_handle(memo.handles[HOST_MEMO_PARAMS]);
        vqhost::dispose_memo(memo);
        // The old parameter goes first, so that a replacement does not stand beside another of the
        // same name. In the case without a replacement nothing is added and the parameter is
        // simply missing.
        std::erase_if(params, [&](const stored_parameter& p) { return p.name == c.parameter; });
        params.insert(params.end(), c.replacement.begin(), c.replacement.end());
        host_element_memo changed{};
        changed.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
        store->memo = vqhost::store_memo(changed);
        vqhost::dispose_memo(changed);
        // Kept as a copy, because store->memo itself is what a wrong write would change.
        const vqhost::stored_memo damaged = store->memo;

        // Opening the project: the user is told once, in the add-on's words, naming the part.
        vqhost::dg_reset();
        holder.drop();
        holder.set_project_open(true);
        EXPECT_EQ(holder.get_notes(0), nullptr);
        // Asked a second time on purpose: the answer is still null, but the alert must not be
        // repeated.
        EXPECT_EQ(holder.get_notes(0), nullptr);
        EXPECT_TRUE(holder.notes_unreadable());
        ASSERT_EQ(alert_titles(), std::vector<std::string>{"Project Notes Damaged"});
        EXPECT_EQ(
            vqhost::dg_alert_log()[0].large_text,
            "The Quillmark Schedule that contains the project notes (library part 'Vantrel Quillmark "
            "Schedule') is damaged: its parameter '" +
                std::string(c.parameter) +
                "' is missing or of another kind. The project notes could not be read; they are left as "
                "they are, and nothing is written over them.");
        EXPECT_TRUE(vqhost::dg_dialog_log().empty()) << "no internal-error dialog";
        EXPECT_EQ(vqhost::model().current_database.type_id, HOST_DB_FLOOR_PLAN);

        // Writing and releasing refuse: the store keeps what it holds.
        vqhost::dg_reset();
        EXPECT_FALSE(manager.update_notes(&notes));
        EXPECT_FALSE(manager.release_notes(&notes));
        // Unlike the repeated reads above, each refused call reports for itself, so the write and
        // the release leave one alert each.
        EXPECT_EQ(alert_titles(),
                  (std::vector<std::string>{"Project Notes Damaged", "Project Notes Damaged"}));
        // Compares the stored data with the copy taken right after the damage, because a return
        // value of false alone would not show that nothing was written.
        EXPECT_EQ(store->memo.slots, damaged.slots);
        EXPECT_EQ(store->memo.param_arrays, damaged.param_arrays);
        EXPECT_EQ(vqhost::model().current_database.type_id, HOST_DB_FLOOR_PLAN);
        EXPECT_EQ(notes_databases(), 1u);
        EXPECT_EQ(stores().size(), 1u);
    }
}

TEST_F(notes_store_manager_test, reserving_without_a_store_makes_one_with_the_holders_notes)
{
    teamwork(3);
    // The notes are handed to the holder and never written by the test, so the two loaded below
    // show that the store made by the reservation was filled from the holder.
    holder.replace_notes(&notes);
    ASSERT_TRUE(manager.reserve_notes());
    EXPECT_EQ(loaded(manager).size(), 2u) << "not an empty store that would empty the working notes";
    std::string name;
    EXPECT_EQ(manager.check_reservation(name), notes_object_manager::reserved_by_user);
}

TEST_F(notes_store_manager_test, a_release_whose_write_failed_keeps_the_reservation)
{
    teamwork(3);
    ASSERT_TRUE(manager.update_notes(&notes));
    ASSERT_TRUE(manager.reserve_notes());
    // Added after the last write, so a release that skipped writing would show as two notes
    // instead of three at the end.
    notes.add(sample_note(u"Doors", u"D9", u""));

    vqhost::dg_reset();
    // Only the next change is refused. The first release therefore fails, and the same call made
    // again goes through without any further setup.
    vqhost::elements().fail_next["change"] = HOST_ERR_REFUSED;
    EXPECT_FALSE(manager.release_notes(&notes));
    EXPECT_EQ(alert_titles(), std::vector<std::string>{"Project Notes Not Saved"});
    // The owner must still be user 3. Had the reservation been given up before the failed write,
    // another user could reserve the store while the newest note was not in it.
    EXPECT_EQ(stores()[0]->record.head.owner_user, 3) << "still reserved";

    EXPECT_TRUE(manager.release_notes(&notes));
    EXPECT_EQ(stores()[0]->record.head.owner_user, 0);
    EXPECT_EQ(loaded(manager).size(), 3u);
}

TEST_F(notes_store_manager_test, the_reservation_state_follows_connection_store_and_owner)
{
    std::string name;
    EXPECT_EQ(manager.check_reservation(name), notes_object_manager::no_teamwork);
    teamwork(3);
    vqhost::model().project.teamwork_online = false;
    EXPECT_EQ(manager.check_reservation(name), notes_object_manager::offline);
    vqhost::model().project.teamwork_online = true;
    EXPECT_EQ(manager.check_reservation(name), notes_object_manager::free_for_reservation)
        << "no notes database";
    ASSERT_TRUE(manager.create_notes_database());
    // A database without its store is a state of its own, unlike no database at all, which counts
    // as free just above.
    EXPECT_EQ(manager.check_reservation(name), notes_object_manager::no_store);
    ASSERT_TRUE(manager.update_notes(&notes));

    struct row
    {
        std::int16_t owner;
        std::int32_t state;
        std::string name;
    };
    // An owner of 0 means nobody. Both 3 and -3 count as user 3, so the sign must not turn the
    // user's own reservation into someone else's, and a name is given only for another user.
    for (const row& r : std::vector<row>{{0, notes_object_manager::free_for_reservation, ""},
                                         {3, notes_object_manager::reserved_by_user, ""},
                                         {-3, notes_object_manager::reserved_by_user, ""},
                                         {7, notes_object_manager::reserved_by_other, "Ben Miller"}})
    {
        SCOPED_TRACE(r.owner);
        // Sets the owner directly in the model, so states can be tried that the manager itself
        // would not produce while acting as user 3.
        for (vqhost::element_database& db : vqhost::elements().databases)
            for (auto& [type, entries] : db.types)
                for (vqhost::element_entry& e : entries)
                    if (type == 6)
                        e.record.head.owner_user = r.owner;
        // Without clearing, a name left over from an earlier row could hide that the call filled
        // in none, or wrongly filled one in.
        name.clear();
        EXPECT_EQ(manager.check_reservation(name), r.state);
        EXPECT_EQ(name, r.name);
    }
}

TEST_F(notes_store_manager_test, an_object_of_the_older_part_name_serves_as_the_store)
{
    for (vqhost::library_part& p : vqhost::model().library.parts)
        if (p.name == vqhost::quillmark_schedule_name)
            p.name = u"Quillmark Schedule";
    ASSERT_TRUE(manager.create_notes_database());
    // A new store is made only from a part under its present name. The older name is good for
    // recognising a store, not for making one.
    EXPECT_FALSE(manager.update_notes(&notes)) << "the part is not found by its own name";
    for (vqhost::library_part& p : vqhost::model().library.parts)
        if (p.name == u"Quillmark Schedule")
            p.name = vqhost::quillmark_schedule_name;
    ASSERT_TRUE(manager.update_notes(&notes));
    // Renamed again once the store exists, so its object now refers to a part with the older name,
    // and loading has to accept it all the same.
    for (vqhost::library_part& p : vqhost::model().library.parts)
        if (p.name == vqhost::quillmark_schedule_name)
            p.name = u"Quillmark Schedule";
    EXPECT_EQ(loaded(manager).size(), 2u);
}
} // namespace

namespace
{
TEST_F(notes_store_manager_test, a_copy_of_the_store_in_the_notes_window_is_taken_out_and_the_store_stays)
{
    ASSERT_TRUE(manager.update_notes(&notes));
    vqhost::dg_reset();
    // The user works in the notes database's window, which is in front.
    vqhost::model().current_database = vqhost::model().front_window;
    // A full copy, because placing another element below may move the entries that stores() points
    // to.
    const vqhost::element_entry original = *stores()[0];
    // Hands the event straight to the manager, as if the host had reported it. The manager may act
    // on an event, but has to return false each time.
    auto notify = [&](std::int32_t id, const host_element& element)
    {
        host_element_notify n{};
        n.notification_id = id;
        n.head = element.head;
        Archi_frame::element_event event(&n);
        EXPECT_FALSE(manager.on_element_event(event)) << "never handled";
    };
    // The store alone, reported as added (its creation redone): it stays.
    notify(14, original.record);
    EXPECT_EQ(stores().size(), 1u);
    EXPECT_TRUE(vqhost::dg_alert_log().empty());

    host_element copy = original.record;
    // Placing gives the copy a GUID of its own in its head, which is what the event below carries
    // and what tells it apart from the original.
    vqhost::elements().place(copy, original.memo);
    ASSERT_EQ(stores().size(), 2u);
    notify(2, copy);
    ASSERT_EQ(stores().size(), 1u);
    EXPECT_TRUE(vqhost::same_guid(stores()[0]->record.head.guid, original.record.head.guid));
    EXPECT_EQ(alert_titles(), std::vector<std::string>{"Cannot Create Schedule"});
    EXPECT_EQ(vqhost::dg_alert_log()[0].large_text,
              "Only one Quillmark Schedule is allowed in this View, this "
              "schedule is the container for the Project Notes.");

    // Outside the notes window a copy is an ordinary edit.
    host_element other = original.record;
    vqhost::elements().place(other, original.memo);
    const host_database_info notes_window = vqhost::model().front_window;
    // The test changes only the window in front and leaves current_database alone, so the same
    // kind of copy that was removed above is now left in place.
    vqhost::model().front_window = vqhost::elements().databases.front().info;
    notify(1, other);
    EXPECT_EQ(stores().size(), 2u);
    vqhost::model().front_window = notes_window;
    // Deletes the ordinary copy, so that the project is back to one store.
    vqhost::elements().find(other.head.guid)->deleted = true;
}

// The user deletes the store, which comes back as a new element; then undoes the deletion, which
// brings the original back ahead of the copy in the database's order. The element the host reports
// as added goes, so one store is left, with the notes.
TEST_F(notes_store_manager_test, undoing_the_deletion_of_a_restored_store_leaves_one_store)
{
    ASSERT_TRUE(manager.update_notes(&notes));
    vqhost::dg_reset();
    vqhost::model().current_database = vqhost::model().front_window;
    const std::vector<note_texts> held = loaded(manager);
    // The head is copied before the deletion, since both the event and the later undo need its
    // GUID, type and index.
    const host_element_head original = stores()[0]->record.head;
    host_element_notify n{};
    vqhost::elements().find(original.guid)->deleted = true;
    n.notification_id = 5;
    n.head = original;
    Archi_frame::element_event deleted(&n);
    manager.on_element_event(deleted);
    ASSERT_EQ(stores().size(), 1u);
    const host_guid restored = stores()[0]->record.head.guid;
    ASSERT_FALSE(vqhost::same_guid(restored, original.guid));

    vqhost::dg_reset();
    // The undo: the original comes back in its place.
    vqhost::elements()
        .current()
        .types[original.type_id]
        .at(static_cast<std::size_t>(original.index - 1))
        .deleted = false;
    ASSERT_EQ(stores().size(), 2u);
    // The order matters to the test: with the original in front, a rule that kept the first store
    // found would remove the restored one, while the rule wanted here removes the element named in
    // the event.
    ASSERT_TRUE(vqhost::same_guid(stores()[0]->record.head.guid, original.guid))
        << "the original comes first";
    n.notification_id = 13;
    Archi_frame::element_event undone(&n);
    manager.on_element_event(undone);
    ASSERT_EQ(stores().size(), 1u);
    // The original was the element reported, so it is the one that goes, and the restored store
    // stays with the same notes.
    EXPECT_TRUE(vqhost::same_guid(stores()[0]->record.head.guid, restored));
    EXPECT_EQ(alert_titles(), std::vector<std::string>{"Cannot Create Schedule"});
    EXPECT_EQ(loaded(manager), held);
}

// A store under the older part name is a store: an object of the part added beside it goes. The
// older store itself is not guarded.
TEST_F(notes_store_manager_test, a_store_of_the_older_part_name_keeps_out_a_second_store)
{
    ASSERT_TRUE(manager.update_notes(&notes));
    vqhost::model().current_database = vqhost::model().front_window;
    // A copy that keeps the index of the present part. The store in the model is switched to the
    // older part below, so an element made from this copy is still one of the present part.
    const vqhost::element_entry current = *stores()[0];
    // The store becomes one of the older part (a copy of the part under that name).
    vqhost::library_part older = *vqhost::model().library.at(
        reinterpret_cast<const host_object_record&>(current.record).library_index);
    older.name = u"Quillmark Schedule";
    const std::int32_t older_index = vqhost::model().library.add(older);
    reinterpret_cast<host_object_record&>(vqhost::elements().find(current.record.head.guid)->record)
        .library_index = older_index;
    vqhost::dg_reset();

    host_element added = current.record;
    vqhost::elements().place(added, current.memo);
    ASSERT_EQ(stores().size(), 2u);
    host_element_notify n{};
    n.notification_id = 1;
    n.head = added.head;
    Archi_frame::element_event created(&n);
    manager.on_element_event(created);
    ASSERT_EQ(stores().size(), 1u);
    // The store of the older part keeps its place, although the object that was removed belongs to
    // the present part.
    EXPECT_TRUE(vqhost::same_guid(stores()[0]->record.head.guid, current.record.head.guid));
    EXPECT_EQ(alert_titles(), std::vector<std::string>{"Cannot Create Schedule"});

    // A copy of the older store is not guarded.
    host_element older_copy = vqhost::elements().find(current.record.head.guid)->record;
    vqhost::elements().place(older_copy, current.memo);
    n.notification_id = 2;
    n.head = older_copy.head;
    Archi_frame::element_event copied(&n);
    manager.on_element_event(copied);
    EXPECT_EQ(stores().size(), 2u);
}
} // namespace

namespace
{
TEST_F(notes_store_manager_test, a_deleted_store_comes_back_with_its_notes)
{
    ASSERT_TRUE(manager.update_notes(&notes));
    vqhost::dg_reset();
    vqhost::model().current_database = vqhost::model().front_window;
    // Read before the deletion, as the reference for what the new store has to contain.
    const std::vector<note_texts> held = loaded(manager);
    const host_element_head deleted = stores()[0]->record.head;
    // The user deletes the store in the notes window.
    vqhost::elements().find(deleted.guid)->deleted = true;
    ASSERT_TRUE(stores().empty());
    host_element_notify n{};
    n.notification_id = 5;
    n.head = deleted;
    Archi_frame::element_event event(&n);
    EXPECT_FALSE(manager.on_element_event(event));
    ASSERT_EQ(stores().size(), 1u);
    EXPECT_FALSE(vqhost::same_guid(stores()[0]->record.head.guid, deleted.guid)) << "a new element";
    EXPECT_TRUE(stores()[0]->observed);
    EXPECT_EQ(alert_titles(), std::vector<std::string>{"Cannot Delete Schedule"});
    EXPECT_EQ(vqhost::dg_alert_log()[0].large_text,
              "This Quillmark Schedule is the container for the Project Notes, it cannot be deleted.");
    EXPECT_EQ(loaded(manager), held) << "with the notes it held";

    // Another object deleted there is left deleted.
    host_element other{};
    other.head.type_id = 6;
    vqhost::elements().place(other);
    vqhost::elements().find(other.head.guid)->deleted = true;
    n.head = other.head;
    Archi_frame::element_event second(&n);
    manager.on_element_event(second);
    EXPECT_EQ(stores().size(), 1u);
    // The log was not cleared in between, so a count of 1 means that the second deletion raised no
    // alert.
    EXPECT_EQ(vqhost::dg_alert_log().size(), 1u);
}
} // namespace
