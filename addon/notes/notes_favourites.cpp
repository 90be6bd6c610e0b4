// The holder's favourites and recently used notes, their blocks "Favorites Data" and "Recent Data"
// in module data, and the merge of "Favorites Data" from another project.
//
// A stored favourites block is not trusted: its count is bounded by the bytes it holds and every
// favourite must be read whole. A damaged block gives nothing, never part of its list.
#include <algorithm>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "addon/notes/notes_context.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_handle.h"
#include "framework/core/memory_stream.h"

using Archi_frame::host;
using Archi_frame::memory_stream;

namespace
{
// A record whose data handle is freed when the record goes out of scope.
struct owned_record
{
    // Zeroed from the start, because the destructor frees whatever handle is here, also when
    // nothing was ever put in.
    host_module_data record{};
    owned_record() = default;
    // A copy would hold the same handle, and it would then be freed twice.
    owned_record(const owned_record&) = delete;
    owned_record& operator=(const owned_record&) = delete;
    ~owned_record() { Archi_frame::host_handle(record.data_handle).reset(); }
};

// The record gets the stream's bytes in a new handle, replacing (and freeing) one it had.
void put_stream(const memory_stream& stream, host_module_data& record)
{
    // The new handle is allocated before the old one is freed, so running out of memory throws
    // with the record unchanged.
    GSHandle handle = BMAllocateHandle(stream.get_size(), 0, 0);
    if (handle == nullptr)
        throw GS::OutOfMemoryException();
    // An empty stream still gives the record a handle, of size 0, but its data pointer is not
    // followed.
    if (stream.get_size() > 0)
        BNCopyMemory(*handle, *stream.get_data(), stream.get_size());
    Archi_frame::host_handle(record.data_handle).reset(); // the one it had
    record.data_handle = handle;
}

bool store_stream(const memory_stream& stream, std::int32_t version, const GS::UniString& name)
{
    // Frees the handle on return, whether or not the host stored the block.
    owned_record owned;
    owned.record.data_version = version;
    owned.record.platform = GS_ACT_PLATFORM_SIGN;
    put_stream(stream, owned.record);
    return host().host_module_data_store(&owned.record, &name) == NoError;
}
} // namespace

const GS::UniString& notes_context::favourites_block_name()
{
    static const GS::UniString name(u"Favorites Data");
    return name;
}

const GS::UniString& notes_context::recent_block_name()
{
    static const GS::UniString name(u"Recent Data");
    return name;
}

// ---- favourites

bool notes_context::read_favourites_block(const host_module_data* record, std::vector<label_settings>& list)
{
    // Cleared up front, so that a false answer further down leaves an empty list and not the
    // caller's old one.
    list.clear();
    if (record == nullptr || record->data_version < favourites_block_version ||
        record->data_handle == nullptr)
        return true;
    memory_stream stream;
    stream.load_handle(record->data_handle, record->platform, 0);
    // A handle without bytes counts as an empty list, not as damage, so a merge with it goes
    // ahead.
    if (stream.get_size() == 0)
        return true;
    std::int32_t count = 0;
    stream.read_int(count);
    // The first 4 bytes are the count, and the rest must have room for that many favourites of the
    // smallest size. In a block of just 4 bytes the limit is 0, so a count of 1 is refused. This
    // also keeps a wild count from reaching reserve.
    if (stream.has_failed() || count < 0 ||
        count > (stream.get_size() - 4) / label_settings::smallest_stored_size)
        return false;
    // Collected apart and moved into the list only when the last favourite has been read.
    std::vector<label_settings> read;
    read.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        label_settings favourite;
        label_settings::serialise(favourite, stream, false);
        if (stream.has_failed())
            return false;
        read.push_back(std::move(favourite));
    }
    list = std::move(read);
    return true;
}

void notes_context::write_favourites_block(host_module_data* record, const std::vector<label_settings>& list)
{
    memory_stream stream;
    stream.write_int(static_cast<std::int32_t>(list.size()));
    for (const label_settings& favourite : list)
    {
        // serialise works in both directions and fills its argument when reading, so it is given a
        // copy and not the const favourite.
        label_settings copy = favourite;
        label_settings::serialise(copy, stream, true);
    }
    // Frees a handle the record already has, so the caller must pass one that is null or really
    // the record's own.
    put_stream(stream, *record);
    record->data_version = favourites_block_version;
    record->platform = GS_ACT_PLATFORM_SIGN;
}

bool notes_context::save_favourites()
{
    owned_record owned;
    write_favourites_block(&owned.record, favourite_list);
    return host().host_module_data_store(&owned.record, &favourites_block_name()) == NoError;
}

