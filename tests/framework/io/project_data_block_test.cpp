// The store's block in the project: its bytes, round trips through module data, and damaged blocks.
#include "GS/memory.h"
#include "framework/io/project_data_fixture.h"

using namespace Archi_frame;
using namespace project_data_testing;

namespace
{
class project_data_block : public project_data_test
{
  protected:
    // Writes the store as its last release does and answers the stored bytes.
    static std::string save(project_data_store& store)
    {
        project_data_ref(&store).release();
        const vqhost::module_data_entry* block = stored_block();
        return block != nullptr ? block->bytes : std::string("<none>");
    }
};

// A nested store: a Vector of two Strings with descriptive fields, a Vector in a Vector holding
// a Number and a Decimal, and a Product beside them.
void fill_nested(project_data_store& store)
{
    store.set_text_item("Group\\First", "one", "T1", "L1", true, false, pd_string, true);
    store.set_text_item("Group\\Second", "two", "T2", "L2", false, true, pd_list, false);
    store.set_number_item("Outer\\Inner\\Count", 42, "N", "", false, false, "pcs", "0", "99", false);
    store.set_decimal_item("Outer\\Inner\\Ratio", -0.125, "D", "", true, true, "m", "-1", "1", true);
    store.set_text_item("Product", "p", "", "", false, false, pd_product, false);
}
} // namespace

TEST_F(project_data_block, record_bytes)
{
    project_data_store empty(1, true);
    project_data_ref(&empty).release(); // unchanged: nothing is written
    EXPECT_EQ(stored_block(), nullptr);
    empty.set_text_item("A", "x", "", "", false, false, pd_string, false);
    project_data_store::remove_at_path(&empty.get_items(), "A");
    EXPECT_EQ(save(empty), block_bytes().i32(0).str());

    project_data_store store(1, true);
    store.set_text_item("S", "x", "T", "L", true, false, pd_complex, true);
    store.set_number_item("V\\N", 5, "", "", false, true, "u", "1", "9", false);
    store.set_decimal_item("D", 1.0, "", "", false, false, "", "", "", false);
    store.find_item("V\\N")->set_number(2.9); // a Number holding 2.9 is written as 2
    block_bytes expected;
    expected.i32(3);
    expected.head("S", pd_complex, "T", "L", 1, 0, 1).text("x");
    expected.head("V", pd_vector, "", "", 0, 1, 0).i32(1);
    expected.head("N", pd_number, "", "", 0, 1, 0, "u", "1", "9").i32(2);
    expected.head("D", pd_decimal).f64(1.0);
    EXPECT_EQ(save(store), expected.str());
    EXPECT_EQ(stored_block()->version, 1);
    EXPECT_EQ(stored_block()->platform, 0x5757);
}

TEST_F(project_data_block, nested_round_trip_through_module_data)
{
    project_data_store written(3, true);
    fill_nested(written);
    const std::string bytes = save(written);

    project_data_store read(3, true);
    EXPECT_EQ(read.load(), project_data_load_result::loaded);
    EXPECT_TRUE(read.is_changed()); // a store that read anything is written back at its next final release

    EXPECT_EQ(read.item_count(), 3);
    const project_data_item& group = at(read, "Group");
    EXPECT_EQ(group.get_kind(), pd_vector);
    EXPECT_EQ(names(group.sub_items()), (std::vector<std::string>{"First", "Second"}));
    // The Vector comes back from its first leaf's descriptive fields.
    EXPECT_EQ(group.get_typename(), "T1");
    EXPECT_EQ(group.get_listname(), "L1");
    EXPECT_TRUE(group.is_limited_to_list() && !group.is_locked() && group.is_null());

    const project_data_item& second = at(read, "Group\\Second");
    EXPECT_EQ(second.get_kind(), pd_list);
    EXPECT_EQ(second.text_value(), "two");
    EXPECT_TRUE(second.is_locked());
    EXPECT_EQ(second.get_listname(), "L2");

    const project_data_item& count = at(read, "Outer\\Inner\\Count");
    EXPECT_EQ(count.get_kind(), pd_number);
    EXPECT_EQ(count.numeric_value(), 42);
    EXPECT_EQ(count.get_unit_of_measure(), "pcs");
    EXPECT_EQ(count.get_maximum(), "99");
    const project_data_item& ratio = at(read, "Outer\\Inner\\Ratio");
    EXPECT_EQ(ratio.get_kind(), pd_decimal);
    EXPECT_EQ(ratio.numeric_value(), -0.125);
    EXPECT_EQ(ratio.get_minimum(), "-1");
    EXPECT_TRUE(ratio.is_null());
    EXPECT_EQ(at(read, "Product").get_kind(), pd_product);

    // What was read writes the same bytes again.
    vqhost::model().clear_module_data();
    EXPECT_EQ(save(read), bytes);
}

