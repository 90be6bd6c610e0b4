#include "addon/notes/notes_list.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "addon/notes/radix_sort.h"
#include "addon/notes/wide_text.h"

namespace
{
// Texts this long name a note by its GUID, shorter ones by its key.
constexpr std::size_t guid_text_threshold = 33;

std::int32_t normalised_flag(std::int32_t sort_flag)
{
    return sort_flag != 0 ? 1 : 0;
}
} // namespace

namespace
{
// What the order of a sort compares, kept side by side so that sorting reads one run of memory
// instead of two notes for each comparison.
struct sort_entry
{
    // The first eight code units of the GUID text, four to a word, the first one highest; zero
    // behind the end. Words that differ order two GUID texts as their code units do.
    std::uint64_t guid_head[2];
    // Ordered by category and key: the category's rank among the notes' categories (or its number
    // when no ranks could be given). Ordered by GUID: 1 for a note with a GUID text, else 0.
    std::uint32_t category;
    std::uint32_t key_at; // where the key starts among the copied keys, NUL-terminated there
    std::uint32_t at;     // the note's place among the notes sorted
};

void fill_guid_head(sort_entry& entry, std::u16string_view guid)
{
    entry.guid_head[0] = entry.guid_head[1] = 0;
    const std::size_t units = std::min<std::size_t>(guid.size(), 8);
    for (std::size_t i = 0; i < units; ++i)
        entry.guid_head[i / 4] |= static_cast<std::uint64_t>(guid[i]) << (48 - 16 * (i % 4));
}

// -1, 0 or 1 as the heads order the GUID texts; 0 when the heads alone cannot tell.
int compare_guid_heads(const sort_entry& a, const sort_entry& b)
{
    for (int i = 0; i < 2; ++i)
        if (a.guid_head[i] != b.guid_head[i])
            return a.guid_head[i] < b.guid_head[i] ? -1 : 1;
    return 0;
}

// Entries from `from` on put in the order of `guid_less`, as a stable sort would leave them: a radix
// sort by the first four code units of the GUID texts, then each run of entries whose first units
// agree sorted by the rest.
template <typename Guid_less>
void sort_by_guid(std::vector<sort_entry>& entries, std::size_t from, const Guid_less& guid_less)
{
    const std::size_t count = entries.size() - from;
    if (count < 2)
        return;
    struct head_place
    {
        std::uint64_t head;
        std::uint32_t at; // among the entries sorted
    };
    std::vector<head_place> places(count);
    for (std::size_t i = 0; i < count; ++i)
        places[i] = {entries[from + i].guid_head[0], static_cast<std::uint32_t>(i)};
    radix_sort(places, [](const head_place& place) { return place.head; });
    std::vector<sort_entry> sorted(count);
    for (std::size_t i = 0; i < count; ++i)
        sorted[i] = entries[from + places[i].at];
    for (std::size_t i = 0; i < count;)
    {
        std::size_t end = i + 1;
        while (end < count && sorted[end].guid_head[0] == sorted[i].guid_head[0])
            ++end;
        if (end - i > 1)
            std::stable_sort(sorted.begin() + static_cast<std::ptrdiff_t>(i),
                             sorted.begin() + static_cast<std::ptrdiff_t>(end), guid_less);
        i = end;
    }
    std::copy(sorted.begin(), sorted.end(), entries.begin() + static_cast<std::ptrdiff_t>(from));
}

// Ranks for the distinct category texts such that comparing ranks answers exactly what the natural
// comparison of the texts answers, for every pair; false when no such ranks exist (the comparison
// then is used itself) or when there are too many categories to check every pair.
bool rank_categories(const std::vector<std::u16string_view>& categories, std::vector<std::uint32_t>& ranks)
{
    constexpr std::size_t most_checked = 256;
    const std::size_t count = categories.size();
    if (count > most_checked)
        return false;
    const auto natural = [&categories](std::size_t a, std::size_t b)
    { return natural_compare(categories[a].data(), categories[b].data(), false, true); };
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return natural(a, b) < 0; });
    ranks.assign(count, 0);
    for (std::size_t i = 1; i < count; ++i)
        ranks[order[i]] = ranks[order[i - 1]] + (natural(order[i - 1], order[i]) < 0 ? 1 : 0);
    for (std::size_t a = 0; a < count; ++a)
        for (std::size_t b = a + 1; b < count; ++b)
        {
            const std::int32_t c = natural(a, b);
            const std::int32_t by_rank = ranks[a] < ranks[b] ? -1 : (ranks[a] > ranks[b] ? 1 : 0);
            if ((c > 0) - (c < 0) != by_rank)
                return false;
        }
    return true;
}

