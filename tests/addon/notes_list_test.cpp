#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "addon/notes/notes_list.h"

namespace
{
note_record note(std::u16string category, std::u16string key, std::u16string guid,
                 std::u16string short_description = u"")
{
    note_record r;
    r.category = std::move(category);
    r.key = std::move(key);
    r.guid = std::move(guid);
    r.short_description = std::move(short_description);
    return r;
}

std::u16string guid_of(int n)
{
    std::u16string digits = u"000000000000";
    for (int i = 11; i >= 0 && n > 0; --i, n /= 10)
        digits[static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + n % 10);
    return u"aaaaaaaa-bbbb-cccc-dddd-" + digits;
}

std::string narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Every note from the start, as "category/key/guid/short description/sort flag".
std::vector<std::string> walk(notes_list& list)
{
    std::vector<std::string> out;
    list.reset_cursor();
    note_record r;
    while (list.get_next(r))
    {
        out.push_back(narrow(r.category + u"/" + r.key + u"/" + r.guid + u"/" + r.short_description + u"/" +
                             static_cast<char16_t>(u'0' + r.sort_flag)));
    }
    return out;
}
} // namespace

TEST(notes_list, keeps_one_note_of_each_set_of_equal_notes_the_first_added)
{
    notes_list by_guid(0);
    by_guid.add(note(u"C", u"K1", u"g1", u"first"));
    by_guid.add(note(u"C", u"K1", u"g1", u"first"));
    by_guid.add(note(u"D", u"K2", u"g1", u"second")); // same GUID: the same note here
    EXPECT_EQ(walk(by_guid), (std::vector<std::string>{"C/K1/g1/first/0"}));

    notes_list sorted(1);
    sorted.add(note(u"C", u"K1", u"g2"));
    sorted.add(note(u"C", u"K1", u"g1")); // same category and key, other GUID: kept, GUID order
    sorted.add(note(u"C", u"K1", u"", u"a"));
    sorted.add(note(u"c", u"K01", u"", u"b")); // naturally equal without GUID: not added
    sorted.add(note(u"B", u"K10", u""));
    sorted.add(note(u"B", u"k9", u""));
    EXPECT_EQ(walk(sorted),
              (std::vector<std::string>{"B/k9///1", "B/K10///1", "C/K1//a/1", "C/K1/g1//1", "C/K1/g2//1"}));
    EXPECT_EQ(sorted.count(), 5);
}

TEST(notes_list, stamps_its_sort_flag_and_moves_the_cursor_only_as_documented)
{
    notes_list list(1);
    note_record r = note(u"C", u"K1", u"");
    r.sort_flag = 0;
    list.add(r);
    list.add(note(u"C", u"K2", u""));
    // A new list's cursor is at its end, and adding does not move it.
    EXPECT_FALSE(list.get_next(r));
    list.reset_cursor();
    ASSERT_TRUE(list.get_next(r));
    EXPECT_EQ(r.sort_flag, 1);
    ASSERT_TRUE(list.get_next(r));
    EXPECT_EQ(r.key, u"K2");
    EXPECT_FALSE(list.get_next(r));
    EXPECT_EQ(r.key, u"K2"); // unchanged at the end

    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.get_next(r));
    list.reset_cursor();
    EXPECT_FALSE(list.get_next(r));
}

