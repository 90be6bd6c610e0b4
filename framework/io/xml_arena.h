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
    void* allocate(std::size_t bytes);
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
    char16_t* extend_text(const char16_t* text, std::size_t size, std::size_t extra);
    void finish_text(const char16_t* written_end);

    static constexpr std::size_t object_alignment = alignof(std::uint64_t);

  private:
    struct block
    {
        block* previous;
    };
    void add_block(std::size_t at_least);

    char* next = nullptr;
    char* end = nullptr;
    block* last = nullptr;
    std::size_t next_block_size = 4096; // small documents stay small; large ones grow to 1 MiB blocks
};
} // namespace Archi_frame
