#pragma once
// A look-up index of a notes list: from the text of one field of each stored note (its key or its
// GUID) to the note's position. Open addressing with linear probing over one flat array of slots
// holding the text's full hash beside the position, so that a look-up touches one slot run and then
// only the notes whose hash matches; several notes may share a text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "addon/notes/note_record.h"

template <typename Position, std::u16string note_record::*Field> class note_index
{
  public:
    static std::uint64_t hash_of(std::u16string_view text) { return std::hash<std::u16string_view>{}(text); }

    void clear()
    {
        slots.clear();
        used = 0;
    }

    void insert(Position note)
    {
        if ((used + 1) * 2 > slots.size())
            grow();
        place(slot{hash_of((*note).*Field), note, true});
        ++used;
    }

    void erase(Position note)
    {
        if (slots.empty())
            return;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hash_of((*note).*Field) & mask; slots[i].used; i = (i + 1) & mask)
            if (slots[i].note == note)
            {
                remove_at(i);
                --used;
                return;
            }
    }

    // Calls visit(position) for each note whose text has the hash `hash`, until visit answers true;
    // the caller compares the text itself.
    template <typename Visit> void for_each_candidate(std::uint64_t hash, Visit visit) const
    {
        if (slots.empty())
            return;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hash & mask; slots[i].used; i = (i + 1) & mask)
            if (slots[i].hash == hash && visit(slots[i].note))
                return;
    }

  private:
    struct slot
    {
        std::uint64_t hash = 0;
        Position note{};
        bool used = false;
    };

    void place(const slot& entry)
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = entry.hash & mask;
        while (slots[i].used)
            i = (i + 1) & mask;
        slots[i] = entry;
    }

    void grow()
    {
        std::vector<slot> old;
        old.swap(slots);
        slots.resize(old.empty() ? 16 : old.size() * 2);
        for (const slot& entry : old)
            if (entry.used)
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
            if (!slots[j].used)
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

    std::vector<slot> slots; // a power of two in size, at most half full
    std::size_t used = 0;
};