TEST(notes_list, finds_by_guid_through_the_order_of_the_list)
{
    note_record stored = note(u"Doors", u"K1", guid_of(1), u"short");
    stored.long_description = u"long";
    stored.specification_ref = u"spec";
    stored.source = note_record::source_material;
    for (const std::int32_t flag : {0, 1})
    {
        SCOPED_TRACE(flag);
        notes_list list(flag);
        list.add(stored);
        list.add(note(u"Doors", u"K2", guid_of(2)));

        note_record query;
        query.guid = guid_of(1);
        // A sorted list compares category and key first: the GUID alone finds nothing there.
        EXPECT_EQ(list.find(query), flag == 0);
        EXPECT_EQ(query.sort_flag, flag);
        if (flag == 1)
        {
            EXPECT_TRUE(query.key.empty());
            query.category = u"doors"; // naturally equal is enough
            query.key = u"K01";
            ASSERT_TRUE(list.find(query));
        }
        EXPECT_EQ(query.key, u"K1");
        EXPECT_EQ(query.category, u"Doors");
        EXPECT_EQ(query.short_description, u"short");
        EXPECT_EQ(query.long_description, u"long");
        EXPECT_EQ(query.specification_ref, u"spec");
        EXPECT_EQ(query.source, note_record::source_material);
        EXPECT_EQ(query.sort_flag, flag);

        note_record missing;
        missing.guid = guid_of(3);
        missing.key = u"K1";
        EXPECT_FALSE(list.find(missing));
        EXPECT_EQ(missing.key, u"K1");
    }
}

TEST(notes_list, finds_by_key_exactly_the_first_in_order_and_leaves_the_cursor_behind_it)
{
    for (const std::int32_t flag : {0, 1})
    {
        SCOPED_TRACE(flag);
        notes_list list(flag);
        list.add(note(u"B", u"K1", guid_of(1), u"in B"));
        list.add(note(u"A", u"K1", guid_of(2), u"in A"));
        list.add(note(u"A", u"K3", guid_of(3)));

        note_record query;
        query.key = u"k1";
        EXPECT_FALSE(list.find(query)); // letter case counts here, unlike in the order
        note_record r;
        EXPECT_FALSE(list.get_next(r)); // a failed key look-up leaves the cursor at the end

        query.key = u"K1";
        ASSERT_TRUE(list.find(query));
        // Sorted: category A comes first; by GUID: guid 1 comes first.
        EXPECT_EQ(query.short_description, flag == 1 ? u"in A" : u"in B");
        ASSERT_TRUE(list.get_next(r));
        EXPECT_EQ(r.guid, flag == 1 ? guid_of(3) : guid_of(2));
    }
}

TEST(notes_list, look_ups_follow_later_adds_and_removes)
{
    for (const std::int32_t flag : {0, 1})
    {
        SCOPED_TRACE(flag);
        notes_list list(flag);
        for (int i = 0; i < 50; ++i)
        {
            std::u16string key(u"K");
            key += static_cast<char16_t>(u'A' + i % 26);
            if (i >= 26)
                key += u'x';
            list.add(note(u"C", key, guid_of(i)));
        }
        note_record query;
        query.key = u"KB";
        ASSERT_TRUE(list.find(query)); // the first look-ups
        note_record by_guid = query;
        ASSERT_TRUE(list.find(by_guid));

        list.add(note(u"A", u"KB", guid_of(100), u"new first"));
        query = note_record();
        query.key = u"KB";
        ASSERT_TRUE(list.find(query));
        EXPECT_EQ(query.short_description, flag == 1 ? u"new first" : u"");
        note_record added = note(u"A", u"KB", guid_of(100));
        ASSERT_TRUE(list.find(added));
        EXPECT_EQ(added.short_description, u"new first");

        // The query of a remove by GUID carries no category or key, which a sorted list needs.
        list.remove(guid_of(100));
        EXPECT_EQ(list.find(added), flag == 1);
        list.remove(u"KB"); // the first note in order with that key
        query = note_record();
        query.key = u"KB";
        ASSERT_EQ(list.find(query), flag == 1);
        if (flag == 1)
        {
            EXPECT_EQ(query.guid, guid_of(1));
        }
        list.remove(u"KB");
        query = note_record();
        query.key = u"KB";
        EXPECT_FALSE(list.find(query));
        note_record gone = note(u"C", u"KB", guid_of(1));
        EXPECT_FALSE(list.find(gone));
        EXPECT_EQ(list.count(), 49);

        list.clear();
        list.add(note(u"C", u"KB", guid_of(1)));
        query = note_record();
        query.key = u"KB";
        EXPECT_TRUE(list.find(query));
    }
}

