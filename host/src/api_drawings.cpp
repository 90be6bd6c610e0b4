// Placed drawings and element points of the stand-in's element database.
#include "api_drawings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "GS/memory.h"
#include "IO/location.h"
#include "api_library.h"
#include "host/elements.h"
#include "host/project.h"

namespace vqhost::drawing_api
{
namespace
{
// What a placed drawing's link holds besides its fields: the host keeps a block of its own with
// every answer, as the real host does, so that receivers must release it.
constexpr std::int64_t LINK_BLOCK_SIZE = 32;

// The model's UTF-8 text as the record's narrow ANSI text.
void copy_text(char (&field)[256], const std::string& text)
{
    const std::string ansi = from_utf8(text).ToCStr();
    std::memset(field, 0, sizeof field);
    std::memcpy(field, ansi.data(), std::min(ansi.size(), sizeof field - 1));
}
} // namespace

bool is_database_selector(std::uint32_t selector)
{
    return selector == host_fourcc("GDLN");
}

GSErrCode database_request(std::uint32_t selector, void* par1, void* par2)
{
    if (selector != host_fourcc("GDLN"))
        return HOST_ERR_BADID;
    const auto* guid = static_cast<const host_guid*>(par1);
    auto* link = static_cast<host_drawing_link*>(par2);
    if (guid == nullptr || link == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    // A scripted failure still fills the record: the receiver releases what it holds either way.
    GSErrCode failure = NoError;
    const bool fails = elements().take_failure("drawing_link", failure);
    const element_entry* entry = elements().find(*guid);
    if (entry == nullptr || entry->deleted || entry->record.head.type_id != HOST_TYPE_PLACED_DRAWING ||
        !entry->drawing_link)
        return fails ? failure : HOST_ERR_BADID;
    const stored_drawing_link& stored = *entry->drawing_link;
    link->link_type = stored.link_type;
    link->link_guid = stored.link_guid;
    link->location = stored.location.empty() ? nullptr : new IO::Location(from_utf8(stored.location));
    copy_text(link->first_text, stored.first_text);
    copy_text(link->second_text, stored.second_text);
    link->link_value = stored.link_value;
    link->link_flag = stored.link_flag ? 1 : 0;
    link->block = BMAllocatePtr(LINK_BLOCK_SIZE, ALLOCATE_CLEAR, 0);
    return fails ? failure : NoError;
}

GSErrCode neig_to_coordinate(void* par1, void* par2)
{
    const auto* neig = static_cast<const host_neig*>(par1);
    if (neig == nullptr || neig->neig_id != HOST_NEIG_HATCH_VERTEX)
        return library_api::neig_to_coordinate(par1, par2);
    auto* coordinate = static_cast<double*>(par2);
    if (coordinate == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    GSErrCode failure = NoError;
    if (elements().take_failure("neig_to_coordinate", failure))
        return failure;
    const element_entry* entry = elements().find(neig->guid);
    if (entry == nullptr || entry->deleted || entry->record.head.type_id != HOST_TYPE_HATCH)
        return HOST_ERR_BADID;
    // The hatch's coordinates, 16 bytes each from index 1; the closing coordinates count too.
    const auto& coords = entry->memo.slots[HOST_MEMO_COORDS];
    const std::int64_t count = coords ? static_cast<std::int64_t>(coords->size() / 16) - 1 : 0;
    if (neig->in_index < 1 || neig->in_index > count)
        return HOST_ERR_BADINDEX;
    std::memcpy(coordinate, coords->data() + 16 * static_cast<std::size_t>(neig->in_index),
                2 * sizeof(double));
    return NoError;
}
} // namespace vqhost::drawing_api
