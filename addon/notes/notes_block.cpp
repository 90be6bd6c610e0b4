// The holder's notes block in module data: the version-12 writer, the save in an older file format
// and the reader of versions 2 to 12.
//
// A stored block is not trusted: it is read whole into a scratch copy first, its note count is
// capped by the bytes the block holds, and a block whose counts or texts run past its end is
// damaged. A damaged block, like one too large to be read, changes nothing in the holder and is
// reported; only a block read to the end of its declared content is taken in.
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "addon/notes/alert_texts.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/note_index.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/radix_sort.h"
#include "addon/notes/resource_strings.h"
#include "addon/notes/string_helpers.h"
#include "addon/notes/wide_text.h"
#include "framework/app/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_handle.h"
#include "framework/core/memory_stream.h"

using Archi_frame::host;
using Archi_frame::memory_stream;

namespace
{
// The notes block's module-data name.
const GS::UniString notes_block_name;

// What a block holds besides its notes, as read.
struct block_tail
{
    bool has_notes = false; // a note count of 1 or more
    bool has_counter = false;
    std::int32_t counter = 0;
    bool has_recent = false;
    std::vector<std::string> recent;
    std::int32_t trailing = 0;
};

// The fewest bytes one stored note takes: the terminators of its texts.
std::int32_t smallest_note(std::int32_t version)
{
    if (version >= 12)
        return 6 * 2;
    return version == 11 ? 6 : 5;
}

// An entry with a tab after its first character becomes the text before its last tab followed by
// the text after its first tab, so an entry with one tab loses that tab.
std::string normalise_recent_entry(const std::string& entry)
{
    const std::string before = string_before_last_char(entry, '\t', true);
    if (before.empty())
        return entry;
    return before + string_from_char(entry, '\t', true);
}

bool trimmed_unit(char16_t c)
{
    return c == space_char() || c == tab_char() || c == 0 || c == carriage_return_char();
}

// The notes of a block as read (texts trimmed, keys without spaces). Notes of version 12 are seen
// where they lie in the block; only a text that the reading changes (trims at its end, or a key
// that loses spaces) is copied, and every text stays followed by a NUL. Texts of older versions,
// which are narrow, are converted into one run of memory.
class read_notes
{
  public:
    // Room for the notes of a block of `bytes` bytes with `count` notes.
    void reserve(std::int32_t bytes, std::int32_t count, std::int32_t version)
    {
        if (version >= 12)
            // A kept note has a key: at least one more code unit than the fewest.
            in_place.reserve(static_cast<std::size_t>(std::min(count, bytes / (6 * 2 + 2))));
        else
            texts.reserve(static_cast<std::size_t>(bytes));
    }
    // note_record::read of a version-12 note, the texts seen in place. A stream that runs out
    // leaves it failed.
    void read_in_place(memory_stream& stream)
    {
        std::u16string_view guid, key, category, short_description, long_description, specification_ref;
        next(stream, guid, false, false);
        next(stream, key, true, true);
        next(stream, short_description, true, false);
        next(stream, long_description, true, false);
        next(stream, specification_ref, true, false);
        next(stream, category, true, false);
        if (!stream.has_failed() && !key.empty())
            in_place.push_back({guid, key, category, short_description, long_description, specification_ref,
                                note_record::source_element});
    }
    void add(const note_record& record)
    {
        note_bounds bounds{};
        const std::u16string* fields[6] = {&record.guid,
                                           &record.key,
                                           &record.category,
                                           &record.short_description,
                                           &record.long_description,
                                           &record.specification_ref};
        for (int i = 0; i < 6; ++i)
        {
            bounds.start[i] = static_cast<std::uint32_t>(texts.size());
            bounds.size[i] = static_cast<std::uint32_t>(fields[i]->size());
            texts.insert(texts.end(), fields[i]->begin(), fields[i]->end());
            texts.push_back(0);
        }
        notes.push_back(bounds);
    }
    // The notes seen in place, valid while nothing more is added and the block is unchanged.
    std::vector<notes_list::note_view> views()
    {
        if (!in_place.empty())
            return std::move(in_place);
        std::vector<notes_list::note_view> out;
        out.reserve(notes.size());
        for (const note_bounds& bounds : notes)
        {
            const auto text = [&](int i)
            { return std::u16string_view(texts.data() + bounds.start[i], bounds.size[i]); };
            out.push_back(
                {text(0), text(1), text(2), text(3), text(4), text(5), note_record::source_element});
        }
        return out;
    }