TEST(notes_list, removes_by_guid_from_33_characters_on_and_by_key_below)
{
    const std::u16string long_key(33, u'K');
    notes_list list(0);
    list.add(note(u"C", long_key, u""));
    list.add(note(u"C", u"K1", u""));
    list.add(note(u"C", u"K2", long_key)); // a note whose GUID text is that text

    list.remove(u"K3");
    EXPECT_EQ(list.count(), 3);
    list.remove(long_key); // taken as a GUID: removes the note with that GUID, not the key
    EXPECT_EQ(walk(list), (std::vector<std::string>{"C/K1///0", "C/" + std::string(33, 'K') + "///0"}));
    list.remove(u"K1");
    EXPECT_EQ(list.count(), 1);
}

// The caller says which note it means: a long key is removed as a key, a GUID as a GUID, in either
// order of the list.
TEST(notes_list, remove_note_goes_by_guid_when_the_note_has_one_else_by_key)
{
    const std::u16string long_key(35, u'K');
    for (std::int32_t flag : {0, 1})
    {
        SCOPED_TRACE(flag);
        notes_list list(flag);
        list.add(note(u"C", long_key, u""));
        list.add(note(u"C", u"K1", guid_of(1)));
        list.add(note(u"D", u"K1", guid_of(2))); // the same key under another GUID
        list.add(note(u"C", u"K2", u""));

        list.remove_note(note(u"", long_key, u""));
        list.remove_note(note(u"", u"K1", guid_of(2))); // no category: the GUID alone decides
        EXPECT_EQ(walk(list),
                  (flag == 0 ? std::vector<std::string>{"C/K2///0", "C/K1/" + narrow(guid_of(1)) + "//0"}
                             : std::vector<std::string>{"C/K1/" + narrow(guid_of(1)) + "//1", "C/K2///1"}));
        EXPECT_TRUE(list.has_guid(guid_of(1)));
        EXPECT_FALSE(list.has_guid(guid_of(2)));
        EXPECT_FALSE(list.has_guid(u""));
        list.remove_note(note(u"", u"K3", guid_of(3))); // nobody has it: nothing happens
        list.remove_guid(u"");
        EXPECT_EQ(list.count(), 2);
    }
}

TEST(notes_list, removing_the_note_under_the_cursor_moves_the_cursor_on)
{
    notes_list list(0);
    for (int i = 1; i <= 3; ++i)
        list.add(note(u"C", u"K", guid_of(i)));
    list.reset_cursor();
    note_record r;
    ASSERT_TRUE(list.get_next(r)); // the cursor is now on guid 2
    list.remove(guid_of(2));
    ASSERT_TRUE(list.get_next(r));
    EXPECT_EQ(r.guid, guid_of(3));
    EXPECT_FALSE(list.get_next(r));
}

TEST(notes_list, a_copy_is_reordered_by_its_own_flag)
{
    notes_list sorted(1);
    sorted.set_extra_byte(true);
    sorted.add(note(u"A", u"K2", guid_of(2)));
    sorted.add(note(u"B", u"K1", guid_of(1)));
    sorted.add(note(u"A", u"K5", u"", u"kept"));
    sorted.add(note(u"B", u"K05", u"", u"dropped")); // equal to the one above once categories are ignored
    sorted.reset_cursor();

    notes_list by_guid(sorted, 0);
    EXPECT_EQ(walk(by_guid), (std::vector<std::string>{"A/K5//kept/0", "B/K1/" + narrow(guid_of(1)) + "//0",
                                                       "A/K2/" + narrow(guid_of(2)) + "//0"}));
    EXPECT_TRUE(by_guid.has_extra_byte());
    note_record r;
    EXPECT_FALSE(sorted.get_next(r)); // the source's cursor was walked to its end

    notes_list copy(sorted, 1);
    EXPECT_EQ(copy.count(), 4);
    ASSERT_TRUE(copy.get_next(r)); // the copy's cursor is at its start
    EXPECT_EQ(r.key, u"K2");
    EXPECT_TRUE(copy.has_extra_byte());
}

