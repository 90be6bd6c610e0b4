// The GDL requests' snapshot of the notes: its look-up tables against a plain search of the same
// notes (shared keys, empty keys and GUIDs, non-ASCII texts, texts of equal hash), and its lifetime
// (a request after a change sees the new notes, a copy a request still holds stays as it was, the
// outdated copy's memory is taken over by the next build and let go when the project closes).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "addon/labels/gdl_notes_snapshot.h"
#include "addon/labels/gdl_request_handler.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/core/string_utils.h"
#include "labels_fixture.h"

namespace
{
using snapshot = gdl_notes_snapshot;

note_record make(const std::u16string& category, const std::u16string& key, const std::u16string& guid,
                 const std::u16string& short_text)
{
    note_record n = label_note(category, key, short_text, u"", guid);
    n.long_description = u"long " + short_text;
    return n;
}

void hold(notes_context& holder, const std::vector<note_record>& notes, std::int32_t sort_flag = 1)
{
    notes_list list(sort_flag);
    for (const note_record& n : notes)
        list.add(n);
    holder.replace_notes(&list);
}

// The note a plain search of the held notes answers for a text of one field: the first in GUID
// order among those whose text is exactly it.
const notes_list::note_view* first_with(const std::vector<notes_list::note_view>& views, bool by_guid,
                                        std::u16string_view text)
{
    const notes_list::note_view* best = nullptr;
    for (const notes_list::note_view& v : views)
        if ((by_guid ? v.guid : v.key) == text &&
            (best == nullptr || note_less(0, v.order_key(), best->order_key())))
            best = &v;
    return best;
}

// Every key and GUID of the notes (and a few texts no note has) looked up in the snapshot and by a
// plain search: the same note, or none for both.
void expect_look_ups_match(notes_context& holder, const std::vector<std::u16string>& extra = {})
{
    const std::shared_ptr<const snapshot> s = snapshot::of(holder);
    ASSERT_NE(s, nullptr);
    std::vector<notes_list::note_view> views;
    holder.held_notes()->for_each_note([&views](const notes_list::note_view& v) { views.push_back(v); });
    std::vector<std::u16string> asked = extra;
    for (const notes_list::note_view& v : views)
    {
        asked.emplace_back(v.key);
        asked.emplace_back(v.guid);
    }
    for (const bool by_guid : {false, true})
        for (const std::u16string& text : asked)
        {
            if (by_guid && text.empty())
                continue; // the handler asks the key table for an empty GUID
            SCOPED_TRACE(vqhost::to_utf8(GS::UniString(text)) + (by_guid ? " by GUID" : " by key"));
            const notes_list::note_view* expected = first_with(views, by_guid, text);
            const snapshot::note_ref found =
                (by_guid ? s->by_guid : s->by_key)
                    .find(*s, by_guid ? snapshot::guid_field : snapshot::key_field, text);
            if (expected == nullptr)
            {
                EXPECT_EQ(found, snapshot::none);
                continue;
            }
            ASSERT_NE(found, snapshot::none);
            EXPECT_EQ(s->text(found, snapshot::guid_field), expected->guid);
            EXPECT_EQ(s->text(found, snapshot::key_field), expected->key);
            EXPECT_EQ(s->text(found, snapshot::category_field), expected->category);
            EXPECT_EQ(s->text(found, snapshot::short_field), expected->short_description);
            EXPECT_EQ(s->text(found, snapshot::long_field), expected->long_description);
        }
}

// Two different texts whose hashes are equal, found among made-up keys (the hash is fixed, so the
// search always ends at the same pair).
std::pair<std::u16string, std::u16string> texts_of_equal_hash()
{
    std::unordered_map<std::uint32_t, std::u16string> seen;
    for (std::uint32_t i = 0;; ++i)
    {
        const std::string text = "C" + std::to_string(i);
        std::u16string wide(text.begin(), text.end());
        const auto [at, fresh] = seen.try_emplace(snapshot::text_index::hash_of(wide), wide);
        if (!fresh)
            return {at->second, wide};
    }
}

class gdl_notes_snapshot_test : public labels_test
{
  protected:
    notes_context holder;
};

TEST_F(gdl_notes_snapshot_test, look_ups_answer_the_first_note_in_guid_order_as_a_plain_search_does)
{
    const std::u16string g1 = u"a0000000-0000-0000-0000-000000000001";
    const std::u16string g2 = u"b0000000-0000-0000-0000-000000000002";
    const std::u16string g3 = u"c0000000-0000-0000-0000-000000000003";
    const std::vector<note_record> notes = {
        make(u"Walls", u"S1", g3, u"wall S1"),
        make(u"Doors", u"S1", g2, u"door S1"),  // a shared key
        make(u"Roofs", u"S1", u"", u"roof S1"), // and one without GUID
        make(u"Doors", u"", g1, u"no key"),
        make(u"Walls", u"", u"", u"no key, no GUID"),
        make(u"Türen", u"Tür-1", u"ä0000000-0000-0000-0000-00000000000ü", u"non-ASCII"),
        make(u"Ωmega", u"Ключ", u"", u"Cyrillic key"),
        make(u"Ωmega", u"鍵", u"", u"CJK key"),
        make(u"Ωmega", u"K\U0001F600", u"", u"astral key"),
        make(u"", u"N1", g1, u"GUID shared with no key"),
    };
    const std::vector<std::u16string> absent = {
        u"s1", u"S", u"S1 ", u"Tür", u"Ключи", u"K\U0001F601", u"A0000000-0000-0000-0000-000000000001"};
    for (const std::int32_t flag : {1, 0})
    {
        SCOPED_TRACE(flag);
        hold(holder, notes, flag);
        expect_look_ups_match(holder, absent);
    }
    // Through the handler: of the three notes sharing a key, the one without GUID comes first in
    // GUID order.
    gdl_result_table result;
    gdl_request request;
    request.parameter = "S1";
    ASSERT_EQ(gdl_request_handler(&holder).dispatch("KEY DESCRIPTION", request, &result), 0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(vqhost::to_utf8(result[0][2]), "roof S1");
}

TEST_F(gdl_notes_snapshot_test, texts_of_equal_hash_and_crowded_slots_are_told_apart_by_their_text)
{
    const auto [a, b] = texts_of_equal_hash();
    ASSERT_NE(a, b);
    ASSERT_EQ(snapshot::text_index::hash_of(a), snapshot::text_index::hash_of(b));
    // The two as keys and as GUIDs, with many neighbours so that probe runs cross and wrap.
    std::vector<note_record> notes = {make(u"X", a, b, u"a"), make(u"Y", b, a, u"b")};
    std::mt19937 random(3);
    for (int i = 0; i < 300; ++i)
    {
        const std::u16string key = u"K" + std::u16string(1, static_cast<char16_t>(u'a' + random() % 26)) +
                                   Archi_frame::convert_to_wide(std::to_string(i));
        notes.push_back(make(u"Z" + key.substr(1, 1), key, key + u"-guid", key));
    }
    hold(holder, notes);
    expect_look_ups_match(holder, {a + u"x", b.substr(1)});
    // Only one of the two held: the other is not answered by it.
    hold(holder, {make(u"X", a, b, u"a")});
    expect_look_ups_match(holder, {b});
    const auto s = snapshot::of(holder);
    EXPECT_EQ(s->by_key.find(*s, snapshot::key_field, b), snapshot::none);
    EXPECT_EQ(s->by_guid.find(*s, snapshot::guid_field, a), snapshot::none);
}

// The tables are at most four fifths full: 1,638 notes fill 2,048 slots to that, so runs are long
// and wrap, and the last notes' blocks lie far into the texts.
TEST_F(gdl_notes_snapshot_test, tables_at_their_fullest_answer_every_key_and_guid)
{
    std::vector<note_record> notes;
    for (int i = 0; i < 1638; ++i)
    {
        const std::u16string n = Archi_frame::convert_to_wide(std::to_string(i));
        notes.push_back(make(u"C" + n.substr(0, 1), u"K" + n, u"g-" + n, std::u16string(i % 97, u'x') + n));
    }
    hold(holder, notes, 0);
    const auto s = snapshot::of(holder);
    ASSERT_EQ(s->by_key.size(), 2048u);
    ASSERT_EQ(s->by_guid.size(), 2048u);
    expect_look_ups_match(holder, {u"K1638", u"g-1638", u"K", u"g-"});
}

TEST_F(gdl_notes_snapshot_test, category_groups_hold_their_notes_in_key_order_once_each)
{
    std::vector<note_record> notes;
    std::mt19937 random(5);
    const std::u16string spellings[] = {u"Doors",   u"doors", u"DOORS", u"Level 1", u"Level 01",
                                        u"level 1", u"Ärger", u"ärger", u"",        u"Walls"};
    for (int i = 0; i < 200; ++i)
        notes.push_back(make(spellings[random() % 10], u"K" + Archi_frame::convert_to_wide(std::to_string(i)),
                             u"", u"n"));
    hold(holder, notes);
    const auto s = snapshot::of(holder);
    // The plain answer: the sorted notes of each upper-cased category.
    std::map<std::u16string, std::vector<std::u16string>> expected;
    holder.held_notes()->for_each_note(
        [&expected](const notes_list::note_view& v)
        { expected[Archi_frame::wide_to_upper(std::u16string(v.category))].emplace_back(v.key); });
    std::size_t listed = 0;
    for (const snapshot::category_group& g : s->groups)
        listed += s->spelling(g).empty() ? 0 : 1;
    EXPECT_EQ(listed, expected.size() - (expected.count(u"") != 0 ? 1 : 0));
    EXPECT_EQ(s->members.size(), notes.size());
    for (const auto& [upper, keys] : expected)
    {
        SCOPED_TRACE(vqhost::to_utf8(GS::UniString(upper)));
        std::vector<std::u16string> found;
        for (const snapshot::note_ref note : s->category_notes(upper))
            found.emplace_back(s->text(note, snapshot::key_field));
        EXPECT_EQ(found, keys);
    }
    EXPECT_TRUE(s->category_notes(u"Doors").empty()) << "looked up by the upper-cased text only";
    EXPECT_TRUE(s->category_notes(u"LEVEL 001").empty());
}

TEST_F(gdl_notes_snapshot_test, a_copy_a_request_still_holds_stays_as_it_was_and_the_next_change_is_seen)
{
    hold(holder, {make(u"Doors", u"D1", u"", u"before")});
    const std::shared_ptr<const snapshot> held = snapshot::of(holder); // a request in progress
    const std::u16string held_texts(held->all_texts());

    // Changes while it is held, each followed by a request: every request sees the notes as they
    // are, and the held copy lends nothing to the builds.
    for (const char16_t* text : {u"after", u"again", u"and again"})
    {
        hold(holder, {make(u"Doors", u"D1", u"", text), make(u"Walls", u"W1", u"", u"w")});
        const std::shared_ptr<const snapshot> now = snapshot::of(holder);
        ASSERT_NE(now, held);
        const snapshot::note_ref d1 = now->by_key.find(*now, snapshot::key_field, u"D1");
        ASSERT_NE(d1, snapshot::none);
        EXPECT_EQ(now->text(d1, snapshot::short_field), text);
        EXPECT_NE(now->all_texts().data(), held->all_texts().data());
    }
    EXPECT_EQ(std::u16string(held->all_texts()), held_texts);
    const snapshot::note_ref d1 = held->by_key.find(*held, snapshot::key_field, u"D1");
    ASSERT_NE(d1, snapshot::none);
    EXPECT_EQ(held->text(d1, snapshot::short_field), u"before");
}

TEST_F(gdl_notes_snapshot_test, the_outdated_copy_lends_its_memory_to_the_next_build_and_goes_at_the_close)
{
    std::vector<note_record> notes;
    for (int i = 0; i < 50; ++i)
        notes.push_back(make(u"C" + Archi_frame::convert_to_wide(std::to_string(i % 3)),
                             u"K" + Archi_frame::convert_to_wide(std::to_string(i)), u"", u"first"));
    hold(holder, notes);
    std::weak_ptr<const snapshot> first = snapshot::of(holder);
    const char16_t* memory = first.lock()->all_texts().data();

    // Same sizes, other texts: the next build writes into the same memory, and answers the new texts.
    for (note_record& n : notes)
        n.short_description = u"later";
    hold(holder, notes);
    EXPECT_FALSE(first.expired()) << "kept for the next build";
    const std::shared_ptr<const snapshot> second = snapshot::of(holder);
    EXPECT_EQ(second->all_texts().data(), memory);
    for (int i = 0; i < 50; ++i)
    {
        const snapshot::note_ref n = second->by_key.find(
            *second, snapshot::key_field, u"K" + Archi_frame::convert_to_wide(std::to_string(i)));
        ASSERT_NE(n, snapshot::none);
        EXPECT_EQ(second->text(n, snapshot::short_field), u"later");
    }
    EXPECT_EQ(second->category_notes(u"C1").size(), 17u);

    // Many more notes: the memory grows and the answers stay right.
    for (int i = 50; i < 2000; ++i)
        notes.push_back(make(u"C9", u"K" + Archi_frame::convert_to_wide(std::to_string(i)), u"", u"grown"));
    hold(holder, notes);
    expect_look_ups_match(holder);
    EXPECT_EQ(snapshot::of(holder)->category_notes(u"C9").size(), 1950u);
    // Far fewer: the large memory is let go rather than kept for a few notes.
    std::weak_ptr<const snapshot> large = snapshot::of(holder);
    hold(holder, {make(u"A", u"A1", u"", u"few")});
    expect_look_ups_match(holder);
    EXPECT_TRUE(large.expired());

    // The project closes: the copy goes, and so does an outdated one no build has taken yet.
    std::weak_ptr<const snapshot> current = snapshot::of(holder);
    holder.drop();
    EXPECT_TRUE(current.expired());
    EXPECT_EQ(snapshot::of(holder), nullptr);
    hold(holder, {make(u"B", u"B1", u"", u"b")});
    std::weak_ptr<const snapshot> outdated = snapshot::of(holder);
    hold(holder, {make(u"B", u"B2", u"", u"b")});
    EXPECT_FALSE(outdated.expired());
    holder.drop();
    EXPECT_TRUE(outdated.expired());

    // A holder that goes (the add-on unloads) takes either with it.
    for (const bool changed_since : {false, true})
    {
        std::weak_ptr<const snapshot> gone;
        {
            notes_context other;
            hold(other, {make(u"O", u"O1", u"", u"o")});
            gone = snapshot::of(other);
            if (changed_since)
                hold(other, {make(u"O", u"O2", u"", u"o")});
            EXPECT_FALSE(gone.expired());
        }
        EXPECT_TRUE(gone.expired()) << changed_since;
    }
}
} // namespace