// For notes with these order keys, in the order they would be added, the places of those that
// adding them one by one to a list of sort flag `flag` keeps (the first of each set of equal notes),
// in that list's order. Each comparison answers what note_less answers for the two notes, from the
// entries where it can: a stable sort then leaves the notes exactly where a stable sort of the notes
// themselves would.
// `key_of(i)` answers the order key of the i-th of `count` notes; the notes are not copied.
template <typename Key_of>
std::vector<std::size_t> order_of(std::size_t count, const Key_of& key_of, std::int32_t flag)
{
    std::vector<std::size_t> kept_places;
    if (count < 2)
    {
        if (count != 0)
            kept_places.push_back(0);
        return kept_places;
    }
    const bool by_category = flag != 0;
    // Places and key positions are counted in 32 bits.
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many notes to sort");
    std::vector<sort_entry> entries(count);
    std::vector<char16_t> keys;
    std::vector<std::u16string_view> categories;
    std::unordered_map<std::u16string_view, std::uint32_t> category_numbers;
    for (std::size_t i = 0; i < count; ++i)
    {
        const note_order_key note = key_of(i);
        sort_entry& entry = entries[i];
        const std::u16string_view guid = note.guid;
        fill_guid_head(entry, guid);
        // Ordered by GUID, only the notes without one are ordered by key.
        if (by_category || guid.empty())
        {
            const std::u16string_view key = note.key;
            if (keys.size() + key.size() + 1 > std::numeric_limits<std::uint32_t>::max())
                throw std::length_error("too many notes to sort");
            entry.key_at = static_cast<std::uint32_t>(keys.size());
            keys.insert(keys.end(), key.begin(), key.end());
            keys.push_back(0);
        }
        else
            entry.key_at = 0;
        entry.at = static_cast<std::uint32_t>(i);
        if (by_category)
        {
            const std::u16string_view category = note.category;
            const auto found =
                category_numbers.try_emplace(category, static_cast<std::uint32_t>(categories.size()));
            if (found.second)
                categories.push_back(category);
            entry.category = found.first->second;
        }
        else
            entry.category = guid.empty() ? 0 : 1;
    }
    std::vector<std::uint32_t> ranks;
    const bool ranked = by_category && rank_categories(categories, ranks);
    if (ranked)
        for (sort_entry& entry : entries)
            entry.category = ranks[entry.category];

    const char16_t* key_texts = keys.data();
    const auto guid_of = [&key_of](const sort_entry& entry) { return key_of(entry.at).guid; };
    const auto guid_less = [&guid_of](const sort_entry& a, const sort_entry& b)
    {
        if (const int c = compare_guid_heads(a, b); c != 0)
            return c < 0;
        return guid_of(a) < guid_of(b);
    };
    const auto less = [&](const sort_entry& a, const sort_entry& b)
    {
        if (!by_category)
        {
            if (a.category != b.category)
                return a.category < b.category; // the notes without GUID first
            if (a.category == 0)
                return natural_compare(key_texts + a.key_at, key_texts + b.key_at, false, true) < 0;
            return guid_less(a, b);
        }
        if (a.category != b.category)
        {
            if (ranked)
                return a.category < b.category;
            if (const std::int32_t c = natural_compare(categories[a.category].data(),
                                                       categories[b.category].data(), false, true);
                c != 0)
                return c < 0;
        }
        if (const std::int32_t c = natural_compare(key_texts + a.key_at, key_texts + b.key_at, false, true);
            c != 0)
            return c < 0;
        if (guid_of(a).empty() && guid_of(b).empty())
            return false;
        return guid_less(a, b);
    };
    if (ranked)
    {
        // Ranks order the categories: the entries are put in their order by a stable pass over
        // the ranks, and only notes of one category are compared, in runs that fit the caches.
        radix_sort(entries, [](const sort_entry& entry) { return std::uint64_t{entry.category}; });
        for (auto run = entries.begin(); run != entries.end();)
        {
            const auto end =
                std::find_if(run, entries.end(),
                             [&run](const sort_entry& entry) { return entry.category != run->category; });
            std::stable_sort(run, end, less);
            run = end;
        }
    }
    else if (by_category)
        std::stable_sort(entries.begin(), entries.end(), less);
    else
    {
        // The notes without GUID first, by key; then those with one, by their GUID texts.
        const auto with_guid = std::stable_partition(
            entries.begin(), entries.end(), [](const sort_entry& entry) { return entry.category == 0; });
        std::stable_sort(entries.begin(), with_guid, less);
        sort_by_guid(entries, static_cast<std::size_t>(with_guid - entries.begin()), guid_less);
    }
    kept_places.reserve(entries.size());
    const sort_entry* kept = nullptr;
    for (const sort_entry& entry : entries)
        if (kept == nullptr || less(*kept, entry))
        {
            kept_places.push_back(entry.at);
            kept = &entry;
        }
    return kept_places;
}
} // namespace

