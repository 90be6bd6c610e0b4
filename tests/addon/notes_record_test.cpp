/*
 * Checks the ordering and matching of notes, mostly through tables of cases run in a loop.
 * natural_compare is held against expected signs and then, on random texts, against a plain second
 * implementation kept in this code, so the two have to agree on each input tried. note_less is
 * asked about every pair in both directions, because a sort needs to know when neither note goes
 * first. The record tests cover which fields decide a match and that assignment carries all the
 * fields over.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GS/chars.h"
#include "addon/notes/note_record.h"
#include "addon/notes/wide_text.h"

namespace
{
// Fills just the fields that ordering looks at. The descriptions and the specification reference
// stay empty, and source keeps its default of 0.
note_record note(std::u16string category, std::u16string key, std::u16string guid, std::int32_t flag)
{
    note_record r;
    r.category = std::move(category);
    r.key = std::move(key);
    r.guid = std::move(guid);
    r.sort_flag = flag;
    return r;
}

// The comparison exactly as written down: lower-case copies first, then numbers read with the
// host's ucstod at every pair of digits.
std::int32_t reference_compare(std::u16string a, std::u16string b, bool case_sensitive, bool numeric)
{
    if (!case_sensitive)
    {
        for (char16_t& c : a)
            c = GS::toulower(c);
        for (char16_t& c : b)
            c = GS::toulower(c);
    }
    // Reading through c_str() makes the first NUL the end of a text, even when the string object
    // goes on behind it.
    const char16_t* pa = a.c_str();
    const char16_t* pb = b.c_str();
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    while (*pa != 0 && *pb != 0)
    {
        // Numbers are read only where both sides stand at a digit. For K9 against K10 the K's are
        // equal, then 9 and 10 are read whole and give -1; a digit against a letter falls through
        // to the code unit comparison.
        if (numeric && digit(*pa) && digit(*pb))
        {
            char16_t* ea = nullptr;
            char16_t* eb = nullptr;
            const double va = GS::ucstod(pa, &ea);
            const double vb = GS::ucstod(pb, &eb);
            if (va != vb)
                return va < vb ? -1 : 1;
            // Equal numbers can differ in length, so each pointer skips to the end of its own
            // number. After K01 and K1 both stand at their terminator and the result is 0.
            pa = ea;
            pb = eb;
            continue;
        }
        if (*pa != *pb)
            return *pa < *pb ? -1 : 1;
        ++pa;
        ++pb;
    }
    // At least one side is at its terminator here, which is 0 and so below any other unit. The
    // text that ended first sorts first: K1 comes before K1A.
    return *pa < *pb ? -1 : (*pa > *pb ? 1 : 0);
}
} // namespace

TEST(natural_compare, orders_texts_as_the_table_says_in_both_directions)
{
    struct row
    {
        std::u16string a, b;
        bool case_sensitive, numeric;
        std::int32_t expected;
    };
    const std::vector<row> rows = {
        {u"", u"", false, true, 0},
        {u"", u"A", false, true, -1},
        {u"K9", u"K10", false, true, -1},
        {u"K01", u"K1", false, true, 0},
        {u"1.10", u"1.9", false, true, -1}, // 1.1 against 1.9
        {u"1.1", u"1.10", false, true, 0},
        {u"A2B", u"A10A", false, true, -1},
        {u"A2B", u"A10A", false, false, 1}, // the digit 2 against the digit 1
        {u"a", u"A", false, true, 0},
        {u"a", u"A", true, true, 1},
        {u"\u00e4", u"\u00c4", false, true, 0}, // the host folds Latin-1 letters too
        {u"K1", u"K1A", false, true, -1},
        {u"K 1", u"K1", false, true, -1}, // the space is a character below '1'
        {u"K1e5", u"K2", false, true, 1}, // read as 100000
        {u"K1E5", u"k100000", false, true, 0},
        {u"K1e", u"K1f", false, true, -1}, // no exponent without digits
        {u"K007B", u"K7a", false, true, 1},
        {u"12345678901234567890", u"12345678901234567891", false, true, 0},  // the same double
        {u"100000000000000000000", u"99999999999999999999", false, true, 0}, // both 1e20
        {u"0.000000000000000001", u"0.000000000000000002", false, true, -1},
        {std::u16string(u"A\0B", 3), u"A", false, true, 0}, // a text ends at its NUL
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(std::string(r.a.begin(), r.a.end()) + " / " + std::string(r.b.begin(), r.b.end()));
        EXPECT_EQ(natural_compare(r.a, r.b, r.case_sensitive, r.numeric), r.expected);
        // Swapping the arguments has to negate the result; a comparison without this symmetry
        // would break sorting.
        EXPECT_EQ(natural_compare(r.b, r.a, r.case_sensitive, r.numeric), -r.expected);
    }
}

TEST(natural_compare, agrees_with_the_literal_algorithm_on_generated_texts)
{
    // Zeros and dots are repeated to make leading zeros and fractions frequent, while e, E and the
    // signs produce both whole and broken exponents.
    const std::u16string alphabet = u"0123456789000..eE+- aAkK\u00c4\u00e4\u0130i";
    // A fixed seed lets a failure be repeated with the same build.
    std::mt19937 random(20240511);
    const auto text = [&]
    {
        std::u16string t;
        // Lengths run from 0 to 11, so empty texts turn up too.
        const std::size_t length = random() % 12;
        for (std::size_t i = 0; i < length; ++i)
            t += alphabet[random() % alphabet.size()];
        return t;
    };
    for (int i = 0; i < 20000; ++i)
    {
        const std::u16string a = text();
        // Shared prefixes make the number runs meet each other far more often.
        const std::u16string b = random() % 2 ? a.substr(0, random() % (a.size() + 1)) + text() : text();
        for (const bool case_sensitive : {false, true})
            for (const bool numeric : {false, true})
                ASSERT_EQ(natural_compare(a, b, case_sensitive, numeric),
                          reference_compare(a, b, case_sensitive, numeric))
                    << std::string(a.begin(), a.end()) << " / " << std::string(b.begin(), b.end());
    }
}

TEST(note_less, sorted_lists_order_by_category_then_key_then_guid)
{
    struct row
    {
        note_record a, b;
        // Both false means that neither note goes before the other, which a sort treats as equal.
        bool a_first, b_first;
    };
    // The flag 1 in both notes selects this order. In the third row K1 and k1 compare equal, so
    // the GUIDs decide and "a" puts the second note first.
    const std::vector<row> rows = {
        // Categories compare without regard to case, so the keys decide.
        {note(u"Doors", u"K2", u"", 1), note(u"doors", u"K10", u"", 1), true, false},
        {note(u"Doors", u"K9", u"", 1), note(u"Walls", u"K1", u"", 1), true, false},
        {note(u"C", u"K1", u"b", 1), note(u"C", u"k1", u"a", 1), false, true},
        // Naturally equal category and key without GUIDs: the same note.
        {note(u"C", u"K01", u"", 1), note(u"c", u"K1", u"", 1), false, false},
        {note(u"C", u"K1", u"", 1), note(u"C", u"K1", u"a", 1), true, false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(note_less(rows[i].a, rows[i].b), rows[i].a_first);
        EXPECT_EQ(note_less(rows[i].b, rows[i].a), rows[i].b_first);
    }
}

TEST(note_less, unsorted_lists_order_by_guid_with_the_notes_without_guid_first_by_key)
{
    struct row
    {
        note_record a, b;
        bool a_first, b_first;
    };
    // With the flag 0 the key matters only while both GUIDs are empty. In the last row the GUIDs
    // are equal, and the differing categories and keys still put neither note first.
    const std::vector<row> rows = {
        {note(u"Z", u"Z", u"a", 0), note(u"A", u"A", u"b", 0), true, false}, // category and key ignored
        {note(u"", u"Z", u"", 0), note(u"", u"A", u"0", 0), true, false},    // no GUID before any GUID
        {note(u"", u"K9", u"", 0), note(u"", u"K10", u"", 0), true, false},
        {note(u"A", u"K1", u"", 0), note(u"B", u"k01", u"", 0), false, false}, // the same note
        {note(u"", u"", u"ab", 0), note(u"", u"", u"abc", 0), true, false},    // a prefix sorts first
        {note(u"", u"", u"B", 0), note(u"", u"", u"a", 0), true, false},       // code units, case counts
        {note(u"A", u"K1", u"g", 0), note(u"B", u"K2", u"g", 0), false, false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(note_less(rows[i].a, rows[i].b), rows[i].a_first);
        EXPECT_EQ(note_less(rows[i].b, rows[i].a), rows[i].b_first);
    }
}

TEST(note_record, matches_on_equal_texts_and_compatible_guids)
{
    note_record base;
    base.key = u"K1";
    base.short_description = u"Short";
    base.long_description = u"Long";
    base.specification_ref = u"Spec";
    base.category = u"Cat";
    base.guid = u"11111111-1111-1111-1111-111111111111";
    base.sort_flag = 1;
    base.source = 3;

    note_record other = base;
    other.sort_flag = 0; // the integers play no part
    other.source = 0;
    EXPECT_TRUE(note_record::matches(base, other));
    // One empty GUID is compatible with any other, whichever side it is on, so both call
    // directions are asked. Two different GUIDs that are both filled, as set below, rule a match
    // out.
    other.guid.clear();
    EXPECT_TRUE(note_record::matches(base, other));
    EXPECT_TRUE(other.matches(base));
    other.guid = u"22222222-2222-2222-2222-222222222222";
    EXPECT_FALSE(note_record::matches(base, other));

    // Pointers to members let one loop change a single text at a time while the other four and the
    // GUID stay equal, so a field left out of the comparison would show.
    std::u16string note_record::*const texts[] = {&note_record::key, &note_record::short_description,
                                                  &note_record::long_description,
                                                  &note_record::specification_ref, &note_record::category};
    for (std::u16string note_record::*field : texts)
    {
        note_record changed = base;
        changed.*field = lower_case_copy_wide(base.*field); // only the letter case differs
        EXPECT_FALSE(note_record::matches(base, changed));
    }
}

TEST(note_record, starts_empty_and_copies_all_eight_fields)
{
    const note_record fresh;
    EXPECT_TRUE(fresh.key.empty() && fresh.short_description.empty() && fresh.long_description.empty() &&
                fresh.specification_ref.empty() && fresh.category.empty() && fresh.guid.empty());
    EXPECT_EQ(fresh.sort_flag, 0);
    EXPECT_EQ(fresh.source, 0);

    note_record r = note(u"Cat", u"K", u"G", 1);
    r.short_description = u"S";
    r.long_description = u"L";
    r.specification_ref = u"R";
    r.source = note_record::source_profile;
    // The record is built first and assigned afterwards, so it is the assignment that is tested
    // and not the copy constructor.
    note_record copy;
    copy = r;
    EXPECT_EQ(copy.get_key(), u"K");
    EXPECT_EQ(copy.get_short_description(), u"S");
    EXPECT_EQ(copy.get_long_description(), u"L");
    EXPECT_EQ(copy.get_specification_ref(), u"R");
    EXPECT_EQ(copy.get_category(), u"Cat");
    EXPECT_EQ(copy.get_guid(), u"G");
    EXPECT_EQ(copy.sort_flag, 1);
    // Written as a number to pin the value of source_profile itself.
    EXPECT_EQ(copy.source, 5);
}
