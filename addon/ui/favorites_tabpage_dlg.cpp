/*
 * Lists saved label styles by name and saves, renames, updates, deletes and applies them. The
 * settings live in the shared notes context and the rows hold just the names, so an action on a
 * row looks its favourite up again by name, and changes are followed by a refill of the list.
 * Favourites flagged as deleted can remain in the collection, and both listing and applying pass
 * over them. Saving and updating read a selected label or the label tool's defaults; applying
 * writes to those defaults and to each selected label of the plan.
 */
#include "addon/ui/favorites_tabpage_dlg.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "GS/memory.h"
#include "addon/labels/attach_notes.h"
#include "addon/notes/label_settings.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/resource_strings.h"
#include "addon/ui/enter_text_dlg.h"
#include "addon/ui/palette_support.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/archi_exception.h"
#include "framework/core/archi_notify.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/core/string_utils.h"
#include "framework/core/undo_scope.h"
#include "framework/elements/archi_label.h"
#include "framework/library/archi_library.h"
#include "framework/model/archi_drawing.h"
#include "framework/ui/archi_image.h"

using Archi_frame::Archi_label;
using Archi_frame::host;

namespace
{
constexpr std::int16_t tab_control = 1;
constexpr std::int16_t page = 1;
// The four buttons must stay numbered without gaps: on_resize loops from save_button to
// delete_button, and enable_row_buttons from rename_button to delete_button.
constexpr std::int16_t save_button = 2;
constexpr std::int16_t rename_button = 3;
constexpr std::int16_t update_button = 4;
constexpr std::int16_t delete_button = 5;
// Rows count from 1, which leaves 0 free to mean every row when deleting and no row when asking
// for the selection.
constexpr std::int16_t all_rows = 0;
constexpr std::int16_t sorted_place = -2;
constexpr std::int16_t texts_id = 32430;
using palette_support::label_part_index;
using palette_support::label_type;
using palette_support::plan;
using palette_support::text;

bool is_label_of_part(const Archi_label* label, std::int32_t part)
{
    // Part 0 means that the part was not found, so then no label passes, not even one whose own
    // library index is 0.
    return label != nullptr && part != 0 && label->get_kind() == HOST_LABEL_SYMBOL &&
           label->get_library_index() == part;
}

std::vector<host_neig> current_selection()
{
    std::vector<host_neig> out;
    palette_support::selection(out);
    return out;
}

// The selected labels, read from the plan.
std::vector<std::unique_ptr<Archi_label>> selected_labels()
{
    std::vector<std::unique_ptr<Archi_label>> labels;
    for (const host_neig& neig : current_selection())
    {
        std::int32_t type = 0;
        if (Archi_frame::host_request::element_type_of(neig, type) != NoError || type != label_type)
            continue;
        std::unique_ptr<Archi_frame::Archi_element> element(
            plan()->make_element_by_guid(neig.guid, label_type));
        // Ownership is released only after the check; an element that is no label stays with its
        // unique_ptr and is freed.
        if (Archi_label::from_element(element.get()) != nullptr)
            labels.emplace_back(static_cast<Archi_label*>(element.release()));
    }
    return labels;
}

void not_a_notes_label()
{
    Archi_frame::the_application().alert(-3, "Information", text(25), "OK", "", "");
}
} // namespace

favorites_tabpage_dlg::favorites_tabpage_dlg(notes_context* notes)
    : Archi_tabpage(static_cast<std::int16_t>(resource + language_offset), tab_control, page), notes(notes)
{
}

void favorites_tabpage_dlg::on_init(std::intptr_t)
{
    set_item_icon(save_button, 32523);
    set_item_icon(rename_button, 32524);
    set_item_icon(update_button, 32525);
    set_item_icon(delete_button, 32526);
    fill_list();
}

void favorites_tabpage_dlg::on_resize(std::int16_t dx, std::int16_t dy)
{
    begin_move_grow();
    grow_item(list_item, dx, dy);
    for (std::int16_t item = save_button; item <= delete_button; ++item)
        move_item(item, dx, dy);
    end_move_grow();
}

void favorites_tabpage_dlg::enable_row_buttons(bool enable)
{
    // Starts at the rename button, because saving needs no selected row.
    for (std::int16_t item = rename_button; item <= delete_button; ++item)
    {
        if (enable)
            enable_item(item);
        else
            disable_item(item);
    }
}