// The header, followed in the same block by the texts in the order below. The GUID and the key come
// first: a look-up compares one of them before it copies the rest. The order is the notes block's,
// so a note read from a block is copied in one piece.
struct notes_list::stored_note
{
    enum text_id
    {
        guid_text,
        key_text,
        short_text,
        long_text,
        specification_text,
        category_text,
        text_count
    };

    position self{}; // the note's place in the list's order
    std::int32_t source = note_record::source_element;
    std::uint32_t ends[text_count] = {}; // where each text ends (at its NUL), in code units

    const char16_t* texts() const
    {
        return reinterpret_cast<const char16_t*>(reinterpret_cast<const unsigned char*>(this) +
                                                 sizeof(stored_note));
    }
    std::size_t begin_of(int id) const { return id == 0 ? 0 : ends[id - 1] + 1; }
    std::u16string_view text(int id) const { return {texts() + begin_of(id), ends[id] - begin_of(id)}; }
    // Code units of the texts, a terminator each.
    std::size_t units() const { return ends[text_count - 1] + 1; }
    std::size_t block_size() const
    {
        return sizeof(stored_note) + (ends[text_count - 1] + 1) * sizeof(char16_t);
    }
    note_order_key order_key() const { return {text(category_text), text(key_text), text(guid_text)}; }

    void copy_to(note_record& out, std::int32_t sort_flag) const
    {
        const auto assign = [this](std::u16string& to, int id)
        {
            const std::u16string_view from = text(id);
            to.assign(from.data(), from.size());
        };
        assign(out.key, key_text);
        assign(out.short_description, short_text);
        assign(out.long_description, long_text);
        assign(out.specification_ref, specification_text);
        assign(out.category, category_text);
        assign(out.guid, guid_text);
        out.sort_flag = sort_flag;
        out.source = source;
    }

    static owned_note make(const note_record& record, note_block_store& store)
    {
        return make({record.guid, record.key, record.short_description, record.long_description,
                     record.specification_ref, record.category},
                    record.source, store);
    }

    static owned_note make(const note_view& view, note_block_store& store)
    {
        return make({view.guid, view.key, view.short_description, view.long_description,
                     view.specification_ref, view.category},
                    view.source, store);
    }

