// Element groups through the stand-in host: building from a selection or a list, storing (dissolve
// and re-create), loading with the user data, changing members, and adding members to a selection.
#include <memory>

#include "element_fixture.h"
#include "framework/app/addon_application.h"
#include "framework/model/archi_select.h"
#include "framework/model/element_factory.h"
#include "framework/model/element_group.h"

using namespace Archi_frame;

namespace
{
// Checks that an element_group, which holds its members' GUIDs and one user data record, stays in
// step with the groups of the host. A group made from a list or selection exists in the host only
// after store; one made from a GUID reads its content when that is first needed. The function here
// is the factory's creator for walls, through which groups turn GUIDs back into elements. The
// fixture places three walls, and the tests compare each group with the host's group store and its
// call log.
Archi_element* make_plain(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
{
    return new plain_element(record, drawing, neig);
}

// A selection that refuses every element it is offered.
class refusing_select : public Archi_select
{
  public:
    refusing_select() : Archi_select(nullptr, 0) {}
    // Answering false means the selection has not taken the element, so whoever offered it still
    // has to delete it.
    bool add_element(Archi_element*, bool) override
    {
        ++offered;
        return false;
    }
    int offered = 0;
};

class element_group_test : public element_test
{
  protected:
    void SetUp() override
    {
        element_test::SetUp();
        // Walls are wrapped by the plain test wrapper while no wall class is registered; the entry
        // goes again in TearDown, so other tests see the factory as it was.
        added_creator = element_factory_for_fill().emplace(1, &make_plain).second;
        a = wrap(place(1));
        b = wrap(place(1));
        c = wrap(place(1));
    }
    void TearDown() override
    {
        // The project and the wrappers have to go before the base TearDown, which counts handles;
        // anything they still held would be reported as a leak.
        the_application().drop_project();
        if (added_creator)
            element_factory_for_fill().erase(1);
        a.reset();
        b.reset();
        c.reset();
        element_test::TearDown();
    }
    static std::unique_ptr<plain_element> wrap(const host_element& record)
    {
        return std::make_unique<plain_element>(record, nullptr, nullptr);
    }
    static vqhost::group_store& groups() { return vqhost::model().groups; }
    static element_user_data* user_data_of(const std::string& bytes)
    {
        auto* record = new element_user_data(3);
        GSHandle h = handle_of(bytes);
        // set_data copies the bytes into a handle of its own, which is why h can be freed at once.
        // The returned record itself passes to the caller.
        record->set_data(h, static_cast<std::int64_t>(bytes.size()));
        BMKillHandle(&h);
        return record;
    }
    // A group made in the host of the given elements, with optional user data.
    host_guid host_group(std::vector<const plain_element*> of, const std::string& data = "")
    {
        host_guid_list list;
        for (const plain_element* e : of)
            list.guids.push_back(e->get_guid());
        std::unique_ptr<element_user_data> record(data.empty() ? nullptr : user_data_of(data));
        host_guid guid{};
        // Goes through the host's function table and not through element_group, so the group class
        // is tested against data it did not write. Without data the host gets a null pointer.
        EXPECT_EQ(vqhost_function_table()->host_group_create(&list, record ? &record->host_record() : nullptr,
                                                             &guid),
                  NoError);
        // The host has copied the bytes, and the record does not free its handle, so that is done
        // here.
        if (record && record->host_record().data)
            BMKillHandle(&record->host_record().data);
        // Clears the log so that a test sees only the calls it makes itself.
        groups().calls.clear();
        return guid;
    }

    std::unique_ptr<plain_element> a, b, c;
    bool added_creator = false;
};
} // namespace

TEST_F(element_group_test, a_group_from_a_list_is_created_in_the_host_with_its_user_data)
{
    // The group takes over the user data record, so the test does not delete it.
    element_group group({a.get(), nullptr, b.get()}, user_data_of("notes"));
    EXPECT_TRUE(group.is_modified());
    EXPECT_FALSE(group.is_in_host());
    ASSERT_EQ(group.get_members().size(), 2u) << "null elements are skipped";

    ASSERT_TRUE(group.store());
    EXPECT_TRUE(group.is_in_host());
    const vqhost::group_entry* held = groups().find(group.get_guid());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->members.size(), 2u);
    ASSERT_TRUE(held->user_data.has_value());
    EXPECT_EQ(held->user_data->bytes, "notes");
    EXPECT_EQ(held->user_data->version, 3);
    // Membership is also visible from the element's side: the host puts the group's GUID into the
    // member's head.
    EXPECT_TRUE(vqhost::same_guid(db().find(a->get_guid())->record.head.group_guid, group.get_guid()));
}

