// The store's items, paths, setters, copies and counted references.
#include <cmath>
#include <limits>
#include <memory>

#include "GS/memory.h"
#include "framework/io/project_data_fixture.h"

using namespace Archi_frame;
using namespace project_data_testing;

namespace
{
// set_value_at_path with the descriptive fields that matter to a test.
bool put(project_data_item_list& list, const std::string& path, std::int32_t kind,
         const std::string& text = "", double value = 0, const std::string& type_name = "",
         const std::string& list_name = "", bool flags = false)
{
    // `flags` stands for limited, locked and null at once, so a test can't tell these three apart
    // through this helper. Unit, minimum and maximum are fixed texts, which makes it visible
    // whether an item took them over.
    return project_data_store::set_value_at_path(&list, path, kind, type_name, list_name, flags, flags, text,
                                                 value, "u", "lo", "hi", flags);
}

// Builds an item outside any list, for tests that need `append`, which unlike a path setter can
// put two items of one name side by side.
project_data_item string_item(const std::string& name, const std::string& text,
                              const std::string& type_name = "")
{
    return project_data_item(name, text, type_name, "", false, false, pd_string, false);
}
} // namespace

TEST(project_data_paths, inner_components_become_vectors_made_from_the_call)
{
    project_data_item_list list;
    // A is made on the way to B and takes the type name, list name and flags of the call, but not
    // its unit. B is stored as a Number, so 3.9 is cut to 3.
    EXPECT_TRUE(put(list, "A\\B", pd_number, "", 3.9, "T", "L", true));
    const project_data_item& a = *list.at(0);
    EXPECT_EQ(a.get_kind(), pd_vector);
    EXPECT_EQ(a.get_typename(), "T");
    EXPECT_EQ(a.get_listname(), "L");
    EXPECT_TRUE(a.is_limited_to_list() && a.is_locked() && a.is_null());
    EXPECT_EQ(a.get_unit_of_measure(), "");
    const project_data_item* b = project_data_store::find_item_in_list(&list, "A\\B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_kind(), pd_number);
    EXPECT_EQ(b->numeric_value(), 3.0);
    EXPECT_EQ(b->get_unit_of_measure(), "u");

    // A String on the way becomes an empty Vector that keeps its old text field.
    project_data_item_list other;
    put(other, "A", pd_string, "old");
    put(other, "A\\B", pd_string, "b");
    EXPECT_EQ(other.at(0)->get_kind(), pd_vector);
    EXPECT_EQ(other.at(0)->text_value(), "old");
    EXPECT_EQ(names(other.at(0)->sub_items()), std::vector<std::string>{"B"});

    // Kind 6 makes the Vectors on the way and no leaf, and still reports true.
    project_data_item_list vectors;
    EXPECT_TRUE(put(vectors, "A\\B", pd_vector));
    EXPECT_EQ(vectors.at(0)->get_kind(), pd_vector);
    EXPECT_EQ(item_list_count(vectors.at(0)->sub_items()), 0);
}

// Setting a value on an existing leaf does not simply give it the kind of the call. The kind it
// ends with depends on the old kind and on whether a text or a number comes in.
TEST(project_data_paths, leaf_conversions_follow_the_value_setters)
{
    struct leaf_case
    {
        const char* what;
        std::int32_t first_kind;
        std::int32_t second_kind;
        const char* text;
        double value;
        std::int32_t kind_after;
        const char* text_after;
        double value_after;
    };
    // A String given 2.5 becomes a Decimal although the call said Number, and its text is cleared.
    // A Number given a List text becomes a plain String. A Number takes a Decimal's 2.5 uncut, so
    // its kind alone doesn't promise a whole value.
    const leaf_case cases[] = {
        {"String given a number", pd_string, pd_number, "", 2.5, pd_decimal, "", 2.5},
        {"Number given a List text", pd_number, pd_list, "x", 0, pd_string, "x", 0},
        {"Number given a Decimal keeps its kind", pd_number, pd_decimal, "", 2.5, pd_number, "", 2.5},
        {"Complex given a Product text keeps its kind", pd_complex, pd_product, "y", 0, pd_complex, "y", 0},
        {"unknown kind changes nothing", pd_string, 9, "z", 7, pd_string, "first", 0},
    };
    for (const leaf_case& c : cases)
    {
        SCOPED_TRACE(c.what);
        project_data_item_list list;
        // Every case starts from text "first" and value 4, both different from what the second
        // call brings. What is left over from this call can therefore be told from what the second
        // one set.
        put(list, "X", c.first_kind, "first", 4);
        put(list, "X", c.second_kind, c.text, c.value);
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.at(0)->get_kind(), c.kind_after);
        EXPECT_EQ(list.at(0)->text_value(), c.text_after);
        // For the two text kinds the number is not compared, so `value_after` has no effect in
        // those rows.
        if (c.kind_after != pd_string && c.kind_after != pd_complex)
        {
            EXPECT_EQ(list.at(0)->numeric_value(), c.value_after);
        }
    }
}

