// Attribute queries on the store, and the compact form of their answers.
#include <cstring>

#include "framework/io/project_data_fixture.h"
#include "framework/io/project_data_query.h"

using namespace Archi_frame;
using namespace project_data_testing;

namespace
{
// The answer decoded: texts as they stand, numbers as "#" and the value.
std::vector<std::string> answer(const project_data_query& q)
{
    std::vector<std::string> out;
    // The text area is reached through a handle, hence the double step to its bytes. An entry
    // above zero is a 1-based index into the numbers. A negative one is a text's offset negated,
    // less one: -4 leads to `area + 3`, and the text runs from there to its zero byte.
    const char* area = *q.get_text_area().get_data();
    for (std::int32_t i = 0; i < q.get_value_count(); ++i)
    {
        const std::int32_t e = q.get_entries()[i];
        if (e > 0)
        {
            // A value that survives the round trip through an integer is printed without decimals,
            // so 7 gives "#7", while 2.5 gives "#2.500000" because `std::to_string` writes six
            // decimals for a double. Expected values in the tests have to be spelled this way.
            const double v = q.get_numbers()[e - 1];
            out.push_back("#" + (v == static_cast<std::int32_t>(v)
                                     ? std::to_string(static_cast<std::int32_t>(v))
                                     : std::to_string(v)));
        }
        else
            out.emplace_back(area - e - 1);
    }
    return out;
}

using values = std::vector<std::string>;

// The store is built anew for each test, so items added by one test don't reach another. It needs
// no bound host, since the queries work on items set directly here.
class project_data_queries : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        store.set_text_item("Text", "hello", "", "", false, false, pd_string, false);
        store.set_text_item("Yes", "Yes", "Yes/No", "", false, false, pd_string, false);
        store.set_text_item("LowerYes", "yes", "Yes/No", "", false, false, pd_string, false);
        store.set_text_item("P", "product text", "", "", false, false, pd_product, false);
        // The list name of this item is what P answers to a "Complex" query. The Product's own
        // text "product text" appears in none of the answers.
        store.set_text_item("SproutlineFile\\Products\\P", "", "", "Shown product", false, false, pd_string,
                            false);
        // A Complex item is resolved through its type name and its text: "Finishes" and "F1" lead
        // to ComplexValues\Finishes\F1, whose list name "Polished" is the answer.
        store.set_text_item("Finish", "F1", "Finishes", "", false, false, pd_complex, false);
        store.set_text_item("ComplexValues\\Finishes\\F1", "", "", "Polished", false, false, pd_string,
                            false);
        // Each descriptive field has its own value, so an answer taken from the wrong field shows
        // up. Of the three flags, limited and null are set and locked is not.
        store.set_decimal_item("Width", 2.5, "W", "Widths", true, false, "mm", "1", "10", true);
        for (const char* name : {"a", "b", "c", "d", "e"})
            store.set_text_item(std::string("Five\\") + name, name, "", "", false, false, pd_string, false);
        store.set_text_item("Nest\\First", "f", "", "", false, false, pd_string, false);
        store.set_text_item("Nest\\V\\Deep", "d", "", "", false, false, pd_string, false);
        store.set_number_item("Nest\\N", 7, "", "", false, false, "", "", "", false);
    }

    // The query about the item at the path; with `value_only` its value as a list's item gives it.
    values ask(const std::string& path, const std::string& attribute, std::int32_t capacity = 0,
               bool value_only = false)
    {
        // A path that finds nothing leaves the query empty, so it looks the same as an item with
        // no values. A capacity of 0 sets no limit: "Five" then gives all five of its texts.
        project_data_query q(path, attribute, capacity);
        if (const project_data_item* item = store.find_item(path))
        {
            if (value_only)
                store.append_item_value(q, *item, true);
            else
                store.query_attribute(q, *item);
        }
        return answer(q);
    }

    project_data_store store{1, false};
};
} // namespace

TEST_F(project_data_queries, attributes)
{
    struct attribute_case
    {
        const char* path;
        const char* attribute;
        values expected;
        bool value_only = false;
    };
    // Flags are answered as numbers, the other descriptive fields as texts, even the minimum and
    // maximum. With the type name "Yes/No" the text becomes a number, 1 for exactly "Yes" and 0
    // for "yes". "complexish" resolves just as a word that merely begins with "complex" would, so
    // the attribute is not compared whole.
    const attribute_case cases[] = {
        {"Width", "TypeName", {"W"}}, // attributes are lower-cased
        {"Width", "listname", {"Widths"}},
        {"Width", "unitofmeasure", {"mm"}},
        {"Width", "minimum", {"1"}},
        {"Width", "maximum", {"10"}},
        {"Width", "limit2list", {"#1"}},
        {"Width", "islocked", {"#0"}},
        {"Width", "isnull", {"#1"}},
        {"Width", "", {"#2.500000"}},
        {"Five", "type", {"Vector"}},
        {"P", "type", {"Product"}},
        {"Finish", "type", {"Complex"}},
        {"Nest\\N", "type", {"Number"}},
        {"Width", "type", {"Decimal"}},
        {"Text", "colour", {"hello"}}, // any other word asks for the value
        {"Yes", "", {"#1"}},
        {"LowerYes", "", {"#0"}},
        {"P", "", {"P"}}, // a Product answers its name
        {"P", "Complex", {"Shown product"}},
        {"P", "complexlist", {"Shown product"}, true},
        {"Finish", "", {"F1"}},
        {"Finish", "complexish", {"Polished"}},
        {"Finish", "complexlist", {"Polished"}, true},
        {"Finish", "list", {"F1"}, true},
        {"Five", "", {"a", "b", "c", "d", "e"}},
        {"Nest", "", {"f", "\\V", "#7"}}, // deeper levels are only named
    };
    for (const attribute_case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " [" + c.attribute + "]");
        EXPECT_EQ(ask(c.path, c.attribute, 0, c.value_only), c.expected);
    }
    // A capacity of 3 keeps the first three values in stored order and drops the rest without an
    // error.
    EXPECT_EQ(ask("Five", "", 3), (values{"a", "b", "c"}));
}

