#pragma once
// The single holder of the project's notes and the other project-wide notes state: the notes
// database (loaded lazily, handed out as copies), the recently used notes, the favourites and the
// notes schedule store. It also reads and writes the project's notes block in module data: the
// block with the empty name, read in versions 2 to 12 and written in version 12 when the project is
// saved in an older file format.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GS/unistring.h"
#include "addon/notes/label_settings.h"
#include "host/api.h"

namespace Archi_frame
{
class Archi_label;
}
class note_record;
class notes_list;
class notes_object_manager;

// A value no holder had before: the revision of a change.
std::uint64_t next_notes_revision();

class notes_context
{
  public:
    // The notes block: the version written, the oldest read, the size above which a stored block
    // is not read, and the older file format it is written for.
    static constexpr std::int32_t notes_block_version = 12;
    static constexpr std::int32_t oldest_notes_block_version = 2;
    static constexpr std::int32_t notes_block_size_limit = 20000000;
    static constexpr std::uint32_t old_format_file_type = 39;

    notes_context();
    ~notes_context();
    notes_context(const notes_context&) = delete;
    notes_context& operator=(const notes_context&) = delete;

    notes_object_manager* get_object_manager() const { return object_manager.get(); }

    // ---- the notes database
    // A copy of the notes with the given sort flag, owned by the caller; none when the holder has
    // no notes. While a project is open and nothing has been loaded, loads first.
    std::unique_ptr<notes_list> get_notes(std::int32_t sort_flag);
    // Loads unless already loaded: from the notes schedule store, else from the notes block.
    // True when either gave notes (the block: when it could be read).
    bool load_notes();
    // The edited or imported notes handed back: held as a copy sorted by category and key; none
    // leaves the holder without notes. The loaded flag stays as it is; the notes count as read
    // from now on (they are the user's).
    void replace_notes(notes_list* list);
    // The same for a list the caller hands over: one sorted by category and key is held as it is,
    // any other as its sorted copy.
    void take_notes(std::unique_ptr<notes_list> list);
    // The project closed: the notes, the recent list and the favourites go, and both flags clear.
    // The counter and the schedule store stay.
    void drop();

    bool has_notes() const { return notes != nullptr; }
    // The held notes themselves, for readers that neither keep nor change them; none without
    // notes. Valid until the notes change.
    const notes_list* held_notes() const { return notes.get(); }
    // One view built on the held notes (the GDL requests' snapshot), kept here so that it goes
    // with the change that outdates it rather than with the first use after it.
    std::shared_ptr<const void> shared_view() const { return view; }
    void keep_shared_view(std::shared_ptr<const void> built) { view = std::move(built); }
    // The view the last change outdated, handed once to the next build so that it can take the
    // view's memory over (when no reader holds it any more) instead of freeing and allocating it
    // again inside the first request. None once taken, and none after the project closed.
    std::shared_ptr<const void> take_retired_view() { return std::move(retired); }
    // Changes with every change of the held notes (a load, a replacement, a merge, the close), so
    // that views built on them know when to build afresh. No two holders ever share a value.
    std::uint64_t get_revision() const { return revision; }
    bool is_loaded() const { return loaded; }
    // The last load found the project's notes but could not read them (a damaged or unreadable
    // block or store): the project has notes that are not held, so nothing may act on their absence.
    bool notes_unreadable() const { return unreadable; }
    bool is_project_open() const { return project_open; }
    void set_project_open(bool open) { project_open = open; }
    std::int32_t get_counter() const { return counter; }
    // Oldest first.
    std::vector<std::string>& recent_notes() { return recent; }
    std::vector<label_settings>& favourites() { return favourite_list; }

    // ---- the notes block
    // Fills `record` with the notes block: version 12, this machine's sign and a new data handle
    // (owned by the record's holder). Without a record, stores the block in the project.
    void write_notes_block(host_module_data* record);
    // The host's save-in-older-format handler: for file type 39 the table's entry with the empty
    // name receives a fresh notes block (added when there is none). Other types change nothing.
    // While the project's notes could not be read, the table is left as it is: a block that was
    // not read keeps its bytes until the user changes the notes. A block larger than the reader
    // takes is not written either: the user is told, and the table keeps what it had.
    void write_for_old_format(std::uint32_t file_type, host_module_data_table* table);
    // Reads a notes block into the holder: without a record the project's own block replaces the
    // held notes (a fresh load), with one its notes are merged into them and clashes go to the two
    // conflict lists. skip_recent leaves the recent list and the trailing value unread. Marks the
    // holder loaded whatever happens. False when there is no readable block of version 2 or above.
    // A damaged block (its counts or texts run past its data) and a block over the size limit
    // change nothing, answer false and are reported to the user. An empty block holds nothing.
    bool read_notes_block(const host_module_data* record, notes_list& new_conflicts,
                          notes_list& existing_conflicts, bool skip_recent);
    // One note read in merge mode: added to the target unless a note with its key is there; a
    // different note with that key puts both into the conflict lists instead.
    void merge_note(const note_record& record, notes_list* target, notes_list& new_conflicts,
                    notes_list& existing_conflicts);
    // A fresh load of the project's block.
    bool load_from_module_data();

