#pragma once
// The memory of a document read from a file: its elements, attributes, names and texts are carved
// out of a few large blocks and freed together with the document, instead of one allocation each.
// Internal to the XML document model.
#include <cstddef>
#include <cstdint>
#include <new>

namespace Archi_frame
{
class xml_arena
{
  public:
    xml_arena() = default;
    xml_arena(const xml_arena&) = delete;
    xml_arena& operator=(const xml_arena&) = delete;
    ~xml_arena();

    // `bytes` of uninitialised memory aligned for any object of the model (at most 8); throws
    // std::bad_alloc.
    void* allocate(std::size_t bytes)
    {
        // Every object of the model is a multiple of 8 bytes long, but texts leave the end at any
        // even address.
        char* at = next + (-reinterpret_cast<std::uintptr_t>(next) & (object_alignment - 1));
        if (next == nullptr || static_cast<std::size_t>(end - at) < bytes)
            return allocate_in_new_block(bytes);
        next = at + bytes;
        return at;
    }
    template <typename T> T* allocate_array(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(allocate(count * sizeof(T)));
    }

    // Room for `extra` more units after the `size` units of `text` (null when size is 0): the text
    // grows in place when it is the latest thing allocated, else it is copied to the end first.
    // Answers the text's (possibly new) start; its room ends at start + size + extra. Nothing else
    // may be allocated until finish_text gives back what was not written.
    char16_t* extend_text(const char16_t* text, std::size_t size, std::size_t extra)
    {
        // A new text, and one growing at the end, mostly fit where the end is (always at an even
        // address: objects and texts are both whole numbers of text units).
        if (next != nullptr && (size == 0 || reinterpret_cast<const char*>(text + size) == next) &&
            static_cast<std::size_t>(end - next) / sizeof(char16_t) >= extra)
            return size == 0 ? reinterpret_cast<char16_t*>(next) : const_cast<char16_t*>(text);
        return move_text(text, size, extra);
    }
    // Also gives back a text begun with extend_text and not wanted after all, when `written_end` is
    // where it starts.
    void finish_text(const char16_t* written_end)
    {
        next = reinterpret_cast<char*>(const_cast<char16_t*>(written_end));
    }

    static constexpr std::size_t object_alignment = alignof(std::uint64_t);

  private:
    struct block
    {
        block* previous;
    };
    void add_block(std::size_t at_least);
    void* allocate_in_new_block(std::size_t bytes);
    char16_t* move_text(const char16_t* text, std::size_t size, std::size_t extra);

    char* next = nullptr;
    char* end = nullptr;
    block* last = nullptr;
    std::size_t next_block_size = 4096; // small documents stay small; large ones grow to 1 MiB blocks
};
} // namespace Archi_frame