bool notes_context::load_favourites()
{
    favourite_list.clear();
    owned_record owned;
    if (host().host_module_data_get_info(&owned.record, &favourites_block_name()) != NoError ||
        owned.record.data_version < favourites_block_version)
        return false;
    // The info call served only to check the version. With the field null again, the destructor
    // frees only a handle that the fetch below supplies.
    owned.record.data_handle = nullptr;
    if (host().host_module_data_get(&owned.record, &favourites_block_name()) != NoError)
        return false;
    return read_favourites_block(&owned.record, favourite_list);
}

void notes_context::get_favourites(std::vector<label_settings>& out)
{
    // load_favourites does not set the loaded flag, so as long as no notes are held or loaded, a
    // call here reads the block again and replaces the list in memory.
    if (notes == nullptr && !loaded && project_open)
        load_favourites();
    out = favourite_list;
}

namespace
{
// Deleted favourites are only kept for the record: no operation by name reaches them.
label_settings* last_named(std::vector<label_settings>& list, const std::string& name)
{
    // Searches from the back: with two live favourites of one name followed by a deleted one, the
    // second is found. The pointer returned holds only until the list grows or shrinks.
    auto found = std::find_if(list.rbegin(), list.rend(),
                              [&](const label_settings& f) { return !f.deleted && f.name == name; });
    return found == list.rend() ? nullptr : &*found;
}
} // namespace

void notes_context::delete_favourite(const std::string& name)
{
    // The entry stays in the list with its GUID text, so merge_favourites still matches it and
    // takes an incoming copy only if that one has a larger time stamp.
    if (label_settings* favourite = last_named(favourite_list, name))
        favourite->deleted = true;
    save_favourites();
}

void notes_context::rename_favourite(const std::string& old_name, const std::string& new_name)
{
    // Another live favourite may already have the new name; the later of the two in the list then
    // answers to it.
    if (label_settings* favourite = last_named(favourite_list, old_name))
        favourite->name = new_name;
    save_favourites();
}

void notes_context::update_favourite_from_label(const std::string& name, Archi_frame::Archi_label& label)
{
    if (label_settings* favourite = last_named(favourite_list, name))
        label_settings::refresh_from_label(*favourite, label);
    save_favourites();
}

void notes_context::merge_favourites(std::vector<label_settings>& target,
                                     const std::vector<label_settings>& incoming)
{
    for (const label_settings& favourite : incoming)
    {
        // Searches the target as it has grown so far, so two incoming favourites with one GUID
        // text end up as one entry. With an own time stamp of 5, an incoming 7 replaces it, while
        // another 5 leaves it alone. Empty GUID texts match one another too.
        auto own = std::find_if(target.begin(), target.end(),
                                [&](const label_settings& f) { return f.guid_text == favourite.guid_text; });
        if (own == target.end())
            target.push_back(favourite);
        else if (favourite.time_stamp > own->time_stamp)
            *own = favourite;
    }
}

void notes_context::merge_favourites_data(const host_module_data* own, const host_module_data* incoming,
                                          host_module_data* destination)
{
    std::vector<label_settings> merged;
    std::vector<label_settings> theirs;
    // A missing block reads as an empty list, so the other side's favourites come through whole;
    // only damage leads to the copy below.
    if (!read_favourites_block(own, merged) || !read_favourites_block(incoming, theirs))
    {
        copy_record(own, destination);
        return;
    }
    merge_favourites(merged, theirs);
    *destination = host_module_data{};
    // The destination was zeroed first because writing frees the handle it finds, and one left
    // there by the caller must not be taken for the record's own.
    write_favourites_block(destination, merged);
}

// ---- recent notes

bool notes_context::add_recent(const std::string& text)
{
    bool removed = false;
    auto found = std::find(recent.rbegin(), recent.rend(), text);
    if (found != recent.rend())
    {
        // A reverse iterator's base lies one element behind the one it denotes, hence the step.
        // For B in A, B, C, found.base() is at C and next(found).base() is at B. Only the last
        // occurrence goes.
        recent.erase(std::next(found).base());
        removed = true;
    }
    recent.push_back(text);
    // A list read from a notes block may be longer than the limit: it is cut back here whole.
    if (recent.size() > recent_limit)
    {
        // The oldest entries are at the front: of 53, the first three go and the newest 50 stay.
        recent.erase(recent.begin(), recent.end() - static_cast<std::ptrdiff_t>(recent_limit));
        removed = true;
    }
    // Stored even when the text was already last. The answer tells only whether an entry was
    // removed, not whether the host stored the list.
    save_recent();
    return removed;
}

bool notes_context::save_recent()
{
    memory_stream stream;
    // The count goes first, then the texts, oldest first, so the order in the block is the order
    // of use.
    stream.write_int(static_cast<std::int32_t>(recent.size()));
    for (const std::string& entry : recent)
        stream.write_string(entry);
    return store_stream(stream, recent_block_version, recent_block_name());
}
