#pragma once
// The container in which the system holds notes: an ordered set of note records (by category and
// key when sorted, else by GUID text) with a read cursor. There is no category list: categories are
// the distinct category texts of the notes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "GS/types.h"
#include "addon/notes/note_index.h"
#include "addon/notes/note_record.h"
#include "host/api.h"

// The memory of one notes list: its notes' blocks and its tree's nodes, carved one after another
// out of a few large runs instead of one allocation each. A list built in order then lies in
// memory in its order, and goes back in a few pieces. A block given back is kept for the next one
// of its size; blocks too large to share a run get an allocation of their own.
class note_block_store
{
  public:
    note_block_store() = default;
    note_block_store(const note_block_store&) = delete;
    note_block_store& operator=(const note_block_store&) = delete;
    ~note_block_store();

    void* allocate(std::size_t bytes);
    // `bytes` as allocated.
    void release(void* block, std::size_t bytes);
    // Gives back every run at once; blocks of their own that were not released stay allocated.
    void release_runs();
    // Blocks with an allocation of their own, not yet released, and the size from which a block
    // gets one.
    std::size_t own_blocks() const { return own_count; }
    static constexpr std::size_t largest_shared_block() { return largest_shared; }

    // The std::set allocator over a store.
    template <typename T> struct allocator
    {
        using value_type = T;
        note_block_store* store;
        explicit allocator(note_block_store* to) : store(to) {}
        template <typename U> allocator(const allocator<U>& other) : store(other.store) {}
        T* allocate(std::size_t n) { return static_cast<T*>(store->allocate(n * sizeof(T))); }
        void deallocate(T* p, std::size_t n) { store->release(p, n * sizeof(T)); }
        template <typename U> bool operator==(const allocator<U>& other) const
        {
            return store == other.store;
        }
        template <typename U> bool operator!=(const allocator<U>& other) const
        {
            return store != other.store;
        }
    };

  private:
    static constexpr std::size_t granule = 16;
    static constexpr std::size_t largest_shared = 2048;
    static constexpr std::size_t first_run = 1024;
    static constexpr std::size_t largest_run = 1024 * 1024;

    std::vector<void*> runs;
    char* next = nullptr;
    std::size_t left = 0;
    std::size_t next_run = first_run;
    std::vector<void*> free_blocks; // by size in granules: the first block given back, linked on
    std::size_t own_count = 0;
};

class notes_list
{
  public:
    // An empty list ordered by category and key (sort flag 1) or by GUID text (0); the cursor is at
    // the end, so a walk starts with reset_cursor.
    explicit notes_list(std::int32_t sort_flag);
    // A copy of `other` ordered by `sort_flag`: every note of `other` is added in turn, stamped with
    // the new flag, so notes that are equal under the new order collapse into the first of them.
    // The extra-byte flag is copied; other's cursor ends at its end, the copy's is at its start.
    notes_list(notes_list& other, std::int32_t sort_flag);
    // The notes attached directly to the element with that GUID, resolved in `project_notes`;
    // empty for the null GUID or without project notes. Attributes are not consulted and nothing is
    // written back. The cursor is at the start.
    notes_list(const host_guid& element, std::int32_t sort_flag, notes_list* project_notes);
    notes_list(const notes_list&) = delete;
    notes_list& operator=(const notes_list&) = delete;
    ~notes_list();

    // Copies the note at the cursor into `out` and advances; false (out unchanged) at the end.
    bool get_next(note_record& out);
    void reset_cursor();
    // The cursor at the end, as a walk leaves it.
    void skip_to_end();

    // Inserts a copy stamped with the list's sort flag unless a note equal to it under the list's
    // order is present. The cursor stays where it is.
    void add(const note_record& record);
    // The same as add() of each record in turn. Into an empty list the notes are put in order once
    // instead of one at a time, which spares a reader of many notes a walk down the tree for each.
    void add_all(const std::vector<note_record>& records);

    // With a GUID in the query: the note equal to the query under the list's order (in a sorted
    // list the query must carry the note's category and key as well); the cursor stays. Without a
    // GUID: the first note in order whose key equals the query's key code unit for code unit; the
    // cursor ends just behind it, or at the end when none matches. On success the whole stored
    // note is copied into the query. The query's sort flag becomes the list's either way.
    bool find(note_record& query);

    // Erases the note that find locates for `text`, taken as a GUID text when it has 33 characters
    // or more and as a key otherwise. Nothing happens when none is found.
    void remove(const std::u16string& text);
    // Erases the note that find locates for a query holding only `key`, whatever its length.
    void remove_key(const std::u16string& key);
    // Erases the first note in order whose GUID text is `guid`, whatever the list's order; nothing
    // for an empty text.
    void remove_guid(const std::u16string& guid);
    // Erases `note` as the caller knows it: by its GUID when it has one, else by its key. Callers
    // say which note they mean instead of leaving the text's length to decide.
    void remove_note(const note_record& note);
    // Whether a note of the list carries this GUID text (false for an empty text).
    bool has_guid(const std::u16string& guid);

    // Removes every note; the cursor is at the end afterwards.
    void clear();