// The second call gives an empty type name and a new list name, so "T" stays and "L" becomes "L2".
// Its unit, limits and flags are ignored even though they differ: for a leaf that is already
// there, only names that aren't empty and the value get through.
TEST(project_data_paths, existing_leaf_keeps_its_descriptive_fields_unless_given_names)
{
    project_data_item_list list;
    project_data_store::set_value_at_path(&list, "X", pd_decimal, "T", "L", true, true, "", 1, "m", "0", "9",
                                          true);
    project_data_store::set_value_at_path(&list, "X", pd_decimal, "", "L2", false, false, "", 2, "", "", "",
                                          false);
    const project_data_item& x = *list.at(0);
    EXPECT_EQ(x.get_typename(), "T");
    EXPECT_EQ(x.get_listname(), "L2");
    EXPECT_EQ(x.get_unit_of_measure(), "m");
    EXPECT_TRUE(x.is_limited_to_list() && x.is_locked() && x.is_null());
    EXPECT_EQ(x.numeric_value(), 2);
}

TEST(project_data_paths, numbers_outside_the_integer_range_saturate)
{
    project_data_item_list list;
    // 1e12 is far beyond the 32-bit maximum of 2147483647. Each leaf is appended, so the indexes
    // below follow the order of these calls.
    put(list, "big", pd_number, "", 1e12);
    put(list, "small", pd_number, "", -1e12);
    put(list, "nan", pd_number, "", std::nan(""));
    put(list, "neg", pd_number, "", -2.9);
    std::int32_t v = 0;
    ASSERT_TRUE(list.at(0)->get_integer(v));
    EXPECT_EQ(v, std::numeric_limits<std::int32_t>::max());
    // `v` still holds the previous result here. Since the four expected values all differ, a call
    // that left `v` alone would fail the next check even though its return value isn't tested.
    list.at(1)->get_integer(v);
    EXPECT_EQ(v, std::numeric_limits<std::int32_t>::min());
    list.at(2)->get_integer(v);
    EXPECT_EQ(v, 0);
    list.at(3)->get_integer(v);
    // Fractions are cut toward zero: -2.9 gives -2, not -3.
    EXPECT_EQ(v, -2);
}

TEST(project_data_paths, lookups)
{
    project_data_item_list list;
    put(list, "S", pd_string, "s");
    put(list, "V\\C", pd_string, "c", 0, "", "shown");
    // An empty path makes an item with an empty name. The lookup of a lone backslash finds it: the
    // component before the separator is empty, and as the item is a String the rest of the path is
    // ignored.
    put(list, "", pd_string, "unnamed");

    EXPECT_EQ(project_data_store::find_item_in_list(&list, "S\\B"), list.at(0)); // runs on past a String
    EXPECT_EQ(project_data_store::find_item_in_list(&list, "V\\B"), nullptr);    // missing inside a Vector
    EXPECT_EQ(project_data_store::find_item_in_list(&list, "S\\"), list.at(0));
    EXPECT_EQ(project_data_store::find_item_in_list(&list, "s"), nullptr); // case counts
    EXPECT_EQ(project_data_store::find_item_in_list(&list, "\\")->text_value(), "unnamed");
    EXPECT_EQ(project_data_store::find_item_in_list(nullptr, "S"), nullptr);
    // The list-name matcher takes the list name or else the name, at every component.
    EXPECT_EQ(project_data_store::find_item_by_list_name_in_list(&list, "V\\shown")->get_name(), "C");
    EXPECT_EQ(project_data_store::find_item_by_list_name_in_list(&list, "V\\C")->get_name(), "C");
    EXPECT_EQ(project_data_store::find_item_in_list(&list, "V\\shown"), nullptr);

    // An index equal to the count is already out of range and gives null, as does a negative one,
    // so callers may step past either end and test the result.
    EXPECT_EQ(project_data_item::child_at(&list, list.count()), nullptr);
    EXPECT_EQ(project_data_item::child_at(&list, -1), nullptr);
    EXPECT_EQ(project_data_item::child_at(&list, 0), list.at(0));
    EXPECT_EQ(item_list_count(nullptr), 0);
}

