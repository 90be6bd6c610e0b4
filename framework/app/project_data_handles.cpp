/*
 * Answers one project-data query in three memory blocks that pass to the caller. The key path and
 * its extensions are joined, a bracketed attribute at the end is split off, and the project
 * obtained with the value 0 answers the query, whose results are then copied out. The caller
 * receives either all three blocks or none.
 */
#include "framework/app/project_data_handles.h"

#include <cstring>
#include <string>

#include "GS/memory.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/io/project_data_query.h"

namespace Archi_frame
{
namespace
{
// The separator is added only between two non-empty parts: "Walls" and "Outer" give "Walls\Outer",
// while an empty path and "Outer" give just "Outer".
void append_sub_path(std::string& path, const char* sub_path)
{
    if (sub_path == nullptr || *sub_path == '\0')
        return;
    if (!path.empty())
        path += '\\';
    path += sub_path;
}

void free_handle(GSHandle& handle)
{
    if (handle != nullptr)
        BMKillHandle(&handle);
    handle = nullptr;
}
} // namespace

std::uint16_t query_project_data_handles(const char* key_path, std::int32_t, const char* first_sub_path,
                                         const char* second_sub_path, std::int32_t capacity,
                                         std::int32_t* count, GSHandle* entries, GSHandle* numbers,
                                         GSHandle* texts)
{
    if (count == nullptr || entries == nullptr || numbers == nullptr || texts == nullptr)
        return 0;
    addon_application& application = the_application();
    if (application.get_data_provider() == nullptr)
        return 0xFFFF;

    std::string path = key_path != nullptr ? key_path : "";
    append_sub_path(path, first_sub_path);
    append_sub_path(path, second_sub_path);
    std::string attribute;
    const std::size_t open = path.find('[');
    // Brackets count only when the path ends in ']'. "Walls\Outer[Height]" becomes the path
    // "Walls\Outer" and the attribute "Height". Because the last character is a ']', the search
    // for the closing bracket always finds one; text after the first closing bracket is dropped.
    if (!path.empty() && path.back() == ']' && open != std::string::npos)
    {
        const std::size_t close = path.find(']', open + 1);
        attribute = path.substr(open + 1, close - open - 1);
        path.erase(open);
    }

    *entries = nullptr;
    *numbers = nullptr;
    *texts = nullptr;
    project_data_query query(path, attribute, capacity);
    const std::int32_t answer = application.get_project(0)->query_project_data(&query);
    if (answer == 0)
    {
        // These sizes are read once and used for both the allocation and the copying, so the
        // writes below stay within the blocks.
        const std::int32_t values = query.get_value_count();
        const std::int32_t number_count = query.get_number_count();
        const std::int32_t text_size = query.get_text_area_size();
        *entries = allocate_clear_handle(std::int64_t(values) * 4);
        *numbers = allocate_clear_handle(std::int64_t(number_count) * 8);
        *texts = allocate_clear_handle(text_size);
        if (*entries == nullptr || *numbers == nullptr || *texts == nullptr)
        {
            // Half an answer is no answer: the caller gets no blocks to free.
            free_handle(*entries);
            free_handle(*numbers);
            free_handle(*texts);
            return 0xFFFF;
        }
        *count = values;
        auto* entry_out = reinterpret_cast<std::int32_t*>(**entries);
        auto* number_out = reinterpret_cast<double*>(**numbers);
        std::int32_t next_number = 0;
        // A positive entry takes the next number in order; other entries take none. Entries 1, 0,
        // 1 with two numbers fill number slots 0 and 1. The bound on next_number protects the
        // block when there are more positive entries than numbers, and slots not reached keep the
        // zeros they were allocated with.
        for (std::int32_t i = 0; i < values; ++i)
        {
            entry_out[i] = query.get_entries()[i];
            if (entry_out[i] > 0 && next_number < number_count)
            {
                number_out[next_number] = query.get_numbers()[next_number];
                ++next_number;
            }
        }
        if (text_size > 0)
            std::memcpy(**texts, *query.get_text_area().get_data(), static_cast<std::size_t>(text_size));
    }
    // The cast turns the query's -1 into 0xFFFF. In that case the three handles are null and the
    // count is left as the caller had it.
    return static_cast<std::uint16_t>(answer);
}
} // namespace Archi_frame