    // A stored note's texts seen in place, each followed by a NUL in memory; valid while the note
    // stays in the list.
    struct note_view
    {
        std::u16string_view guid;
        std::u16string_view key;
        std::u16string_view category;
        std::u16string_view short_description;
        std::u16string_view long_description;
        std::u16string_view specification_ref;
        std::int32_t source = note_record::source_element;
        note_order_key order_key() const { return {category, key, guid}; }
        // The note's texts copied into `record` (sort flag left as it is).
        void copy_to(note_record& record) const;
    };
    // Every note in the list's order, without copying it out; the cursor stays where it is.
    void for_each_note(const std::function<void(const note_view&)>& visit) const;
    // The notes as a copy sorted by category and key would hold them (notes equal under that order
    // collapse into the first of them), without the copy. The order is worked out once and kept
    // until the list changes.
    std::vector<note_view> sorted_views() const;
    // add_all for notes seen in place (each text followed by a NUL in memory, as a list's views
    // are), as records with these texts and sources.
    void add_all(const std::vector<note_view>& views);
    // A copy of `record` stored ahead in the list's memory, not yet in the list: a reader stores
    // each note as it reads it, with no copy of its own in between, and adds them with add_staged.
    void stage(const note_record& record);
    // The notes staged since the last add_staged, added as add_all adds records in the order they
    // were staged, answering the list's notes seen in place in that order: each note kept (the
    // first of the notes equal under the list's order) where it was staged. A reader whose notes
    // mostly come in another order worth keeping (the order of a file) learns where each note went
    // without looking it up. Into a list that is not empty the notes are added one by one and the
    // answer is the list's notes in its order. Notes staged and never added go with the list.
    std::vector<note_view> add_staged();
    // Room in the key index for `count` more notes, so that a reader about to add many notes grows
    // it once.
    void reserve_key_index(std::size_t count);

    std::int32_t count() const { return static_cast<std::int32_t>(notes.size()); }
    // The code units of every note's six texts, with a terminator after each text: what a copy of
    // the texts needs, known without walking the notes.
    std::size_t text_units() const { return stored_units; }
    bool empty() const { return notes.empty(); }
    std::int32_t get_sort_flag() const { return sort_flag; }

    // Decodes attached-notes data (the entries of a user-data record of `version`) into `list`:
    // each entry is resolved in `project_notes` (by GUID, else by key) and the project's note,
    // stamped with `source`, is added. Entries that are empty or resolve to nothing are skipped.
    // The list's extra-byte flag tells whether the data held one byte past whole entries; the
    // handle is then shrunk to the whole entries. Answers the size of the whole entries; a missing
    // handle adds nothing and answers 0.
    static std::int32_t add_attached_notes(notes_list& list, GSHandle data, std::int32_t version,
                                           notes_list* project_notes, std::int32_t source);

    // Set by the attached-notes decoder when the data held one byte more than whole entries.
    bool has_extra_byte() const { return extra_byte; }
    void set_extra_byte(bool value) { extra_byte = value; }

  private:
    // A stored note: one block holding a small header and the six texts one after another, each
    // followed by a NUL. Reaching a note and copying it out reads one run of memory instead of
    // a tree node and six separately allocated texts.
    struct stored_note;
    struct stored_note_deleter
    {
        note_block_store* store;
        void operator()(stored_note* note) const;
    };
    using owned_note = std::unique_ptr<stored_note, stored_note_deleter>;

    // note_less over stored notes and bare order keys (for looking a record up without storing it).
    struct ordering
    {
        using is_transparent = void;
        std::int32_t sort_flag;
        bool operator()(const stored_note* a, const stored_note* b) const;
        bool operator()(const stored_note* a, const note_order_key& b) const;
        bool operator()(const note_order_key& a, const stored_note* b) const;
    };
    using store = std::set<stored_note*, ordering, note_block_store::allocator<stored_note*>>;
    using position = store::const_iterator;
    // Look-up indexes by key and by GUID text. Each is built on the first look-up that needs it and
    // kept in step from then on, so a look-up costs the same in a list of any length.
    using index_type = note_index<stored_note>;

    bool less(const note_order_key& a, const note_order_key& b) const { return note_less(sort_flag, a, b); }
    template <typename Make> void insert(const note_order_key& key, Make make);
    stored_note* locate(note_record& query);
    void erase(stored_note* found);
    stored_note* locate_by_guid(const note_record& query);
    stored_note* locate_by_key(const std::u16string& key);
    stored_note* locate_guid_only(const std::u16string& guid);
    stored_note* first_in_order(index_type& index, int text_id, const std::u16string& text);
    void index_guids();
    void index(stored_note* note);
    void unindex(const stored_note* note);
    void copy_reordered(const notes_list& other);
    // Stores `note` at the end of the order (the caller knows it belongs there).
    void append(owned_note note);
    static note_view view_of(const stored_note& note);
    void forget_sorted_order();

    std::uint8_t sort_flag;
    note_block_store memory;      // the notes' blocks
    note_block_store node_memory; // the tree's nodes, apart from the blocks so that a walk of the
                                  // tree reads a dense run; before the tree, which gives them back
    store notes;
    position cursor;
    // The cursor stands just behind `cursor` (a find by key leaves it there; stepping on is put
    // off to the next get_next, which spares the look-up a walk through the tree).
    bool cursor_behind = false;
    bool extra_byte = false;
    std::size_t stored_units = 0;
    // The order of sorted_views for a list ordered by GUID, worked out on first use and kept until
    // the list changes.
    mutable std::vector<const stored_note*> sorted_order;
    mutable bool sorted_kept = false;
    std::vector<stored_note*> staged; // stored ahead, in the order of staging
    index_type by_key;
    index_type by_guid;
    bool keys_indexed = false;
    bool guids_indexed = false;
};