void favorites_tabpage_dlg::clear_list()
{
    delete_list_item(list_item, all_rows);
}

// Rebuilds the rows from the favourites not flagged as deleted and keeps the selected row by
// number, not by name. If row 5 of 5 was deleted, 5 lies past the 4 rows left, so nothing is
// selected and the row buttons are disabled; if row 2 was deleted, the favourite that moved up to
// row 2 is selected. Without an earlier selection the first row is taken.
void favorites_tabpage_dlg::fill_list()
{
    std::vector<label_settings> favourites;
    if (notes != nullptr)
        notes->get_favourites(favourites);
    // Has to be read before clear_list, which removes the selected row with the others.
    std::int16_t remembered = get_selected_list_item(list_item, 0);
    clear_list();
    std::int16_t inserted = 0;
    for (const label_settings& favourite : favourites)
    {
        if (favourite.deleted)
            continue;
        insert_list_item(list_item, favourite.name, new Archi_frame::Archi_image(row_image), sorted_place);
        ++inserted;
    }
    if (inserted > 0 && remembered == 0)
        remembered = 1;
    // A remembered row past the shorter list is no row: nothing is left to rename or delete.
    if (remembered > inserted)
        remembered = 0;
    if (remembered == 0)
    {
        enable_row_buttons(false);
        return;
    }
    select_list_item(list_item, remembered);
    enable_row_buttons(true);
}

void favorites_tabpage_dlg::on_item_change(std::int16_t, std::intptr_t)
{
    enable_row_buttons(get_selected_list_item(list_item, 0) > 0);
}

// The optional keeps "no row selected" apart from a row whose text is empty.
std::optional<std::string> favorites_tabpage_dlg::selected_name() const
{
    const std::int16_t row = get_selected_list_item(list_item, 0);
    if (row <= 0)
        return std::nullopt;
    return get_list_item_text(list_item, row);
}

std::int16_t favorites_tabpage_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    switch (item)
    {
    case save_button:
        save();
        break;
    case rename_button:
        rename();
        break;
    case update_button:
        update();
        break;
    case delete_button:
        remove();
        break;
    default:
        break;
    }
    // The actions are finished, with the list refilled where needed, before the base class sees
    // the click.
    return Archi_tabpage::on_item_click(item, data);
}

void favorites_tabpage_dlg::on_item_double_click(std::int16_t item, std::intptr_t)
{
    if (item == list_item && get_selected_list_item(list_item, 0) > 0)
        apply();
}

// Finds the label whose settings are to be saved: the element selected last if it is a label of
// the notes part, else the label tool's defaults. Only the last element counts, so a notes label
// followed by a wall in the selection gives the defaults. If those belong to another part, the
// user is told and null is returned, which callers take as the end of the action.
std::unique_ptr<Archi_label> favorites_tabpage_dlg::choose_label()
{
    const std::vector<host_neig> selection = current_selection();
    const std::int32_t part = label_part_index();
    std::unique_ptr<Archi_label> chosen;
    if (!selection.empty())
    {
        std::int32_t type = 0;
        if (Archi_frame::host_request::element_type_of(selection.back(), type) == NoError &&
            type == label_type)
        {
            std::unique_ptr<Archi_frame::Archi_element> element(
                plan()->make_element_by_guid(selection.back().guid, label_type));
            if (is_label_of_part(Archi_label::from_element(element.get()), part))
                chosen.reset(static_cast<Archi_label*>(element.release()));
        }
    }
    // A label built without an element stands for the tool's defaults and has index 0, which the
    // test further down relies on.
    if (chosen == nullptr)
        chosen = std::make_unique<Archi_label>();
    // A label taken from the selection has passed this test already, so here it decides about the
    // defaults; with part 0 neither can pass.
    if (!is_label_of_part(chosen.get(), part))
    {
        not_a_notes_label();
        return nullptr;
    }
    if (chosen->get_index() == 0)
        chosen->load_tool_default_parameters(); // the defaults' own appearance, not the part's
    return chosen;
}

void favorites_tabpage_dlg::save()
{
    if (notes == nullptr)
        return;
    std::unique_ptr<Archi_label> label = choose_label();
    if (label == nullptr)
        return;
    // The title is asked for only once a usable label is at hand, so nobody types one in vain.
    enter_text_dlg naming;
    if (!naming.run_modal_ok())
        return;
    // An exception and a failed save end in the same alert, and in each case the list is refilled
    // from what `notes` then holds.
    try
    {
        label->ensure_loaded();
        notes->favourites().push_back(label_settings(naming.text, *label));
        if (!notes->save_favourites())
            not_a_notes_label();
    }
    catch (const Archi_frame::Archi_exception&)
    {
        not_a_notes_label();
    }
    fill_list();
}