    // The texts in the order of text_id.
    static owned_note make(const std::u16string_view (&sources)[text_count], std::int32_t source,
                           note_block_store& store)
    {
        std::size_t units = 0;
        for (const std::u16string_view text : sources)
            units += text.size() + 1;
        // The header counts in 32 bits; a note of four thousand million characters is refused as
        // a text of more than max_size would be.
        if (units > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("note too long to store");
        owned_note note(new (store.allocate(sizeof(stored_note) + units * sizeof(char16_t))) stored_note,
                        stored_note_deleter{&store});
        note->source = source;
        auto* to = const_cast<char16_t*>(note->texts());
        std::size_t at = 0;
        for (int id = 0; id < text_count; ++id)
        {
            const std::u16string_view text = sources[id];
            if (!text.empty())
                std::memcpy(to + at, text.data(), text.size() * sizeof(char16_t));
            at += text.size();
            to[at] = 0;
            note->ends[id] = static_cast<std::uint32_t>(at);
            ++at;
        }
        return note;
    }

    // A note whose texts lie one after another in the order of text_id, each followed by its NUL:
    // the texts as one run, and where each ends in it.
    struct text_run
    {
        const char16_t* texts = nullptr; // null: the texts lie apart
        std::uint32_t ends[text_count];
        std::int32_t source;
    };

    // The run of `view`'s texts, when they lie as a stored note keeps them.
    static text_run run_of(const note_view& view)
    {
        text_run run;
        run.source = view.source;
        const std::u16string_view texts[text_count] = {
            view.guid,    view.key, view.short_description, view.long_description, view.specification_ref,
            view.category};
        const char16_t* const start = texts[0].data();
        if (start == nullptr)
            return run;
        std::size_t at = 0;
        for (int id = 0; id < text_count; ++id)
        {
            if (texts[id].data() != start + at)
                return run;
            at += texts[id].size();
            if (start[at] != 0 || at > std::numeric_limits<std::uint32_t>::max() - 1)
                return run;
            run.ends[id] = static_cast<std::uint32_t>(at);
            ++at;
        }
        run.texts = start;
        return run;
    }

    static owned_note make(const text_run& run, note_block_store& store)
    {
        const std::size_t units = run.ends[text_count - 1] + std::size_t{1};
        owned_note note(new (store.allocate(sizeof(stored_note) + units * sizeof(char16_t))) stored_note,
                        stored_note_deleter{&store});
        note->source = run.source;
        std::memcpy(note->ends, run.ends, sizeof note->ends);
        std::memcpy(const_cast<char16_t*>(note->texts()), run.texts, units * sizeof(char16_t));
        return note;
    }

    static owned_note clone(const stored_note& other, note_block_store& store)
    {
        const std::size_t size = other.block_size();
        owned_note note(static_cast<stored_note*>(store.allocate(size)), stored_note_deleter{&store});
        std::memcpy(static_cast<void*>(note.get()), &other, size);
        note->self = position();
        return note;
    }
};

void notes_list::stored_note_deleter::operator()(stored_note* note) const
{
    const std::size_t size = note->block_size();
    note->~stored_note();
    store->release(note, size);
}

note_block_store::~note_block_store()
{
    release_runs();
}

void* note_block_store::allocate(std::size_t bytes)
{
    const std::size_t size = (std::max<std::size_t>(bytes, 1) + granule - 1) / granule * granule;
    if (size > largest_shared)
    {
        void* block = ::operator new(size);
        ++own_count;
        return block;
    }
    const std::size_t size_class = size / granule;
    if (size_class < free_blocks.size() && free_blocks[size_class] != nullptr)
    {
        void* block = free_blocks[size_class];
        std::memcpy(&free_blocks[size_class], block, sizeof(void*));
        return block;
    }
    if (left < size)
    {
        // Runs grow with the list, so that a small list takes little memory.
        const std::size_t run = std::max(next_run, size);
        runs.reserve(runs.size() + 1);
        next = static_cast<char*>(::operator new(run));
        runs.push_back(next);
        left = run;
        next_run = std::min(next_run * 2, largest_run);
    }
    void* block = next;
    next += size;
    left -= size;
    return block;
}

void note_block_store::release(void* block, std::size_t bytes)
{
    const std::size_t size = (std::max<std::size_t>(bytes, 1) + granule - 1) / granule * granule;
    if (size > largest_shared)
    {
        ::operator delete(block);
        --own_count;
        return;
    }
    const std::size_t size_class = size / granule;
    if (size_class >= free_blocks.size())
        free_blocks.resize(largest_shared / granule + 1, nullptr);
    std::memcpy(block, &free_blocks[size_class], sizeof(void*));
    free_blocks[size_class] = block;
}

void note_block_store::release_runs()
{
    for (void* run : runs)
        ::operator delete(run);
    runs.clear();
    free_blocks.clear();
    next = nullptr;
    left = 0;
    next_run = first_run;
}

bool notes_list::ordering::operator()(const stored_note* a, const stored_note* b) const
{
    return note_less(sort_flag, a->order_key(), b->order_key());
}

bool notes_list::ordering::operator()(const stored_note* a, const note_order_key& b) const
{
    return note_less(sort_flag, a->order_key(), b);
}

bool notes_list::ordering::operator()(const note_order_key& a, const stored_note* b) const
{
    return note_less(sort_flag, a, b->order_key());
}

notes_list::notes_list(std::int32_t sort_flag)
    : sort_flag(static_cast<std::uint8_t>(normalised_flag(sort_flag))),
      notes(ordering{normalised_flag(sort_flag)}, note_block_store::allocator<stored_note*>(&node_memory)),
      cursor(notes.end())
{
}

notes_list::notes_list(notes_list& other, std::int32_t sort_flag) : notes_list(sort_flag)
{
    extra_byte = other.extra_byte;
    copy_reordered(other);
    other.cursor = other.notes.end();
    other.cursor_behind = false;
    cursor = notes.begin();
}

notes_list::~notes_list()
{
    clear();
}

// The same result as adding other's notes one by one in its order. Under an equal flag they are
// already in order; under the other one they are put in order first. Either way each goes straight
// to the end.
void notes_list::copy_reordered(const notes_list& other)
{
    if (other.sort_flag == sort_flag)
    {
        for (const stored_note* note : other.notes)
            append(stored_note::clone(*note, memory));
        return;
    }
    const std::vector<const stored_note*> notes_of_other(other.notes.begin(), other.notes.end());
    const auto key_of = [&notes_of_other](std::size_t i) { return notes_of_other[i]->order_key(); };
    for (const std::size_t at : order_of(notes_of_other.size(), key_of, sort_flag))
        append(stored_note::clone(*notes_of_other[at], memory));
}

void notes_list::append(owned_note note)
{
    const position placed = notes.emplace_hint(notes.end(), note.get());
    stored_note* stored = note.release();
    stored->self = placed;
    stored_units += stored->units();
    index(stored);
    forget_sorted_order();
}

// Each comparison answers what note_less answers for the two notes, from the entries where it can:
// a stable sort then leaves the notes exactly where a stable sort of the notes themselves would.

bool notes_list::get_next(note_record& out)
{
    if (cursor_behind)
    {
        ++cursor;
        cursor_behind = false;
    }
    if (cursor == notes.end())
        return false;
    (*cursor)->copy_to(out, sort_flag);
    ++cursor;
    return true;
}

void notes_list::reset_cursor()
{
    cursor = notes.begin();
    cursor_behind = false;
}

void notes_list::skip_to_end()
{
    cursor = notes.end();
    cursor_behind = false;
}

void notes_list::add(const note_record& record)
{
    insert({record.category, record.key, record.guid},
           [this, &record] { return stored_note::make(record, memory); });
}

void notes_list::add_all(const std::vector<note_record>& records)
{
    if (!notes.empty() || records.size() < 2)
    {
        for (const note_record& record : records)
            add(record);
        return;
    }
    // Each note is stored as it takes its place, so that the list's order runs through memory.
    const auto key_of = [&records](std::size_t i) {
        return note_order_key{records[i].category, records[i].key, records[i].guid};
    };
    const std::vector<std::size_t> order = order_of(records.size(), key_of, sort_flag);
    // The records are read in the list's order, not in theirs: each is asked for ahead of its turn,
    // its own bytes first and the texts they point to later.
    const auto fetch = [](const void* at, std::size_t bytes)
    {
        for (std::size_t line = 0; line < bytes; line += 64)
            __builtin_prefetch(static_cast<const char*>(at) + line);
    };
    constexpr std::size_t texts_ahead = 8;
    constexpr std::size_t record_ahead = 2 * texts_ahead;
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        if (i + record_ahead < order.size())
            fetch(&records[order[i + record_ahead]], sizeof(note_record));
        if (i + texts_ahead < order.size())
        {
            const note_record& ahead = records[order[i + texts_ahead]];
            for (const std::u16string* text :
                 {&ahead.guid, &ahead.key, &ahead.category, &ahead.short_description, &ahead.long_description,
                  &ahead.specification_ref})
                fetch(text->data(), std::min<std::size_t>(text->size() * sizeof(char16_t), 256));
        }
        append(stored_note::make(records[order[i]], memory));
    }
}

