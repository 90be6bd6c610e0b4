// Selection lists and picks through the stand-in host.
#include <set>

#include "element_fixture.h"
#include "framework/model/archi_select.h"

using namespace Archi_frame;

namespace
{
// Counts its deletions, so that ownership mistakes show as counts (and as leaks under the sanitizer).
class counted_element : public plain_element
{
  public:
    // The counter is held by reference, so it must outlive every element that counts into it.
    counted_element(const host_element& record, int& deleted)
        : plain_element(record, nullptr, nullptr), deleted(deleted)
    {
    }
    ~counted_element() override { ++deleted; }

  private:
    int& deleted;
};

class select_test : public element_test
{
  protected:
    counted_element* make(std::int32_t type_id = 6) { return new counted_element(place(type_id), deleted); }
    int deleted = 0;
};

TEST_F(select_test, clearing_deletes_owned_elements_once_and_released_ones_never)
{
    {
        Archi_select list(nullptr, 20);
        list.add_element(make(), false);
        list.add_element(make(), false);
        list.clear(false);
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(list.get_count(), 0);
        list.add_element(make(), false);
    }
    EXPECT_EQ(deleted, 3) << "the destructor clears what is left";

    counted_element* kept = make();
    {
        Archi_select list(nullptr, 20);
        list.add_element(kept, false);
        // After the release the list's destructor must leave the element alone, so the count stays
        // at 3 and the test deletes the element itself.
        list.release_elements();
    }
    EXPECT_EQ(deleted, 3);
    delete kept;
}

TEST_F(select_test, assign_hands_the_ownership_over)
{
    Archi_select a(nullptr, 20);
    Archi_select b(nullptr, 20);
    counted_element* first = make();
    b.add_element(make(), false);
    a.add_element(first, false);
    // b already holds one element of its own, so the pick from a lands at position 1. From here b
    // deletes both elements, and clearing a must delete nothing.
    b.assign(a);
    ASSERT_EQ(b.get_count(), 2);
    EXPECT_EQ(b.pick_at(1)->element(), first) << "the earlier picks stay in front";
    EXPECT_FALSE(a.owns());
    a.clear(false);
    EXPECT_EQ(deleted, 0);
    b.clear(false);
    EXPECT_EQ(deleted, 2);
}

TEST_F(select_test, removing_and_growing)
{
    Archi_select list(nullptr, 20);
    // The list is filled exactly to its starting capacity of 20; only the 21st element makes it
    // grow, to 40.
    for (int i = 0; i < 20; ++i)
        list.add_element(make(), false);
    EXPECT_EQ(list.capacity(), 20u);
    list.add_element(make(), false);
    EXPECT_EQ(list.capacity(), 40u);

    EXPECT_FALSE(list.remove_at(list.get_count(), false));
    EXPECT_FALSE(list.remove_at(-1, false));
    // The pointer is fetched before the removal, because afterwards the list no longer leads to
    // the element and the test has to delete it.
    Archi_element* second = list.pick_at(1)->element();
    ASSERT_TRUE(list.remove_at(1, false));
    EXPECT_EQ(list.get_count(), 20);
    EXPECT_EQ(deleted, 0) << "the pick goes, its element stays";

    // Another wrapper of the same host element matches by index and type.
    plain_element twin(6);
    // The twin has type 6 like the listed elements and now takes the index of the first one,
    // though it is a separate object.
    host_element_head h = twin.get_head();
    h.index = list.pick_at(0)->element()->get_index();
    twin.set_head(h);
    Archi_element* first = list.pick_at(0)->element();
    EXPECT_TRUE(list.remove_element(twin, false));
    EXPECT_EQ(list.get_count(), 19);
    plain_element stranger(16);
    EXPECT_FALSE(list.remove_element(stranger, false));
    delete second;
    delete first;
}

TEST_F(select_test, selecting_in_the_host)
{
    Archi_select list(nullptr, 20);
    EXPECT_TRUE(list.select_all()) << "an empty list asks for a zero-size handle, which this host gives";
    // The second argument decides whether the element is also selected in the host, so two
    // additions give a selection of one.
    list.add_element(make(), true);
    list.add_element(make(), false);
    EXPECT_EQ(db().selection.size(), 1u);
    EXPECT_TRUE(list.select_all());
    EXPECT_EQ(db().selection.size(), 2u);
    EXPECT_TRUE(list.pick_at(0)->deselect());
    EXPECT_EQ(db().selection.size(), 1u);
    // Position 0 was deselected just above, so this element is the last one selected; removing it
    // with true empties the host's selection as well.
    Archi_element* removed = list.pick_at(1)->element();
    EXPECT_TRUE(list.remove_at(1, true));
    EXPECT_TRUE(db().selection.empty());
    delete removed;
    list.add_element(make(), true);
    list.clear(true);
    EXPECT_TRUE(db().selection.empty());
    EXPECT_EQ(deleted, 3);

    vqhost::model().project.open = false;
    counted_element* lone = make();
    Archi_select failing(nullptr, 20);
    failing.add_element(lone, false);
    EXPECT_FALSE(failing.select_all());
    EXPECT_FALSE(failing.pick_at(0)->select());
}

TEST_F(select_test, dropping_and_keeping_chosen_picks)
{
    Archi_select list(nullptr, 20);
    std::vector<Archi_element*> elements;
    for (int i = 0; i < 4; ++i)
    {
        elements.push_back(make());
        list.add_element(elements.back(), false);
    }
    list.pick_at(0)->set_selected(true);
    list.pick_at(2)->set_selected(true);
    list.drop_selected();
    ASSERT_EQ(list.get_count(), 2);
    // A set is compared because the order of the remaining picks is not part of the check.
    const std::set<Archi_element*> left{list.pick_at(0)->element(), list.pick_at(1)->element()};
    EXPECT_EQ(left, (std::set<Archi_element*>{elements[1], elements[3]}));
    EXPECT_EQ(deleted, 2) << "dropped picks are deleted with the elements the list owns";

    // Marks are reset first, then only position 1 is marked, so keeping it deletes the other of
    // the two elements: 2 + 1 = 3.
    list.set_all_selected(false);
    list.pick_at(1)->set_selected(true);
    list.keep_selected();
    ASSERT_EQ(list.get_count(), 1);
    EXPECT_EQ(deleted, 3);
}

TEST_F(select_test, deleting_the_listed_elements_in_the_host)
{
    Archi_select list(nullptr, 20);
    counted_element* a = make();
    // The guid is copied first, since delete_in_host also deletes the wrapper and a dangles
    // afterwards.
    const host_guid guid = a->get_guid();
    list.add_element(a, false);
    list.delete_in_host();
    EXPECT_EQ(list.get_count(), 0);
    EXPECT_EQ(db().find(guid), nullptr);
    EXPECT_EQ(deleted, 1);
}
} // namespace
