// The holder's notes block in module data: the version-12 writer, the save in an older file format
// and the reader of versions 2 to 12.
//
// A stored block is not trusted: it is read whole into a scratch copy first, its note count is
// capped by the bytes the block holds, and a block whose counts or texts run past its end is
// damaged. A damaged block, like one too large to be read, changes nothing in the holder and is
// reported; only a block read to the end of its declared content is taken in.
#include <algorithm>
#include <functional>
#include <set>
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

// Reads the block in the form of its version; every note with a key goes to `notes`. False when the
// block is damaged. An empty stream (an empty block, or one refused for its size) holds nothing.
bool read_block(memory_stream& stream, std::int32_t version, bool skip_recent, block_tail& tail,
                std::vector<note_record>& notes)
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
        // Room for the notes a block of this size holds when they are of everyday lengths, so that
        // the list rarely grows; a count that claims more is not believed ahead.
        constexpr std::int32_t everyday_note = 48;
        notes.reserve(static_cast<std::size_t>(std::min(count, size / everyday_note)));
        for (std::int32_t i = 0; i < count; ++i)
        {
            note_record record;
            note_record::read(record, stream, version);
            if (stream.has_failed())
                return false;
            if (!record.key.empty())
                notes.push_back(std::move(record));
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

// notes_context::merge_note of each record in turn into `target`, an empty list ordered by GUID
// text, without a walk down its tree for each note: which records the list would keep is worked
// out from the records themselves, and those are added at once. In such a list a note with a GUID
// equals only a note with the same GUID text, and one without equals one without whose key is
// naturally equal; every key the list holds belongs to one note.
void merge_into_empty(std::vector<note_record>& records, notes_list& target, notes_list& new_conflicts,
                      notes_list& existing_conflicts)
{
    using record_index = note_index<const note_record>;
    record_index by_key, by_guid;
    by_key.reserve(records.size());
    by_guid.reserve(records.size());
    const auto natural_less = [](const note_record* a, const note_record* b)
    { return natural_compare(a->key, b->key, false, true) < 0; };
    std::set<const note_record*, decltype(natural_less)> without_guid(natural_less);
    const auto held = [](const record_index& index, const std::u16string& text, auto field)
    {
        const note_record* found = nullptr;
        index.for_each_candidate(record_index::hash_of(text),
                                 [&](const note_record* kept)
                                 {
                                     if (kept->*field != text)
                                         return false;
                                     found = kept;
                                     return true;
                                 });
        return found;
    };
    std::vector<bool> kept(records.size(), false);
    const note_record* last_found = nullptr;
    for (std::size_t at = 0; at < records.size(); ++at)
    {
        const note_record& record = records[at];
        last_found = held(by_key, record.key, &note_record::key);
        if (last_found != nullptr)
        {
            if (!note_record::matches(*last_found, record))
            {
                new_conflicts.add(record);
                existing_conflicts.add(*last_found);
            }
            continue;
        }
        if (record.guid.empty() ? without_guid.count(&record) != 0
                                : held(by_guid, record.guid, &note_record::guid) != nullptr)
            continue;
        by_key.insert(record_index::hash_of(record.key), &record, 0);
        if (record.guid.empty())
            without_guid.insert(&record);
        else
            by_guid.insert(record_index::hash_of(record.guid), &record, 0);
        kept[at] = true;
    }
    // The cursor where the last look-up left it.
    note_record last_query;
    if (last_found != nullptr)
        last_query.key = last_found->key;
    // The records kept move to the front, in their order, and are added.
    std::size_t count = 0;
    for (std::size_t at = 0; at < records.size(); ++at)
        if (kept[at])
        {
            if (count != at)
                records[count] = std::move(records[at]);
            ++count;
        }
    records.resize(count);
    target.add_all(records);
    if (!last_query.key.empty())
        target.find(last_query);
}
} // namespace

void notes_context::write_notes_block(host_module_data* record)
{
    host_module_data own{};
    host_module_data* target = record != nullptr ? record : &own;
    target->data_version = notes_block_version;
    target->platform = GS_ACT_PLATFORM_SIGN;

    memory_stream stream;
    if (notes != nullptr)
    {
        // The size is known ahead: the stream makes room once, and the notes are written from
        // where the list keeps them.
        std::int64_t bytes = 4 + 4 + 4 + 2 * static_cast<std::int64_t>(notes->text_units());
        for (const std::string& entry : recent)
            bytes += static_cast<std::int64_t>(entry.size()) + 1;
        stream.reserve_more(bytes);
        stream.write_int(notes->count());
        notes->for_each_note(
            [&stream](const notes_list::note_view& note)
            {
                stream.write_wide_text(note.guid)
                    .write_wide_text(note.key)
                    .write_wide_text(note.short_description)
                    .write_wide_text(note.long_description)
                    .write_wide_text(note.specification_ref)
                    .write_wide_text(note.category);
            });
        stream.write_int(static_cast<std::int32_t>(recent.size()));
        for (const std::string& entry : recent)
            stream.write_string(entry);
        stream.write_int(0);
    }

    // A record that already holds data gets its handle replaced, not leaked.
    if (target->data_handle != nullptr)
        BMKillHandle(&target->data_handle);
    target->data_handle = BMAllocateHandle(stream.get_size(), 0, 0);
    if (target->data_handle == nullptr)
        throw GS::OutOfMemoryException();
    if (stream.get_size() > 0)
        BNCopyMemory(*target->data_handle, *stream.get_data(), stream.get_size());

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
    stream.load_handle(record->data_handle, version < 8 ? GS_WIN_PLATFORM_SIGN : record->platform,
                       notes_block_size_limit);

    block_tail tail;
    std::vector<note_record> read_notes;
    const bool sound = read_block(stream, version, skip_recent, tail, read_notes);
    if (!sound)
    {
        unreadable = unreadable || fresh;
        report_unreadable_block(!fresh, false);
        return false;
    }

    if (tail.has_notes)
    {
        if (fresh)
        {
            auto scratch = std::make_unique<notes_list>(0);
            scratch->add_all(read_notes);
            notes = std::move(scratch);
        }
        else
        {
            if (notes == nullptr)
                notes = std::make_unique<notes_list>(0);
            if (notes->empty() && notes->get_sort_flag() == 0)
                merge_into_empty(read_notes, *notes, new_conflicts, existing_conflicts);
            else
            {
                notes->reserve_key_index(read_notes.size());
                for (const note_record& note : read_notes)
                    merge_note(note, notes.get(), new_conflicts, existing_conflicts);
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