TEST(notes_list, a_reordered_copy_equals_adding_the_notes_one_by_one)
{
    std::mt19937 random(7);
    const auto pick = [&](std::initializer_list<const char16_t*> texts)
    { return std::u16string(texts.begin()[random() % texts.size()]); };
    for (const std::int32_t from : {0, 1})
    {
        notes_list source(from);
        for (int i = 0; i < 400; ++i)
            source.add(note(pick({u"A", u"a", u"B", u""}),
                            pick({u"K1", u"k01", u"K2", u"K10", u"1.1", u"1.10"}),
                            random() % 3 == 0 ? u"" : guid_of(static_cast<int>(random() % 60)),
                            std::u16string(1, static_cast<char16_t>(u'a' + i % 26))));
        notes_list expected(1 - from);
        source.reset_cursor();
        note_record r;
        while (source.get_next(r))
            expected.add(r);
        notes_list copy(source, 1 - from);
        EXPECT_EQ(walk(copy), walk(expected)) << "from flag " << from;
    }
}

// Staged notes added at once are stored as adding them one by one stores them, and come back each
// kept note where it was staged: for notes with duplicates under either order (the first kept), none
// and a single one, and a list that already holds notes. Notes staged and never added (a long one
// among them, with a block of its own) go with a clear or with the list.
TEST(notes_list, staged_notes_added_at_once_come_back_in_the_order_of_staging)
{
    std::mt19937 random(5);
    const auto pick = [&](std::initializer_list<const char16_t*> texts)
    { return std::u16string(texts.begin()[random() % texts.size()]); };
    std::vector<note_record> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(note(pick({u"A", u"a", u"B", u"\u00C4", u""}),
                               pick({u"K1", u"k01", u"K2", u"K10", u"1.1", u"\u00E9"}),
                               random() % 3 == 0 ? u"" : guid_of(static_cast<int>(random() % 80)),
                               std::u16string(1, static_cast<char16_t>(u'a' + i % 26))));
    records[7].long_description = std::u16string(3000, u'L');
    const auto text_of = [](const notes_list::note_view& v)
    {
        return narrow(std::u16string(v.category) + u"/" + std::u16string(v.key) + u"/" +
                      std::u16string(v.guid) + u"/" + std::u16string(v.short_description));
    };
    for (const std::int32_t flag : {0, 1})
        for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(2), records.size()})
        {
            SCOPED_TRACE(std::to_string(flag) + " " + std::to_string(count));
            const std::vector<note_record> some(records.begin(), records.begin() + static_cast<long>(count));
            notes_list expected(flag);
            std::vector<std::string> kept;
            for (const note_record& r : some)
            {
                const std::int32_t before = expected.count();
                expected.add(r);
                if (expected.count() != before)
                    kept.push_back(
                        narrow(r.category + u"/" + r.key + u"/" + r.guid + u"/" + r.short_description));
            }
            notes_list list(flag);
            for (const note_record& r : some)
                list.stage(r);
            EXPECT_TRUE(list.empty()) << "staged notes are not in the list yet";
            std::vector<std::string> seen;
            for (const notes_list::note_view& v : list.add_staged())
                seen.push_back(text_of(v));
            EXPECT_EQ(walk(list), walk(expected));
            EXPECT_EQ(seen, kept);
            EXPECT_EQ(list.text_units(), expected.text_units());
            EXPECT_TRUE(list.add_staged().size() == kept.size()) << "nothing staged: nothing added";
            EXPECT_EQ(walk(list), walk(expected));

            // Into a list that holds notes: added one by one, answered in the list's order.
            notes_list full(flag);
            full.add(note(u"A", u"K0", guid_of(99)));
            for (const note_record& r : some)
                full.stage(r);
            seen.clear();
            for (const notes_list::note_view& v : full.add_staged())
                seen.push_back(text_of(v));
            expected.add(note(u"A", u"K0", guid_of(99)));
            EXPECT_EQ(walk(full), walk(expected));
            std::vector<std::string> in_order;
            full.for_each_note([&](const notes_list::note_view& v) { in_order.push_back(text_of(v)); });
            EXPECT_EQ(seen, in_order);

            // Staged and never added.
            for (const note_record& r : some)
                full.stage(r);
            full.clear();
            EXPECT_TRUE(full.add_staged().empty());
            notes_list left(flag);
            for (const note_record& r : some)
                left.stage(r);
        }
}

