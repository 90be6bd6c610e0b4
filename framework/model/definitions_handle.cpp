/*
 * Fetches an attribute's extended definitions, keeps one handle locked for the object's lifetime
 * and releases the others; holds checks its size before records are handed out.
 */
#include "framework/model/definitions_handle.h"

#include "GS/memory.h"
#include "framework/core/host_binding.h"

namespace Archi_frame
{
definitions_handle::definitions_handle(std::int32_t type_id, std::int16_t index, std::size_t slot)
{
    host_attribute_defs_ext defs{};
    const GSErrCode answer = host().host_attribute_get_definitions_ext(type_id, index, &defs);
    for (std::size_t i = 0; i < sizeof defs.handles / sizeof defs.handles[0]; ++i)
    {
        // After an error the wanted slot fails this test too, so its handle is released with the
        // rest.
        if (i == slot && answer == NoError)
            handle = defs.handles[i];
        else if (defs.handles[i] != nullptr)
            BMKillHandle(&defs.handles[i]);
    }
    if (handle != nullptr)
        BMModifyHandleState(handle, BM_HANDLE_LOCKED);
}

definitions_handle::~definitions_handle()
{
    if (handle == nullptr)
        return;
    BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
    BMKillHandle(&handle);
}

bool definitions_handle::holds(std::int32_t count, std::size_t record_size) const
{
    if (handle == nullptr)
        return false;
    if (count <= 0) // a negative count reads as no records
        return true;
    const std::int64_t size = BMGetHandleSize(handle);
    // Dividing avoids an overflowing product and drops a partial record: 100 bytes of 32-byte
    // records hold 3, so a count of 4 is refused.
    return size >= 0 && static_cast<std::uint64_t>(size) / record_size >= static_cast<std::uint64_t>(count);
}
} // namespace Archi_frame