void notes_list::note_view::copy_to(note_record& record) const
{
    record.guid = guid;
    record.key = key;
    record.category = category;
    record.short_description = short_description;
    record.long_description = long_description;
    record.specification_ref = specification_ref;
    record.source = source;
}

void notes_list::add_all(const std::vector<note_view>& views)
{
    if (!notes.empty() || views.size() < 2)
    {
        note_record record;
        for (const note_view& view : views)
        {
            view.copy_to(record);
            add(record);
        }
        return;
    }
    const auto key_of = [&views](std::size_t i) { return views[i].order_key(); };
    const std::vector<std::size_t> order = order_of(views.size(), key_of, sort_flag);
    // Where each note's texts lie as one run (those of a block read in place do), found in the
    // views' own order: the views are then not read again in the list's order, only the runs.
    std::vector<stored_note::text_run> runs(views.size());
    for (std::size_t i = 0; i < views.size(); ++i)
        runs[i] = stored_note::run_of(views[i]);
    // The notes are read in the list's order, not in theirs: each is asked for ahead of its turn,
    // its run first and the texts later.
    constexpr std::size_t texts_ahead = 8;
    constexpr std::size_t run_ahead = 2 * texts_ahead;
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        if (i + run_ahead < order.size())
            __builtin_prefetch(&runs[order[i + run_ahead]]);
        if (i + texts_ahead < order.size())
        {
            const std::size_t next = order[i + texts_ahead];
            const stored_note::text_run& run = runs[next];
            if (run.texts != nullptr)
            {
                const std::size_t bytes = std::min<std::size_t>(
                    (run.ends[stored_note::text_count - 1] + 1) * sizeof(char16_t), 512);
                for (std::size_t line = 0; line < bytes; line += 64)
                    __builtin_prefetch(reinterpret_cast<const char*>(run.texts) + line);
            }
            else
                __builtin_prefetch(&views[next]);
        }
        const std::size_t at = order[i];
        append(runs[at].texts != nullptr ? stored_note::make(runs[at], memory)
                                         : stored_note::make(views[at], memory));
    }
}

