// The stand-in's Teamwork server: reservations and releases of elements for the user (the add-on's
// calls through the function table) and for other members (the host program's), the rules they
// share, and the journal that keeps each with its answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GS/guid.h"
#include "host/api.h"
#include "host/api_elements.h"
#include "host/api_teamwork.h"
#include "host/elements.h"
#include "host/project.h"

namespace
{
// Each test starts in an online Teamwork project where the user is member 3 and three elements are
// free. Owner 0 means that nobody holds the element.
class teamwork_server : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::project_state& p = vqhost::model().project;
        // A reservation needs the project to be shared and connected; the test without a
        // connection takes these flags away again one by one.
        p.open = p.teamwork = p.teamwork_connected = p.teamwork_online = true;
        p.user_id = 3;
        for (host_guid& g : made)
            g = place();
    }
    void TearDown() override { vqhost::model().reset(); }

    // Placing fills in the guid of the record passed, which is why it is read afterwards. The
    // element goes into the current database, so a test can switch that first to place one
    // elsewhere.
    static host_guid place(std::int16_t owner = 0)
    {
        host_element record{};
        record.head.type_id = 16;
        record.head.owner_user = owner;
        vqhost::elements().place(record);
        return record.head.guid;
    }
    // Reads the stored owner directly, in whichever database the element lies. The guid must
    // belong to a placed element, as the result is used without a null check.
    static std::int16_t holder(const host_guid& g)
    {
        return vqhost::find_in_any_database(g)->record.head.owner_user;
    }
    // Sets the owner behind the server's back, so arranging a case leaves no journal entry and the
    // counts of entries cover only the calls under test.
    static void hold(const host_guid& g, std::int16_t member)
    {
        vqhost::find_in_any_database(g)->record.head.owner_user = member;
    }
    static const std::vector<vqhost::teamwork_journal_entry>& journal()
    {
        return vqhost::model().project.teamwork_journal;
    }

    const host_function_table& api = *vqhost_function_table();
    host_guid made[3]{};
};

TEST_F(teamwork_server, a_reservation_takes_what_is_free_or_own_and_lists_what_another_member_holds)
{
    hold(made[1], -3); // the user's, by the negative id
    hold(made[2], 7);
    host_guid_list list;
    list.guids = {made[0], made[1], made[2]};
    host_element_conflicts conflicts;
    conflicts.entries.emplace_back(made[0], std::int16_t(1)); // a stale entry from an earlier call
    // The answer is a refusal although two of the three elements are reserved: a conflict does not
    // undo the rest of the call.
    EXPECT_EQ(api.host_teamwork_reserve_elements(&list, &conflicts), HOST_ERR_REFUSED);
    EXPECT_EQ(holder(made[0]), 3);
    // The owner -3 has become plain 3, so reserving one's own element also settles its sign.
    EXPECT_EQ(holder(made[1]), 3);
    EXPECT_EQ(holder(made[2]), 7) << "another member's element is left to them";
    // One entry, not two: the list is emptied before the new conflict goes in.
    ASSERT_EQ(conflicts.entries.size(), 1u);
    EXPECT_TRUE(vqhost::same_guid(conflicts.entries[0].first, made[2]));
    EXPECT_EQ(conflicts.entries[0].second, 7);

    ASSERT_EQ(journal().size(), 1u);
    const vqhost::teamwork_journal_entry& e = journal()[0];
    EXPECT_TRUE(e.by_addon);
    EXPECT_TRUE(e.reserve);
    EXPECT_EQ(e.member, 3);
    // The entry keeps all the elements asked for, and the refused ones are listed separately with
    // their holders.
    EXPECT_EQ(e.elements.size(), 3u);
    EXPECT_EQ(e.answer, HOST_ERR_REFUSED);
    ASSERT_EQ(e.refused.size(), 1u);
    EXPECT_EQ(e.refused[0].second, 7);
}

