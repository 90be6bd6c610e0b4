// The paths that put many notes in order at once (add_all, a reordered copy, sorted_views, a block
// read into a holder without notes) against the one-by-one semantics they stand for, on random small
// lists full of the cases the order has to get right: notes equal under natural order, categories
// spelled in two cases, numbered keys, missing GUIDs, GUIDs alike in their first units, non-ASCII
// and long texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/core/host_binding.h"
#include "host/project.h"
#include "notes_block_bytes.h"

namespace
{
const std::u16string long_text(3000, u'L'); // a note block too large to share its list's memory

std::u16string number(unsigned value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

struct random_notes
{
    std::mt19937 random;
    bool many_categories = false;

    explicit random_notes(unsigned seed) : random(seed) {}

    std::u16string pick(std::initializer_list<std::u16string> texts)
    {
        return texts.begin()[random() % texts.size()];
    }

    std::u16string guid()
    {
        switch (random() % 7)
        {
        case 0:
            return u"";
        case 1: // alike in the first eight units, apart behind them
            return u"aaaaaaaa-0000-0000-0000-00000000000" + std::u16string(1, u'0' + random() % 4);
        case 2: // shorter than eight units, or a prefix of another
            return pick({u"aaaa", u"aaaaaaaa", u"aaaaaaaa-", u"\u00e9t\u00e9"});
        case 3: // units above 0x7fff in the first eight
            return std::u16string(1, static_cast<char16_t>(0xff00 + random() % 3)) + u"-guid";
        default:
            return u"g" + std::u16string(1, u'0' + random() % 10) + u"-" +
                   std::u16string(1, u'a' + random() % 3);
        }
    }

    note_record next(int i)
    {
        note_record r;
        if (many_categories)
            r.category = u"Cat " + number(random() % 300);
        else
            r.category = pick({u"Doors", u"doors", u"DOORS", u"", u"Cat 2", u"cat 02", u"Cat 10",
                               u"\u00c9tage", u"\u00e9tage", u"Walls"});
        r.key = pick({u"K1", u"k01", u"K2", u"K10", u"K9", u"1.5", u"1.50", u"K1x", u"K1.x", u"\u00c4",
                      u"\u00e4", u"K20000000000000000001", u"K2e3"});
        r.guid = guid();
        r.short_description = std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
        r.long_description = random() % 9 == 0 ? long_text : u"Long";
        r.specification_ref = pick({u"", u"S-1", u"\u20ac"});
        r.source = static_cast<std::int32_t>(random() % 6);
        return r;
    }
};

// Every note of the list in its order with every field, and the list's size.
std::vector<std::u16string> fields_of(notes_list& list)
{
    std::vector<std::u16string> out;
    list.reset_cursor();
    for (note_record r; list.get_next(r);)
        out.push_back(r.category + u"|" + r.key + u"|" + r.guid + u"|" + r.short_description + u"|" +
                      r.long_description + u"|" + r.specification_ref + u"|" +
                      static_cast<char16_t>(u'0' + r.source) + static_cast<char16_t>(u'0' + r.sort_flag));
    out.push_back(u"count " + number(static_cast<unsigned>(list.count())) + u" units " +
                  number(static_cast<unsigned>(list.text_units())));
    return out;
}

std::vector<std::u16string> fields_of(const std::vector<notes_list::note_view>& views)
{
    std::vector<std::u16string> out;
    for (const notes_list::note_view& v : views)
        out.push_back(std::u16string(v.category) + u"|" + std::u16string(v.key) + u"|" +
                      std::u16string(v.guid) + u"|" + std::u16string(v.short_description));
    return out;
}

std::vector<std::u16string> short_fields(notes_list& list)
{
    std::vector<std::u16string> out;
    list.reset_cursor();
    for (note_record r; list.get_next(r);)
        out.push_back(r.category + u"|" + r.key + u"|" + r.guid + u"|" + r.short_description);
    return out;
}
} // namespace

TEST(notes_bulk, add_all_copies_and_sorted_views_equal_adding_the_notes_one_by_one)
{
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        random_notes make(seed);
        make.many_categories = seed % 8 == 0; // more categories than are ranked ahead
        // Some lists long enough for each category to hold a long run of notes, sorted apart.
        const int count = seed % 10 == 5 ? 1500 : static_cast<int>(make.random() % 120);
        std::vector<note_record> records;
        for (int i = 0; i < count; ++i)
            records.push_back(make.next(i));
        for (const std::int32_t flag : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " flag " << flag);
            notes_list one_by_one(flag);
            for (const note_record& r : records)
                one_by_one.add(r);
            notes_list at_once(flag);
            at_once.add_all(records);
            ASSERT_EQ(fields_of(at_once), fields_of(one_by_one));

            // Into a list that holds notes already, add_all adds them in turn as well.
            notes_list half(flag), half_reference(flag);
            const std::vector<note_record> first(records.begin(), records.begin() + count / 2);
            const std::vector<note_record> rest(records.begin() + count / 2, records.end());
            half.add_all(first);
            half.add_all(rest);
            for (const note_record& r : records)
                half_reference.add(r);
            EXPECT_EQ(fields_of(half), fields_of(half_reference));

            // A copy under the other flag: the notes added one by one in this list's order.
            notes_list reordered(one_by_one, 1 - flag);
            notes_list reordered_reference(1 - flag);
            one_by_one.reset_cursor();
            for (note_record r; one_by_one.get_next(r);)
                reordered_reference.add(r);
            EXPECT_EQ(fields_of(reordered), fields_of(reordered_reference));

            // The same notes added at once from views of them, into an empty list and in two parts.
            std::vector<notes_list::note_view> views;
            one_by_one.for_each_note([&views](const notes_list::note_view& v) { views.push_back(v); });
            notes_list from_views(1 - flag), from_two_parts(1 - flag);
            from_views.add_all(views);
            EXPECT_EQ(fields_of(from_views), fields_of(reordered_reference));
            const std::size_t part = views.size() / 3;
            from_two_parts.add_all(std::vector<notes_list::note_view>(views.begin(), views.begin() + part));
            from_two_parts.add_all(std::vector<notes_list::note_view>(views.begin() + part, views.end()));
            EXPECT_EQ(fields_of(from_two_parts), fields_of(reordered_reference));

            // sorted_views: what a copy sorted by category and key holds, built one by one.
            notes_list sorted_reference(1);
            one_by_one.reset_cursor();
            for (note_record r; one_by_one.get_next(r);)
                sorted_reference.add(r);
            EXPECT_EQ(fields_of(one_by_one.sorted_views()), short_fields(sorted_reference));
        }
    }
}

