// The order in which the notes windows fill their trees is the order of the list's copy sorted by
// category and key, also where categories differ only in letter case and keys hold numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "addon/notes/notes_list.h"
#include "addon/ui/notes_tree_order.h"

namespace
{
// Compares the order that notes_in_tree_order gives with the order in which a notes_list copied
// with sort flag 1 hands out its notes. The first test uses a small table and also checks that the
// list made by sorted_copy equals the list's own sorted copy field by field. The second fills a
// larger list from a seeded generator, hands its notes to the order in several arrangements and
// expects the same result from each. Notes are joined into texts before they are compared, so a
// failure shows which note is out of place.
TEST(notes_tree_order, follows_the_sorted_copy_of_the_list)
{
    struct row
    {
        const char16_t *category, *key, *guid;
    };
    // The rows mix what makes sorting hard: W10 beside W2, Walls beside walls, a subcategory, an
    // empty category, a leading backslash, and the key D1 in Doors both with and without a GUID.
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
        n.long_description = std::u16string(u"long ") + r.key;
        n.specification_ref = std::u16string(u"ref ") + r.category;
        n.source = note_record::source_material;
        list.add(n);
    }
    // These texts leave out the GUID, so the two D1 rows of Doors look alike here; the comparison
    // of whole notes further down can tell them apart.
    std::vector<std::u16string> expected, got;
    notes_list sorted(list, 1);
    note_record n;
    while (sorted.get_next(n))
        expected.push_back(n.category + u"|" + n.key + u"|" + n.short_description);
    const notes_in_tree_order order(list);
    for (const notes_list::note_view& t : order.notes())
        got.push_back(std::u16string(t.category) + u"|" + std::u16string(t.key) + u"|" +
                      std::u16string(t.short_description));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.size(), static_cast<std::size_t>(list.count()));

    // The sorted copy made from the order holds what the list's own sorted copy holds.
    const auto whole = [](notes_list& l)
    {
        // The cursor is deliberately not reset: a copy handed over with its cursor moved on would
        // lose its first notes here. Source and sort flag share the last character, as '0' +
        // source + 10 * flag, so a difference in either shows.
        std::vector<std::u16string> out;
        note_record r;
        while (l.get_next(r))
            out.push_back(r.category + u"|" + r.key + u"|" + r.guid + u"|" + r.short_description + u"|" +
                          r.long_description + u"|" + r.specification_ref + u"|" +
                          std::u16string(1, static_cast<char16_t>(u'0' + r.source + 10 * r.sort_flag)));
        return out;
    };
    // Set after the order was built, so the copy can have the byte only if it is looked up when
    // sorted_copy runs.
    list.set_extra_byte(true);
    notes_list reference(list, 1);
    const std::unique_ptr<notes_list> copy = order.sorted_copy(list);
    EXPECT_EQ(whole(*copy), whole(reference)) << "the copy's cursor is at its start";
    EXPECT_EQ(copy->get_sort_flag(), 1);
    EXPECT_TRUE(copy->has_extra_byte());
}

// From the list's notes in any order (sorted as a file is written, reversed, shuffled, grouped by
// category) the order is the one the list gives; notes that are not the list's are not taken.
TEST(notes_tree_order, is_the_same_from_the_notes_in_any_order)
{
    // The fixed seed gives the same sequence of numbers on every run, so a failure can be
    // repeated.
    std::mt19937 random(3);
    const auto pick = [&](std::initializer_list<const char16_t*> texts)
    { return std::u16string(texts.begin()[random() % texts.size()]); };
    notes_list list(0);
    for (int i = 0; i < 400; ++i)
    {
        note_record n;
        n.category =
            pick({u"Walls", u"walls", u"Doors\\Internal", u"Doors", u"", u"Category 2", u"Category 10"});
        // Seven categories, seven key stems and five suffixes make 245 combinations, so 400 notes
        // must repeat some category and key pairs, and ties have to be settled the same way each
        // time.
        n.key =
            pick({u"W10", u"W2", u"w2", u"D1", u"d01", u"X9", u"\u00E9"}) + std::u16string(1, u'a' + i % 5);
        // About two notes in three get a GUID. Its last two letters come from i, so i = 27 ends in
        // bb; 400 is below 26 * 26, so no GUID occurs twice.
        if (random() % 3 != 0)
            n.guid = u"a0000000-0000-4000-8000-0000000000" + std::u16string(1, u'a' + i % 26) +
                     std::u16string(1, u'a' + i / 26 % 26);
        list.add(n);
    }
    const auto texts = [](const std::vector<notes_list::note_view>& views)
    {
        std::vector<std::u16string> out;
        for (const notes_list::note_view& v : views)
            out.push_back(std::u16string(v.category) + u"|" + std::u16string(v.key) + u"|" +
                          std::u16string(v.guid));
        return out;
    };
    const notes_in_tree_order reference(list);
    std::vector<notes_list::note_view> notes = reference.notes();
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(list.count()));
    // Captures notes by reference, so each call tests the arrangement that the vector has at that
    // moment. The statements between the calls must therefore keep their order.
    const auto from = [&](const char* how)
    {
        SCOPED_TRACE(how);
        EXPECT_EQ(texts(notes_in_tree_order(list, notes).notes()), texts(reference.notes()));
    };
    from("sorted");
    std::reverse(notes.begin(), notes.end());
    from("reversed");
    std::shuffle(notes.begin(), notes.end(), random);
    from("shuffled");
    // The stable sort compares the category alone, so within a category the notes stay as shuffled
    // as they were.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const notes_list::note_view& a, const notes_list::note_view& b)
                     { return a.category < b.category; });
    from("grouped by category");
    notes.pop_back();
    from("one note short: the list's own notes are taken");
    // An empty vector counts as notes that are not the list's too. One note was popped above,
    // hence the full list is one longer.
    EXPECT_TRUE(notes_in_tree_order(list, {}).notes().size() == notes.size() + 1);
}
} // namespace
