#pragma once
// The notes manager: a modal window with the notes of an XML notes file on the left and a working
// copy of the project notes on the right; notes are added, removed, edited, exported, reserved and
// released there, and the working copy reaches the project only when the window closes with OK.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addon/notes/language_offset.h"
#include "addon/notes/note_record.h"
#include "framework/ui/archi_dialog.h"
#include "framework/ui/teamwork_status_panel.h"

class insert_notes_dlg;
class update_labels_dlg;
class notes_context;
class notes_list;
class file_dialog_observer;
class notes_xml_import;
class notes_in_tree_order;

class notes_manager_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t resource = 32400;

    notes_manager_dlg(notes_context* notes, insert_notes_dlg* palette, update_labels_dlg* update_labels);
    ~notes_manager_dlg() override;

    bool on_menu_command(Archi_frame::menu_event& event) override;
    std::string get_name() override { return "Brenmoor Manager Dialog"; }
    void on_item_change(std::int16_t item, std::intptr_t data) override;
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_close(std::int16_t item) override;
    void on_item_double_click(std::int16_t item, std::intptr_t data) override;
    void on_resize(std::int16_t dx, std::int16_t dy) override;
    void on_init(std::intptr_t data) override;

    // Opens the window modally when the notes schedule part is loaded (else the user is told);
    // true when it was closed with OK.
    bool run();

    // "Load Database...": an XML notes file chosen in an open dialog becomes the left tree. A file
    // that is not one empties the left tree, leaves the project's working copy as it is and tells
    // the user which file and why.
    void load_database();
    // The error naming the file: its root element when it parsed, else the parser's rejection,
    // else whether the path is a folder, a file that could not be read, or nothing.
    static void tell_why_not_read(const std::u16string& path, const notes_xml_import& reader);
    // Reads the notes file at `path` with `reader`: its notes replace the external notes, and the
    // user is told what the reader found; false (nothing touched) when it read none (the file was
    // no notes file; the reader says why).
    bool read_notes_document(notes_xml_import& reader, const std::u16string& path);

    const notes_list* get_external_notes() const { return external_notes.get(); }
    const notes_list* get_project_notes() const { return project_notes.get(); }

  private:
    // Refills a tree from the list (none: emptied); true when at least one note is shown.
    bool fill_tree(std::int16_t tree, notes_list* list);
    void show_detail();
    void hide_detail();
    void show_selected_note();
    void update_teamwork_state();

    void add_all();
    void add_selected();
    void add_tree_item(std::int32_t tree_item, notes_list& new_duplicates, notes_list& existing_duplicates);
    void add_note(const note_record& note, notes_list& new_duplicates, notes_list& existing_duplicates);
    // After an add: the duplicate pairs settled, the right tree refilled, the user told of what
    // could not be taken.
    void finish_adding(notes_list& new_duplicates, notes_list& existing_duplicates);
    void remove_selected();
    void remove_tree_item(std::int32_t tree_item);
    void remove_all();
    void edit_selected();
    void reserve();
    void release();
    // OK: the working copy written into the notes store where that is allowed. False when the
    // write failed (the user has been told); the window then stays open with the working copy.
    bool write_working_copy();

    // The note of a tree item of the right tree: the key is the item's text up to its first space.
    bool find_project_note(std::int32_t tree_item, note_record& out);
    std::string text(std::int16_t index) const;

    notes_context* notes;
    insert_notes_dlg* palette;
    update_labels_dlg* update_labels;
    std::unique_ptr<file_dialog_observer> file_observer;
    std::unique_ptr<notes_list> external_notes;
    std::unique_ptr<notes_list> project_notes;
    // The order each tree was last filled in (the left tree's, then the right tree's), seeing into
    // the notes shown: the sorted order of the file's notes and of the working copy.
    std::unique_ptr<notes_in_tree_order> tree_order[2];
    // The working copy sorted once at OK: written to the store, then held by the holder at close.
    std::unique_ptr<notes_list> sorted_at_ok;
    std::unique_ptr<Archi_frame::teamwork_status_panel> status_panel;
    bool ok_pressed = false;
    bool modified = false;
    bool detail_shown = false;
    bool editable = true;
    bool had_notes = false;
    // Keys of incoming notes not taken because another project note has their GUID.
    std::vector<std::u16string> guid_taken;
    // The category nodes of each tree with their texts, so that a refill can reopen those that
    // were expanded.
    struct category_node
    {
        std::int32_t tree_item;
        std::string text;
    };
    std::vector<category_node> category_nodes[2];
};