  private:
    // One text as note_record::read leaves it: trimmed but for the GUID, a key without spaces.
    void next(memory_stream& stream, std::u16string_view& text, bool trimmed, bool without_spaces)
    {
        if (!stream.read_wide_in_place(text))
        {
            // Not on a two-byte boundary: read as a copy.
            std::u16string copy;
            stream.read_wide_string(copy);
            changed.push_back(std::move(copy));
            text = changed.back();
        }
        if (!trimmed)
            return;
        std::size_t first = 0;
        std::size_t last = text.size();
        while (first < last && trimmed_unit(text[first]))
            ++first;
        while (last > first && trimmed_unit(text[last - 1]))
            --last;
        const std::u16string_view kept = text.substr(first, last - first);
        const bool spaced = without_spaces && kept.find(space_char()) != std::u16string_view::npos;
        if (last == text.size() && !spaced)
        {
            text = kept; // still followed by the terminator
            return;
        }
        std::u16string copy(kept);
        if (spaced)
            copy.erase(std::remove(copy.begin(), copy.end(), space_char()), copy.end());
        changed.push_back(std::move(copy));
        text = changed.back();
    }

    // A block is at most notes_block_size_limit bytes, so its texts count in 32 bits.
    struct note_bounds
    {
        std::uint32_t start[6]; // GUID, key, category, short, long, specification reference
        std::uint32_t size[6];
    };
    std::vector<char16_t> texts;
    std::vector<note_bounds> notes;
    std::vector<notes_list::note_view> in_place;
    std::deque<std::u16string> changed; // a deque keeps its texts where they are
};

note_record record_of(const notes_list::note_view& view)
{
    note_record record;
    view.copy_to(record);
    return record;
}

// note_record::matches for notes seen in place.
bool same_note(const notes_list::note_view& a, const notes_list::note_view& b)
{
    return a.key == b.key && a.short_description == b.short_description &&
           a.long_description == b.long_description && a.specification_ref == b.specification_ref &&
           a.category == b.category && (a.guid == b.guid || a.guid.empty() || b.guid.empty());
}

// Reads the block in the form of its version; every note with a key goes to `notes`. False when the
// block is damaged. An empty stream (an empty block, or one refused for its size) holds nothing.
bool read_block(memory_stream& stream, std::int32_t version, bool skip_recent, block_tail& tail,
                read_notes& notes)
{
    const std::int32_t size = stream.get_size();
    if (size == 0)
        return true;
    std::int32_t count = 0;
    stream.read_int(count);
    if (stream.has_failed())
        return false;
    if (count > 0)
    {
        if (count > (size - 4) / smallest_note(version))
            return false;
        tail.has_notes = true;
        notes.reserve(size, count, version);
        if (version >= 12)
        {
            for (std::int32_t i = 0; i < count; ++i)
            {
                notes.read_in_place(stream);
                if (stream.has_failed())
                    return false;
            }
        }
        // One record for every note: its texts keep their room from one note to the next.
        note_record record;
        for (std::int32_t i = 0; i < count && version < 12; ++i)
        {
            note_record::read(record, stream, version);
            if (stream.has_failed())
                return false;
            if (!record.key.empty())
                notes.add(record);
        }
    }
    if (version % 2 == 1 && version < 10)
    {
        std::int32_t marker = 0;
        stream.read_int(tail.counter).read_int(marker);
        if (stream.has_failed())
            return false;
        tail.has_counter = true;
        if (marker > 0)
            return true;
    }
    if (version < 6 || skip_recent)
        return true;
    std::int32_t recent_count = 0;
    stream.read_int(recent_count);
    // Every entry takes at least its terminator, so a failed read ends the loop long before a
    // crafted count would.
    for (std::int32_t i = 0; i < recent_count && !stream.has_failed(); ++i)
    {
        std::string entry;
        stream.read_string(entry);
        if (!stream.has_failed())
            tail.recent.push_back(normalise_recent_entry(entry));
    }
    stream.read_int(tail.trailing);
    if (stream.has_failed())
        return false;
    tail.has_recent = true;
    return true;
}

// Whether the texts are all different, given (hash << 32 | place) for each. The pairs are sorted by
// hash (a radix sort, where a look-up per text would jump about); only texts whose hashes agree are
// compared.
template <typename Text_of> bool all_different(std::vector<std::uint64_t>& pairs, const Text_of& text_of)
{
    radix_sort(pairs, [](std::uint64_t pair) { return pair >> 32; });
    for (std::size_t i = 1; i < pairs.size(); ++i)
        for (std::size_t j = i; j-- > 0 && pairs[j] >> 32 == pairs[i] >> 32;)
            if (text_of(pairs[j] & 0xFFFFFFFFu) == text_of(pairs[i] & 0xFFFFFFFFu))
                return false;
    return true;
}

// Whether every note has a GUID and no two share a key or a GUID text: merging them into an empty
// list then keeps every one and finds no conflict.
bool keys_and_guids_distinct(const std::vector<notes_list::note_view>& notes)
{
    using view_index = note_index<const notes_list::note_view>;
    // Places are counted in 32 bits; a block holds far fewer notes.
    if (notes.size() > 0xFFFFFFFFu)
        return false;
    // Both texts of a note are hashed in one run through the notes.
    std::vector<std::uint64_t> keys(notes.size()), guids(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const notes_list::note_view& note = notes[i];
        if (note.guid.empty())
            return false;
        keys[i] = static_cast<std::uint64_t>(view_index::hash_of(note.key)) << 32 | i;
        guids[i] = static_cast<std::uint64_t>(view_index::hash_of(note.guid)) << 32 | i;
    }
    return all_different(keys, [&notes](std::size_t i) { return notes[i].key; }) &&
           all_different(guids, [&notes](std::size_t i) { return notes[i].guid; });
}

// notes_context::merge_note of each note in turn into `target`, an empty list ordered by GUID
// text, without a walk down its tree for each note: which notes the list would keep is worked out
// from the notes themselves, and those are added at once. In such a list a note with a GUID equals
// only a note with the same GUID text, and one without equals one without whose key is naturally
// equal; every key the list holds belongs to one note.
void merge_into_empty(std::vector<notes_list::note_view>& incoming, notes_list& target,
                      notes_list& new_conflicts, notes_list& existing_conflicts)
{
    // The usual block: every note is kept, and no look-up is needed to know it.
    if (keys_and_guids_distinct(incoming))
    {
        target.add_all(incoming);
        return;
    }
    using view_index = note_index<const notes_list::note_view>;
    view_index by_key, by_guid;
    by_key.reserve(incoming.size());
    by_guid.reserve(incoming.size());
    const auto natural_less = [](const notes_list::note_view* a, const notes_list::note_view* b)
    { return natural_compare(a->key.data(), b->key.data(), false, true) < 0; };
    std::set<const notes_list::note_view*, decltype(natural_less)> without_guid(natural_less);
    const auto held = [](const view_index& index, std::u16string_view text, auto field)
    {
        const notes_list::note_view* found = nullptr;
        index.for_each_candidate(view_index::hash_of(text),
                                 [&](const notes_list::note_view* kept)
                                 {
                                     if (kept->*field != text)
                                         return false;
                                     found = kept;
                                     return true;
                                 });
        return found;
    };
    // The notes kept are moved to the front of `incoming` once the look-ups are done.
    std::vector<char> kept(incoming.size(), 0);
    const notes_list::note_view* last_found = nullptr;
    for (std::size_t i = 0; i < incoming.size(); ++i)
    {
        const notes_list::note_view& note = incoming[i];
        last_found = held(by_key, note.key, &notes_list::note_view::key);
        if (last_found != nullptr)
        {
            if (!same_note(*last_found, note))
            {
                new_conflicts.add(record_of(note));
                existing_conflicts.add(record_of(*last_found));
            }
            continue;
        }
        if (note.guid.empty() ? without_guid.count(&note) != 0
                              : held(by_guid, note.guid, &notes_list::note_view::guid) != nullptr)
            continue;
        by_key.insert(view_index::hash_of(note.key), &note, 0);
        if (note.guid.empty())
            without_guid.insert(&note);
        else
            by_guid.insert(view_index::hash_of(note.guid), &note, 0);
        kept[i] = 1;
    }
    note_record last_query;
    if (last_found != nullptr)
        last_query.key = last_found->key;
    std::size_t kept_count = 0;
    for (std::size_t i = 0; i < incoming.size(); ++i)
        if (kept[i] != 0)
            incoming[kept_count++] = incoming[i];
    incoming.resize(kept_count);
    target.add_all(incoming);
    // The cursor where the last look-up left it.
    if (last_found != nullptr)
        target.find(last_query);
}
} // namespace

