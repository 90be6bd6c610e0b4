// Opening and querying the project's data store through the project object.
#include "framework/app/project_context.h"
#include "framework/io/project_data_fixture.h"
#include "framework/io/project_data_provider.h"
#include "framework/io/project_data_query.h"

using namespace Archi_frame;
using namespace project_data_testing;

namespace
{
// Counts the calls the project makes and keeps what each one saw, so a test can tell a loaded
// store from a populated one. With fill off, populate leaves the store empty.
class recording_provider : public project_data_provider
{
  public:
    recording_provider(std::int32_t version, bool stored) : project_data_provider(version, stored) {}
    void populate(project_data_ref& store, std::int32_t reserved) override
    {
        ++populated;
        reserved_seen = reserved;
        if (fill)
            store->set_text_item("Defaults\\Colour", "red", "", "", false, false, pd_string, false);
    }
    void after_load(project_data_store& store) override
    {
        ++loaded;
        // Taken during the call, so the test can prove that the items were already in the store
        // when the hook ran.
        items_at_load = store.item_count();
    }

    bool fill = true;
    int populated = 0;
    int loaded = 0;
    // Starts at -1 because the project passes 0; a call that never came can't look like a correct
    // one.
    std::int32_t reserved_seen = -1;
    std::int32_t items_at_load = -1;
};

// Builds a block with one top-level String and no descriptive fields. These are the same bytes the
// store writes for such an item, so tests use it both as input and as the expected output.
std::string one_string_block(const std::string& name, const std::string& text)
{
    return block_bytes().i32(1).head(name, pd_string).text(text).str();
}

class project_data_opening : public project_data_test
{
};
} // namespace

TEST_F(project_data_opening, queries_wait_for_the_first_opening)
{
    // Declared before the project, so it is destroyed after the project that holds its address.
    recording_provider provider(1, true);
    project_context project(0, &provider);
    project_data_query query("Defaults\\Colour", "", 0);
    EXPECT_EQ(project.query_project_data(&query), -1);
    EXPECT_FALSE(project.is_opened());
    EXPECT_EQ(provider.populated, 0);

    // The reference goes at once, yet the query below still finds "red": the project keeps the
    // store between openings.
    project.open_project_data().release();
    EXPECT_EQ(project.query_project_data(nullptr), -1);
    EXPECT_EQ(project.query_project_data(&query), 0);
    ASSERT_EQ(query.get_value_count(), 1);
    EXPECT_STREQ(*query.get_text_area().get_data(), "red");

    // A path that finds nothing is still an answered query: the result is 0 with no values, while
    // -1 stands for no opening yet or a null query.
    project_data_query missing("Nothing\\Here", "type", 0);
    EXPECT_EQ(project.query_project_data(&missing), 0);
    EXPECT_EQ(missing.get_value_count(), 0);
}

TEST_F(project_data_opening, a_stored_block_is_loaded_once_and_written_back)
{
    put_block(one_string_block("Saved", "value"), 4);
    recording_provider provider(4, true);
    project_context project(0, &provider);

    project_data_ref data = project.open_project_data();
    EXPECT_EQ(provider.loaded, 1);
    EXPECT_EQ(provider.items_at_load, 1);
    EXPECT_EQ(provider.populated, 0); // the store is not empty
    EXPECT_EQ(at(*data.get(), "Saved").text_value(), "value");
    EXPECT_EQ(data->get_reference_count(), 1u);

    // Removes the block that was put there by hand, so the one found after the release must have
    // been written by it. The count of 1 above makes this release the final one.
    vqhost::model().clear_module_data();
    data.release(); // the store read something, so the final release writes it
    ASSERT_NE(stored_block(), nullptr);
    EXPECT_EQ(stored_block()->bytes, one_string_block("Saved", "value"));
    EXPECT_EQ(stored_block()->version, 4);

    // The swapped block must go unnoticed: the second opening reuses the store in memory and
    // doesn't load again.
    put_block(one_string_block("Other", "x"), 4);
    project_data_ref again = project.open_project_data();
    EXPECT_EQ(provider.loaded, 1);
    EXPECT_EQ(again->find_item("Other"), nullptr);
}

