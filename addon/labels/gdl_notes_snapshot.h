#pragma once
// The project's notes as the GDL requests read them: one immutable copy in category and key order
// with the indexes the requests look notes up by (category groups, category upper-cased, GUID text,
// exact key). While the host draws, every request shares the copy; it is built again only after
// the notes changed, so a request costs what its answer holds, not what the project holds.
//
// The copy is flat: every note's texts lie one after another in one shared block, and the GUID and
// key indexes are open-addressed tables of (hash, note) pairs sized once, so a look-up touches one
// slot run and then the note's texts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "addon/notes/note_record.h"

class notes_context;
class notes_list;

struct gdl_notes_snapshot
{
    enum field : std::uint8_t
    {
        guid_field,
        key_field,
        short_field,
        long_field,
        reference_field,
        category_field,
        field_count
    };
    static constexpr std::uint32_t none = 0xffffffffu;

    // Where each text of a note begins in `texts`; each is followed there by a NUL, so the next
    // text begins one unit after its end.
    struct note_entry
    {
        std::uint32_t begin[field_count + 1];
    };

    // A table from the text of one field to the note that answers it (the first in GUID order
    // among notes sharing the text).
    class text_index
    {
      public:
        void size_for(std::size_t count);
        // Keeps the note already there for the same text unless `replace` prefers the new one.
        template <typename Prefer>
        void insert(const gdl_notes_snapshot& owner, field f, std::uint32_t note, Prefer replace);
        std::uint32_t find(const gdl_notes_snapshot& owner, field f, std::u16string_view text) const;

      private:
        struct slot
        {
            std::uint32_t hash;
            std::uint32_t note; // none: free
        };
        std::vector<slot> slots; // a power of two in size, at most half full
    };

    std::vector<note_entry> sorted; // category, then key, natural order
    std::u16string texts;
    std::vector<std::u16string> categories; // each category group once, in its first spelling
    std::unordered_map<std::u16string, std::vector<std::uint32_t>> by_category; // upper-cased
    text_index by_guid;
    text_index by_key; // exact text

    std::uint32_t count() const { return static_cast<std::uint32_t>(sorted.size()); }
    std::u16string_view text(std::uint32_t note, field f) const
    {
        const note_entry& e = sorted[note];
        return {texts.data() + e.begin[f], e.begin[f + 1] - e.begin[f] - 1};
    }

    // The copy of `list`, in category and key order whatever the list's own order.
    static std::shared_ptr<const gdl_notes_snapshot> build(const notes_list& list);
    // The holder's notes as a snapshot, loading them on first use; none without notes. The one
    // last built is kept by the holder while its notes stay as they were, and let go by the holder
    // when they change.
    static std::shared_ptr<const gdl_notes_snapshot> of(notes_context& notes);
};