// Puts values one after another where it points, as memory_stream writes them (numbers in this
// machine's byte order, texts with a terminator).
class block_writer
{
  public:
    block_writer(char* to, std::int64_t room) : at(to), left(room) {}
    block_writer& int32(std::int32_t value) { return bytes(&value, sizeof value); }
    block_writer& wide(std::u16string_view text)
    {
        if (!text.empty()) // an empty view may have no data at all
            bytes(text.data(), text.size() * sizeof(char16_t));
        const std::uint16_t end = 0;
        return bytes(&end, sizeof end);
    }
    block_writer& narrow(const std::string& text)
    {
        bytes(text.data(), text.size());
        const char end = 0;
        return bytes(&end, 1);
    }
    // Whether the writes filled the room exactly.
    bool filled() const { return left == 0 && !overrun; }

  private:
    block_writer& bytes(const void* from, std::size_t count)
    {
        if (overrun || static_cast<std::int64_t>(count) > left)
        {
            overrun = true;
            return *this;
        }
        if (count != 0)
            std::memcpy(at, from, count);
        at += count;
        left -= static_cast<std::int64_t>(count);
        return *this;
    }
    char* at;
    std::int64_t left;
    bool overrun = false;
};

void notes_context::write_notes_block(host_module_data* record)
{
    host_module_data own{};
    host_module_data* target = record != nullptr ? record : &own;
    target->data_version = notes_block_version;
    target->platform = GS_ACT_PLATFORM_SIGN;

    // The size is known ahead from the list's count of text units, so the notes are written
    // straight into the record's handle from where the list keeps them.
    std::int64_t bytes = 0;
    if (notes != nullptr)
    {
        bytes = 4 + 4 + 4 + 2 * static_cast<std::int64_t>(notes->text_units());
        for (const std::string& entry : recent)
            bytes += static_cast<std::int64_t>(entry.size()) + 1;
        // What a stream could not hold is not written either.
        if (bytes > std::numeric_limits<std::int32_t>::max())
            throw GS::OutOfMemoryException();
    }

    // A record that already holds data gets its handle replaced, not leaked.
    if (target->data_handle != nullptr)
        BMKillHandle(&target->data_handle);
    target->data_handle = BMAllocateHandle(bytes, 0, 0);
    if (target->data_handle == nullptr)
        throw GS::OutOfMemoryException();
    if (notes != nullptr)
    {
        block_writer out(*target->data_handle, bytes);
        out.int32(notes->count());
        notes->for_each_note(
            [&out](const notes_list::note_view& note)
            {
                out.wide(note.guid)
                    .wide(note.key)
                    .wide(note.short_description)
                    .wide(note.long_description)
                    .wide(note.specification_ref)
                    .wide(note.category);
            });
        out.int32(static_cast<std::int32_t>(recent.size()));
        for (const std::string& entry : recent)
            out.narrow(entry);
        out.int32(0);
        if (!out.filled())
        {
            BMKillHandle(&target->data_handle);
            throw std::logic_error("the notes block's size was miscounted");
        }
    }

    if (record == nullptr)
    {
        host().host_module_data_store(&own, &notes_block_name);
        BMKillHandle(&own.data_handle);
    }
}