TEST_F(teamwork_server, an_unknown_element_or_one_not_held_changes_nothing)
{
    host_guid unknown = made[0];
    // Flipping the low 16 bits gives a guid that differs from made[0], with the other fields
    // unchanged.
    unknown.data1 ^= 0xFFFFu;
    host_guid_list list;
    list.guids = {made[0], unknown};
    // The known element comes first in the list and is still free afterwards, so the whole list is
    // checked before any owner changes.
    EXPECT_EQ(api.host_teamwork_reserve_elements(&list, nullptr), HOST_ERR_BADID);
    EXPECT_EQ(holder(made[0]), 0) << "the known element is not reserved either";

    hold(made[0], 3);
    hold(made[1], 7);
    list.guids = {made[0], made[1]};
    EXPECT_EQ(api.host_teamwork_release_elements(&list), HOST_ERR_NOTMINE);
    EXPECT_EQ(holder(made[0]), 3) << "a release of what the user does not all hold releases nothing";
    EXPECT_EQ(vqhost::teamwork_release_for(7, false, {made[0]}), HOST_ERR_NOTMINE);
    EXPECT_EQ(holder(made[0]), 3) << "a member cannot give back what the user holds";
    EXPECT_EQ(vqhost::teamwork_release_for(7, false, {made[1]}), NoError);
    EXPECT_EQ(holder(made[1]), 0);

    // The answers in the order of the calls. Failed calls are journaled too, which makes four
    // entries although only the last call changed anything.
    const std::vector<GSErrCode> answers{HOST_ERR_BADID, HOST_ERR_NOTMINE, HOST_ERR_NOTMINE, NoError};
    ASSERT_EQ(journal().size(), answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(journal()[i].answer, answers[i]) << i;
    EXPECT_FALSE(journal()[3].by_addon);
    EXPECT_EQ(journal()[3].member, 7);
    EXPECT_FALSE(journal()[3].reserve);
}

TEST_F(teamwork_server, a_member_reserves_in_any_database_and_then_the_host_refuses_the_users_change)
{
    const host_database_info plan = vqhost::model().current_database;
    // Makes a worksheet current for one placement only; the former database is put back so that
    // the calls below start from the plan.
    vqhost::model().current_database =
        vqhost::elements().add_database(HOST_DB_WORKSHEET, 12, 9, "Notes").info;
    const host_guid elsewhere = place();
    vqhost::model().current_database = plan;
    EXPECT_EQ(vqhost::teamwork_reserve_for(7, false, {elsewhere, made[0]}, nullptr), NoError);
    EXPECT_EQ(holder(elsewhere), 7);

    host_element record{};
    record.head.guid = made[0];
    // A reservation by another member does not stop the user from reading the element, only from
    // changing it.
    ASSERT_EQ(api.host_element_get(&record), NoError);
    EXPECT_EQ(api.host_element_change(&record, nullptr, nullptr, 0, false), HOST_ERR_NOTMINE)
        << "what Ben holds, the user cannot change";
    std::vector<std::pair<host_guid, std::int16_t>> refused;
    // The same rule holds when the reservation for member 3 comes from the host's side: an element
    // member 7 holds is refused and its holder named.
    EXPECT_EQ(vqhost::teamwork_reserve_for(3, false, {made[0]}, &refused), HOST_ERR_REFUSED);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].second, 7);
}

TEST_F(teamwork_server, without_a_connection_the_calls_are_refused_and_journaled)
{
    vqhost::model().project.teamwork_connected = false;
    host_guid_list list;
    list.guids = {made[0]};
    EXPECT_EQ(api.host_teamwork_reserve_elements(&list, nullptr), HOST_ERR_NOTSUPPORTED);
    // Nobody holds made[0], which online would give HOST_ERR_NOTMINE; the connection is thus
    // checked before the holder.
    EXPECT_EQ(api.host_teamwork_release_elements(&list), HOST_ERR_NOTSUPPORTED);
    EXPECT_EQ(holder(made[0]), 0);
    vqhost::model().project.teamwork = false;
    EXPECT_EQ(vqhost::teamwork_reserve_for(7, false, {made[0]}, nullptr), HOST_ERR_NOTSUPPORTED)
        << "outside a Teamwork project no member reserves";
    // Two calls by the user and one for member 7, each kept with its refusal.
    ASSERT_EQ(journal().size(), 3u);
    for (const vqhost::teamwork_journal_entry& e : journal())
        EXPECT_EQ(e.answer, HOST_ERR_NOTSUPPORTED);
}

TEST_F(teamwork_server, object_set_calls_are_journaled_with_the_set_and_the_answer)
{
    GS::Guid set;
    ASSERT_EQ(set.ConvertFromString("11111111-2222-3333-4444-555555555555"), NoError);
    host_teamwork_conflicts conflicts{};
    EXPECT_EQ(api.host_teamwork_reserve_object_set(&set, &conflicts), NoError);
    // Hands the set to member 7 directly, so the user's release fails and no extra entry reaches
    // the journal.
    vqhost::model().object_set(set).holder = 7;
    EXPECT_EQ(api.host_teamwork_release_object_set(&set), HOST_ERR_NOTMINE);
    ASSERT_EQ(journal().size(), 2u);
    EXPECT_EQ(journal()[0].object_set, "11111111-2222-3333-4444-555555555555");
    EXPECT_TRUE(journal()[0].reserve);
    EXPECT_EQ(journal()[0].answer, NoError);
    // Entries for object sets carry the set's guid as text and leave the element list empty.
    EXPECT_TRUE(journal()[0].elements.empty());
    EXPECT_FALSE(journal()[1].reserve);
    EXPECT_EQ(journal()[1].answer, HOST_ERR_NOTMINE);
}
} // namespace
