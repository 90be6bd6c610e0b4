#include "addon/labels/gdl_notes_snapshot.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "GS/chars.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/core/string_utils.h"

namespace
{

note_order_key order_key_of(const gdl_notes_snapshot& s, gdl_notes_snapshot::note_ref note)
{
    return {s.text(note, gdl_notes_snapshot::category_field), s.text(note, gdl_notes_snapshot::key_field),
            s.text(note, gdl_notes_snapshot::guid_field)};
}
} // namespace

// Four code units a step, each step a multiply, and a final mix so that the low bits the tables
// index by depend on every unit: keys and GUIDs are short, and this hash is taken for every note
// of a build and for every look-up.
std::uint32_t gdl_notes_snapshot::text_index::hash_of(std::u16string_view text)
{
    const char16_t* at = text.data();
    std::size_t left = text.size();
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ left;
    for (; left >= 4; left -= 4, at += 4)
    {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        h = (h ^ word) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    std::uint64_t tail = 0;
    if (left != 0) // an empty view may have no data at all
        std::memcpy(&tail, at, left * sizeof(char16_t));
    h = (h ^ tail) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

void gdl_notes_snapshot::text_index::size_for(std::size_t count, std::size_t units)
{
    std::size_t size = 16;
    while (size * 4 < count * 5)
        size *= 2;
    slots.assign(size, 0);
    // Bits enough for the largest block number plus one; the rest of a slot is the tag.
    note_bits = 1;
    while (note_bits < 32 && (units / block_align + 1) >> note_bits != 0)
        ++note_bits;
    note_mask = note_bits < 32 ? (1u << note_bits) - 1 : 0xffffffffu;
}

template <typename Prefer>
void gdl_notes_snapshot::text_index::insert(const gdl_notes_snapshot& owner, field f, note_ref note,
                                            std::uint32_t hash, Prefer replace)
{
    const std::size_t mask = slots.size() - 1;
    const std::uint32_t tag = tag_of(hash);
    std::size_t i = hash & mask;
    for (; slots[i] != 0; i = (i + 1) & mask)
        if ((slots[i] & ~note_mask) == tag && owner.text(note_in(slots[i]), f) == owner.text(note, f))
        {
            if (replace(note, note_in(slots[i])))
                slots[i] = slot_for(note, hash);
            return;
        }
    slots[i] = slot_for(note, hash);
}

gdl_notes_snapshot::note_ref gdl_notes_snapshot::text_index::find(const gdl_notes_snapshot& owner, field f,
                                                                  std::u16string_view text) const
{
    if (slots.empty())
        return none;
    const std::uint32_t hash = hash_of(text);
    const std::uint32_t tag = tag_of(hash);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask; slots[i] != 0; i = (i + 1) & mask)
        if ((slots[i] & ~note_mask) == tag)
        {
            const note_ref note = note_in(slots[i]);
            // The answer reads the whole block: ask for all of it before the compare waits on
            // its first line.
            owner.prefetch_note(note);
            if (owner.text(note, f) == text)
            {
                // A long block's last lines, now that its header is at hand.
                owner.prefetch_rest_of_note(note);
                return note;
            }
        }
    return none;
}

namespace
{
constexpr std::size_t line_bytes = 64;
// A typical note's block (header, GUID, key, descriptions) is about 400 bytes: the lines that
// cover so much are asked for before the header says where the block ends.
constexpr std::size_t typical_block_bytes = 448;

// The lines that hold any of the bytes [begin, end).
void prefetch_lines(std::uintptr_t begin, std::uintptr_t end)
{
    for (std::uintptr_t line = begin & ~std::uintptr_t{line_bytes - 1}; line < end; line += line_bytes)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}
} // namespace

void gdl_notes_snapshot::prefetch_note(note_ref note) const
{
    const auto block = reinterpret_cast<std::uintptr_t>(texts.get() + note);
    const auto all_end = reinterpret_cast<std::uintptr_t>(texts.get() + texts_used);
    prefetch_lines(block, std::min(block + typical_block_bytes, all_end));
}

void gdl_notes_snapshot::prefetch_rest_of_note(note_ref note) const
{
    const char16_t* block = texts.get() + note;
    const auto end = reinterpret_cast<std::uintptr_t>(block + offset(block, field_count));
    const auto asked = reinterpret_cast<std::uintptr_t>(block) + typical_block_bytes;
    if (end > asked)
        prefetch_lines(asked, end);
}

std::span<const gdl_notes_snapshot::note_ref>
gdl_notes_snapshot::category_notes(std::u16string_view upper) const
{
    if (group_slots.empty())
        return {};
    const std::uint32_t hash = text_index::hash_of(upper);
    const std::size_t mask = group_slots.size() - 1;
    for (std::size_t i = hash & mask; group_slots[i] != 0; i = (i + 1) & mask)
    {
        const category_group& g = groups[group_slots[i] - 1];
        if (g.hash == hash && upper_text(g) == upper)
            return std::span<const note_ref>(members).subspan(g.begin, g.end - g.begin);
    }
    return {};
}

void gdl_notes_snapshot::index_group(std::uint32_t group)
{
    const std::size_t mask = group_slots.size() - 1;
    std::size_t i = groups[group].hash & mask;
    while (group_slots[i] != 0)
        i = (i + 1) & mask;
    group_slots[i] = group + 1;
}

std::uint32_t gdl_notes_snapshot::group_for(std::u16string_view spelling, note_ref first)
{
    const std::size_t at = uppers.size();
    for (const char16_t c : spelling)
        uppers.push_back(GS::touupper(c));
    const std::u16string_view upper = std::u16string_view(uppers).substr(at);
    const std::uint32_t hash = text_index::hash_of(upper);
    const std::size_t mask = group_slots.size() - 1;
    for (std::size_t i = hash & mask; group_slots[i] != 0; i = (i + 1) & mask)
    {
        const std::uint32_t g = group_slots[i] - 1;
        if (groups[g].hash == hash && upper_text(groups[g]) == upper)
        {
            uppers.resize(at); // known already
            return g;
        }
    }
    const auto made = static_cast<std::uint32_t>(groups.size());
    groups.push_back(category_group{static_cast<std::uint32_t>(at),
                                    static_cast<std::uint32_t>(spelling.size()), hash, 0, 0, first});
    if (groups.size() * 2 > group_slots.size())
    {
        group_slots.assign(group_slots.size() * 2, 0);
        for (std::uint32_t g = 0; g < groups.size(); ++g)
            index_group(g);
    }
    else
        index_group(made);
    return made;
}

void gdl_notes_snapshot::reserve_texts(std::size_t units)
{
    if (units <= texts_capacity)
        return;
    // Not zeroed: every unit up to texts_used is written before it is read.
    auto grown = std::make_unique_for_overwrite<char16_t[]>(units);
    std::copy(texts.get(), texts.get() + texts_used, grown.get());
    texts = std::move(grown);
    texts_capacity = units;
}

std::shared_ptr<const gdl_notes_snapshot> gdl_notes_snapshot::build(const notes_list& list,
                                                                    std::shared_ptr<gdl_notes_snapshot> reuse)
{
    const std::size_t count = static_cast<std::size_t>(list.count());
    const std::size_t units = list.text_units() + count * (header_units + block_align - 1);
    // Memory far larger than these notes need is let go rather than kept for them.
    if (reuse != nullptr && reuse->texts_capacity / 4 > units + 4096)
        reuse = nullptr;
    std::shared_ptr<gdl_notes_snapshot> made =
        reuse != nullptr ? std::move(reuse) : std::make_shared<gdl_notes_snapshot>();
    made->sorted.clear();
    made->groups.clear();
    made->uppers.clear();
    made->group_slots.assign(16, 0);
    made->group_of.clear();
    made->key_hashes.clear();
    made->guid_hashes.clear();
    made->guid_given.clear();
    made->texts_used = 0;
    made->sorted.reserve(count);
    made->group_of.reserve(count);
    made->key_hashes.reserve(count);
    made->guid_hashes.reserve(count);
    made->guid_given.reserve(count);
    made->reserve_texts(units);

    // One walk copies each note's texts, hashes its key and GUID while they are at hand, and finds
    // its category group. Neighbours mostly share their category's spelling: each spelling is
    // upper-cased once per run of it.
    std::uint32_t group = none;
    std::u16string_view group_spelling;
    gdl_notes_snapshot& s = *made;
    const auto copy_in = [&s, &group, &group_spelling](const notes_list::note_view& v)
    {
        const std::u16string_view fields[field_count] = {
            v.guid, v.key, v.short_description, v.long_description, v.specification_ref, v.category};
        std::size_t need = header_units;
        for (const std::u16string_view text : fields)
            need += text.size() + 1;
        need = (need + block_align - 1) / block_align * block_align;
        // A note's offsets count in 32 bits; a snapshot over four thousand million code units is
        // refused as a text of more than max_size would be.
        if (s.texts_used + need > none)
            throw std::length_error("notes too long for one snapshot");
        s.reserve_texts(s.texts_used + need);
        char16_t* const block = s.texts.get() + s.texts_used;
        std::size_t at = header_units;
        for (int f = 0; f < field_count; ++f)
        {
            block[2 * f] = static_cast<char16_t>(at & 0xffffu);
            block[2 * f + 1] = static_cast<char16_t>(at >> 16);
            std::copy(fields[f].begin(), fields[f].end(), block + at);
            at += fields[f].size();
            block[at++] = u'\0';
        }
        block[2 * field_count] = static_cast<char16_t>(at & 0xffffu);
        block[2 * field_count + 1] = static_cast<char16_t>(at >> 16);
        std::fill(block + at, block + need, u'\0'); // up to the next block's start
        const auto note = static_cast<note_ref>(s.texts_used);
        s.sorted.push_back(note);
        s.texts_used += need;
        s.key_hashes.push_back(text_index::hash_of(v.key));
        s.guid_hashes.push_back(text_index::hash_of(v.guid));
        s.guid_given.push_back(v.guid.empty() ? 0 : 1);

        // One rule for listing and answering: a category is its upper-cased text, so "Doors" and
        // "doors" are one group and "Level 1" and "Level 01" two, which the sort may interleave.
        // Each group is listed once, where its first note stands; a note without category is in
        // the group of the empty text, which is not listed.
        if (group == none || v.category != group_spelling)
        {
            group = s.group_for(v.category, note);
            group_spelling = v.category;
        }
        ++s.groups[group].end; // the count, for now
        s.group_of.push_back(group);
    };
    if (list.get_sort_flag() == 1)
        list.for_each_note(copy_in); // already in the order the requests answer in
    else
        for (const notes_list::note_view& v : list.sorted_views())
            copy_in(v);

    // The groups' notes one group after another, each in the sorted order.
    std::uint32_t placed = 0;
    for (category_group& g : made->groups)
    {
        g.begin = placed;
        placed += g.end;
        g.end = g.begin; // where its next member goes
    }
    made->members.resize(made->sorted.size());
    for (std::size_t i = 0; i < made->sorted.size(); ++i)
        made->members[made->groups[made->group_of[i]].end++] = made->sorted[i];

    // The first note in the GUID order of the unsorted notes (the notes without GUID first, by key)
    // wins a shared key or GUID.
    const auto ahead_in_guid_order = [&s](note_ref candidate, note_ref kept)
    { return note_less(0, order_key_of(s, candidate), order_key_of(s, kept)); };
    made->by_guid.size_for(made->sorted.size(), made->texts_used);
    made->by_key.size_for(made->sorted.size(), made->texts_used);
    // The inserts ask for their slots a few notes ahead, so the tables' misses overlap instead of
    // following one another.
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < made->sorted.size(); ++i)
    {
        if (i + ahead < made->sorted.size())
        {
            made->by_key.prefetch(made->key_hashes[i + ahead]);
            made->by_guid.prefetch(made->guid_hashes[i + ahead]);
        }
        const note_ref note = made->sorted[i];
        if (made->guid_given[i] != 0) // known without reading the note's block back
            made->by_guid.insert(s, guid_field, note, made->guid_hashes[i], ahead_in_guid_order);
        made->by_key.insert(s, key_field, note, made->key_hashes[i], ahead_in_guid_order);
    }
    return made;
}

std::shared_ptr<const gdl_notes_snapshot> gdl_notes_snapshot::of(notes_context& notes)
{
    if (!notes.is_loaded() && notes.is_project_open())
        notes.load_notes();
    const notes_list* held = notes.held_notes();
    if (held == nullptr)
        return nullptr;
    if (std::shared_ptr<const void> kept = notes.shared_view())
        return std::static_pointer_cast<const gdl_notes_snapshot>(kept);
    // The copy the last change outdated lends its memory when no request holds it any more; one
    // still held is left to the request that holds it.
    std::shared_ptr<const void> retired = notes.take_retired_view();
    std::shared_ptr<gdl_notes_snapshot> reuse;
    if (retired != nullptr && retired.use_count() == 1)
        reuse = std::const_pointer_cast<gdl_notes_snapshot>(
            std::static_pointer_cast<const gdl_notes_snapshot>(retired));
    retired.reset();
    std::shared_ptr<const gdl_notes_snapshot> made = build(*held, std::move(reuse));
    notes.keep_shared_view(made);
    return made;
}