void notes_context::write_for_old_format(std::uint32_t file_type, host_module_data_table* table)
{
    if (file_type != old_format_file_type || table == nullptr)
        return;
    // Notes that could not be read are not the empty list the holder has: writing that would put
    // an empty block over them.
    if (unreadable)
        return;
    host_module_data record{};
    write_notes_block(&record);
    Archi_frame::host_handle written(record.data_handle);
    const std::int64_t size = BMGetHandleSize(record.data_handle);
    if (size > notes_block_size_limit)
    {
        // The reader would refuse it, and the file would come back without notes.
        const auto list = static_cast<std::int16_t>(alert_texts::list_id + language_offset);
        Archi_frame::the_application().alert(
            -1, load_localised_string(list, alert_texts::old_format_not_saved_title),
            load_localised_string(list, alert_texts::old_format_too_large, size, notes_block_size_limit),
            "OK", "", "");
        return;
    }
    record.data_handle = written.release();
    for (host_module_data_table::entry& entry : table->entries)
        if (entry.name.IsEmpty())
        {
            if (entry.record.data_handle != nullptr)
                BMKillHandle(&entry.record.data_handle);
            entry.record = record;
            return;
        }
    try
    {
        table->entries.push_back({notes_block_name, record});
    }
    catch (...)
    {
        BMKillHandle(&record.data_handle);
        throw;
    }
}

