/*
 * Hands out memory from a chain of malloc blocks by advancing one pointer, and frees it all at
 * once on destruction. Objects and texts share that pointer. Growing a text only reserves room:
 * the caller writes the characters, then finishes the text to commit their end. No other
 * allocation may come between, since it would be given the same room.
 */
#include "framework/io/xml_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Archi_frame
{
namespace
{
constexpr std::size_t alignment = xml_arena::object_alignment;
constexpr std::size_t largest_block = 1024u * 1024u;
// The block link's size rounded up to the alignment: an 8-byte pointer with an alignment of 16
// takes 16 bytes.
constexpr std::size_t header = (sizeof(void*) + alignment - 1) / alignment * alignment;

char* aligned(char* p)
{
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return reinterpret_cast<char*>((at + alignment - 1) / alignment * alignment);
}
} // namespace

// Only raw memory is released; no destructors run for objects placed in the arena.
xml_arena::~xml_arena()
{
    while (last != nullptr)
    {
        block* previous = last->previous;
        std::free(last);
        last = previous;
    }
}

void xml_arena::add_block(std::size_t at_least)
{
    // Keeps the sum below from wrapping to a small size.
    if (at_least > static_cast<std::size_t>(-1) - header - alignment)
        throw std::bad_alloc();
    const std::size_t size = std::max(next_block_size, at_least + header + alignment);
    void* memory = std::malloc(size);
    if (memory == nullptr)
        throw std::bad_alloc();
    auto* b = static_cast<block*>(memory);
    b->previous = last;
    last = b;
    next = static_cast<char*>(memory) + header;
    end = static_cast<char*>(memory) + size;
    // Blocks double up to 1 MiB, but a larger single request still gets a block of its own size.
    next_block_size = std::min(next_block_size * 2, largest_block);
}

void* xml_arena::allocate(std::size_t bytes)
{
    char* at = next != nullptr ? aligned(next) : nullptr;
    if (at == nullptr || static_cast<std::size_t>(end - at) < bytes)
    {
        add_block(bytes);
        at = aligned(next);
    }
    next = at + bytes;
    return at;
}

char16_t* xml_arena::extend_text(const char16_t* text, std::size_t size, std::size_t extra)
{
    if (extra > static_cast<std::size_t>(-1) / sizeof(char16_t) - size)
        throw std::bad_alloc();
    const std::size_t room = (size + extra) * sizeof(char16_t);
    const char* text_end = reinterpret_cast<const char*>(text + size);
    // A text that ends exactly at the free pointer can grow where it lies, with no copy.
    if (size > 0 && text_end == next && static_cast<std::size_t>(end - next) >= extra * sizeof(char16_t))
        return const_cast<char16_t*>(text);
    // Texts need only their own alignment: they are packed one after another.
    char* at = next;
    if (at == nullptr || static_cast<std::size_t>(end - at) < room)
    {
        // A text that outgrows a block gets one with room to double, so a long text arriving in
        // many pieces is moved only a few times.
        add_block(size > 0 && room <= static_cast<std::size_t>(-1) / 4 ? 2 * room : room);
        at = next;
    }
    if (size > 0)
        std::memcpy(at, text, size * sizeof(char16_t));
    next = at + size * sizeof(char16_t);
    return reinterpret_cast<char16_t*>(at);
}

void xml_arena::finish_text(const char16_t* written_end)
{
    // Returns unused reserve: after reserving 100 characters and writing 10, the next text starts
    // right behind the tenth.
    next = reinterpret_cast<char*>(const_cast<char16_t*>(written_end));
}
} // namespace Archi_frame
