#pragma once
// The project's notes as the GDL requests read them: one immutable copy in category and key order
// with the indexes the requests look notes up by (category groups, category upper-cased, GUID text,
// exact key). While the host draws, every request shares the copy; it is built again only after
// the notes changed, so a request costs what its answer holds, not what the project holds.
//
// The copy is flat: every note's texts lie one after another in one block of memory, and the GUID
// and key indexes are open-addressed tables of 4-byte slots (the note and a tag from its text's
// hash) sized once, so a look-up touches one slot run and then the one run of memory that holds
// the note's texts. Slots of 4 bytes, at most four fifths full, keep a table for 100,000 notes at
// 512 KiB, so more of it stays in the caches and the address translation. The memory of the copy
// the last change outdated is taken over by the next build when no request still holds that copy,
// so the first request after a change neither asks the allocator for the large blocks again nor
// pays for touching fresh pages.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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

    // A note is the place of its block in the texts: a header of field_count + 1 offsets from the
    // block's start (32 bits each, in two code units, low first), then its texts in field order,
    // each followed by a NUL. A look-up reaches a note's header and texts in one run of memory.
    // Blocks start at a multiple of block_align units, so a table slot holds a note in fewer bits.
    using note_ref = std::uint32_t;
    static constexpr std::size_t header_units = 2 * (field_count + 1);
    static constexpr std::size_t block_align = 4;

    // A table from the text of one field to the note that answers it (the first in GUID order
    // among notes sharing the text).
    class text_index
    {
      public:
        // Room for `count` notes in texts of `units` code units: a power of two above the count
        // by a quarter at least, all slots free. The slots' memory is kept when it is large enough.
        void size_for(std::size_t count, std::size_t units);
        // Keeps the note already there for the same text unless `replace` prefers the new one.
        // `hash` is hash_of the note's text.
        template <typename Prefer>
        void insert(const gdl_notes_snapshot& owner, field f, note_ref note, std::uint32_t hash,
                    Prefer replace);
        // Asks for the slot a text of that hash starts at, ahead of its insert.
        void prefetch(std::uint32_t hash) const { __builtin_prefetch(&slots[hash & (slots.size() - 1)]); }
        static std::uint32_t hash_of(std::u16string_view text);
        note_ref find(const gdl_notes_snapshot& owner, field f, std::u16string_view text) const;
        std::size_t size() const { return slots.size(); }

      private:
        // A slot is 0 when free; else its low note_bits hold the note's block number plus one
        // (note_ref / block_align + 1), and the bits above them the top bits of the text's hash,
        // which tell most other texts of the same run apart without reading their notes.
        std::uint32_t tag_of(std::uint32_t hash) const
        {
            return note_bits < 32 ? (hash >> note_bits) << note_bits : 0;
        }
        std::uint32_t slot_for(note_ref note, std::uint32_t hash) const
        {
            return tag_of(hash) | (note / block_align + 1);
        }
        note_ref note_in(std::uint32_t slot) const
        {
            return ((slot & note_mask) - 1) * static_cast<note_ref>(block_align);
        }
        std::vector<std::uint32_t> slots; // a power of two in size, at most four fifths full
        unsigned note_bits = 32;
        std::uint32_t note_mask = 0xffffffffu;
    };

    // A category group: the notes whose category upper-cases to the group's text. Its members, in
    // key order, are members[begin, end); it is listed under the spelling of its first note.
    struct category_group
    {
        std::uint32_t upper_begin = 0, upper_size = 0; // its upper-cased text in `uppers`
        std::uint32_t hash = 0;                        // hash_of that text
        std::uint32_t begin = 0, end = 0;
        note_ref first = none;
    };

    std::vector<note_ref> sorted; // category, then key, natural order
    // In the order their first notes stand in; the group of the notes without category among them.
    std::vector<category_group> groups;
    std::vector<note_ref> members; // the groups' notes, group after group
    text_index by_guid;
    text_index by_key; // exact text

    std::u16string_view text(note_ref note, field f) const
    {
        const char16_t* block = texts.get() + note;
        const std::uint32_t begin = offset(block, f);
        return {block + begin, offset(block, f + 1) - begin - 1};
    }
    // The texts of every note (their headers included), in the order of `sorted`.
    std::u16string_view all_texts() const { return {texts.get(), texts_used}; }
    // Asks for the memory of a note's block, ahead of reading it: the lines a typical block spans,
    // and once its header is read, the lines of a longer one beyond them.
    void prefetch_note(note_ref note) const;
    void prefetch_rest_of_note(note_ref note) const;
    // The notes of the group with that upper-cased text, in key order; none for no such group.
    std::span<const note_ref> category_notes(std::u16string_view upper) const;
    // The spelling a group is listed under: its first note's category.
    std::u16string_view spelling(const category_group& group) const
    {
        return text(group.first, category_field);
    }

    // The copy of `list`, in category and key order whatever the list's own order. With `reuse`
    // (a copy no one else holds any longer), its memory is taken over for the new copy.
    static std::shared_ptr<const gdl_notes_snapshot>
    build(const notes_list& list, std::shared_ptr<gdl_notes_snapshot> reuse = nullptr);
    // The holder's notes as a snapshot, loading them on first use; none without notes. The one
    // last built is kept by the holder while its notes stay as they were, and let go by the holder
    // when they change; a copy let go that no request holds any more lends its memory to the next.
    static std::shared_ptr<const gdl_notes_snapshot> of(notes_context& notes);

  private:
    static std::uint32_t offset(const char16_t* block, int f)
    {
        return static_cast<std::uint32_t>(block[2 * f]) |
               (static_cast<std::uint32_t>(block[2 * f + 1]) << 16);
    }
    // Room for `units` code units of texts; what is there is kept (and copied when the block grows).
    void reserve_texts(std::size_t units);

    std::unique_ptr<char16_t[]> texts;
    std::size_t texts_capacity = 0;
    std::size_t texts_used = 0;
    // The group of that spelling (upper-cased here), made with `first` as its first note when new.
    std::uint32_t group_for(std::u16string_view spelling, note_ref first);
    void index_group(std::uint32_t group);
    std::u16string_view upper_text(const category_group& group) const
    {
        return std::u16string_view(uppers).substr(group.upper_begin, group.upper_size);
    }

    std::u16string uppers; // the groups' upper-cased texts, one after another
    // The groups by the hash of their upper-cased text: a group's number plus one, 0 when free; a
    // power of two in size, at most half full.
    std::vector<std::uint32_t> group_slots;
    // Building only: each sorted note's group, the hashes of its key and GUID, and whether it has
    // a GUID.
    std::vector<std::uint32_t> group_of, key_hashes, guid_hashes;
    std::vector<std::uint8_t> guid_given;
};