// Ordered by GUID, thousands of notes whose GUIDs share their first units in long runs (and some
// GUIDs twice, some missing, one a prefix of another): the same order and the same notes kept as
// adding them one by one.
TEST(notes_bulk, many_guids_alike_in_their_first_units_are_ordered_as_one_by_one)
{
    std::mt19937 random(7);
    static const char16_t hex[] = u"0123456789abcdef";
    std::vector<note_record> records;
    for (int i = 0; i < 3000; ++i)
    {
        note_record r;
        r.key = u"K" + number(static_cast<unsigned>(i));
        r.category = u"Cat " + number(random() % 5);
        r.short_description = u"Note " + number(static_cast<unsigned>(i));
        const std::u16string heads[] = {u"0000", u"00ff", u"\uff00\u0001", u"abcd"};
        r.guid = heads[random() % 4];
        for (int k = 0; k < 28; ++k)
            r.guid += hex[random() % 16];
        if (i > 0 && i % 97 == 0)
            r.guid = records[random() % records.size()].guid; // the same GUID again
        else if (i % 89 == 0)
            r.guid.clear();
        else if (i > 0 && i % 83 == 0)
            r.guid = records[random() % records.size()].guid.substr(0, 6); // a prefix
        records.push_back(r);
    }
    notes_list one_by_one(0), at_once(0);
    for (const note_record& r : records)
        one_by_one.add(r);
    at_once.add_all(records);
    EXPECT_EQ(fields_of(at_once), fields_of(one_by_one));
}

TEST(notes_bulk, a_list_built_at_once_keeps_working_through_finds_removes_adds_and_a_clear)
{
    random_notes make(99);
    std::vector<note_record> records;
    for (int i = 0; i < 200; ++i)
        records.push_back(make.next(i));
    for (const std::int32_t flag : {0, 1})
    {
        SCOPED_TRACE(flag);
        notes_list at_once(flag), one_by_one(flag);
        at_once.add_all(records);
        for (const note_record& r : records)
            one_by_one.add(r);
        for (int i = 0; i < 200; ++i)
        {
            const note_record probe = make.next(1000 + i);
            note_record a, b;
            a.key = b.key = probe.key;
            ASSERT_EQ(at_once.find(a), one_by_one.find(b));
            EXPECT_EQ(a.short_description, b.short_description);
            if (i % 3 == 0)
            {
                at_once.remove_note(probe);
                one_by_one.remove_note(probe);
            }
            else
            {
                at_once.add(probe);
                one_by_one.add(probe);
            }
            ASSERT_EQ(fields_of(at_once), fields_of(one_by_one)) << i;
        }
        at_once.clear();
        EXPECT_EQ(at_once.count(), 0);
        EXPECT_EQ(at_once.text_units(), 0u);
        at_once.add_all(records);
        one_by_one.clear();
        for (const note_record& r : records)
            one_by_one.add(r);
        EXPECT_EQ(fields_of(at_once), fields_of(one_by_one));
    }
}

