#pragma once
// The data side of the tool settings notes page: the notes of a tool's default settings, read from
// and stored in the defaults' user data through the tool data object, and the notes the defaults
// inherit from the attributes their default element uses, found by the same rules as for placed
// elements.
#include <cstdint>

#include "addon/notes/element_notes.h"
#include "addon/ui/settings_panel.h"
#include "host/tool_ui.h"

class elements_observer : public settings_observer, public TBUI::IAPIToolUIDataObserver
{
  public:
    // Attaches itself to the page, to all of its items and to the page's tool data object.
    elements_observer(settings_tabpage& page, notes_manager_dlg* manager, attach_notes* attach);
    ~elements_observer() override;

    void PanelOpened(const DG::PanelOpenEvent& event) override;
    void APIElementChanged(std::uint32_t change_mask) override;

    void store_notes() override;
    void read_stored_notes() override;
    // The default element changed (or is only shown, TBUI::display_only): the inherited notes are
    // rebuilt and the list filled; stored unless display_only is set.
    void on_defaults_changed(std::uint32_t change_mask);
    void remove_inherited_notes();
    void add_default_attribute_notes(const host_element& element);
    void add_attribute_notes(const element_notes::attribute_ref& attribute);
};
