#pragma once
// The notes page in the settings dialogs of element tools: the panel the host asks for pages, the
// page with its items, and the observer with the page's user-interface behaviour (the project's
// notes by category, the notes the tool's defaults carry, details, add and remove). The data side,
// reading and storing the defaults' notes, is elements_observer (tool_default_notes.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DG/tabpage.h"
#include "DG/tabpage_items.h"
#include "addon/notes/note_record.h"
#include "host/tool_ui.h"

class notes_manager_dlg;
class attach_notes;
class notes_list;

class settings_tabpage : public DG::TabPage
{
  public:
    enum item_number : short
    {
        manager_item = 1,
        add_item = 2,
        remove_item = 3,
        detail_item = 4,
        category_item = 5,
        key_text_item = 6,
        reference_text_item = 7,
        long_text_item = 8,
        tree_item = 9,
        group_item = 10,
        attached_item = 11,
    };
    // Page 1 of the tab control, from resource 32426 (attribute variant 0) or 32427, plus the
    // language offset, of the add-on's own resources.
    settings_tabpage(const DG::TabControl& tab_control, TBUI::APIToolUIData* data,
                     std::uint8_t attribute_variant);

    TBUI::APIToolUIData* get_data() const { return data; }

    DG::Button manager_button;
    DG::Button add_button;
    DG::Button remove_button;
    DG::Button detail_button;
    DG::PopUp category_popup;
    DG::LeftText key_text;
    DG::RightText reference_text;
    DG::LeftText long_text;
    DG::MultiSelTreeView notes_tree;
    DG::GroupBox group_box;
    DG::MultiSelListBox attached_list;

  private:
    TBUI::APIToolUIData* data;
};

// The page's behaviour; the notes operations are the data side's.
class settings_observer : public DG::PanelObserver,
                          public DG::ButtonItemObserver,
                          public DG::CheckItemObserver,
                          public DG::TreeViewObserver,
                          public DG::TreeViewDragSourceObserver,
                          public DG::TreeViewDropTargetObserver,
                          public DG::ListBoxObserver,
                          public DG::ListBoxDragSourceObserver,
                          public DG::ListBoxDropTargetObserver,
                          public DG::PopUpObserver,
                          public DG::RadioItemObserver,
                          public DG::RadioDragSourceObserver,
                          public DG::RadioDropTargetObserver,
                          public DG::CompoundItemObserver
{
  public:
    settings_observer(settings_tabpage& page, notes_manager_dlg* manager, attach_notes* attach);
    ~settings_observer() override;
    settings_observer(const settings_observer&) = delete;
    settings_observer& operator=(const settings_observer&) = delete;

    virtual void show_attached_details();
    // Adds the notes stored in the defaults to the attached notes.
    virtual void read_stored_notes() = 0;
    // Writes the attached notes into the defaults.
    virtual void store_notes() = 0;
    void PanelOpened(const DG::PanelOpenEvent& event) override = 0;

    void PanelResized(const DG::PanelResizeEvent& event) override;
    void ButtonClicked(const DG::ButtonClickEvent& event) override;
    void TreeViewSelectionChanged(const DG::TreeViewSelectionEvent& event) override;
    void ListBoxSelectionChanged(const DG::ListBoxSelectionEvent& event) override;
    void PopUpChanged(const DG::PopUpChangeEvent& event) override;

    // The category the tree shows: every one, or one whole category path.
    struct category_filter
    {
        bool all = true;
        std::u16string category;
    };
    category_filter fill_category_popup();
    void fill_notes_tree();
    void fill_attached_list();
    void show_details();
    void hide_details();
    void show_project_note_details();
    void add_selected_notes();
    void remove_selected_notes();
    void run_notes_manager();

    // The notes the defaults carry (own and inherited); null while there are none.
    notes_list* get_attached() const { return attached.get(); }
    // Whether the details are shown: one state for every page until the add-on is unloaded.
    static bool details_shown();
    static void reset_details_shown();

  protected:
    void add_tree_item(std::int32_t tree_item, notes_list& project);
    notes_list& attached_notes_list(); // created empty and unsorted when null

    settings_tabpage& page;
    std::unique_ptr<notes_list> attached;
    notes_manager_dlg* manager;
    attach_notes* attach;

  private:
    // The notes behind the tree's note items and the list's rows (item value = position + 1; 0 a
    // category item or a separator), and the category of each pop-up entry from the second on.
    std::vector<note_record> tree_notes;
    std::vector<note_record> row_notes;
    std::vector<std::u16string> popup_categories;
};

// A new elements_observer (tool_default_notes.h) of the page, attached to it; null when memory
// runs out. Declared here so that the panel, which makes it, need not see its class.
settings_observer* new_elements_observer(settings_tabpage& page, notes_manager_dlg* manager,
                                         attach_notes* attach);

// The object the host asks for the notes page of a tool's settings dialog.
class settings_panel : public TBUI::APIToolUIPanel
{
  public:
    settings_panel(std::int32_t ref_con, notes_manager_dlg* manager, attach_notes* attach,
                   std::uint8_t attribute_variant);
    ~settings_panel() override;

    // Builds the page and its observer on the tab control with the tool's data object; false when
    // the host gave no tab control or data object, or the page's resource is missing.
    virtual bool create_page(const DG::TabControl* tab_control, TBUI::APIToolUIData* data,
                             DG::TabPage** page);
    virtual void destroy_page();
    DG::TabPage* GetTabPage() const override;

    std::int32_t get_ref_con() const { return GetRefCon(); }

  private:
    std::unique_ptr<settings_tabpage> page;
    std::unique_ptr<settings_observer> observer; // an elements_observer
    notes_manager_dlg* manager;
    attach_notes* attach;
    std::uint8_t attribute_variant;
};