namespace
{
class notes_bulk_block : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        Archi_frame::bind_host(vqhost_function_table());
    }
    void TearDown() override { vqhost::model().reset(); }

    // A version-12 block of these notes, duplicates and all. Padded, some texts carry what the
    // reader trims (spaces and tabs around them, spaces inside the key), so that those notes are not
    // seen where they lie in the block.
    static std::string block_of(const std::vector<note_record>& records, bool padded = false)
    {
        block_bytes bytes;
        bytes.i32(static_cast<std::int32_t>(records.size()));
        int i = 0;
        for (const note_record& r : records)
        {
            const bool pad = padded && i++ % 3 != 0;
            std::u16string key = r.key;
            if (pad && key.size() > 1)
                key.insert(1, u"  ");
            bytes.wide(r.guid)
                .wide(key)
                .wide(pad ? u" \t" + r.short_description : r.short_description)
                .wide(r.long_description)
                .wide(pad ? r.specification_ref + u"\r " : r.specification_ref)
                .wide(pad ? u" " + r.category + u"\t" : r.category);
        }
        return bytes.i32(0).i32(0).bytes;
    }
};
} // namespace

// A block merged into a holder without notes, and a fresh load, against merge_note and add one
// note at a time.
TEST_F(notes_bulk_block, a_block_read_into_a_holder_without_notes_equals_taking_its_notes_one_by_one)
{
    for (unsigned seed = 1; seed <= 30; ++seed)
    {
        SCOPED_TRACE(seed);
        random_notes make(seed);
        std::vector<note_record> records;
        const int count = 1 + static_cast<int>(make.random() % 80);
        for (int i = 0; i < count; ++i)
        {
            note_record r = make.next(i);
            // Source and sort flag are not stored; a note read back has source 0.
            r.source = 0;
            // Every third block holds notes of distinct keys and GUIDs, the reader's usual case.
            if (seed % 3 == 0)
            {
                r.key += u"-" + number(static_cast<unsigned>(i));
                r.guid = number(static_cast<unsigned>(i)) + u"\u00e9" + r.guid;
                records.push_back(r);
                continue;
            }
            // Some notes come twice: the same again, or with another text under the same key.
            if (i > 0 && make.random() % 4 == 0)
            {
                r = records[make.random() % records.size()];
                if (make.random() % 2 == 0)
                    r.short_description += u"+";
            }
            records.push_back(r);
        }
        const std::string block = block_of(records, seed % 2 == 1);
        host_module_data record{12, 0x5757, 0,
                                BMAllocateHandle(static_cast<std::int64_t>(block.size()), 0, 0)};
        BNCopyMemory(*record.data_handle, block.data(), static_cast<std::int64_t>(block.size()));

        notes_context merged;
        notes_list new_conflicts(0), existing_conflicts(0);
        ASSERT_TRUE(merged.read_notes_block(&record, new_conflicts, existing_conflicts, false));

        notes_context helper;
        notes_list reference(0), reference_new(0), reference_existing(0);
        for (const note_record& r : records)
            helper.merge_note(r, &reference, reference_new, reference_existing);

        const std::unique_ptr<notes_list> held = merged.get_notes(0);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(fields_of(*held), fields_of(reference));
        EXPECT_EQ(fields_of(new_conflicts), fields_of(reference_new));
        EXPECT_EQ(fields_of(existing_conflicts), fields_of(reference_existing));

        // A fresh load of the project's block adds every note in turn.
        vqhost::model().set_module_data(GS::UniString(), vqhost::module_data_entry{12, 0x5757, block});
        notes_context loaded;
        ASSERT_TRUE(loaded.load_from_module_data());
        notes_list added(0);
        for (const note_record& r : records)
            added.add(r);
        const std::unique_ptr<notes_list> loaded_notes = loaded.get_notes(0);
        ASSERT_NE(loaded_notes, nullptr);
        EXPECT_EQ(fields_of(*loaded_notes), fields_of(added));
        BMKillHandle(&record.data_handle);
    }
}