TEST_F(element_group_test, store_dissolves_and_recreates_a_changed_group_and_skips_an_unchanged_one)
{
    element_group group(host_group({a.get(), b.get()}));
    const host_guid first = group.get_guid();
    EXPECT_TRUE(group.store());
    EXPECT_TRUE(groups().calls.empty()) << "a group in the host and not changed is not written";

    EXPECT_FALSE(group.add_member(a.get())) << "already a member";
    // Refused changes must not mark the group, or the next store would dissolve and re-create it
    // for nothing.
    EXPECT_FALSE(group.is_modified());
    EXPECT_FALSE(group.remove_member(c.get())) << "not a member";
    EXPECT_FALSE(group.add_member(nullptr));
    ASSERT_TRUE(group.add_member(c.get()));
    EXPECT_TRUE(group.is_modified());

    groups().calls.clear();
    ASSERT_TRUE(group.store());
    ASSERT_EQ(groups().calls.size(), 2u);
    // The old group is deleted before the new one is created, so a GUID kept from before the store
    // no longer finds anything.
    EXPECT_EQ(groups().calls[0], "delete " + vqhost::guid_text(first));
    EXPECT_EQ(groups().calls[1].substr(0, 7), "create ");
    EXPECT_FALSE(vqhost::same_guid(group.get_guid(), first)) << "the host gives the new group its GUID";
    EXPECT_EQ(groups().groups.size(), 1u);
    EXPECT_EQ(groups().groups[0].members.size(), 3u);

    ASSERT_TRUE(group.remove_member(a.get()));
    groups().failures["create"] = HOST_ERR_GENERAL;
    EXPECT_FALSE(group.store());
    EXPECT_FALSE(group.is_in_host()) << "a failed create leaves the group out of the host";
    // The delete had already gone through when the create failed, and it is not undone: the host
    // is left with no group at all.
    EXPECT_TRUE(groups().groups.empty());
}

TEST_F(element_group_test, load_copies_members_and_user_data_into_records_of_its_own)
{
    const host_guid guid = host_group({b.get(), a.get()}, "abc");
    element_group group(guid);
    EXPECT_FALSE(group.is_loaded());
    // Asking for the user data is enough to load the group, members included.
    element_user_data* data = group.get_user_data();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(group.is_loaded());
    ASSERT_EQ(group.get_members().size(), 2u);
    // Members keep the order in which the host holds them, here b before a.
    EXPECT_TRUE(vqhost::same_guid(group.get_members()[0], b->get_guid()));
    ASSERT_NE(data->get_data(), nullptr);
    ASSERT_EQ(BMGetHandleSize(data->get_data()), 3);
    (*data->get_data())[0] = 'X';
    EXPECT_EQ(groups().find(guid)->user_data->bytes, "abc") << "the copy has its own handle";

    element_group copy(group);
    ASSERT_NE(copy.get_user_data(), nullptr);
    EXPECT_NE(copy.get_user_data()->get_data(), data->get_data());

    // Replaces the record that data points to, so that pointer is not used again below.
    group.set_user_data(user_data_of("new"));
    EXPECT_FALSE(group.is_modified()) << "set_user_data does not mark the group";

    const host_guid plain_guid = host_group({c.get()});
    element_group without(plain_guid);
    // A loaded group without data still answers a record, with a null handle in it; a null record
    // means the group could not be loaded.
    EXPECT_EQ(without.get_user_data()->get_data(), nullptr) << "no data, no handle";
}

