// The order in which the notes windows fill their trees is the order of the list's copy sorted by
// category and key, also where categories differ only in letter case and keys hold numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addon/notes/notes_list.h"
#include "addon/ui/notes_tree_order.h"

namespace
{
TEST(notes_tree_order, follows_the_sorted_copy_of_the_list)
{
    struct row
    {
        const char16_t *category, *key, *guid;
    };
    const row rows[] = {
        {u"Walls", u"W10", u""},     {u"Walls", u"W2", u""},
        {u"walls", u"W3", u""},      {u"Doors\\Internal", u"D1", u"b0000000-0000-4000-8000-000000000000"},
        {u"Doors", u"D1", u""},      {u"Doors", u"D1", u"a0000000-0000-4000-8000-000000000000"},
        {u"", u"X9", u""},           {u"", u"X10", u"c0000000-0000-4000-8000-000000000000"},
        {u"Category 2", u"K1", u""}, {u"Category 10", u"K1", u""},
        {u"\\Lead", u"L1", u""},     {u"Doors", u"d0", u""},
    };
    notes_list list(0);
    for (const row& r : rows)
    {
        note_record n;
        n.category = r.category;
        n.key = r.key;
        n.guid = r.guid;
        n.short_description = std::u16string(u"about ") + r.key;
        list.add(n);
    }
    std::vector<std::u16string> expected, got;
    notes_list sorted(list, 1);
    note_record n;
    while (sorted.get_next(n))
        expected.push_back(n.category + u"|" + n.key + u"|" + n.short_description);
    const notes_in_tree_order order(list);
    for (const tree_note& t : order.notes())
        got.push_back(std::u16string(t.category) + u"|" + std::u16string(t.key) + u"|" +
                      std::u16string(t.short_description));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.size(), static_cast<std::size_t>(list.count()));
}
} // namespace