void favorites_tabpage_dlg::rename()
{
    const std::optional<std::string> name = selected_name();
    if (notes == nullptr || !name)
        return;
    enter_text_dlg naming;
    // The field starts with the present name. `name` itself stays unchanged, because the rename
    // needs the old and the new one.
    naming.text = *name;
    if (!naming.run_modal_ok())
        return;
    notes->rename_favourite(*name, naming.text);
    fill_list();
}

void favorites_tabpage_dlg::update()
{
    const std::optional<std::string> name = selected_name();
    if (notes == nullptr || !name)
        return;
    // The source is chosen as for saving, but the settings go to the favourite already stored
    // under the row's name, so no title is asked for.
    std::unique_ptr<Archi_label> label = choose_label();
    if (label == nullptr)
        return;
    label->ensure_loaded();
    notes->update_favourite_from_label(*name, *label);
    fill_list();
}

void favorites_tabpage_dlg::remove()
{
    const std::optional<std::string> name = selected_name();
    if (notes == nullptr || !name)
        return;
    if (!Archi_frame::Archi_confirm(-2, "Proceed?")
             .ask("Are you sure you want to delete the selected Quillmark Favorite?"))
        return;
    notes->delete_favourite(*name);
    fill_list();
}

// Works on the label tool's defaults first and on the selected labels after that. With no label
// selected, only the defaults take on the favourite, for labels placed later.
void favorites_tabpage_dlg::apply()
{
    if (notes == nullptr)
        return;
    const std::int32_t part = label_part_index();
    if (part == 0)
    {
        Archi_frame::the_application().alert(
            -2, text(22),
            load_localised_string(static_cast<std::int16_t>(texts_id + language_offset), 23,
                                  Archi_frame::to_narrow(attach_notes::label_part_name)),
            "OK", "", "");
        return;
    }
    host_toolbox_item tool{};
    tool.type_id = label_type;
    (void)host().host_interface_request(host_fourcc("STOL"), &tool, nullptr);
    // The part's own defaults are stored before the favourite is looked up, so if the lookup or
    // the applying fails, the tool is still set to the notes part.
    if (std::unique_ptr<Archi_label> defaults(Archi_label::new_from_defaults(HOST_LABEL_SYMBOL, part));
        defaults)
        defaults->store_as_default(plan());

    // The live favourite of that name: a deleted one is never applied.
    const std::optional<std::string> name = selected_name();
    if (!name)
        return;
    // `found` points into this vector, so it must stay alive and unchanged until the last label is
    // done.
    std::vector<label_settings> favourites;
    notes->get_favourites(favourites);
    const auto found = std::find_if(favourites.begin(), favourites.end(),
                                    [&](const label_settings& f) { return !f.deleted && f.name == *name; });
    if (found == favourites.end())
        return;
    if (std::unique_ptr<Archi_label> fresh(Archi_label::new_from_defaults(HOST_LABEL_SYMBOL, part)); fresh)
    {
        // The exception ends here so that a failure on the defaults does not keep the selected
        // labels from their turn.
        try
        {
            if (label_settings::apply_to_label(*found, fresh.get()))
                fresh->store_as_default(plan());
        }
        catch (const Archi_frame::Archi_exception&)
        {
        }
    }

    // Opened outside the loop so that the changes to all the labels form one undo step.
    Archi_frame::undo_scope undo(text(52));
    for (const std::unique_ptr<Archi_label>& label : selected_labels())
    {
        // Taken before the favourite is applied and set again afterwards, so that a label turned
        // by 0.5 is given 0.5 again, whatever angle the favourite brings along.
        const double angle = label->get_pointer_angle();
        try
        {
            if (!label_settings::apply_to_label(*found, label.get()))
                continue;
        }
        catch (const Archi_frame::Archi_exception&)
        {
            continue; // a label without the favourite's parameters stays as it was
        }
        label->set_symbol_angle(angle);
        // Reached only after the favourite was applied in full; a label that failed halfway is
        // changed in memory at most and not written.
        label->store(nullptr, nullptr);
    }
}
