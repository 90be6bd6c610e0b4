// The pick dialog driven by scripted user actions of the headless dialog manager, on the add-on's
// own dialog resources.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DG/dg_control.h"
#include "addon_resources.h"
#include "framework/app/addon_application.h"
#include "framework/model/archi_select.h"
#include "framework/model/element_fixture.h"
#include "framework/ui/archi_pick_dialog.h"

using namespace Archi_frame;

namespace
{
// Records what the user saw right after the dialog was filled.
class watched_pick_dialog : public Archi_pick_dialog
{
  public:
    using Archi_pick_dialog::Archi_pick_dialog;
    std::vector<vqhost::dg_row_record> rows;
    bool exclusive = false;

  protected:
    void fill_prompt() override
    {
        Archi_pick_dialog::fill_prompt();
        // Copied here, once the base class has filled the list, because the dialog is already
        // closed when run returns.
        rows = vqhost::dg_get_item_state(get_dialog_id(), list_item).rows;
        exclusive = the_application().get_exclusive_task() == this;
    }
};

class pick_dialog_test : public element_test
{
  protected:
    void SetUp() override
    {
        element_test::SetUp();
        vqhost::dg_reset();
        // The two elements of type 1 share a type name, so only the index tells their rows apart.
        // The marks in the tests follow the order of this list.
        for (std::int32_t type : {1, 1, 5, 6})
            list.add_element(new plain_element(place(type), nullptr, nullptr), false);
    }
    void TearDown() override
    {
        // The list is a member and lives on after TearDown, so it is emptied while the base
        // fixture still stands; otherwise it would hold its elements beyond
        // element_test::TearDown.
        list.clear(false);
        vqhost::dg_reset();
        element_test::TearDown();
    }
    // Queues one user action; run takes the queued actions in order. Rows count from 1, so rows 2
    // and 4 are the second and the fourth pick.
    static void act(vqhost::dg_action::kind what, std::int16_t item, std::vector<std::int32_t> rows = {})
    {
        vqhost::dg_action action;
        action.what = what;
        action.item = item;
        action.rows = std::move(rows);
        vqhost::dg_push_action(action);
    }
    std::vector<bool> marks() const
    {
        std::vector<bool> found;
        for (std::int32_t i = 0; i < list.get_count(); ++i)
            found.push_back(list.pick_at(i)->is_selected());
        return found;
    }
    static const vqhost::dg_dialog_record& opened()
    {
        for (const auto& record : vqhost::dg_dialog_log())
            if (record.moment == "opened")
                return record;
        // Static, so that the returned reference stays valid. With no dialog opened, the checks on
        // title and item count then fail on an empty record.
        static const vqhost::dg_dialog_record none;
        return none;
    }

    own_addon_resources resources;
    Archi_select list{nullptr, 20};
};

using kind = vqhost::dg_action::kind;
} // namespace

TEST_F(pick_dialog_test, the_users_actions_decide_the_marks_and_the_answer)
{
    struct step
    {
        kind what;
        std::int16_t item;
        std::vector<std::int32_t> rows;
    };
    struct row
    {
        const char* story;
        std::vector<step> steps;
        bool answer;
        std::vector<bool> marks; // the first and the third pick start chosen
    };
    // Item 1 chooses all, 2 cancels, 3 takes the choice and 4 is the list. Choosing rows alone
    // changes no mark; that happens at item 3. Cancel and close both answer false, yet cancel
    // clears the marks, while closing the window leaves the first and the third as they were.
    const row rows[] = {
        {"take the rows chosen in the list",
         {{kind::select, 4, {2, 4}}, {kind::click, 4, {}}, {kind::click, 3, {}}},
         true,
         {false, true, false, true}},
        {"take a choice of no rows",
         {{kind::select, 4, {}}, {kind::click, 3, {}}},
         true,
         {false, false, false, false}},
        {"take the choice the dialog opened with", {{kind::click, 3, {}}}, true, {true, false, true, false}},
        {"choose all", {{kind::select, 4, {2}}, {kind::click, 1, {}}}, true, {true, true, true, true}},
        {"cancel", {{kind::select, 4, {2}}, {kind::click, 2, {}}}, false, {false, false, false, false}},
        {"close the window",
         {{kind::select, 4, {2}}, {kind::close, 0, {}}},
         false,
         {true, false, true, false}},
    };
    for (const row& r : rows)
    {
        vqhost::dg_reset();
        // The story before has changed the marks, so they are set up anew.
        list.set_all_selected(false);
        list.pick_at(0)->set_selected(true);
        list.pick_at(2)->set_selected(true);
        for (const step& s : r.steps)
            act(s.what, s.item, s.rows);
        watched_pick_dialog dialog(&list, Archi_pick_dialog::resource);
        EXPECT_EQ(dialog.run(), r.answer) << r.story;
        EXPECT_EQ(marks(), r.marks) << r.story;
        // A leftover action would mean that the dialog ended before its script did.
        EXPECT_EQ(vqhost::dg_pending_actions(), 0u) << r.story;
        EXPECT_TRUE(vqhost::dg_errors().empty()) << r.story;
        EXPECT_TRUE(dialog.exclusive) << r.story;
        EXPECT_FALSE(dialog.is_open()) << r.story;
    }
    EXPECT_EQ(the_application().get_exclusive_task(), nullptr);
}