TEST_F(project_data_block, what_the_setters_do_not_keep_does_not_come_back)
{
    block_bytes b;
    b.i32(4);
    b.head("S", pd_string, "", "", 0, 0, 0, "unit", "0", "9").text("text"); // a text item has no unit
    b.head("Empty", pd_vector).i32(0);
    b.head("Hollow", pd_vector).i32(1).head("Inner", pd_vector).i32(0);
    b.head("Split\\Name", pd_decimal).f64(0.5); // a backslash in a name makes a Vector
    put_block(b.str(), 1);

    project_data_store store(1, true);
    ASSERT_EQ(store.load(), project_data_load_result::loaded);
    EXPECT_EQ(names(&store.get_items()), (std::vector<std::string>{"S", "Split"}));
    EXPECT_EQ(at(store, "S").get_unit_of_measure(), "");
    EXPECT_EQ(at(store, "Split\\Name").numeric_value(), 0.5);

    // Only empty Vectors: nothing is stored, and nothing marks the store changed.
    put_block(block_bytes().i32(1).head("Hollow", pd_vector).i32(1).head("Inner", pd_vector).i32(0).str(), 1);
    project_data_store hollow(1, true);
    EXPECT_EQ(hollow.load(), project_data_load_result::loaded);
    EXPECT_EQ(hollow.item_count(), 0);
    EXPECT_FALSE(hollow.is_changed());
}

TEST_F(project_data_block, a_block_of_the_other_byte_order_reads_the_same_values)
{
    block_bytes b(true);
    b.i32(2).head("N", pd_number).i32(-123456).head("V", pd_vector).i32(1).head("D", pd_decimal).f64(6.25);
    put_block(b.str(), 1, GS_MAC_PLATFORM_SIGN);
    project_data_store store(1, true);
    ASSERT_EQ(store.load(), project_data_load_result::loaded);
    EXPECT_EQ(at(store, "N").numeric_value(), -123456);
    EXPECT_EQ(at(store, "V\\D").numeric_value(), 6.25);
    // Written back in this machine's order, with this machine's sign.
    save(store);
    EXPECT_EQ(stored_block()->platform, 0x5757);
    EXPECT_EQ(at(store, "N").numeric_value(), -123456);
}

TEST_F(project_data_block, missing_or_foreign_blocks_are_not_read)
{
    project_data_store store(2, true);
    EXPECT_EQ(store.load(), project_data_load_result::no_block);
    put_block(block_bytes().i32(1).head("A", pd_string).text("a").str(), 3);
    EXPECT_EQ(store.load(), project_data_load_result::other_version);
    EXPECT_EQ(store.item_count(), 0);
    EXPECT_FALSE(store.is_changed());
}

// Damaged blocks are refused whole: the store stays empty and unchanged, and nothing loops or
// overflows the stack on the way.
TEST_F(project_data_block, damaged_blocks_fail_cleanly)
{
    const auto nested = [](std::int32_t levels)
    {
        block_bytes b;
        b.i32(1);
        for (std::int32_t i = 0; i < levels; ++i)
            b.head("v", pd_vector).i32(1);
        b.head("leaf", pd_string).text("x");
        return b.str();
    };
    struct damaged_case
    {
        const char* what;
        std::string bytes;
    };
    const damaged_case cases[] = {
        {"empty data", ""},
        {"a count the data cannot hold", block_bytes().i32(0x7fffffff).head("A", pd_string).text("a").str()},
        {"a negative count", block_bytes().i32(-1).str()},
        {"a Vector count the data cannot hold",
         block_bytes().i32(1).head("V", pd_vector).i32(0x40000000).head("A", pd_string).text("a").str()},
        {"an unterminated text", block_bytes().i32(1).head("A", pd_string).str() + "abc"},
        {"a kind the writer never makes", block_bytes().i32(1).head("A", 7).text("a").str()},
        {"a good item, then a cut one",
         block_bytes().i32(2).head("A", pd_string).text("a").head("B", pd_decimal).str()},
    };
    for (const damaged_case& c : cases)
    {
        SCOPED_TRACE(c.what);
        put_block(c.bytes, 1);
        project_data_store store(1, true);
        EXPECT_EQ(store.load(), project_data_load_result::damaged);
        EXPECT_EQ(store.item_count(), 0);
        EXPECT_FALSE(store.is_changed());
    }

    // A cut inside items too deep to keep is damage all the same.
    put_block(nested(100000).substr(0, 100), 1);
    project_data_store cut(1, true);
    EXPECT_EQ(cut.load(), project_data_load_result::damaged);
}

