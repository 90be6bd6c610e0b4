// The project's stories: the model's story table and the 'GSTO' and 'CSTO' requests.
#include <algorithm>
#include <cstring>
#include <string>

#include "GS/memory.h"
#include "api_attributes.h"
#include "host/project.h"

namespace vqhost
{
// Leaves one story rather than an empty table, because read_stories answers HOST_ERR_GENERAL when
// there is none.
void story_table::reset()
{
    stories = {{0, 0.0, "Ground Floor"}};
    current = 0;
    commands.clear();
    reads = 0;
}

// Numbers the stories upwards from `first` in the order given: first = -1 with three entries gives
// -1, 0 and 1. The command log and the read counter keep their contents, unlike in reset.
void story_table::set(std::int16_t first, const std::vector<std::pair<double, std::string>>& levels_and_names,
                      std::int16_t current_index)
{
    stories.clear();
    std::int16_t index = first;
    for (const auto& [level, name] : levels_and_names)
        stories.push_back({index++, level, name});
    current = current_index;
}

// The pointer refers into the vector, so it must not be kept across an insertion, a deletion or
// another set.
story_entry_state* story_table::find(std::int16_t index)
{
    for (story_entry_state& s : stories)
        if (s.index == index)
            return &s;
    return nullptr;
}
} // namespace vqhost

namespace vqhost::attribute_services
{
namespace
{
std::string command_name(const host_story_command& command)
{
    // strnlen stops at the end of the array, so a name that fills the field without a terminating
    // zero is still read correctly.
    return std::string(command.name, strnlen(command.name, sizeof command.name));
}

GSErrCode read_stories(host_story_info* info)
{
    story_table& table = model().stories;
    if (table.stories.empty())
        return HOST_ERR_GENERAL;
    const std::size_t n = table.stories.size();
    GSHandle entries =
        BMAllocateHandle(static_cast<std::int64_t>(n * sizeof(host_story_entry)), ALLOCATE_CLEAR, 0);
    if (entries == nullptr)
        return HOST_ERR_MEMFULL;
    auto* out = reinterpret_cast<host_story_entry*>(*entries);
    for (std::size_t i = 0; i < n; ++i)
    {
        const story_entry_state& s = table.stories[i];
        out[i].index = s.index;
        out[i].level = s.level;
        // Copies at most one byte less than the field holds; the cleared handle supplies the
        // terminating zero.
        std::memcpy(out[i].name, s.name.data(), std::min(s.name.size(), sizeof out[i].name - 1));
    }
    *info = host_story_info{};
    // The range comes from the two ends of the vector, which relies on the ascending order that
    // set and renumber produce.
    info->first_index = table.stories.front().index;
    info->last_index = table.stories.back().index;
    info->current_index = table.current;
    info->entries = entries;
    ++table.reads;
    return NoError;
}

// Numbers the stories contiguously so that the one at `zero_position` is story 0.
void renumber(std::vector<story_entry_state>& stories, std::int16_t zero_position)
{
    // With three stories and zero_position 1 the indices become -1, 0 and 1.
    for (std::size_t i = 0; i < stories.size(); ++i)
        stories[i].index = static_cast<std::int16_t>(static_cast<std::int32_t>(i) - zero_position);
}

std::int16_t position_of(const std::vector<story_entry_state>& stories, std::int16_t index)
{
    for (std::size_t i = 0; i < stories.size(); ++i)
        if (stories[i].index == index)
            return static_cast<std::int16_t>(i);
    // An index that is not in the table counts as position 0.
    return 0;
}

GSErrCode change_story(const host_story_command& command)
{
    story_table& table = model().stories;
    auto& stories = table.stories;
    auto it = std::find_if(stories.begin(), stories.end(),
                           [&](const story_entry_state& s) { return s.index == command.index; });
    // A code outside the range is answered first, so the default branch of the switch can only
    // mean an insertion.
    if (command.code < HOST_STORY_GO_TO || command.code > HOST_STORY_SET_LEVEL)
        return HOST_ERR_BADPARS;
    if (it == stories.end())
        return HOST_ERR_BADINDEX;
    switch (command.code)
    {
    case HOST_STORY_GO_TO:
        table.current = command.index;
        return NoError;
    case HOST_STORY_CHANGE:
        it->level = command.level;
        it->name = command_name(command);
        return NoError;
    case HOST_STORY_SET_LEVEL:
        it->level = command.level;
        return NoError;
    case HOST_STORY_DELETE:
    {
        if (stories.size() == 1)
            return HOST_ERR_REFUSED;
        // All positions are taken before the erase, which shifts the later stories down and
        // invalidates `it`. Deleting -1 from -1, 0, 1 moves the zero position from 1 to 0 and
        // leaves 0, 1; deleting 0 keeps position 1, so the story above becomes the new 0.
        const std::size_t at = static_cast<std::size_t>(it - stories.begin());
        std::size_t current = position_of(stories, table.current);
        std::int16_t zero = position_of(stories, 0);
        stories.erase(it);
        if (command.index < 0)
            --zero; // the stories below 0 close up towards it
        // When the current story itself is deleted, the one at the zero position takes over;
        // otherwise the same story stays current, one place lower if it was above.
        if (current == at)
            current = static_cast<std::size_t>(zero);
        else if (current > at)
            --current;
        renumber(stories, zero);
        // The zero position can lie past the end: deleting 0 from -1, 0 leaves one story while
        // zero is still 1, so the position is limited to the last story.
        table.current = stories[std::min(current, stories.size() - 1)].index;
        return NoError;
    }
    default: // HOST_STORY_INSERT
    {
        const bool below = command.index < 0;
        // Below ground the new story goes under the named one, otherwise above it. In -1, 0, 1,
        // inserting at -1 adds a -2, while inserting at 0 adds a new 1 and the old 1 becomes 2.
        const std::size_t at = static_cast<std::size_t>(it - stories.begin()) + (below ? 0 : 1);
        std::size_t current = position_of(stories, table.current);
        std::int16_t zero = position_of(stories, 0);
        // The index 0 is only a placeholder until renumber runs.
        stories.insert(stories.begin() + static_cast<std::ptrdiff_t>(at),
                       {0, command.level, command_name(command)});
        if (below)
            ++zero;
        // Follows the current story to its new position, so an insertion never changes which story
        // is current, though its number may change.
        if (current >= at)
            ++current;
        renumber(stories, zero);
        table.current = stories[current].index;
        return NoError;
    }
    }
}
} // namespace

GSErrCode story_request(std::uint32_t selector, void* par1)
{
    if (par1 == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    if (selector == host_fourcc("GSTO"))
        return read_stories(static_cast<host_story_info*>(par1));
    const auto& command = *static_cast<const host_story_command*>(par1);
    // Logged before it is carried out, so commands that change_story refuses appear in the log
    // too.
    model().stories.commands.push_back(command);
    return change_story(command);
}
} // namespace vqhost::attribute_services
