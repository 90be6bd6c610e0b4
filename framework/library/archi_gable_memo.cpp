/*
 * Moves the gable list between a vector and the gable slot of a host memo, one fixed-size record
 * at a time. Reading replaces the list when the slot holds a handle; writing fills a newly
 * allocated handle and stores it in the slot. A handle is locked while its bytes are copied,
 * because the copy works through the address it holds.
 */
#include "framework/library/archi_gable_memo.h"

#include <cstring>

#include "GS/memory.h"
#include "host/api_elements.h"

namespace Archi_frame
{
Archi_gable_memo& Archi_gable_memo::operator=(const Archi_gable_memo& other)
{
    if (this != &other)
    {
        gables = other.gables;
        set_loaded(other.is_loaded());
    }
    return *this;
}

bool Archi_gable_memo::read_from_host_memo(const host_element_memo& memo)
{
    GSHandle handle = memo.handles[HOST_MEMO_GABLES];
    if (handle == nullptr)
        return true;
    gables.clear();
    // Whole records only: a handle of 200 bytes gives 2, and the last 24 bytes are ignored.
    const std::int64_t count = BMGetHandleSize(handle) / static_cast<std::int64_t>(sizeof(gable_record));
    BMModifyHandleState(handle, BM_HANDLE_LOCKED);
    for (std::int64_t i = 0; i < count; ++i)
    {
        gable_record record;
        std::memcpy(record.data(), *handle + i * static_cast<std::int64_t>(sizeof record), sizeof record);
        gables.push_back(record);
    }
    BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
    return true;
}

bool Archi_gable_memo::write_gables_to_host_memo(host_element_memo& memo) const
{
    GSHandle handle =
        BMAllocateHandle(static_cast<std::int64_t>(gables.size() * sizeof(gable_record)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return false;
    BMModifyHandleState(handle, BM_HANDLE_LOCKED);
    for (std::size_t i = 0; i < gables.size(); ++i)
        std::memcpy(*handle + i * sizeof(gable_record), gables[i].data(), sizeof(gable_record));
    BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
    // From here on the memo holds the handle; this object keeps no reference to it.
    memo.handles[HOST_MEMO_GABLES] = handle;
    return true;
}
} // namespace Archi_frame