TEST_F(project_data_opening, an_empty_store_is_handed_to_the_provider)
{
    struct opening_case
    {
        const char* what;
        std::string block;
        std::int32_t block_version;
    };
    // A version of -1 means no block is put at all. The damaged block keeps 9 bytes, the 4-byte
    // count and the five letters of "Saved", so the name lacks its terminating zero.
    const opening_case cases[] = {
        {"no block", "", -1},
        {"a block of another version", one_string_block("Saved", "value"), 5},
        {"a damaged block", one_string_block("Saved", "value").substr(0, 9), 4},
    };
    for (const opening_case& c : cases)
    {
        SCOPED_TRACE(c.what);
        vqhost::model().clear_module_data();
        if (c.block_version >= 0)
            put_block(c.block, c.block_version);
        recording_provider provider(4, true);
        project_context project(0, &provider);
        project.open_project_data().release();
        // after_load follows only a successful load; in these three cases populate runs instead.
        EXPECT_EQ(provider.loaded, 0);
        EXPECT_EQ(provider.populated, 1);
        EXPECT_EQ(provider.reserved_seen, 0);
        ASSERT_NE(stored_block(), nullptr);
        EXPECT_EQ(stored_block()->version, 4);
        // A separate store reads the block back, so the check rests on the stored bytes and not on
        // the provider's store.
        project_data_store read(4, true);
        ASSERT_EQ(read.load(), project_data_load_result::loaded);
        EXPECT_EQ(at(read, "Defaults\\Colour").text_value(), "red");
    }

    // A provider that leaves the store empty is asked at every opening.
    vqhost::model().clear_module_data();
    // With nothing added, the store is still empty at the second opening, which gives two calls.
    recording_provider idle(4, true);
    idle.fill = false;
    project_context project(0, &idle);
    project.open_project_data().release();
    project.open_project_data().release();
    EXPECT_EQ(idle.populated, 2);
}

TEST_F(project_data_opening, data_kept_out_of_the_project_never_touch_module_data)
{
    // The block's version matches the provider's, so only the false flag can keep it from being
    // read.
    put_block(one_string_block("Saved", "value"), 4);
    recording_provider provider(4, false);
    project_context project(0, &provider);
    project_data_ref data = project.open_project_data();
    EXPECT_EQ(data->find_item("Saved"), nullptr);
    EXPECT_EQ(provider.populated, 1);
    data.release();
    EXPECT_EQ(stored_block()->bytes, one_string_block("Saved", "value"));
}

TEST_F(project_data_opening, without_a_provider_the_reference_is_empty)
{
    project_context project(0, nullptr);
    project_data_ref data = project.open_project_data();
    EXPECT_FALSE(data);
    EXPECT_TRUE(project.is_opened());
    // Opening counts even when it made no store, so the query returns 0 rather than -1.
    project_data_query query("Anything", "", 0);
    EXPECT_EQ(project.query_project_data(&query), 0);
    EXPECT_EQ(query.get_value_count(), 0);

    // A provider set later makes the store at the next opening.
    recording_provider provider(1, true);
    project.set_provider(&provider);
    EXPECT_TRUE(project.open_project_data());
}

TEST_F(project_data_opening, closing_the_project_writes_nothing)
{
    recording_provider provider(1, true);
    auto project = std::make_unique<project_context>(0, &provider);
    project_data_ref data = project->open_project_data();
    // The plain pointer stays usable after the release because the project still holds the store.
    project_data_store* store = data.get();
    data.release();
    // Drops the block written by the release above; otherwise the final check would find it.
    vqhost::model().clear_module_data();
    // Changes the store while no reference is held, so no final release follows to write it, and
    // destroying the project must not do so either.
    store->set_text_item("Unsaved", "u", "", "", false, false, pd_string, false);
    project.reset();
    EXPECT_EQ(stored_block(), nullptr);
}
