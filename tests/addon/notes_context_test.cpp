// The notes holder: lazy loading, copies handed out, notes handed back, dropping, and the merge of
// the add-on's module-data blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "GS/memory.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/core/host_binding.h"
#include "host/project.h"
#include "notes_block_bytes.h"

namespace
{
const GS::UniString block_name;

// The host model is process-wide, so it is reset on both sides of each test; otherwise a block
// stored by one test would still be there for the next holder to load.
class notes_context_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::dg_reset();
        Archi_frame::bind_host(vqhost_function_table());
    }
    void TearDown() override
    {
        vqhost::model().reset();
        vqhost::dg_reset();
    }

    // A version-10 block with the given keys, all in category A, and the trailing value.
    static void store_keys(const std::vector<std::string>& keys)
    {
        block_bytes b;
        b.i32(static_cast<std::int32_t>(keys.size()));
        for (const std::string& key : keys)
            b.old_note(key, "Text", "A");
        // This entry is fixed and does not follow the keys passed in: a block made for K9 alone
        // still carries the text "K1 - Text" here.
        b.i32(1).narrow("K1 - Text").i32(0);
        vqhost::model().set_module_data(block_name, vqhost::module_data_entry{10, 0x5757, b.bytes});
    }
    // Element 1 of a note's texts is its key. The keys are copied out in the list's own order, so
    // callers can compare sort order and may pass the pointer of a temporary list.
    static std::vector<std::u16string> keys_of(notes_list* list)
    {
        std::vector<std::u16string> keys;
        for (const note_texts& n : notes_of(list))
            keys.push_back(n[1]);
        return keys;
    }

    // gtest builds a new fixture for each test, so every test starts with a holder that has loaded
    // nothing. As a member it is constructed before SetUp runs and destroyed after TearDown.
    notes_context holder;
};

TEST_F(notes_context_test, nothing_is_read_before_a_project_is_open)
{
    // With a block in place, the null result below can only come from the project not being open.
    store_keys({"K1"});
    EXPECT_EQ(holder.get_notes(0), nullptr);
    EXPECT_FALSE(holder.is_loaded());
}

