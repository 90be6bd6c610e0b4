// The store's block in the project: its bytes, round trips through module data, and damaged blocks.
#include <memory>
#include <vector>

#include "GS/memory.h"
#include "framework/core/memory_stream.h"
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

    // A cut deep inside the nesting is damage all the same.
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

// The setters take paths of any depth and the reader reads any nesting: whatever the store holds
// comes back whole.
TEST_F(project_data_block, paths_of_any_depth_are_written_and_read_back)
{
    project_data_store written(1, true);
    written.set_text_item(path_of(65, "deep"), "65", "", "", false, false, pd_string, false);
    written.set_text_item("top", "t", "", "", false, false, pd_string, false);
    EXPECT_EQ(at(written, path_of(65, "deep")).text_value(), "65");
    const std::string bytes = save(written);

    project_data_store read(1, true);
    ASSERT_EQ(read.load(), project_data_load_result::loaded);
    EXPECT_EQ(names(&read.get_items()), (std::vector<std::string>{"c1", "top"}));
    EXPECT_EQ(at(read, path_of(65, "deep")).text_value(), "65");
    EXPECT_EQ(at(read, "top").text_value(), "t");
    vqhost::model().clear_module_data();
    EXPECT_EQ(save(read), bytes);
}

// Far deeper than recursion would take, with items beside the chain at its top, in its middle and
// at its bottom: the order and every field survive, and reading back writes the same bytes.
TEST_F(project_data_block, a_tree_nested_20000_levels_deep_round_trips)
{
    constexpr std::int32_t levels = 20000;
    project_data_store written(1, true);
    written.set_text_item("first", "f", "", "", false, false, pd_string, false);
    written.set_decimal_item(path_of(levels, "bottom"), 0.5, "D", "L", true, false, "m", "0", "1", true);
    written.set_number_item(path_of(levels / 2, "middle"), 9, "", "", false, true, "", "", "", false);
    written.set_text_item(path_of(levels, "after bottom"), "b", "", "", false, false, pd_list, false);
    written.set_text_item("last", "l", "", "", false, false, pd_string, false);
    const std::string bytes = save(written);
    ASSERT_FALSE(written.is_changed());

    project_data_store read(1, true);
    ASSERT_EQ(read.load(), project_data_load_result::loaded);
    EXPECT_EQ(names(&read.get_items()), (std::vector<std::string>{"first", "c1", "last"}));
    const project_data_item& bottom = at(read, path_of(levels, "bottom"));
    EXPECT_EQ(bottom.numeric_value(), 0.5);
    EXPECT_EQ(bottom.get_unit_of_measure(), "m");
    EXPECT_TRUE(bottom.is_null());
    EXPECT_EQ(names(at(read, path_of(levels, "")).sub_items()),
              (std::vector<std::string>{"bottom", "after bottom"}));
    EXPECT_EQ(names(at(read, path_of(levels / 2, "")).sub_items()),
              (std::vector<std::string>{"c" + std::to_string(levels / 2), "middle"}));
    vqhost::model().clear_module_data();
    EXPECT_EQ(save(read), bytes);

    // A copy of the deep tree writes the same bytes as well.
    project_data_store copied(1, true);
    copied.assign_items(&read.get_items());
    copied.set_text_item("last", "l", "", "", false, false, pd_string, false);
    vqhost::model().clear_module_data();
    EXPECT_EQ(save(copied), bytes);
}

