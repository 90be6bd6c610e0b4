/*
 * Converts between a notes list and the fixed-width bytes kept in user data. Writing runs from
 * entry_text through encode to make_handle; reading runs through add_attached_notes, which looks
 * the stored texts up in the project's notes and adds those it finds. Both sides rely on the same
 * entry width and on the 36-character boundary between GUIDs and keys.
 */
#include "addon/notes/attached_notes.h"

#include <cstring>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "addon/notes/notes_list.h"
#include "framework/core/string_utils.h"

namespace attached_notes
{
std::string entry_text(const note_record& note)
{
    if (!note.guid.empty())
        return Archi_frame::convert_to_narrow(note.guid).substr(0, guid_length);
    return Archi_frame::convert_to_narrow(note.key).substr(0, longest_stored_key);
}

std::string encode(notes_list& list, target kind, bool extra_byte)
{
    std::string data;
    data.reserve(static_cast<std::size_t>(list.count()) * entry_width + 1);
    list.reset_cursor();
    note_record note;
    while (list.get_next(note))
    {
        std::string entry = entry_text(note);
        // At most 36 characters come in, so at least one NUL follows the text: a 5-character key
        // gets 32 of them.
        entry.resize(entry_width, '\0');
        data += entry;
    }
    if (data.empty())
    {
        if (kind == target::attribute)
            return std::string(1, '\0');
        // An empty list for an element passes through with no bytes, while tool defaults get 37
        // NULs, or 38 with the extra byte.
        if (kind == target::tool_defaults)
            data.assign(entry_width, '\0');
    }
    if (extra_byte && kind != target::attribute)
        data += '\0';
    return data;
}

GSHandle make_handle(const std::string& data)
{
    GSHandle handle = BMAllocateHandle(static_cast<std::int64_t>(data.size()), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        throw GS::OutOfMemoryException();
    if (!data.empty())
        BNCopyMemory(*handle, data.data(), static_cast<std::int64_t>(data.size()));
    return handle;
}
} // namespace attached_notes

std::int32_t notes_list::add_attached_notes(notes_list& list, GSHandle data, std::int32_t version,
                                            notes_list* project_notes, std::int32_t source)
{
    if (data == nullptr)
        return 0;
    const std::int32_t width = attached_notes::width_of(version);
    const std::int64_t size = BMGetHandleSize(data);
    const std::int64_t count = size / width;
    // Version 2 data of 75 bytes hold two entries and the extra byte; a remainder other than 1
    // does not set the flag.
    const bool extra = size % width == 1;
    list.set_extra_byte(extra);

    for (std::int64_t i = 0; i < count && project_notes != nullptr; ++i)
    {
        const char* entry = *data + i * width;
        // The text ends at its first NUL, and at the entry's end when it has none.
        const auto* end = static_cast<const char*>(std::memchr(entry, 0, static_cast<std::size_t>(width)));
        const std::string text(entry, end != nullptr ? end : entry + width);
        // An empty entry is the tool defaults' "no notes": it names no note, whatever the project holds.
        if (text.empty())
            continue;
        note_record query;
        if (version >= 2 && text.size() >= attached_notes::guid_length)
            query.guid = Archi_frame::convert_to_wide(text);
        else
            query.key = Archi_frame::convert_to_wide(text);
        if (!project_notes->find(query))
            continue;
        query.source = source;
        list.add(query);
    }

    const auto whole = static_cast<std::int32_t>(count * width);
    // The caller's own handle is cut, after its entries were read, so that add_own_notes can store
    // that same handle back without the byte.
    if (extra && BMReallocHandle(data, whole, 0, 0) == nullptr)
        throw GS::OutOfMemoryException();
    return whole;
}