// Stores make() unless a note equal to `key` is present. Notes often arrive in order (from
// storage, from another list): the end is tried first.
template <typename Make> void notes_list::insert(const note_order_key& key, Make make)
{
    position hint = notes.end();
    if (!notes.empty() && !less((*std::prev(hint))->order_key(), key))
    {
        hint = notes.lower_bound(key);
        if (hint != notes.end() && !less(key, (*hint)->order_key()))
            return;
    }
    owned_note note = make();
    const position placed = notes.emplace_hint(hint, note.get());
    stored_note* stored = note.release();
    stored->self = placed;
    stored_units += stored->units();
    index(stored);
    forget_sorted_order();
}

bool notes_list::find(note_record& query)
{
    const stored_note* found = locate(query);
    if (found == nullptr)
        return false;
    found->copy_to(query, sort_flag);
    return true;
}

void notes_list::remove(const std::u16string& text)
{
    note_record query;
    if (text.size() >= guid_text_threshold)
        query.guid = text;
    else
        query.key = text;
    erase(locate(query));
}

void notes_list::remove_key(const std::u16string& key)
{
    note_record query;
    query.key = key;
    erase(locate(query));
}

void notes_list::remove_guid(const std::u16string& guid)
{
    erase(locate_guid_only(guid));
}

void notes_list::remove_note(const note_record& note)
{
    if (note.guid.empty())
        remove_key(note.key);
    else
        remove_guid(note.guid);
}