namespace
{
// The path of `components` components, the last one `leaf`.
std::string path_of(std::int32_t components, const std::string& leaf)
{
    std::string path;
    for (std::int32_t i = 1; i < components; ++i)
        path += "c" + std::to_string(i) + "\\";
    return path + leaf;
}
} // namespace

// The store holds paths of up to 64 components. Its setters take no deeper one, so whatever it
// writes reads back whole; a block that holds deeper items (as earlier stores wrote them) reads
// without those, every other item kept.
TEST_F(project_data_block, the_writer_and_the_reader_keep_the_same_depth)
{
    EXPECT_EQ(project_data_store::max_path_depth, 64);
    project_data_store written(1, true);
    written.set_text_item(path_of(64, "deepest"), "64", "", "", false, false, pd_string, false);
    written.set_text_item(path_of(65, "too deep"), "65", "", "", false, false, pd_string, false);
    written.set_number_item(path_of(65, "n"), 1, "", "", false, false, "", "", "", false);
    written.set_text_item("top", "t", "", "", false, false, pd_string, false);
    EXPECT_NE(written.find_item(path_of(64, "deepest")), nullptr);
    EXPECT_EQ(project_data_store::find_item_deep(&written.get_items(), "too deep"), nullptr);
    EXPECT_EQ(project_data_store::find_item_deep(&written.get_items(), "n"), nullptr);
    save(written);

    project_data_store read(1, true);
    ASSERT_EQ(read.load(), project_data_load_result::loaded);
    EXPECT_EQ(names(&read.get_items()), (std::vector<std::string>{"c1", "top"}));
    EXPECT_EQ(at(read, path_of(64, "deepest")).text_value(), "64");
    EXPECT_EQ(at(read, "top").text_value(), "t");

    // A refused set leaves a change made before it to be written.
    project_data_store pending(1, true);
    pending.set_text_item("a", "a", "", "", false, false, pd_string, false);
    pending.set_text_item(path_of(65, "x"), "x", "", "", false, false, pd_string, false);
    EXPECT_TRUE(pending.is_changed());
}

TEST_F(project_data_block, items_deeper_than_the_store_holds_are_left_out_of_a_block)
{
    const auto nested = [](block_bytes& b, std::int32_t levels)
    {
        for (std::int32_t i = 0; i < levels; ++i)
            b.head("v", pd_vector).i32(1);
        b.head("leaf", pd_string).text("x");
    };
    struct deep_case
    {
        const char* what;
        std::int32_t vectors; // Vectors around the deep leaf
        std::string name;     // the deep leaf's name
    };
    const deep_case cases[] = {
        {"nesting of 64 Vectors", 64, "leaf"},
        {"nesting deeper than the stack would take", 100000, "leaf"},
        {"a name splitting into 65 components", 0, path_of(65, "x")},
        {"a name of 200 backslashes", 0, std::string(200, '\\')},
        {"63 Vectors around a name of two components", 63, "a\\b"},
    };
    for (const deep_case& c : cases)
    {
        SCOPED_TRACE(c.what);
        block_bytes b;
        b.i32(3).head("before", pd_string).text("b");
        for (std::int32_t i = 0; i < c.vectors; ++i)
            b.head("v", pd_vector).i32(1);
        b.head(c.name, pd_decimal).f64(2.5);
        b.head("after", pd_number).i32(7);
        put_block(b.str(), 1);
        project_data_store store(1, true);
        ASSERT_EQ(store.load(), project_data_load_result::loaded);
        EXPECT_EQ(names(&store.get_items()), (std::vector<std::string>{"before", "after"}));
        EXPECT_EQ(at(store, "after").numeric_value(), 7);
    }
    // 63 Vectors around a leaf make 64 components: that still reads.
    block_bytes within;
    within.i32(1);
    nested(within, 63);
    put_block(within.str(), 1);
    project_data_store deep(1, true);
    EXPECT_EQ(deep.load(), project_data_load_result::loaded);
    EXPECT_EQ(project_data_store::find_item_deep(&deep.get_items(), "leaf")->text_value(), "x");
}

TEST_F(project_data_block, every_cut_of_a_good_block_is_refused)
{
    project_data_store written(1, true);
    fill_nested(written);
    const std::string bytes = save(written);
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        put_block(bytes.substr(0, size), 1);
        project_data_store store(1, true);
        ASSERT_EQ(store.load(), project_data_load_result::damaged);
        ASSERT_EQ(store.item_count(), 0);
    }
}