TEST_F(project_data_queries, control_lists)
{
    // The list name of a List item says which control list holds its choices. The texts "x", "y"
    // and "z" must not turn up in the answers, which come from the list and not from the item's
    // current value.
    store.set_text_item("Choice", "x", "", "Colours", false, false, pd_list, false);
    store.set_text_item("Other", "y", "", "Sizes", false, false, pd_list, false);
    store.set_text_item("Missing", "z", "", "Nowhere", false, false, pd_list, false);
    // Found by name or by list name, under either root; ControlLists first.
    store.set_text_item("ControlLists\\Red", "r", "", "Colours", false, false, pd_string, false);
    // This one matches "Colours" by name under the second root. It would add "b" if both roots
    // were merged, so the single "r" expected below shows that the search ends with the first root
    // that has a match.
    store.set_text_item("SproutlineFile\\ControlLists\\Colours\\Blue", "b", "", "", false, false, pd_string,
                        false);
    store.set_text_item("SproutlineFile\\ControlLists\\Sizes\\Small", "F1", "Finishes", "", false, false,
                        pd_complex, false);
    store.set_text_item("SproutlineFile\\ControlLists\\Sizes\\Large", "l", "", "", false, false, pd_string,
                        false);

    EXPECT_EQ(ask("Choice", "list"), values{"r"});
    // Complex items of a list resolve for "complexlist" only.
    EXPECT_EQ(ask("Other", "list"), (values{"F1", "l"}));
    // Small holds "F1" with type name "Finishes", so it goes through ComplexValues to "Polished".
    // Large is a plain String and gives "l" for both attributes.
    EXPECT_EQ(ask("Other", "complexlist"), (values{"Polished", "l"}));
    // A list found under neither root gives an empty answer, with no fallback to the item's own
    // "z".
    EXPECT_EQ(ask("Missing", "list"), values{});
}

// Each text is followed by two zero bytes. "a" starts at offset 0 and takes 3 bytes, so "bc"
// starts at offset 3 and its entry is -(3 + 1) = -4. The area ends at 3 + 4 = 7 bytes.
TEST(project_data_query_form, texts_and_numbers_in_their_areas)
{
    project_data_query q("k", "", 0);
    q.add_text("a");
    q.add_text("bc");
    q.add_number(4.5);
    ASSERT_EQ(q.get_value_count(), 3);
    EXPECT_EQ(q.get_entries()[0], -1);
    EXPECT_EQ(q.get_entries()[1], -4);
    EXPECT_EQ(q.get_entries()[2], 1);
    EXPECT_EQ(q.get_number_count(), 1);
    const char expected[] = {'a', 0, 0, 'b', 'c', 0, 0};
    ASSERT_EQ(q.get_text_area_size(), 7);
    EXPECT_EQ(std::memcmp(*q.get_text_area().get_data(), expected, 7), 0);

    // The number's entry is 1 although it is the second value: numbers are counted on their own,
    // not by their place among the entries.
    project_data_query second("k", "", 0);
    second.add_text("t");
    second.add_number(1);
    EXPECT_EQ(second.get_entries()[0], -1);
    EXPECT_EQ(second.get_entries()[1], 1);

    // A copy is deep: adding to it leaves the original as it was.
    project_data_query copy(q);
    copy.add_text("more");
    EXPECT_EQ(answer(q), (values{"a", "bc", "#4.500000"}));
    EXPECT_EQ(answer(copy), (values{"a", "bc", "#4.500000", "more"}));
    q = copy;
    EXPECT_EQ(answer(q), answer(copy));
}

TEST(project_data_query_form, room_follows_what_the_answer_can_hold)
{
    project_data_store store(1, false);
    store.set_text_item("Two\\a", "a", "", "", false, false, pd_string, false);
    store.set_text_item("Two\\b", "b", "", "", false, false, pd_string, false);

    // A caller's huge capacity does not become a huge allocation.
    project_data_query big("Two", "", 0x7fffffff);
    store.query_attribute(big, *store.find_item("Two"));
    EXPECT_EQ(answer(big), (values{"a", "b"}));
    // Room follows the two sub-items of "Two", not the capacity asked for.
    EXPECT_LE(big.get_allocated_count(), 2);

    // Asking again on the same query keeps what it already held.
    project_data_query again("Two", "", 3);
    // The item passed in decides the answer, not the path the query was made with. The first call
    // adds one value and the second adds two, which fills the capacity of 3.
    store.query_attribute(again, *store.find_item("Two\\a"));
    store.query_attribute(again, *store.find_item("Two"));
    EXPECT_EQ(answer(again), (values{"a", "a", "b"}));
    // `allocate` adds room to a full query and keeps the values in it, so the next number lands
    // after them.
    again.allocate(1);
    again.add_number(9);
    EXPECT_EQ(answer(again), (values{"a", "a", "b", "#9"}));
}