TEST_F(pick_dialog_test, the_list_shows_one_row_per_pick_with_the_chosen_ones_selected)
{
    list.pick_at(1)->set_selected(true);
    // The script needs an action that ends the dialog; here it is cancel, so run answers false.
    // The rows were copied before that.
    act(kind::click, 2);
    watched_pick_dialog dialog(&list, Archi_pick_dialog::resource);
    dialog.set_prompt("Choose the walls to label:");
    EXPECT_FALSE(dialog.run());

    ASSERT_EQ(dialog.rows.size(), 4u);
    for (std::size_t i = 0; i < dialog.rows.size(); ++i)
    {
        Archi_element* element = list.pick_at(static_cast<std::int32_t>(i))->element();
        std::string type;
        element->get_type_name(type);
        ASSERT_FALSE(dialog.rows[i].texts.empty());
        EXPECT_EQ(dialog.rows[i].texts[0], type + " " + std::to_string(element->get_index()));
        EXPECT_EQ(dialog.rows[i].selected, i == 1) << i;
    }
    EXPECT_NE(dialog.rows[0].texts[0], dialog.rows[1].texts[0]) << "two elements of one type";
    const auto& shown = opened();
    EXPECT_EQ(shown.title, "Choose Elements");
    ASSERT_EQ(shown.items.size(), 5u);
    EXPECT_EQ(shown.items[4].text, "Choose the walls to label:");
}

TEST_F(pick_dialog_test, the_german_dialog_has_the_same_items_and_its_own_texts)
{
    act(kind::select, 4, {3});
    act(kind::click, 3);
    // The German resource lies 100 above the English one. The sum is an int and is cast back to
    // the 16 bits of the ID.
    watched_pick_dialog dialog(&list, static_cast<std::int16_t>(Archi_pick_dialog::resource + 100));
    EXPECT_TRUE(dialog.run());
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true, false}));
    const auto& shown = opened();
    EXPECT_EQ(shown.title, "Elemente w\xE4hlen") << "handed over in the ANSI code page";
    ASSERT_EQ(shown.items.size(), 5u);
    // The clicks on items 3 and 4 mean the same in both languages only while the items keep their
    // positions.
    const std::int16_t types[] = {1, 1, 1, 4, 13};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(shown.items[i].type, types[i]) << i;
    EXPECT_EQ(shown.items[1].text, "Abbrechen");
    EXPECT_EQ(shown.items[4].text, "W\xE4hlen Sie die Elemente, mit denen gearbeitet wird:")
        << "no prompt given: the resource's own";
}

TEST_F(pick_dialog_test, an_empty_list_can_be_taken_and_events_of_others_are_not_handled)
{
    // Taking a choice from no picks still answers true, as in the story of no rows; it does not
    // count as a cancel.
    Archi_select empty(nullptr, 20);
    act(kind::click, 3);
    Archi_pick_dialog dialog(&empty, Archi_pick_dialog::resource);
    EXPECT_TRUE(dialog.run());
    EXPECT_TRUE(vqhost::dg_errors().empty());

    // The fourth argument carries the identity of the dialog that the event is for. The address of
    // a list is no dialog's, so the event is refused.
    dialog_item_event foreign(DG_MSG_CLICK, 1, 1, reinterpret_cast<std::intptr_t>(&empty), 0);
    EXPECT_FALSE(dialog.on_dialog_event(foreign));
    list.set_all_selected(false);
    Archi_pick_dialog other(&list, Archi_pick_dialog::resource);
    // Item 1 chooses all, so if the other dialog handled this event, all four marks would be set;
    // they must stay clear.
    dialog_item_event mine(DG_MSG_CLICK, 1, 1, reinterpret_cast<std::intptr_t>(&dialog), 0);
    EXPECT_FALSE(other.on_dialog_event(mine)) << "another dialog's identity";
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, false}));
}