    // ---- favourites and recent notes
    static constexpr std::int32_t favourites_block_version = 1;
    static constexpr std::int32_t recent_block_version = 1;
    static constexpr std::size_t recent_limit = 50;
    static const GS::UniString& favourites_block_name(); // "Favorites Data"
    static const GS::UniString& recent_block_name();     // "Recent Data"

    // Stores the whole favourites list, deleted ones included, as "Favorites Data". True when the
    // host stored it.
    bool save_favourites();
    // Empties the favourites, then reads "Favorites Data". False when the project holds no block of
    // version 1 or above, or when the block is damaged (its counts or texts run past its data):
    // then nothing of it is taken.
    bool load_favourites();
    // A copy of the favourites; loads them first while a project is open and nothing is loaded.
    void get_favourites(std::vector<label_settings>& out);
    // The last live favourite of that name (byte for byte; deleted ones are passed over) is marked deleted or
    // renamed; the list is stored either way.
    void delete_favourite(const std::string& name);
    void rename_favourite(const std::string& old_name, const std::string& new_name);
    void update_favourite_from_label(const std::string& name, Archi_frame::Archi_label& label);
    // Puts `text` at the end of the recent list (moving it there when present), keeps the list at
    // 50 entries at most and stores it. True when an entry was removed on the way.
    bool add_recent(const std::string& text);
    // Stores the recent list as "Recent Data". True when the host stored it.
    bool save_recent();

    // The module-data merge of "Favorites Data". Reading answers false for a damaged block (the
    // list is then empty); a missing record or one below version 1 is an empty list.
    static bool read_favourites_block(const host_module_data* record, std::vector<label_settings>& list);
    // Fills the record: version 1, this machine's sign and a new data handle (owned by the record's
    // holder; a handle already there is freed).
    static void write_favourites_block(host_module_data* record, const std::vector<label_settings>& list);
    // Each incoming favourite replaces the first own favourite with its GUID text when it is
    // newer, and is appended when no own favourite has its GUID text.
    static void merge_favourites(std::vector<label_settings>& target,
                                 const std::vector<label_settings>& incoming);
    // Both sides merged into the destination. When either side is damaged the project keeps its
    // own block as it is.
    static void merge_favourites_data(const host_module_data* own, const host_module_data* incoming,
                                      host_module_data* destination);

    // The host's module-data merge handler.
    void merge_module_data(std::int32_t mode, const GS::UniString& name, const host_module_data* own,
                           const host_module_data* incoming, host_module_data* destination);

  private:
    // The lazy load of get_notes and load_notes; answers what load_notes answers.
    bool load();
    // The notes kept by the schedule store, or none when it cannot be reached.
    std::unique_ptr<notes_list> load_from_schedule_store();
    // The schedule store's choice of block for a merged module-data record other than the
    // favourites and the recent list. True when the destination was filled.
    bool merge_through_schedule_store(std::int32_t mode, const GS::UniString& name,
                                      const host_module_data* own, const host_module_data* incoming,
                                      host_module_data* destination);
    // The destination receives a copy of `source` (version, sign, a new handle with its bytes);
    // zeroed without a source.
    static void copy_record(const host_module_data* source, host_module_data* destination);
    // Tells the user that a block was damaged or too large and that nothing was taken from it.
    void report_unreadable_block(bool merging, bool too_large);
    // The held notes changed: a new revision, and the view built on the old notes goes.
    void changed();

    std::unique_ptr<notes_list> notes;
    std::uint64_t revision = next_notes_revision();
    std::int32_t counter = 1;
    bool loaded = false;
    bool project_open = false;
    bool unreadable = false;
    std::vector<std::string> recent;
    std::vector<label_settings> favourite_list;
    std::unique_ptr<notes_object_manager> object_manager;
    std::shared_ptr<const void> view;
    std::shared_ptr<const void> retired;
};

// The add-on's one holder.
notes_context& the_notes();