TEST_F(notes_context_test, an_open_project_is_read_once_and_every_caller_gets_its_own_copy)
{
    store_keys({"K1", "K2"});
    holder.set_project_open(true);
    std::unique_ptr<notes_list> first = holder.get_notes(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(holder.is_loaded());
    // Edits the caller's copy only; K1 turning up again in the second list shows that the holder's
    // notes were not touched.
    first->remove(u"K1");

    store_keys({"K9"}); // not read again
    std::unique_ptr<notes_list> second = holder.get_notes(0);
    EXPECT_EQ(keys_of(second.get()), (std::vector<std::u16string>{u"K1", u"K2"}));
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(holder.load_notes()) << "already loaded";
}

TEST_F(notes_context_test, load_notes_answers_whether_the_project_gave_notes_and_counts_as_loaded_either_way)
{
    // No block is stored and the project was never marked open, yet the attempt still counts as
    // loaded.
    EXPECT_FALSE(holder.load_notes());
    EXPECT_TRUE(holder.is_loaded());
    EXPECT_EQ(holder.get_notes(0), nullptr);

    // A second holder is needed because the first already counts as loaded.
    notes_context other;
    store_keys({"K1"});
    EXPECT_TRUE(other.load_notes());
    EXPECT_EQ(keys_of(other.get_notes(1).get()), std::vector<std::u16string>{u"K1"});
}

TEST_F(notes_context_test, notes_handed_back_are_held_sorted_and_handed_out_in_the_order_asked_for)
{
    // GUID order gives K10, K2 and category with key gives K2, K10, so the two flags asked for
    // below cannot be mistaken for each other.
    notes_list edited(0);
    note_record a, b;
    a.key = u"K10";
    a.category = u"doors";
    a.guid = u"11111111-0000-0000-0000-000000000000";
    b.key = u"K2";
    b.category = u"Doors";
    b.guid = u"22222222-0000-0000-0000-000000000000";
    edited.add(a);
    edited.add(b);
    // The list is a local of this test and stays its property, unlike with take_notes, which
    // receives ownership.
    holder.replace_notes(&edited);
    EXPECT_EQ(keys_of(holder.get_notes(1).get()), (std::vector<std::u16string>{u"K2", u"K10"}));
    EXPECT_EQ(keys_of(holder.get_notes(0).get()), (std::vector<std::u16string>{u"K10", u"K2"}));
    EXPECT_FALSE(holder.is_loaded()) << "handing notes back is no load";

    holder.load_notes();
    holder.replace_notes(nullptr);
    EXPECT_EQ(holder.get_notes(1), nullptr);
    EXPECT_TRUE(holder.is_loaded());
}

// A list handed over whole is held as a replaced one would be: sorted, with a new revision and
// nothing left of the view built on the notes before.
TEST_F(notes_context_test, notes_taken_over_are_held_like_notes_handed_back)
{
    for (const std::int32_t flag : {0, 1})
    {
        // Neither note has a category, so the key alone decides under flag 1: K2 comes before K10
        // because 2 is less than 10, where comparing unit by unit would put K10 first.
        auto given = std::make_unique<notes_list>(flag);
        note_record a, b;
        a.key = u"K10";
        a.guid = u"11111111-0000-0000-0000-000000000000";
        b.key = u"K2";
        b.guid = u"22222222-0000-0000-0000-000000000000";
        given->add(a);
        given->add(b);
        // Only the presence of a view matters here, so any shared pointer will do. It is set again
        // in each pass because take_notes drops it.
        holder.keep_shared_view(std::make_shared<int>(1));
        // Read after the view is kept, so that a difference can only come from take_notes.
        const std::uint64_t before = holder.get_revision();
        holder.take_notes(std::move(given));
        EXPECT_EQ(keys_of(holder.get_notes(1).get()), (std::vector<std::u16string>{u"K2", u"K10"})) << flag;
        EXPECT_EQ(keys_of(holder.get_notes(0).get()), (std::vector<std::u16string>{u"K10", u"K2"})) << flag;
        ASSERT_NE(holder.held_notes(), nullptr);
        // Holds for both passes: a list given in GUID order is held under flag 1 too.
        EXPECT_EQ(holder.held_notes()->get_sort_flag(), 1) << flag;
        EXPECT_NE(holder.get_revision(), before) << flag;
        EXPECT_EQ(holder.shared_view(), nullptr) << flag;
    }
    holder.keep_shared_view(std::make_shared<int>(1));
    holder.take_notes(nullptr);
    EXPECT_FALSE(holder.has_notes());
    EXPECT_EQ(holder.shared_view(), nullptr);
}

TEST_F(notes_context_test, an_open_project_not_yet_loaded_replaces_notes_handed_in_by_its_own)
{
    store_keys({"K1"});
    holder.set_project_open(true);
    notes_list edited(1);
    note_record r;
    r.key = u"HANDED";
    edited.add(r);
    // The project is open but not loaded, so its stored K1 wins and HANDED is lost.
    holder.replace_notes(&edited);
    EXPECT_EQ(keys_of(holder.get_notes(1).get()), std::vector<std::u16string>{u"K1"});
}

TEST_F(notes_context_test, dropping_forgets_the_project_but_keeps_the_counter)
{
    // The 5 right behind the single note is what get_counter returns after the load.
    vqhost::model().set_module_data(
        block_name, vqhost::module_data_entry{
                        9, 0x5757, block_bytes().i32(1).old_note("K1", "T", "A").i32(5).i32(1).bytes});
    holder.set_project_open(true);
    ASSERT_TRUE(holder.load_notes());
    // Filled by hand so that finding both lists empty after the drop proves they were cleared.
    holder.recent_notes() = {"K1 - T"};
    holder.favourites().push_back(label_settings{});
    EXPECT_EQ(holder.get_counter(), 5);

    holder.drop();
    EXPECT_FALSE(holder.is_loaded());
    EXPECT_FALSE(holder.is_project_open());
    EXPECT_FALSE(holder.has_notes());
    EXPECT_TRUE(holder.recent_notes().empty());
    EXPECT_TRUE(holder.favourites().empty());
    EXPECT_EQ(holder.get_counter(), 5);
    EXPECT_EQ(vqhost::model().get_module_data(block_name)->version, 9) << "the project's blocks stay";

    store_keys({"K7"});
    // The drop also closed the project, so it has to be marked open again before get_notes will
    // load.
    holder.set_project_open(true);
    EXPECT_EQ(keys_of(holder.get_notes(0).get()), std::vector<std::u16string>{u"K7"}) << "loaded afresh";
}

TEST_F(notes_context_test, a_merge_keeps_the_projects_own_recent_list_and_notes_block)
{
    // The caller owns the handle in the returned record and must kill it.
    auto record = [](std::int32_t version, GSPlatformSign sign, const std::string& bytes)
    {
        host_module_data r{version, sign, 0, BMAllocateHandle(static_cast<std::int64_t>(bytes.size()), 0, 0)};
        BNCopyMemory(*r.data_handle, bytes.data(), static_cast<std::int64_t>(bytes.size()));
        return r;
    };
    auto bytes_of = [](const host_module_data& r)
    { return std::string(*r.data_handle, static_cast<std::size_t>(BMGetHandleSize(r.data_handle))); };
    host_module_data own = record(1, 0x4D4D, "own");
    host_module_data incoming = record(1, 0x5757, "incoming entries");

    for (const char16_t* name : {u"Recent Data", u""})
    {
        SCOPED_TRACE(vqhost::to_utf8(GS::UniString(name)));
        // The sevens are filler that shows what the merge writes: with an own block they become 1
        // and 0x4D4D, without one the version becomes 0.
        host_module_data destination{7, 7, 0, nullptr};
        holder.merge_module_data(1, GS::UniString(name), &own, &incoming, &destination);
        EXPECT_EQ(destination.data_version, 1);
        EXPECT_EQ(destination.platform, 0x4D4D);
        ASSERT_NE(destination.data_handle, nullptr);
        // Both handles are killed separately, so a shared one would be freed twice.
        EXPECT_NE(destination.data_handle, own.data_handle) << "a copy of its own";
        EXPECT_EQ(bytes_of(destination), "own");
        BMKillHandle(&destination.data_handle);
    }

    host_module_data destination{7, 7, 0, nullptr};
    holder.merge_module_data(1, GS::UniString(u"Recent Data"), nullptr, &incoming, &destination);
    EXPECT_EQ(destination.data_version, 0) << "without an own block the destination stays zeroed";
    EXPECT_EQ(destination.data_handle, nullptr);
    // Nothing to compare: a null destination merely has to be tolerated.
    holder.merge_module_data(1, GS::UniString(u"Recent Data"), &own, &incoming, nullptr);

    BMKillHandle(&own.data_handle);
    BMKillHandle(&incoming.data_handle);
}
} // namespace