TEST(project_data_paths, deep_search_skips_vectors_and_goes_depth_first)
{
    project_data_item_list list;
    // The search finishes everything below A before it looks at the next top-level item. It enters
    // A, then the inner A, and finds "deep" there, ahead of "middle" one level up and "top" beside
    // the outer A. Searching for "A" gives null, because both items of that name are Vectors.
    put(list, "A\\A\\K", pd_string, "deep");
    put(list, "K", pd_string, "top");
    put(list, "A\\K", pd_string, "middle");
    EXPECT_EQ(project_data_store::find_item_deep(&list, "K")->text_value(), "deep");
    EXPECT_EQ(project_data_store::find_item_deep(&list, "A"), nullptr);
    EXPECT_EQ(project_data_store::find_item_deep(&list, "none"), nullptr);
}

TEST(project_data_paths, repeated_names_and_removal)
{
    project_data_item_list list;
    // `append` doesn't look for an item of the same name, so the list really holds X, Y and X.
    // Lookup takes the first match.
    list.append(std::make_unique<project_data_item>(string_item("X", "first")));
    list.append(std::make_unique<project_data_item>(string_item("Y", "y")));
    list.append(std::make_unique<project_data_item>(string_item("X", "second")));
    EXPECT_EQ(project_data_store::find_item_in_list(&list, "X")->text_value(), "first");

    // A copy keeps the first X, which took the second one's value.
    const project_data_item_list copy(list);
    EXPECT_EQ(names(&copy), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(copy.at(0)->text_value(), "second");

    // One call removes both items named X, not just the one a lookup would find, so a second call
    // has nothing left to remove and reports false.
    EXPECT_TRUE(project_data_store::remove_at_path(&list, "X"));
    EXPECT_EQ(names(&list), std::vector<std::string>{"Y"});
    EXPECT_FALSE(project_data_store::remove_at_path(&list, "X"));

    // The last component is compared whole: "V\" names an item called so, not V.
    project_data_item_list vectors;
    put(vectors, "V\\Z", pd_string, "z");
    // Removal is stricter here than lookup, where a trailing separator after a String still finds
    // the item.
    EXPECT_FALSE(project_data_store::remove_at_path(&vectors, "V\\"));
    EXPECT_FALSE(project_data_store::remove_at_path(&vectors, "V\\Q"));
    // Z exists only inside V, and inner components are looked for level by level from the top, so
    // this path fails at its first step.
    EXPECT_FALSE(project_data_store::remove_at_path(&vectors, "Z\\Q"));
    // Removing the last sub-item leaves V itself in place as an empty Vector.
    EXPECT_TRUE(project_data_store::remove_at_path(&vectors, "V\\Z"));
    EXPECT_EQ(item_list_count(vectors.at(0)->sub_items()), 0);
}

TEST(project_data_paths, put_item_stores_under_the_items_own_name)
{
    project_data_item_list list;
    const project_data_item c("C", "c", "T", "L", true, false, pd_list, false);
    // The path's last component only says where to look. As no B exists, the item is added under
    // its own name C, and "A\B" would still name nothing.
    EXPECT_TRUE(project_data_store::put_item_at_path(&list, "A\\B", &c));
    EXPECT_EQ(names(list.at(0)->sub_items()), std::vector<std::string>{"C"});
    EXPECT_EQ(list.at(0)->get_typename(), "T"); // the Vector made on the way
    EXPECT_TRUE(list.at(0)->is_limited_to_list());
    EXPECT_FALSE(project_data_store::put_item_at_path(&list, "A", nullptr));

    // A found leaf is assigned, name included.
    put(list, "D", pd_string, "d", 0, "keep");
    const project_data_item e("E", "e", "", "", false, false, pd_string, false);
    // After this, the item is no longer found under the path "D" that was used to reach it. The
    // empty type name of `e` does not wipe out "keep".
    project_data_store::put_item_at_path(&list, "D", &e);
    EXPECT_EQ(list.at(1)->get_name(), "E");
    EXPECT_EQ(list.at(1)->get_typename(), "keep");
}

// Each setter works on its own copy of a Vector with two sub-items, so one conversion can't
// influence the next.
TEST(project_data_item_values, value_setters)
{
    project_data_item_list two;
    put(two, "V\\a", pd_string, "a");
    put(two, "V\\b", pd_string, "b");
    project_data_item vector(*two.at(0));

    project_data_item emptied(vector);
    // On a Vector the exact text "Empty" is a command: the sub-items go and the kind stays. One
    // more letter makes it ordinary text, and the item becomes a String.
    emptied.set_text("Empty");
    EXPECT_EQ(emptied.get_kind(), pd_vector);
    EXPECT_EQ(item_list_count(emptied.sub_items()), 0);
    project_data_item texted(vector);
    texted.set_text("Emptyx");
    EXPECT_EQ(texted.get_kind(), pd_string);
    EXPECT_EQ(texted.text_value(), "Emptyx");

    project_data_item number(vector);
    // A number replaces the sub-items as well as the kind, so none of the Vector's old contents
    // stay reachable.
    number.set_integer(5);
    EXPECT_EQ(number.get_kind(), pd_number);
    EXPECT_EQ(item_list_count(number.sub_items()), 0);
    project_data_item decimal("d", 1.5, "", "", false, false, "", "", "", false);
    // `set_integer` turns a Decimal into a Number, but `set_number` doesn't turn it back. The item
    // then is a Number holding 2.9, and only `get_integer` cuts it, to 2.
    decimal.set_integer(7);
    EXPECT_EQ(decimal.get_kind(), pd_number);
    decimal.set_number(2.9); // a Number takes a double untruncated
    EXPECT_EQ(decimal.numeric_value(), 2.9);
    std::int32_t i = 0;
    EXPECT_TRUE(decimal.get_integer(i));
    EXPECT_EQ(i, 2);

    // A getter of the wrong type returns false and leaves the caller's variable as it was, so a
    // default put there beforehand survives.
    std::string out = "untouched";
    EXPECT_FALSE(decimal.get_text(out));
    EXPECT_EQ(out, "untouched");
    project_data_item_list* sub = nullptr;
    EXPECT_FALSE(decimal.get_vector(sub));
    EXPECT_TRUE(vector.get_vector(sub));
    EXPECT_EQ(item_list_count(sub), 2);
}

TEST(project_data_item_values, assignment_and_merging)
{
    project_data_item destination("D", "d", "keep", "keep list", false, false, pd_string, false);
    const project_data_item source("S", "s", "", "", true, true, pd_complex, true);
    // Assignment takes over the name, kind and flags, but an empty type name or list name in the
    // source leaves the destination's own. The two items can therefore still differ after an
    // assignment.
    destination = source;
    EXPECT_EQ(destination.get_name(), "S");
    EXPECT_EQ(destination.get_kind(), pd_complex);
    EXPECT_EQ(destination.get_typename(), "keep");
    EXPECT_EQ(destination.get_listname(), "keep list");
    EXPECT_TRUE(destination.is_locked());

    // update_value_from copies the value only; the receiver keeps its kind except for a Vector.
    project_data_item number("N", 3, "", "", false, false, "", "", "", false);
    // The result tells whether the value changed: going from 3 to 4.5 gives true, and the same 4.5
    // again gives false. The kind stays Number although the source is a Decimal.
    EXPECT_TRUE(
        number.update_value_from(project_data_item("N", 4.5, "", "", false, false, "", "", "", false)));
    EXPECT_EQ(number.get_kind(), pd_number);
    EXPECT_EQ(number.numeric_value(), 4.5);
    EXPECT_FALSE(
        number.update_value_from(project_data_item("N", 4.5, "", "", false, false, "", "", "", false)));

    project_data_item_list list;
    // `merge_item` reports a change in the same way: null changes nothing, the first merge adds
    // the item, and an equal one merged again gives false.
    EXPECT_FALSE(list.merge_item(nullptr));
    EXPECT_TRUE(list.merge_item(&source));
    EXPECT_FALSE(list.merge_item(&source));
}

// Copies whose source lives inside the destination must copy before destroying anything.
TEST(project_data_item_values, sources_inside_the_destination_survive)
{
    // Both paths share A and B, which makes one B with two sub-items. The cases below then use B
    // or its contents as the source for something that owns them.
    project_data_item_list list;
    put(list, "A\\B\\C", pd_string, "c");
    put(list, "A\\B\\D", pd_string, "d");
    project_data_item& a = *list.at(0);
    project_data_item& b = *a.sub_items()->at(0);

    project_data_item first(a);
    project_data_item& first_b = *first.sub_items()->at(0);
    // The list passed in belongs to B, which is itself among the sub-items being replaced.
    // Afterwards `first` holds C and D directly and B is gone, so `first_b` must not be used
    // again.
    first.set_vector(*first_b.sub_items());
    EXPECT_EQ(names(first.sub_items()), (std::vector<std::string>{"C", "D"}));

    project_data_item second(a);
    // The source is the destination's own sub-item, so clearing the old sub-items first would
    // destroy B before its name and contents were read.
    second = *second.sub_items()->at(0);
    EXPECT_EQ(second.get_name(), "B");
    EXPECT_EQ(names(second.sub_items()), (std::vector<std::string>{"C", "D"}));

    // The text comes from C, which goes away when `b` turns from a Vector into a String. This step
    // works on the real tree, not on a copy, so B is a String from here on.
    b.set_text(b.sub_items()->at(0)->text_value());
    EXPECT_EQ(b.get_kind(), pd_string);
    EXPECT_EQ(b.text_value(), "c");

    // A is overwritten by its own sub-item, which ends the life of the old B. The check goes
    // through the list again and doesn't use the reference `b`.
    EXPECT_TRUE(project_data_store::put_item_at_path(&list, "A", a.sub_items()->at(0)));
    EXPECT_EQ(list.at(0)->get_name(), "B");
}

TEST(project_data_item_values, long_paths_do_not_exhaust_the_stack)
{
    // This makes 20000 nested Vectors, all named "n", with one leaf at the bottom. Setting, both
    // searches and removal each have to get through every level, and so does destroying the list
    // at the end of the test. Recursion with one stack frame per level could run out of stack.
    std::string path;
    for (int i = 0; i < 20000; ++i)
        path += "n\\";
    path += "leaf";
    project_data_item_list list;
    put(list, path, pd_string, "deep");
    EXPECT_EQ(project_data_store::find_item_in_list(&list, path)->text_value(), "deep");
    EXPECT_EQ(project_data_store::find_item_deep(&list, "leaf")->text_value(), "deep");
    EXPECT_TRUE(project_data_store::remove_at_path(&list, path));
}

// Copies walk the whole tree: a deep one must not take stack in proportion to its depth.
TEST(project_data_item_values, deep_trees_copy_whole)
{
    // `path` keeps its trailing separator, so a leaf name can be added to it directly. Used alone,
    // it leads to the innermost "n", whose sub-items are checked below.
    std::string path;
    for (int i = 0; i < 100000; ++i)
        path += "n\\";
    project_data_item_list list;
    put(list, path + "leaf", pd_string, "deep");
    put(list, path + "more", pd_decimal, "", 1.5);
    put(list, "top", pd_number, "", 2);

    // A deep Vector after an item of its name collapses into it, which takes a copy of its sub-items.
    project_data_item_list twice;
    // The String comes first so that the deep Vector is the duplicate. Copying `twice` then has to
    // change the kind of the first "n" and give it the whole tree below the second.
    twice.append(std::make_unique<project_data_item>(string_item("n", "was text")));
    const project_data_item* item = twice.append(std::make_unique<project_data_item>(*list.at(0)));
    EXPECT_EQ(project_data_store::find_item_deep(item->sub_items(), "leaf")->text_value(), "deep");
    const project_data_item_list collapsed(twice);
    ASSERT_EQ(collapsed.count(), 1);
    EXPECT_EQ(collapsed.at(0)->get_kind(), pd_vector);
    EXPECT_EQ(names(project_data_store::find_item_in_list(&collapsed, path)->sub_items()),
              (std::vector<std::string>{"leaf", "more"}));
    EXPECT_EQ(project_data_store::find_item_in_list(&collapsed, path + "more")->numeric_value(), 1.5);

    // List assignment, as set_vector and assign_items use it, keeps the order.
    twice = list;
    EXPECT_EQ(names(&twice), (std::vector<std::string>{"n", "top"}));
    EXPECT_EQ(project_data_store::find_item_in_list(&twice, path + "leaf")->text_value(), "deep");
}

class project_data_refs : public project_data_test
{
};

TEST_F(project_data_refs, the_last_release_of_a_changed_store_writes_it_back)
{
    // The 7 is the version the written block must carry. The second argument ties the store to the
    // project; with false, as for `loose` below, a release writes nothing.
    project_data_store store(7, true);
    EXPECT_FALSE(store.is_changed());
    {
        project_data_ref first(&store);
        project_data_ref second = first;
        EXPECT_EQ(store.get_reference_count(), 2u);
        first->set_text_item("A", "a", "", "", false, false, pd_string, false);
        EXPECT_TRUE(store.is_changed());
        // The count drops only once for the two calls. If it dropped twice, it would reach zero
        // while `second` still refers to the store, and the block would be written too early.
        first.release();
        first.release(); // a second release does nothing
        EXPECT_EQ(store.get_reference_count(), 1u);
        // The store is changed, but a reference is left, so nothing has been written yet. `second`
        // going out of scope at the brace below is the last release and does the writing.
        EXPECT_EQ(stored_block(), nullptr);
    }
    EXPECT_EQ(store.get_reference_count(), 0u);
    ASSERT_NE(stored_block(), nullptr);
    EXPECT_EQ(stored_block()->version, 7);
    EXPECT_EQ(stored_block()->platform, 0x5757);
    EXPECT_FALSE(store.is_changed());

    // Unchanged, read-only or kept out of the project: nothing is written.
    vqhost::model().clear_module_data();
    project_data_ref(&store).release();
    // Setting an item directly on the store marks it changed but writes nothing; only a release
    // does that.
    store.set_text_item("B", "b", "", "", false, false, pd_string, false);
    store.set_read_only(true);
    project_data_ref(&store).release();
    EXPECT_EQ(stored_block(), nullptr);
    // A read-only store stays marked as changed after its last release, so the change is not
    // forgotten. The `loose` store below also writes nothing, but its mark is cleared.
    EXPECT_TRUE(store.is_changed());

    project_data_store loose(7, false);
    loose.set_text_item("A", "a", "", "", false, false, pd_string, false);
    project_data_ref(&loose).release();
    EXPECT_EQ(stored_block(), nullptr);
    EXPECT_FALSE(loose.is_changed());
}

TEST_F(project_data_refs, a_failed_write_keeps_the_change_for_the_next_release)
{
    // A copy of the working table with one function replaced makes only the storing step fail. The
    // lambda captures nothing, which lets it convert to the plain function pointer the table
    // holds.
    host_function_table failing = *vqhost_function_table();
    failing.host_module_data_store = [](const host_module_data*, const GS::UniString*) -> GSErrCode
    { return static_cast<GSErrCode>(0x80000001u); };
    project_data_store store(1, true);
    store.set_text_item("A", "a", "", "", false, false, pd_string, false);

    bind_host(&failing);
    project_data_ref(&store).release();
    EXPECT_TRUE(store.is_changed());

    // The working table comes back first, so that the next failure can come only from allocation
    // and not from the replaced function.
    bind_host(vqhost_function_table());
    vqhost::set_allocation_failure_after(0);
    project_data_ref(&store).release(); // nothing can be allocated: no crash, no write
    // Allocation must work again before the final release, which is expected to succeed.
    vqhost::set_allocation_failure_after(-1);
    EXPECT_TRUE(store.is_changed());
    EXPECT_EQ(stored_block(), nullptr);

    // No item was set since the two failures. The write happens purely because the mark was kept,
    // and only now, after success, is it cleared.
    project_data_ref(&store).release();
    EXPECT_FALSE(store.is_changed());
    EXPECT_NE(stored_block(), nullptr);
}