// The views in place see what a walk copies out, sorted_views what a sorted copy holds (equal notes
// collapsed into the first), and text_units counts what the texts take, through adds, removes,
// copies and a clear.
TEST(notes_list, views_and_text_units_agree_with_copies_and_walks)
{
    const auto as_text = [](const notes_list::note_view& v)
    {
        return narrow(std::u16string(v.category) + u"/" + std::u16string(v.key) + u"/" +
                      std::u16string(v.guid) + u"/" + std::u16string(v.short_description) + u"/1");
    };
    const auto units_of_walk = [](notes_list& list)
    {
        std::size_t units = 0;
        list.reset_cursor();
        for (note_record r; list.get_next(r);)
            units += r.key.size() + r.short_description.size() + r.long_description.size() +
                     r.specification_ref.size() + r.category.size() + r.guid.size() + 6;
        return units;
    };
    std::mt19937 random(11);
    const auto pick = [&](std::initializer_list<const char16_t*> texts)
    { return std::u16string(texts.begin()[random() % texts.size()]); };
    for (const std::int32_t flag : {0, 1})
    {
        notes_list list(flag);
        for (int i = 0; i < 300; ++i)
        {
            note_record r = note(pick({u"A", u"a", u"B", u""}), pick({u"K1", u"k01", u"K2", u"K10", u"1.1"}),
                                 random() % 3 == 0 ? u"" : guid_of(static_cast<int>(random() % 50)),
                                 std::u16string(1 + i % 7, static_cast<char16_t>(u'a' + i % 26)));
            r.long_description = std::u16string(static_cast<std::size_t>(i % 40), u'x');
            list.add(r);
            if (i % 9 == 0)
                list.remove_key(pick({u"K1", u"K2"}));
        }
        EXPECT_EQ(list.text_units(), units_of_walk(list)) << flag;

        notes_list sorted(list, 1);
        std::vector<std::string> expected = walk(sorted), seen;
        for (const notes_list::note_view& v : list.sorted_views())
            seen.push_back(as_text(v));
        EXPECT_EQ(seen, expected) << flag;
        EXPECT_EQ(sorted.text_units(), units_of_walk(sorted)) << flag;

        std::vector<std::string> walked = walk(list), visited;
        list.for_each_note(
            [&](const notes_list::note_view& v)
            {
                std::string text = as_text(v);
                text.back() = static_cast<char>('0' + flag);
                visited.push_back(text);
            });
        EXPECT_EQ(visited, walked) << flag;
        // The order kept from the first call follows later adds and removes.
        list.add(note(u"A", u"K0", guid_of(99)));
        list.remove_key(u"K2");
        list.remove_guid(guid_of(3));
        notes_list sorted_again(list, 1);
        seen.clear();
        for (const notes_list::note_view& v : list.sorted_views())
            seen.push_back(as_text(v));
        EXPECT_EQ(seen, walk(sorted_again)) << flag;
        list.clear();
        EXPECT_EQ(list.text_units(), 0u);
        EXPECT_TRUE(list.sorted_views().empty());
    }
}