bool notes_list::has_guid(const std::u16string& guid)
{
    return locate_guid_only(guid) != nullptr;
}

void notes_list::erase(stored_note* found)
{
    if (found == nullptr)
        return;
    const position at = found->self;
    // A cursor on the erased note would dangle; it moves on to the next one.
    if (cursor == at)
    {
        cursor = std::next(at);
        cursor_behind = false;
    }
    unindex(found);
    forget_sorted_order();
    notes.erase(at);
    stored_units -= found->units();
    stored_note_deleter{&memory}(found);
}

void notes_list::forget_sorted_order()
{
    sorted_kept = false;
    sorted_order.clear();
}

void notes_list::clear()
{
    forget_sorted_order();
    for (stored_note* note : staged)
        if (note->block_size() > note_block_store::largest_shared_block())
            stored_note_deleter{&memory}(note);
    staged.clear();
    by_key.clear();
    by_guid.clear();
    // The notes go with the runs of the store; only those with blocks of their own are given back
    // one by one.
    if (memory.own_blocks() != 0)
        for (stored_note* note : notes)
            if (note->block_size() > note_block_store::largest_shared_block())
                stored_note_deleter{&memory}(note);
    notes.clear();
    memory.release_runs();
    node_memory.release_runs();
    stored_units = 0;
    cursor = notes.end();
    cursor_behind = false;
}

void notes_list::for_each_note(const std::function<void(const note_view&)>& visit) const
{
    for (const stored_note* note : notes)
        visit(view_of(*note));
}

// The same notes and order as notes_list(*this, 1), which adds them one by one in this list's
// order: a stable sort keeps that order among equal notes, and the first of them stays.
notes_list::note_view notes_list::view_of(const stored_note& note)
{
    return note_view{note.text(stored_note::guid_text),
                     note.text(stored_note::key_text),
                     note.text(stored_note::category_text),
                     note.text(stored_note::short_text),
                     note.text(stored_note::long_text),
                     note.text(stored_note::specification_text),
                     note.source};
}

// The same notes and order as notes_list(*this, 1), which adds them one by one in this list's
// order: a stable sort keeps that order among equal notes, and the first of them stays. The order
// is kept until the list changes, so exporting or writing the same notes again sorts nothing.
std::vector<notes_list::note_view> notes_list::sorted_views() const
{
    std::vector<note_view> views;
    views.reserve(notes.size());
    if (sort_flag == 1)
    {
        for_each_note([&views](const note_view& note) { views.push_back(note); });
        return views;
    }
    if (!sorted_kept)
    {
        const std::vector<const stored_note*> all(notes.begin(), notes.end());
        const auto key_of = [&all](std::size_t i) { return all[i]->order_key(); };
        std::vector<const stored_note*> order;
        order.reserve(all.size());
        for (const std::size_t at : order_of(all.size(), key_of, 1))
            order.push_back(all[at]);
        sorted_order = std::move(order);
        sorted_kept = true;
    }
    // The notes lie in the list's order, not in this one: each one's header is asked for a few notes
    // ahead.
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < sorted_order.size(); ++i)
    {
        if (i + ahead < sorted_order.size())
            __builtin_prefetch(sorted_order[i + ahead]);
        views.push_back(view_of(*sorted_order[i]));
    }
    return views;
}

void notes_list::reserve_key_index(std::size_t count)
{
    by_key.reserve(notes.size() + count);
}

notes_list::stored_note* notes_list::locate(note_record& query)
{
    query.sort_flag = sort_flag;
    if (!query.guid.empty())
        return locate_by_guid(query);
    stored_note* found = locate_by_key(query.key);
    cursor = found != nullptr ? found->self : notes.end();
    cursor_behind = found != nullptr;
    return found;
}

