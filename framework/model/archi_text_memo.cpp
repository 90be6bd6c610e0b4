/*
 * Moves a memo's text between a string and the host memo's text handle. Loading copies the bytes
 * out of the handle, storing allocates a new zero-terminated one, and get_text and set_text go
 * through ensure_loaded first.
 */
#include "framework/model/archi_text_memo.h"

#include <cstring>

#include "GS/memory.h"
#include "framework/core/host_binding.h"
#include "host/api_elements.h"

namespace Archi_frame
{
Archi_text_memo& Archi_text_memo::operator=(const Archi_text_memo& other)
{
    if (this != &other)
    {
        Archi_memo::operator=(other);
        text = other.text;
    }
    return *this;
}

const std::string* Archi_text_memo::get_text()
{
    return ensure_loaded() ? &text : nullptr;
}

void Archi_text_memo::set_text(const std::string& value)
{
    if (value.empty())
        return;
    // Loading comes first, because read_text_handle replaces the text and a later load would
    // overwrite the new value.
    ensure_loaded();
    text = value;
}

bool Archi_text_memo::read_from_host_memo(host_element_memo& memo)
{
    read_text_handle(memo);
    host().host_element_memo_dispose(&memo);
    return true;
}

void Archi_text_memo::read_text_handle(const host_element_memo& memo)
{
    GSHandle handle = memo.handles[HOST_MEMO_TEXT];
    text.clear();
    const std::int64_t size = handle != nullptr ? BMGetHandleSize(handle) : 0;
    if (size > 0)
    {
        BMModifyHandleState(handle, BM_HANDLE_LOCKED);
        // The handle's size bounds the search for the zero byte, so a handle without one is not
        // read past its end; 4 bytes holding abc and a zero give 3 characters.
        text.assign(*handle, strnlen(*handle, static_cast<std::size_t>(size)));
        BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
    }
}

bool Archi_text_memo::write_to_host_memo(host_element_memo& memo)
{
    std::memset(&memo, 0, sizeof memo);
    GSHandle handle = BMAllocateHandle(static_cast<std::int64_t>(text.size()) + 1, ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return false;
    BMModifyHandleState(handle, BM_HANDLE_LOCKED);
    std::memcpy(*handle, text.c_str(), text.size() + 1);
    BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
    memo.handles[HOST_MEMO_TEXT] = handle;
    return true;
}
} // namespace Archi_frame
