#include "addon/ui/tool_default_notes.h"

#include <memory>
#include <new>
#include <vector>

#include "GS/memory.h"
#include "addon/notes/attached_notes_writer.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/core/callback_guard.h"
#include "framework/model/archi_element.h"
#include "framework/model/element_factory.h"

namespace
{
// A user-data record read from the host, its handle freed with it.
struct read_record
{
    host_user_data data{};
    read_record() = default;
    read_record(const read_record&) = delete;
    read_record& operator=(const read_record&) = delete;
    ~read_record()
    {
        if (data.data != nullptr)
            BMKillHandle(&data.data);
    }
};

// Erases the note by its GUID when it has one, else by its key (whatever the key's length).
void remove_note(notes_list& list, const note_record& note)
{
    if (!note.guid.empty())
        list.remove(note.guid);
    else
        list.remove_key(note.key);
}
} // namespace

settings_observer* new_elements_observer(settings_tabpage& page, notes_manager_dlg* manager,
                                         attach_notes* attach)
{
    return new (std::nothrow) elements_observer(page, manager, attach);
}

elements_observer::elements_observer(settings_tabpage& page, notes_manager_dlg* manager, attach_notes* attach)
    : settings_observer(page, manager, attach)
{
    page.Attach(*this);
    page.AttachToAllItems(*this);
    page.get_data()->AttachObserver(this);
}

elements_observer::~elements_observer()
{
    page.Detach(*this);
    page.DetachFromAllItems(*this);
    page.get_data()->DetachObserver(this);
}

void elements_observer::PanelOpened(const DG::PanelOpenEvent&)
{
    Archi_frame::guarded_call(
        [&]
        {
            // The inherited notes of the current defaults, shown and not stored: opening the page
            // writes nothing.
            on_defaults_changed(TBUI::element_changed | TBUI::display_only);
            page.SetClientSize(444, 210);
            page.SetGrowType(DG::TabPage::GrowType::horizontal);
            details_shown() ? show_details() : hide_details();
            fill_notes_tree();
            read_stored_notes();
            fill_attached_list();
            return 0;
        });
}

void elements_observer::APIElementChanged(std::uint32_t change_mask)
{
    Archi_frame::guarded_call(
        [&]
        {
            on_defaults_changed(change_mask);
            return 0;
        });
}

void elements_observer::store_notes()
{
    notes_list none(0);
    notes_list& list = attached != nullptr ? *attached : none;
    // The record's one writer: no entry is ever wider than 37 bytes, and no notes is one empty entry.
    host_user_data record = attached_notes::make_record(list, attached_notes::target::tool_defaults, false);
    struct release
    {
        host_user_data& record;
        ~release() { attached_notes::free_record(record); }
    } guard{record};
    page.get_data()->StoreUserData(record);
}

void elements_observer::read_stored_notes()
{
    std::unique_ptr<notes_list> project = the_notes().get_notes(0);
    if (project == nullptr)
        return;
    read_record stored;
    if (page.get_data()->ReadUserData(stored.data) != NoError || stored.data.data == nullptr)
        return;
    notes_list own(0);
    notes_list::add_attached_notes(own, stored.data.data, stored.data.version, project.get(),
                                   note_record::source_element);
    notes_list& list = attached_notes_list();
    note_record note;
    own.reset_cursor();
    while (own.get_next(note))
    {
        // A stored note is the defaults' own, also when an attribute brings it as well: shown as
        // inherited it would be dropped with the inherited ones at the next change.
        remove_note(list, note);
        note.source = note_record::source_element;
        list.add(note);
    }
}

void elements_observer::on_defaults_changed(std::uint32_t change_mask)
{
    host_element element{};
    if (page.get_data()->ReadDefaultElement(element) != NoError)
        return; // the attached notes stay as they are
    remove_inherited_notes();
    add_default_attribute_notes(element);
    fill_attached_list();
    if ((change_mask & TBUI::display_only) == 0)
        store_notes();
}

void elements_observer::remove_inherited_notes()
{
    if (attached == nullptr)
        return;
    std::vector<note_record> inherited;
    note_record note;
    attached->reset_cursor();
    while (attached->get_next(note))
        if (note.source != note_record::source_element)
            inherited.push_back(note);
    for (const note_record& gone : inherited)
        remove_note(*attached, gone);
}

void elements_observer::add_default_attribute_notes(const host_element& element)
{
    // The element a tool places takes its notes from the attributes that the placed element's
    // rules name, so the defaults are read through the same wrapper and the same rules.
    Archi_frame::fill_element_factory();
    const Archi_frame::element_creator creator = Archi_frame::find_element_creator(element.head.type_id);
    if (creator == nullptr)
        return;
    const std::unique_ptr<Archi_frame::Archi_element> defaults(creator(element, nullptr, nullptr));
    if (defaults == nullptr)
        return;
    std::unique_ptr<notes_list> project = the_notes().get_notes(0);
    if (project == nullptr)
        return;
    for (const element_notes::attribute_ref& attribute :
         element_notes::consulted_attributes(element_notes::indices_of(*defaults)))
        element_notes::add_attribute_notes(attached_notes_list(), attribute, project.get());
}

void elements_observer::add_attribute_notes(const element_notes::attribute_ref& attribute)
{
    std::unique_ptr<notes_list> project = the_notes().get_notes(0);
    if (project == nullptr)
        return;
    // A note already attached stays as it is: an own note stays own.
    element_notes::add_attribute_notes(attached_notes_list(), attribute, project.get());
}