namespace
{
auto fields(const note_record& r)
{
    return std::tie(r.key, r.short_description, r.long_description, r.specification_ref, r.category, r.guid,
                    r.sort_flag, r.source);
}

using reference_set = std::set<note_record, bool (*)(const note_record&, const note_record&)>;

// What the list must answer, worked out on a plain ordered set of whole records.
const note_record* reference_find(const reference_set& reference, note_record query)
{
    if (!query.guid.empty())
    {
        const auto at = reference.find(query);
        return at == reference.end() ? nullptr : &*at;
    }
    for (const note_record& r : reference)
        if (r.key == query.key)
            return &r;
    return nullptr;
}
} // namespace

// Every field of every note survives storing, walking, finding and copying exactly (texts with NULs
// inside, empty texts, long texts), and the list keeps, orders, finds and removes as a plain ordered
// set of records under note_less does, while adds and removes run between look-ups.
TEST(notes_list, agrees_with_a_plain_ordered_set_of_records)
{
    std::mt19937 random(11);
    const auto pick = [&](std::initializer_list<std::u16string> texts)
    { return texts.begin()[random() % texts.size()]; };
    const std::u16string with_nul(u"a\0b", 3);
    const std::u16string long_text(3000, u'L');
    const auto make = [&](int i)
    {
        note_record r;
        r.category = pick({u"Doors", u"doors", u"", u"Walls", with_nul});
        r.key =
            pick({u"K1", u"k01", u"K2", u"K10", u"", std::u16string(u"K\0x", 3), std::u16string(u"K\0y", 3)});
        r.guid = random() % 4 == 0 ? u"" : guid_of(static_cast<int>(random() % 80));
        r.short_description = std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
        r.long_description = pick({u"", with_nul, long_text});
        r.specification_ref = pick({u"", u"S-1", with_nul});
        r.source = static_cast<std::int32_t>(random() % 6);
        r.sort_flag = static_cast<std::int32_t>(random() % 2);
        return r;
    };
    for (const std::int32_t flag : {0, 1})
    {
        SCOPED_TRACE(flag);
        notes_list list(flag);
        reference_set reference(&note_less);
        const auto check_find = [&](note_record query)
        {
            query.sort_flag = flag;
            const note_record* expected = reference_find(reference, query);
            note_record got = query;
            ASSERT_EQ(list.find(got), expected != nullptr);
            EXPECT_EQ(fields(got), fields(expected != nullptr ? *expected : query));
        };
        for (int i = 0; i < 600; ++i)
        {
            note_record r = make(i);
            list.add(r);
            r.sort_flag = flag;
            reference.insert(r);
            const note_record probe = make(i + 1);
            note_record by_key;
            by_key.key = probe.key;
            check_find(by_key);
            check_find(probe); // by GUID when it has one; a sorted list needs its category and key too
            if (i % 5 == 4)
            {
                const std::u16string text = random() % 2 == 0 ? probe.guid : probe.key;
                note_record query;
                (text.size() >= 33 ? query.guid : query.key) = text;
                query.sort_flag = flag;
                if (const note_record* gone = reference_find(reference, query))
                    reference.erase(*gone);
                list.remove(text);
            }
        }
        ASSERT_EQ(list.count(), static_cast<std::int32_t>(reference.size()));
        std::vector<note_record> walked;
        list.reset_cursor();
        for (note_record r; list.get_next(r);)
            walked.push_back(r);
        ASSERT_EQ(walked.size(), reference.size());
        auto expected = reference.begin();
        for (const note_record& r : walked)
            EXPECT_EQ(fields(r), fields(*expected++));

        notes_list copy(list, flag); // the copy of stored notes keeps them whole as well
        copy.reset_cursor();
        note_record r;
        for (const note_record& w : walked)
        {
            ASSERT_TRUE(copy.get_next(r));
            EXPECT_EQ(fields(r), fields(w));
        }
    }
}
