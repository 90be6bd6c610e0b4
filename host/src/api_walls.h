#pragma once
// Walls and the openings they hold in the stand-in's element database: a wall's window and door
// lists in its memo, the opening flags and plan-polygon fields the host keeps in its record,
// deleting a wall's openings with it, and the plan-polygon request 'POLY'.
#include <cstdint>
#include <vector>

#include "host/api.h"
#include "host/elements.h"

namespace vqhost::walls
{
// The memo slots that create and change take: all but a wall's opening lists, which only the host
// fills.
constexpr std::uint32_t writable_slots = HOST_MEMO_ALL & ~(HOST_MEMO_MASK_WINDOWS | HOST_MEMO_MASK_DOORS);

bool is_opening(std::int32_t type_id);
// After a wall or an opening was placed, changed or deleted: every wall of the database takes its
// opening flags, its polygon block and (walls without a memo polygon) its polygon counts.
void refresh(element_database& db);
// The live openings of the walls among `targets`, to be deleted with them.
std::vector<element_entry*> openings_of(element_database& db, const std::vector<element_entry*>& targets);
// A wall's window and door lists into the memo slots the mask selects; HOST_ERR_MEMFULL (the
// memo disposed) when a handle cannot be made.
GSErrCode fill_opening_lists(element_database& db, const element_entry& wall, host_element_memo& memo,
                             std::uint32_t mask);

bool is_selector(std::uint32_t selector);
// 'POLY': par1 the wall record's polygon block, par2 the memo that receives the plan outline
// (1-based coordinates with a closing point per contour, 0-based contour ends).
GSErrCode request(std::uint32_t selector, void* par1, void* par2);
} // namespace vqhost::walls