// The note equal to the query under the list's order. A note with a GUID is equal only to notes
// with the same GUID text, so the candidates are those with the query's GUID.
notes_list::stored_note* notes_list::locate_by_guid(const note_record& query)
{
    index_guids();
    const note_order_key key{query.category, query.key, query.guid};
    stored_note* found = nullptr;
    by_guid.for_each_candidate(index_type::hash_of(query.guid),
                               [&](stored_note* note)
                               {
                                   if (note->text(stored_note::guid_text) != key.guid ||
                                       less(key, note->order_key()) || less(note->order_key(), key))
                                       return false;
                                   found = note;
                                   return true;
                               });
    return found;
}

// The first note in the list's order whose GUID text is exactly `guid`, whatever else it holds.
notes_list::stored_note* notes_list::locate_guid_only(const std::u16string& guid)
{
    if (guid.empty())
        return nullptr;
    index_guids();
    return first_in_order(by_guid, stored_note::guid_text, guid);
}

// The first note in the list's order among the candidates of `index` whose text `text_id` is `text`.
notes_list::stored_note* notes_list::first_in_order(index_type& index, int text_id,
                                                    const std::u16string& text)
{
    stored_note* best = nullptr;
    index.for_each_candidate(index_type::hash_of(text),
                             [&](stored_note* note)
                             {
                                 if (note->text(text_id) == text &&
                                     (best == nullptr || less(note->order_key(), best->order_key())))
                                     best = note;
                                 return false;
                             });
    return best;
}

void notes_list::index_guids()
{
    if (guids_indexed)
        return;
    for (stored_note* note : notes)
        if (note->ends[stored_note::guid_text] != 0)
            by_guid.insert(index_type::hash_of(note->text(stored_note::guid_text)), note, note->block_size());
    guids_indexed = true;
}

// The first note in the list's order whose key is exactly `key`.
notes_list::stored_note* notes_list::locate_by_key(const std::u16string& key)
{
    if (!keys_indexed)
    {
        for (stored_note* note : notes)
            by_key.insert(index_type::hash_of(note->text(stored_note::key_text)), note, note->block_size());
        keys_indexed = true;
    }
    return first_in_order(by_key, stored_note::key_text, key);
}

void notes_list::index(stored_note* note)
{
    if (keys_indexed)
        by_key.insert(index_type::hash_of(note->text(stored_note::key_text)), note, note->block_size());
    if (guids_indexed && note->ends[stored_note::guid_text] != 0)
        by_guid.insert(index_type::hash_of(note->text(stored_note::guid_text)), note, note->block_size());
}

void notes_list::unindex(const stored_note* note)
{
    if (keys_indexed)
        by_key.erase(index_type::hash_of(note->text(stored_note::key_text)), note);
    if (guids_indexed && note->ends[stored_note::guid_text] != 0)
        by_guid.erase(index_type::hash_of(note->text(stored_note::guid_text)), note);
}

void notes_list::stage(const note_record& record)
{
    owned_note note = stored_note::make(record, memory);
    staged.push_back(note.get());
    note.release();
}

std::vector<notes_list::note_view> notes_list::add_staged()
{
    // Owned from here on: what is not added goes back to the store, also when adding fails.
    std::vector<owned_note> owned;
    owned.reserve(staged.size());
    for (stored_note* note : staged)
        owned.emplace_back(note, stored_note_deleter{&memory});
    const std::vector<stored_note*> in_staged_order = std::move(staged);
    staged.clear();
    std::vector<note_view> seen;
    if (!notes.empty() || owned.size() < 2)
    {
        for (owned_note& note : owned)
            insert(note->order_key(), [&note] { return std::move(note); });
        seen.reserve(notes.size());
        for_each_note([&seen](const note_view& note) { seen.push_back(note); });
        return seen;
    }
    const auto key_of = [&owned](std::size_t i) { return owned[i]->order_key(); };
    const std::vector<std::size_t> order = order_of(owned.size(), key_of, sort_flag);
    // The notes go in in the list's order, each asked for ahead of its turn.
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        if (i + ahead < order.size())
            __builtin_prefetch(in_staged_order[order[i + ahead]]);
        append(std::move(owned[order[i]]));
    }
    seen.reserve(order.size());
    for (std::size_t i = 0; i < owned.size(); ++i)
        if (owned[i] == nullptr) // added
            seen.push_back(view_of(*in_staged_order[i]));
    return seen;
}
