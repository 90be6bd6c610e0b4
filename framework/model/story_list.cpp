/*
 * Keeps a local copy of the host's story table and sends story commands back to the host. A
 * story_list reads the table when it is built, and its look-ups answer references into that copy
 * or to one shared empty record. A command on a record goes out through send; on success the owner
 * list loads again, which clears its records and makes earlier references stale.
 */
#include "framework/model/story_list.h"
#include "framework/core/host_requests.h"

#include <algorithm>
#include <cstring>

#include "GS/memory.h"
#include "framework/core/host_binding.h"
#include "framework/core/string_utils.h"
#include "host/api_attributes.h"

namespace Archi_frame
{
story_record::story_record(std::int16_t index, double level, std::string name, story_list* owner)
    : valid(true), index(index), level(level), name(std::move(name)), owner(owner)
{
}

story_record::story_record(const story_record& other, bool drop_owner)
    : valid(other.valid), index(other.index), level(other.level), name(other.name),
      owner(drop_owner ? nullptr : other.owner)
{
}

bool story_record::send(std::int32_t code, const story_record* other, double new_level)
{
    host_story_command command{};
    command.code = code;
    command.index = index;
    if (other != nullptr)
    {
        // Level and name come from the other story; at most 31 bytes of the name go over, so a
        // 40-byte name loses its last 9.
        command.level = other->level;
        std::memcpy(command.name, other->name.data(), std::min<std::size_t>(other->name.size(), 31));
    }
    if (code == HOST_STORY_SET_LEVEL)
        command.level = new_level;
    if (host_request::story_command(command) != NoError)
        return false;
    // Stored before the reload, while this record still exists; a record without an owner gets its
    // new level only through this line.
    if (code == HOST_STORY_SET_LEVEL)
        level = new_level;
    // The load may rebuild this very record; nothing of it is used afterwards.
    if (story_list* list = owner)
        list->load();
    return true;
}

bool story_record::send_command_0()
{
    return send(0, nullptr, 0.0);
}

bool story_record::send_command_1()
{
    return valid && send(1, nullptr, 0.0);
}

bool story_record::send_command_2(const story_record& other)
{
    return valid && send(2, &other, 0.0);
}

bool story_record::send_command_3(const story_record& other)
{
    return valid && send(3, &other, 0.0);
}

bool story_record::set_level(double new_level)
{
    // The empty record of a failed look-up must neither move story 0 nor change itself.
    if (!valid || index < 0)
        return false;
    return send(HOST_STORY_SET_LEVEL, nullptr, new_level);
}

story_list::story_list()
{
    load();
}

story_list::~story_list() = default;

story_record& story_list::empty_record()
{
    static story_record empty;
    return empty;
}

bool story_list::load()
{
    stories.clear();
    host_story_info info{};
    if (host_request::story_info(info) != NoError)
        return false;
    // A null handle counts as an empty table, not as a failure.
    if (info.entries == nullptr)
        return true;
    // Locked so that the pointer taken from the handle stays valid during the walk; this method
    // also unlocks and frees the handle afterwards.
    BMModifyHandleState(info.entries, BM_HANDLE_LOCKED);
    // The walk covers last - first + 1 entries, but never more than the handle holds.
    const std::int64_t listed = std::int64_t(info.last_index) - info.first_index + 1;
    // Whole entries only. With first_index -1 and last_index 3, listed is 5; if the handle holds 4
    // entries, the walk stops after 4.
    const std::int64_t held = BMGetHandleSize(info.entries) / std::int64_t(sizeof(host_story_entry));
    const auto* entries = reinterpret_cast<const host_story_entry*>(*info.entries);
    for (std::int64_t i = 0; i < std::min(listed, held); ++i)
    {
        const host_story_entry& e = entries[i];
        // The position is kept, not the story index: in a table that runs from -1 upwards, story 0
        // sits at position 1.
        if (e.index == info.current_index)
            current = static_cast<std::int32_t>(i);
        // strnlen stops at the end of the array, so a name that fills it without a terminator is
        // read in full and no further.
        stories.emplace_back(e.index, e.level, std::string(e.name, strnlen(e.name, sizeof e.name)), this);
    }
    BMModifyHandleState(info.entries, BM_HANDLE_UNLOCKED);
    BMKillHandle(&info.entries);
    return true;
}

story_record& story_list::story_at(std::int32_t position)
{
    if (position < 0 || position >= get_story_count())
        return empty_record();
    return stories[static_cast<std::size_t>(position)];
}

story_record& story_list::get_current_story()
{
    return story_at(current);
}

story_record& story_list::find_story(std::int32_t index)
{
    for (story_record& s : stories)
        if (s.get_index() == index)
            return s;
    return empty_record();
}

story_record& story_list::find_story_by_name(const std::string& name)
{
    const std::string wanted = to_upper_copy(name);
    for (story_record& s : stories)
        if (to_upper_copy(s.get_name()) == wanted)
            return s;
    return empty_record();
}

double read_story_level(std::int32_t story_index)
{
    story_list stories;
    return stories.find_story(story_index).get_level();
}
} // namespace Archi_frame