TEST_F(element_group_test, a_group_without_a_guid_or_unknown_to_the_host_cannot_be_loaded)
{
    element_group nothing(host_guid{});
    EXPECT_FALSE(nothing.load());
    EXPECT_FALSE(nothing.add_member(a.get()));
    EXPECT_FALSE(nothing.set_members({a.get()}));
    EXPECT_EQ(nothing.get_user_data(), nullptr);
    Archi_select selection(nullptr, 0);
    EXPECT_FALSE(nothing.add_members_to(selection));
    EXPECT_TRUE(groups().calls.empty()) << "no host call for the null GUID";
    // With no GUID there is nothing to delete, which counts as success.
    EXPECT_TRUE(nothing.delete_in_host());

    // This GUID is not null, so the host is asked, and it is the host that says no.
    element_group stranger(host_guid{5, 0, 0, {}});
    EXPECT_FALSE(stranger.load());
    EXPECT_FALSE(stranger.remove_member(a.get()));
    EXPECT_FALSE(stranger.delete_in_host()) << "the host refuses";
    EXPECT_FALSE(stranger.is_in_host()) << "and the group forgets it all the same";
}

TEST_F(element_group_test, a_group_from_a_selection_and_its_members_back_into_a_selection)
{
    Archi_select picked(nullptr, 4);
    // The fixture's unique_ptrs own a and c, so the selection must not delete them as well.
    picked.release_elements();
    picked.add_element(a.get(), false);
    picked.add_pick(new Archi_pick(nullptr), false);
    picked.add_element(c.get(), false);
    element_group group(picked, nullptr);
    ASSERT_EQ(group.get_members().size(), 2u) << "picks without an element are skipped";
    ASSERT_TRUE(group.store());

    // A second object that knows only the GUID, so the members have to come from the host and
    // through the factory.
    element_group found(group.get_guid());
    Archi_select selection(nullptr, 0);
    ASSERT_TRUE(found.add_members_to(selection));
    ASSERT_EQ(selection.get_count(), 2);
    EXPECT_TRUE(vqhost::same_guid(selection.pick_at(0)->element()->get_guid(), a->get_guid()));
    EXPECT_TRUE(vqhost::same_guid(selection.pick_at(1)->element()->get_guid(), c->get_guid()));

    refusing_select refusing;
    EXPECT_FALSE(found.add_members_to(refusing));
    // A refusal does not stop the loop: both members are offered, and only then is the answer
    // false.
    EXPECT_EQ(refusing.offered, 2) << "each refused element is deleted again (the leak check holds)";

    ASSERT_TRUE(found.set_members({b.get()}));
    EXPECT_TRUE(found.is_modified());
    ASSERT_EQ(found.get_members().size(), 1u);
}

TEST_F(element_group_test, the_plan_lists_the_groups_of_an_element_or_every_group)
{
    const host_guid ab = host_group({a.get(), b.get()});
    const host_guid bc = host_group({b.get(), c.get()});
    Archi_plan plan(nullptr, 0, true);

    std::vector<element_group> of_b;
    ASSERT_EQ(plan.list_groups(of_b, b.get()), 2);
    // Comparing the two results with != works as an exclusive or: the first entry is one of the
    // two groups, and the test does not rely on which.
    EXPECT_TRUE(vqhost::same_guid(of_b[0].get_guid(), ab) != vqhost::same_guid(of_b[0].get_guid(), bc));
    EXPECT_TRUE(of_b[0].is_in_host());

    std::vector<element_group> all;
    ASSERT_EQ(plan.list_groups(all, nullptr), 2);
    EXPECT_TRUE(vqhost::same_guid(all[0].get_guid(), ab)) << "every group, in the order they were made";
    EXPECT_TRUE(vqhost::same_guid(all[1].get_guid(), bc));

    std::vector<element_group> of_a;
    ASSERT_EQ(plan.list_groups(of_a, a.get()), 1);
    // c belongs to one group only; the 2 includes the entry that the call for a left in the list.
    ASSERT_EQ(plan.list_groups(of_a, c.get()), 2) << "appended: the answer is the list's size";

    // When the host call fails the answer is 0 and the list stays as it was, so a failure looks
    // the same as no groups.
    groups().failures["of_element"] = HOST_ERR_GENERAL;
    std::vector<element_group> none;
    EXPECT_EQ(plan.list_groups(none, a.get()), 0);
    EXPECT_TRUE(none.empty());
}