// Blocks as earlier stores wrote them: deep nesting and names splitting into many components read
// whole, the items around them kept in order.
TEST_F(project_data_block, deeply_nested_records_in_a_block_are_kept)
{
    struct deep_case
    {
        const char* what;
        std::int32_t vectors; // Vectors around the deep leaf
        std::string name;     // the deep leaf's name
        std::string path;     // where it is found
    };
    std::string vectors_path;
    for (std::int32_t i = 0; i < 100000; ++i)
        vectors_path += "v\\";
    const deep_case cases[] = {
        {"nesting of 65 Vectors", 65, "leaf", std::string(vectors_path, 0, 130) + "leaf"},
        {"nesting of 100000 Vectors", 100000, "leaf", vectors_path + "leaf"},
        {"a name splitting into 65 components", 0, path_of(65, "x"), path_of(65, "x")},
        {"a name of 200 backslashes", 0, std::string(200, '\\'), std::string(200, '\\')},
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
        ASSERT_EQ(store.item_count(), 3);
        EXPECT_EQ(store.get_items().at(0)->get_name(), "before");
        EXPECT_EQ(at(store, c.path).numeric_value(), 2.5);
        EXPECT_EQ(at(store, c.path).get_kind(), pd_decimal);
        EXPECT_EQ(store.get_items().at(2)->get_name(), "after");
    }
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

namespace
{
std::unique_ptr<project_data_item_list> list_of(std::vector<std::unique_ptr<project_data_item>> items)
{
    auto list = std::make_unique<project_data_item_list>();
    for (auto& item : items)
        list->append(std::move(item));
    return list;
}

std::unique_ptr<project_data_item> vector_item(const std::string& name,
                                               std::vector<std::unique_ptr<project_data_item>> items,
                                               const std::string& type_name, bool limit, bool locked,
                                               bool null)
{
    return std::make_unique<project_data_item>(name, list_of(std::move(items)), type_name, "VL", limit,
                                               locked, null);
}

// Every kind, the descriptive fields and null flags set here and there, Vectors nested three deep
// and one empty Vector: made directly, not through the setters, so the writer sees fields the
// reader would drop.
project_data_item_list mixed_tree()
{
    std::vector<std::unique_ptr<project_data_item>> deep;
    deep.push_back(
        std::make_unique<project_data_item>("Ratio", -2.5, "D", "", false, false, "m", "-9", "9", true));
    deep.push_back(
        std::make_unique<project_data_item>("Pick", "a", "", "Choices", true, false, pd_list, false));
    std::vector<std::unique_ptr<project_data_item>> mid;
    auto count =
        std::make_unique<project_data_item>("Count", 7, "N", "", false, true, "pcs", "0", "10", true);
    count->set_number(7.75); // written truncated
    mid.push_back(std::move(count));
    mid.push_back(vector_item("Deep", std::move(deep), "T3", false, false, true));
    mid.push_back(vector_item("Empty", {}, "", false, false, false));
    std::vector<std::unique_ptr<project_data_item>> root;
    root.push_back(
        std::make_unique<project_data_item>("Label", "hello", "T", "", false, false, pd_string, true));
    root.push_back(vector_item("Mid", std::move(mid), "T2", false, true, false));
    root.push_back(std::make_unique<project_data_item>("Prod", "p", "", "", false, false, pd_product, false));
    project_data_item_list top;
    top.append(vector_item("Root", std::move(root), "T1", true, false, true));
    top.append(std::make_unique<project_data_item>("Price", 1.25, "", "", false, false, "", "", "", true));
    top.append(
        std::make_unique<project_data_item>("Kind", "c", "Group", "", false, false, pd_complex, false));
    return top;
}

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
} // namespace

// The writer's bytes for a tree of every kind, as the store has always written them.
TEST_F(project_data_block, a_mixed_tree_writes_the_same_bytes_as_before)
{
    // The records one by one, depth first.
    const char* const records[] = {
        "03000000",                                                       // 3 top-level items
        "526f6f740006000000543100564c0001000100000003000000",             // Root, a Vector of 3
        "4c6162656c000000000054000000000100000068656c6c6f00",             // Label, "hello"
        "4d69640006000000543200564c0000010000000003000000",               // Mid, a Vector of 3
        "436f756e7400040000004e000000010170637300300031300007000000",     // Count, 7.75 as 7
        "446565700006000000543300564c0000000100000002000000",             // Deep, a Vector of 2
        "526174696f00050000004400000000016d002d3900390000000000000004c0", // Ratio, -2.5
        "5069636b00030000000043686f69636573000100000000006100",           // Pick, "a"
        "456d707479000600000000564c0000000000000000000000",               // Empty, a Vector of 0
        "50726f64000100000000000000000000007000",                         // Prod, "p"
        "507269636500050000000000000001000000000000000000f43f",           // Price, 1.25
        "4b696e64000200000047726f757000000000000000006300",               // Kind, "c"
    };
    std::string expected;
    for (const char* record : records)
        expected += record;
    const project_data_item_list tree = mixed_tree();
    memory_stream out;
    project_data_store::write_items(&tree, out);
    EXPECT_EQ(hex(std::string(*out.get_data(), static_cast<std::size_t>(out.get_size()))), expected);

    // One item's record is its part of the list's bytes.
    memory_stream root;
    project_data_store::write_item(*tree.at(0), root);
    std::string root_expected;
    for (std::size_t i = 1; i <= 9; ++i) // Root and everything below it
        root_expected += records[i];
    EXPECT_EQ(hex(std::string(*root.get_data(), static_cast<std::size_t>(root.get_size()))), root_expected);

    // The store writes its top level the same way, and a copy of the tree is the same tree.
    project_data_store store(1, true);
    store.set_text_item("x", "x", "", "", false, false, pd_string, false);
    store.assign_items(&tree);
    EXPECT_EQ(hex(save(store)), expected);
}
