/*
 * Tests the parameter list on its own, through test_list: reading from and writing to host
 * handles, lookup by name, copying, merging, typed access and resizing. Data starts as
 * stored_parameter values, is turned into a list directly or by way of a handle, and is compared
 * again after the operation. The counter named changes records how often the list marked its owner
 * as modified, so the tests can tell a stored change from a refused one. Handles made here are
 * released by the test that holds them, after the list has finished reading.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/archi_exception.h"
#include "framework/library/archi_parameter_memo.h"
#include "library_fixture.h"

using namespace Archi_frame;
using vqhost::stored_parameter;

namespace
{
using parameter_list_test = library_test;

// Ten parameters of differing types, with "keys" as the one array. Several tests rely on the count
// and order: the written handle must be 10 * 1080 bytes, and reversing the list must make it
// unequal.
std::vector<stored_parameter> label_parameters()
{
    return {
        stored_parameter::text("viewType", u"plan"),
        stored_parameter::text_array("keys", 3, 1, {u"A1", u"B2", u"C3"}),
        stored_parameter::number("key_on", HOST_PARAM_TYPE_BOOLEAN, 1),
        stored_parameter::number("outline", HOST_PARAM_TYPE_SWITCH, 1),
        stored_parameter::number("count", HOST_PARAM_TYPE_INTEGER, 7),
        stored_parameter::number("pen", HOST_PARAM_TYPE_PEN, 12),
        stored_parameter::number("ratio", HOST_PARAM_TYPE_REAL, 0.5),
        stored_parameter::number("A", HOST_PARAM_TYPE_LENGTH, 1.2),
        stored_parameter::number("line", HOST_PARAM_TYPE_LINETYPE, 3),
        stored_parameter::number("turn", HOST_PARAM_TYPE_ANGLE, 0.25),
    };
}

TEST_F(parameter_list_test, a_parameter_handle_is_read_by_its_size_or_a_count_that_fits)
{
    GSHandle h = vqhost::make_parameter_handle(
        {stored_parameter::number("a", 4, 1), stored_parameter::number("b", 4, 2)});
    // One parameter takes 1080 bytes, so two take 2160 and the new size is no whole multiple. With
    // a count of 0 the number comes from the size, 2500 / 1080 rounded down to 2; the tail must
    // not be read as a third parameter.
    ASSERT_NE(BMReallocHandle(h, 2500, 0, 0), nullptr); // a stray tail of 340 bytes
    host_element_memo memo{};
    memo.handles[HOST_MEMO_PARAMS] = h;
    test_list list;
    EXPECT_TRUE(list.read_parameters(memo, 0));
    EXPECT_EQ(list.get_parameters().size(), 2u);
    EXPECT_TRUE(list.read_parameters(memo, 1));
    EXPECT_EQ(list.get_parameters().size(), 1u);
    EXPECT_TRUE(list.read_parameters(memo, 40)) << "a count beyond the handle reads what it holds";
    EXPECT_EQ(list.get_parameters().size(), 2u);
    // Reading locks a handle to get at its bytes; the lock must be gone afterwards or the host
    // could not move or resize the block.
    EXPECT_EQ(BMGetHandleState(h), BM_HANDLE_UNLOCKED);
    vqhost::dispose_parameter_handle(&h);
}

TEST_F(parameter_list_test, a_type_code_without_a_class_leaves_the_list_empty)
{
    // The unknown type stands last, after two readable parameters. An empty list therefore shows
    // that a failure drops what was already read, not just the bad entry.
    stored_parameter unknown = stored_parameter::number("odd", 16, 0);
    GSHandle h = vqhost::make_parameter_handle(
        {stored_parameter::text("s", u"x"), stored_parameter::number("i", 1, 2), unknown});
    test_list list;
    EXPECT_FALSE(list.read_parameter_handle(h));
    EXPECT_FALSE(list.has_parameters());
    // A handle of zero bytes is a valid list without parameters, so it counts as success, unlike
    // the unknown type above.
    GSHandle empty = BMAllocateHandle(0, ALLOCATE_CLEAR, 0);
    EXPECT_TRUE(list.read_parameter_handle(empty));
    BMKillHandle(&empty);
    vqhost::dispose_parameter_handle(&h);
}

TEST_F(parameter_list_test, names_are_found_without_regard_to_case_first_in_list_order)
{
    test_list list({stored_parameter::number("Keys", 4, 1), stored_parameter::number("keys", 4, 2)});
    EXPECT_EQ(list.find_parameter("KEYS"), list.parameter_at(0));
    EXPECT_EQ(list.find_parameter("missing"), nullptr);
    EXPECT_EQ(list.parameter_at(2), nullptr);
    EXPECT_EQ(list.parameter_at(-1), nullptr);
    EXPECT_EQ(list.parameter_count(), 2);
}

TEST_F(parameter_list_test, writing_and_reading_back_gives_the_same_list)
{
    test_list list(label_parameters());
    host_element_memo memo{};
    ASSERT_TRUE(list.write_parameters(memo));
    ASSERT_EQ(BMGetHandleSize(memo.handles[HOST_MEMO_PARAMS]), 10 * 1080);
    // The handle is first decoded by the host side's own reader. A mistake made in the same way by
    // the list's writing and reading would otherwise cancel out in the round trip below.
    EXPECT_EQ(vqhost::read_parameter_handle(memo.handles[HOST_MEMO_PARAMS]), label_parameters());
    test_list again;
    ASSERT_TRUE(again.read_parameters(memo, 0));
    EXPECT_TRUE(again.equals(list));
    vqhost::dispose_parameter_handle(&memo.handles[HOST_MEMO_PARAMS]);
}

TEST_F(parameter_list_test, copies_assignment_comparison_and_merges)
{
    test_list list(label_parameters());
    // The cast selects the base class's assignment. Assigning a list to itself must not delete its
    // parameters before copying them, so all ten have to survive.
    static_cast<Archi_parameter_memo&>(list) = list;
    EXPECT_EQ(list.parameter_count(), 10);
    test_list copy(list);
    EXPECT_TRUE(copy.equals(list));
    EXPECT_NE(copy.parameter_at(0), list.parameter_at(0)) << "a copy owns clones";

    std::vector<stored_parameter> reversed = label_parameters();
    std::reverse(reversed.begin(), reversed.end());
    test_list other_order(reversed);
    EXPECT_FALSE(other_order.equals(list));

    // Merging copies values into parameters the target already has. "Keys" takes "a" and "b" in
    // its first two rows and keeps its length of 5 and its row 2, "3". "ratio" stays 9 because the
    // source's is of another class, "extra" is not added, and the owner is not marked.
    test_list target({stored_parameter::text_array("Keys", 5, 1, {u"1", u"2", u"3", u"4", u"5"}),
                      stored_parameter::number("ratio", HOST_PARAM_TYPE_REAL, 9)});
    test_list source({stored_parameter::text_array("keys", 2, 1, {u"a", u"b"}),
                      stored_parameter::number("ratio", HOST_PARAM_TYPE_LENGTH, 1), // another class
                      stored_parameter::number("extra", HOST_PARAM_TYPE_REAL, 1)});
    EXPECT_TRUE(target.merge_from_memo(source, true));
    EXPECT_EQ(target.get_dim1("Keys"), 5);
    EXPECT_EQ(target.get_string("Keys", 1), u"b");
    EXPECT_EQ(target.get_string("Keys", 2), u"3");
    EXPECT_EQ(target.get_real("ratio"), 9);
    EXPECT_EQ(target.parameter_count(), 2);
    EXPECT_EQ(target.changes, 0);
}

TEST_F(parameter_list_test, typed_getters_accept_subclasses_and_convert)
{
    test_list list(label_parameters());
    EXPECT_EQ(list.get_string("VIEWTYPE"), u"plan");
    EXPECT_TRUE(list.get_boolean("outline")) << "a switch is a boolean";
    EXPECT_EQ(list.get_integer("count"), 7.0);
    EXPECT_EQ(list.get_integer("pen"), 12.0) << "a pen is an integer";
    EXPECT_EQ(list.get_pen("pen"), 12);
    EXPECT_EQ(list.get_line_type("line"), 3);
    EXPECT_EQ(list.get_real("A"), 1.2) << "a length is a real";
    EXPECT_EQ(list.get_length("A"), 1.2);
    EXPECT_EQ(list.get_angle("turn"), 0.25);
    // Reading past the end yields the default and does not enlarge the array. The dimension
    // getters are equally lenient: a missing name gives 0, where the typed value getters raise an
    // exception.
    EXPECT_EQ(list.get_string("keys", 5), u"") << "a cell outside the array is the default";
    EXPECT_EQ(list.get_dim1("keys"), 3);
    EXPECT_EQ(list.get_dim1("viewType"), 1);
    EXPECT_EQ(list.get_dim2("missing"), 0);
}

// One failing call with the parameter and type words its message must contain. The lambdas capture
// nothing, so they convert to the plain function pointer.
struct mistyped
{
    const char* name;
    const char* type_name;
    void (*call)(test_list&);
};

TEST_F(parameter_list_test, a_missing_or_mistyped_parameter_raises_with_the_exact_text)
{
    // Subclasses are accepted in one direction: a length may be read as a real, but the real
    // "ratio" is no length, and the integer "count" is no pen. reset_parameter asks for no
    // particular type, so its message says "unknown".
    const mistyped rows[] = {
        {"viewType", "string", [](test_list& l) { l.get_string("viewType_"); }},
        {"count", "pen", [](test_list& l) { l.get_pen("count"); }},
        {"ratio", "length", [](test_list& l) { l.get_length("ratio"); }},
        {"count", "line type", [](test_list& l) { l.set_line_type("count", 1); }},
        {"keys", "boolean", [](test_list& l) { l.set_boolean("keys", true); }},
        {"gone", "unknown", [](test_list& l) { l.reset_parameter("gone"); }},
    };
    test_list list(label_parameters());
    for (const mistyped& row : rows)
    {
        SCOPED_TRACE(row.type_name);
        try
        {
            row.call(list);
            ADD_FAILURE() << "no exception";
        }
        catch (const Archi_except_param& e)
        {
            // The string row calls with "viewType_", which is missing, while the row's name field
            // holds the existing "viewType"; the expected name is adjusted for that row.
            const std::string name = std::string(row.type_name) == "string" ? "viewType_" : row.name;
            EXPECT_EQ(e.get_system_message(), "Attempt to access missing parameter in library part ''.\n"
                                              "The missing parameter is '" +
                                                  name + "', of type " + row.type_name + ".");
        }
    }
    // Two of the rows are setters, so this shows that the type check comes before the owner is
    // marked.
    EXPECT_EQ(list.changes, 0);
}

TEST_F(parameter_list_test, setters_store_one_cell_and_mark_the_owner_only_when_stored)
{
    test_list list(label_parameters());
    // Fractions are cut toward zero, not rounded: 3.7 becomes 3 and -3.7 becomes -3. Rounding down
    // would give -4.
    EXPECT_TRUE(list.set_pen("pen", 3.7));
    EXPECT_EQ(list.get_pen("pen"), 3);
    EXPECT_TRUE(list.set_pen("pen", -3.7));
    EXPECT_EQ(list.get_pen("pen"), -3);
    EXPECT_EQ(list.changes, 2);

    // "keys" has rows 0 to 2. Without permission to grow, row 5 is refused and nothing is marked;
    // with it, the array becomes 6 rows long and the counter rises by one.
    EXPECT_FALSE(list.set_string("keys", u"Z", 5, 0, false));
    EXPECT_EQ(list.changes, 2);
    EXPECT_TRUE(list.set_string("keys", u"Z", 5, 0, true));
    EXPECT_EQ(list.get_dim1("keys"), 6);
    EXPECT_EQ(list.get_string("keys", 5), u"Z");
    EXPECT_EQ(list.changes, 3);

    EXPECT_TRUE(list.resize_parameter("keys", 2, 3));
    EXPECT_EQ(list.changes, 4);
    // Resizing a missing parameter reports false, whereas resetting one raises an exception.
    EXPECT_FALSE(list.resize_parameter("missing", 1, 1));
    // Row 1, column 2 is the last cell of the new 2 by 3 array. This store brings the counter from
    // 4 to 5, so the reset that follows must leave it at 5 while clearing all six cells.
    ASSERT_TRUE(list.set_string("keys", u"q", 1, 2));
    EXPECT_TRUE(list.reset_parameter("keys"));
    for (std::int32_t r = 0; r < 2; ++r)
        for (std::int32_t c = 0; c < 3; ++c)
            EXPECT_EQ(list.get_string("keys", r, c), u"");
    EXPECT_EQ(list.changes, 5) << "resetting does not mark the owner";
}
} // namespace