bool notes_context::read_notes_block(const host_module_data* record, notes_list& new_conflicts,
                                     notes_list& existing_conflicts, bool skip_recent)
{
    changed();
    loaded = true;
    const bool fresh = record == nullptr;
    host_module_data own{};
    Archi_frame::host_handle own_handle; // the block fetched from the host, given back at the end
    if (fresh)
    {
        if (host().host_module_data_get_info(&own, &notes_block_name) != NoError)
            return false;
        if (own.data_version < oldest_notes_block_version)
        {
            // The project holds notes in a form this add-on does not read.
            unreadable = true;
            return false;
        }
        own.data_handle = nullptr;
        const GSErrCode fetched = host().host_module_data_get(&own, &notes_block_name);
        own_handle.reset(own.data_handle);
        if (fetched != NoError)
        {
            unreadable = true;
            return false;
        }
        record = &own;
    }
    else if (record->data_version < oldest_notes_block_version)
        return false;

    const std::int32_t version = record->data_version;
    // A block over the limit is not read at all; the user learns that its notes were left out
    // rather than finding the project without notes.
    if (record->data_handle != nullptr && BMGetHandleSize(record->data_handle) > notes_block_size_limit)
    {
        unreadable = unreadable || fresh;
        report_unreadable_block(!fresh, true);
        return false;
    }
    memory_stream stream;
    // Blocks older than version 8 were always stored in the byte order of the platform sign WW.
    // The block is read where it lies; its notes are seen there until they are stored.
    stream.view_handle(record->data_handle, version < 8 ? GS_WIN_PLATFORM_SIGN : record->platform,
                       notes_block_size_limit);

    block_tail tail;
    read_notes block_notes;
    const bool sound = read_block(stream, version, skip_recent, tail, block_notes);
    if (!sound)
    {
        unreadable = unreadable || fresh;
        report_unreadable_block(!fresh, false);
        return false;
    }

    if (tail.has_notes)
    {
        std::vector<notes_list::note_view> views = block_notes.views();
        if (fresh)
        {
            auto scratch = std::make_unique<notes_list>(0);
            scratch->add_all(views);
            notes = std::move(scratch);
        }
        else
        {
            if (notes == nullptr)
                notes = std::make_unique<notes_list>(0);
            if (notes->empty() && notes->get_sort_flag() == 0)
                merge_into_empty(views, *notes, new_conflicts, existing_conflicts);
            else
            {
                notes->reserve_key_index(views.size());
                for (const notes_list::note_view& note : views)
                    merge_note(record_of(note), notes.get(), new_conflicts, existing_conflicts);
            }
        }
    }
    if (tail.has_counter)
        counter = std::max(counter, tail.counter);
    if (tail.has_recent)
    {
        recent = std::move(tail.recent);
        if (tail.trailing > 0 && fresh)
            favourite_list.clear();
    }
    return true;
}

void notes_context::merge_note(const note_record& record, notes_list* target, notes_list& new_conflicts,
                               notes_list& existing_conflicts)
{
    if (target == nullptr)
        return;
    note_record existing;
    existing.key = record.key;
    if (target->find(existing))
    {
        if (!note_record::matches(existing, record))
        {
            new_conflicts.add(record);
            existing_conflicts.add(existing);
        }
        return;
    }
    target->add(record);
}

bool notes_context::load_from_module_data()
{
    notes_list new_conflicts(0);
    notes_list existing_conflicts(0);
    return read_notes_block(nullptr, new_conflicts, existing_conflicts, false);
}

void notes_context::report_unreadable_block(bool merging, bool too_large)
{
    const std::int16_t item =
        merging ? (too_large ? alert_texts::merged_block_too_large : alert_texts::merged_block_damaged)
                : (too_large ? alert_texts::block_too_large : alert_texts::block_damaged);
    const std::string text = load_localised_string(
        static_cast<std::int16_t>(alert_texts::list_id + language_offset), item, notes_block_size_limit);
    Archi_frame::the_application().alert(-1, Archi_frame::the_application().get_addon_name(), text, "OK", "",
                                         "");
}
