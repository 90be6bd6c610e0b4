#pragma once
// A look-up index of a notes list: from the text of one field of each stored note (its key or its
// GUID) to the note. Open addressing with linear probing over one flat array of 16-byte slots, each
// holding 32 bits of the text's hash and the size of the note's memory block beside its address. A
// look-up reads one run of slots, rejects every note whose hash differs without touching it, and
// asks for the whole block of a note whose hash matches at once, before the caller reads any of it:
// the block's lines then arrive together instead of the header first and the rest after it.
// Several notes may share a text. The index neither owns the notes nor reads them; the caller
// hashes the texts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

template <typename Note> class note_index
{
  public:
    static std::uint32_t hash_of(std::u16string_view text)
    {
        return static_cast<std::uint32_t>(std::hash<std::u16string_view>{}(text));
    }

    void clear()
    {
        slots.clear();
        used = 0;
    }

    // Room for `count` notes in all without growing.
    void reserve(std::size_t count)
    {
        std::size_t size = slots.empty() ? 16 : slots.size();
        while (count * 8 > size * 7)
            size *= 2;
        if (size == slots.size())
            return;
        std::vector<slot> old;
        old.swap(slots);
        slots.resize(size);
        for (const slot& entry : old)
            if (entry.note != nullptr)
                place(entry);
    }

    // `bytes`: the size of the note's block (only as much of it is fetched ahead as is worth it).
    void insert(std::uint32_t hash, Note* note, std::size_t bytes)
    {
        if ((used + 1) * 8 > slots.size() * 7)
            grow();
        place(slot{hash, static_cast<std::uint32_t>(std::min<std::size_t>(bytes, fetch_ahead_limit)), note});
        ++used;
    }

    // `hash` must be the one the note was inserted with.
    void erase(std::uint32_t hash, const Note* note)
    {
        if (slots.empty())
            return;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hash & mask; slots[i].note != nullptr; i = (i + 1) & mask)
            if (slots[i].note == note)
            {
                remove_at(i);
                --used;
                return;
            }
    }

    // Calls visit(note) for each note inserted with `hash`, until visit answers true; the caller
    // compares the text itself.
    template <typename Visit> void for_each_candidate(std::uint32_t hash, Visit visit) const
    {
        if (slots.empty())
            return;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hash & mask; slots[i].note != nullptr; i = (i + 1) & mask)
            if (slots[i].hash == hash)
            {
                const auto* block = reinterpret_cast<const unsigned char*>(slots[i].note);
                for (std::size_t at = 0; at < slots[i].bytes; at += cache_line)
                    __builtin_prefetch(block + at);
                if (visit(slots[i].note))
                    return;
            }
    }

  private:
    static constexpr std::size_t cache_line = 64;
    // Beyond this the copy that follows a look-up runs long enough for the processor's own
    // streaming to keep up.
    static constexpr std::size_t fetch_ahead_limit = 16 * cache_line;

    struct slot
    {
        std::uint32_t hash = 0;
        std::uint32_t bytes = 0;
        Note* note = nullptr; // null: free
    };

    void place(const slot& entry)
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = entry.hash & mask;
        while (slots[i].note != nullptr)
            i = (i + 1) & mask;
        slots[i] = entry;
    }

    // The hash is kept in the slot, so growing never hashes a text again.
    void grow()
    {
        std::vector<slot> old;
        old.swap(slots);
        slots.resize(old.empty() ? 16 : old.size() * 2);
        for (const slot& entry : old)
            if (entry.note != nullptr)
                place(entry);
    }

    // Empties slot i and moves later entries of the run back, so that no run is broken.
    void remove_at(std::size_t i)
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t j = i;
        while (true)
        {
            j = (j + 1) & mask;
            if (slots[j].note == nullptr)
                break;
            const std::size_t home = slots[j].hash & mask;
            // The entry at j may move to i unless its home lies cyclically in (i, j].
            const bool home_between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (!home_between)
            {
                slots[i] = slots[j];
                i = j;
            }
        }
        slots[i] = slot{};
    }

    std::vector<slot> slots; // a power of two in size, at most seven eighths full
    std::size_t used = 0;
};
