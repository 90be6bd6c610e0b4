/*
 * Finds the placed labels of one library part in the chosen views and stores each with its
 * "updateNotes" parameter set. on_close reads the answers, opens the undo scope and calls
 * update_labels, which clears the layer flags, runs the helpers for the choice and puts window and
 * flags back. The plan works on its current database, so the helpers make a view current before
 * they call update_current_database, and they return whether they moved away from the user's
 * window.
 */
#include "addon/ui/update_labels_dlg.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <utility>

#include "addon/notes/language_offset.h"
#include "addon/notes/resource_strings.h"
#include "framework/app/addon_application.h"
#include "framework/app/progress_window.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/core/task_event.h"
#include "framework/core/undo_scope.h"
#include "framework/elements/archi_label.h"
#include "framework/elements/archi_placed_drawing.h"
#include "framework/library/archi_library.h"
#include "framework/library/archi_spec_cache.h"
#include "framework/model/archi_layer.h"
#include "framework/model/archi_select.h"
#include "host/api_attributes.h"
#include "host/api_labels.h"

using Archi_frame::Archi_select;
using Archi_frame::the_application;

namespace
{
// Base ids: language_offset is added where they are used, as it is for the dialog's own resource.
constexpr std::int16_t submenu_id = 32401;
constexpr std::int16_t texts_id = 32430;
constexpr std::int32_t label_type = 16;
constexpr std::int32_t placed_drawing_type = 30;
constexpr std::int32_t label_libpart_type = 9;
constexpr const char16_t* label_part_name = u"Vantrel Quillmark Label";

enum item : std::int16_t
{
    ok = 1,
    cancel = 2,
    current_view = 5,
    layout_and_drawings = 6,
    multiple_views = 7,
    // Boxes 8 to 14 must stay consecutive: loops run over them, and box - 8 is the index into
    // views.
    first_view_box = 8,
    last_view_box = 14,
    entire_project = 15,
};
constexpr std::int16_t view_group = 1;

// The window types behind check boxes 9 to 14, in their order; box 8 is the floor plan.
constexpr std::int32_t view_types[] = {HOST_DB_SECTION, HOST_DB_ELEVATION, HOST_DB_INTERIOR_ELEVATION,
                                       HOST_DB_DETAIL,  HOST_DB_WORKSHEET, HOST_DB_3D_DOCUMENT};

std::string text(std::int16_t index)
{
    return load_localised_string(static_cast<std::int16_t>(texts_id + language_offset), index);
}

Archi_frame::Archi_plan* plan()
{
    return the_application().get_project(0)->get_plan(0, false);
}

// Every label of the current database that passes `screen` (owned by the plan from here on).
void list_labels(Archi_select& into, Archi_frame::Screen_elem* screen)
{
    Archi_frame::Archi_plan* drawing = plan();
    drawing->end_element_list();
    // When the filter cannot be set, `into` stays as it was and the caller sees no labels.
    if (drawing->set_filter(0, label_type, screen, 0))
        drawing->for_each_element(into);
    // The predicate must not screen later walks of the plan.
    if (screen != nullptr)
        drawing->set_filter(0, label_type, nullptr, 0);
}

bool same_guid(const host_guid& a, const host_guid& b)
{
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::equal(std::begin(a.data4), std::end(a.data4), std::begin(b.data4));
}

// Takes out of `set` the elements the host named as held by others: those were never reserved,
// and releasing them too would make the host refuse the whole release.
void drop_conflicts(Archi_select& set, const host_element_conflicts& conflicts)
{
    // Runs backwards because a removal shifts the later picks down: after pick 3 of 5 is taken
    // out, the old pick 4 sits at 3, and the loop goes on at 2 without skipping one.
    for (std::int32_t i = set.get_count() - 1; i >= 0; --i)
    {
        Archi_frame::Archi_element* element = set.pick_at(i)->element();
        for (const auto& conflict : conflicts.entries)
            if (element != nullptr && same_guid(element->get_guid(), conflict.first))
            {
                // Taking the pick out leaves its element to the list's owner: here, the list.
                const bool owned = set.owns() && !set.pick_at(i)->copied();
                set.remove_at(i, false);
                if (owned)
                    delete element;
                // The pick at i is gone now, so it must not be compared with the remaining
                // conflicts.
                break;
            }
    }
}

bool navigator_item(const host_guid& view, host_navigator_item& item)
{
    // The request gets a copy, so the caller's id cannot be changed through the pointer.
    host_guid copy = view;
    return Archi_frame::host().host_database_request(host_fourcc("GNIT"), &copy, &item, nullptr) == NoError;
}

// Runs `restore` when the scope ends, also when an exception ends the run; a failure of the
// restore itself must not replace the exception on its way out.
template <typename F> class at_scope_end
{
  public:
    explicit at_scope_end(F restore) : restore(std::move(restore)) {}
    // Destructors are noexcept by default, so an exception leaving this one would end the program
    // even when no other is under way; hence the catch of everything.
    ~at_scope_end()
    {
        try
        {
            restore();
        }
        catch (...)
        {
        }
    }
    // A copy would run the restore a second time.
    at_scope_end(const at_scope_end&) = delete;
    at_scope_end& operator=(const at_scope_end&) = delete;

  private:
    F restore;
};

Archi_frame::Archi_layer* layer_at(Archi_frame::Archi_spec_cache& cache, std::int16_t index)
{
    // Gives null both for an index without an attribute and for an attribute that is not a layer;
    // both callers skip it.
    return dynamic_cast<Archi_frame::Archi_layer*>(cache.get_attribute(index, HOST_ATTR_LAYER));
}
} // namespace

bool update_labels_dlg::reserve_required::needs_reservation(std::int16_t owner, std::int16_t user_id)
{
    return std::abs(owner) != std::abs(user_id);
}

bool update_labels_dlg::reserve_required::screen(Archi_frame::Archi_element* element)
{
    // A null element is screened out before its owner is asked for.
    return element != nullptr && needs_reservation(element->get_owner_user(), user_id);
}

update_labels_dlg::update_labels_dlg(notes_context* notes)
    : Archi_dialog(static_cast<std::int16_t>(resource + language_offset), false), notes(notes)
{
}

update_labels_dlg::~update_labels_dlg() = default;

bool update_labels_dlg::on_menu_command(Archi_frame::menu_event& event)
{
    if (event.get_menu_id() != submenu_id + language_offset || event.get_item_index() != menu_item)
        return false;
    run_modal();
    return true;
}

void update_labels_dlg::on_init(std::intptr_t)
{
    set_size(350, 380, 0);
    // The preselected choice follows the window in front: a layout offers "layout and drawings"
    // and greys out "current view", any other window the reverse. A window that cannot be read is
    // treated as not being a layout.
    host_database_info window{};
    if (plan()->get_current_window(window) && window.type_id == HOST_DB_LAYOUT)
    {
        select_radio(layout_and_drawings);
        disable_item(current_view);
    }
    else
    {
        select_radio(current_view);
        disable_item(layout_and_drawings);
    }
    // The boxes start ticked but disabled; on_item_change enables them once the "multiple views"
    // button is chosen.
    for (std::int16_t box = first_view_box; box <= last_view_box; ++box)
    {
        set_item_value(box, 1);
        disable_item(box);
    }
}

void update_labels_dlg::on_item_change(std::int16_t, std::intptr_t)
{
    const bool multiple = get_checked_radio(view_group) == multiple_views;
    for (std::int16_t box = first_view_box; box <= last_view_box; ++box)
        if (multiple)
            enable_item(box);
        else
            disable_item(box);
}

std::int16_t update_labels_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    if (item == ok || item == cancel)
        return item;
    // A click on a choice updates the boxes too, whether or not the host also reports a change.
    on_item_change(item, data);
    return 0;
}

void update_labels_dlg::on_close(std::int16_t result)
{
    if (result != ok)
        return;
    // The choice is read from the controls now, whatever messages the host sent before.
    choice = get_checked_radio(view_group);
    // Box 8 goes to views[0], the floor plan; box 9 goes to views[1], which belongs to
    // view_types[0]. The arrays are therefore one apart in update_labels.
    for (std::int16_t box = first_view_box; box <= last_view_box; ++box)
        views[box - first_view_box] = get_item_value(box) > 0;
    // Opened before any layer or label is stored, so that the changes of the run fall within one
    // undo step.
    Archi_frame::undo_scope undo(text(30));
    update_labels();
}

void update_labels_dlg::update_labels()
{
    // The flags are cleared before the first label is touched and come back through the guard
    // below, on each way out of this method.
    layer_state layers = save_and_clear_layer_flags();
    host_database_info saved{};
    const bool saved_read = plan()->get_current_database(saved);
    // The count is compared, not tested against zero, so that an exception already under way when
    // this method was entered is not taken for a failure of this run.
    const int exceptions_before = std::uncaught_exceptions();
    // Declared after layers and saved, which it holds by reference: locals are destroyed in
    // reverse order, so both still exist when the guard runs.
    const at_scope_end restore(
        [this, &layers, &saved, saved_read, exceptions_before]
        {
            // A run that fails midway also gives the user's window back.
            if (saved_read && std::uncaught_exceptions() > exceptions_before)
                plan()->set_current_window(saved);
            restore_layer_flags(layers);
        });
    bool switched = false;
    switch (choice)
    {
    // This choice never leaves the user's window, so it can return without switching back.
    case current_view:
    {
        Archi_frame::progress_window progress;
        progress.open(text(30), 1);
        progress.set_close_on_destruction(true); // also when a failure ends the run
        update_current_database(progress);
        progress.close();
        return;
    }
    case layout_and_drawings:
        switched = update_layout_and_drawings(saved);
        break;
    case multiple_views:
        // The floor plan has to come first: update_floor_plan judges by the saved type whether a
        // switch is needed, which holds only while no other view has been made current.
        if (views[0])
            switched = update_floor_plan(saved);
        // The helper is called before switched is set, not joined to it with ||, because a short
        // circuit would skip the remaining view types after the first success.
        for (std::size_t i = 0; i < std::size(view_types); ++i)
            if (views[i + 1] && update_views_of_type(view_types[i]))
                switched = true;
        break;
    case entire_project:
        switched = update_floor_plan(saved);
        for (const std::int32_t type : view_types)
            if (update_views_of_type(type))
                switched = true;
        break;
    default:
        return;
    }
    // On the normal path the window goes back first and the layer flags follow when the guard
    // runs.
    if (switched)
        plan()->set_current_window(saved);
}

// Works on whichever database is current. It collects the labels, reserves those held by someone
// else or by nobody when in Teamwork, marks the matching ones for rebuilding and releases what it
// reserved.
void update_labels_dlg::update_current_database(Archi_frame::progress_window progress)
{
    const std::int32_t label_part =
        the_application().get_project(0)->get_library()->search_libpart(label_part_name, label_libpart_type);
    // Without the library part in the project no label can match, so nothing is listed or
    // reserved.
    if (label_part == 0)
        return;
    Archi_select all(plan(), 20);
    list_labels(all, nullptr);
    progress.next_phase(text(54), all.get_count());

    Archi_select to_reserve(plan(), 20);
    bool reserved = false;
    if (the_application().has_teamwork_connection())
    {
        // A second walk with its own predicate, since the labels the user already holds must be
        // neither reserved nor released at the end.
        list_labels(to_reserve, new reserve_required(the_application().get_user_id()));
        if (to_reserve.get_count() > 0)
        {
            host_element_conflicts conflicts;
            const bool taken = plan()->reserve_elements(to_reserve, conflicts);
            // A reservation may succeed in part; the user is told, and the run goes on.
            if (!taken || !conflicts.entries.empty())
                the_application().alert(-2, text(55), text(56), "OK", "", "");
            drop_conflicts(to_reserve, conflicts);
            // Named conflicts count as partial success even when the call reports failure: with 10
            // labels asked for and 2 named, the other 8 are treated as reserved and released
            // below.
            reserved = taken || !conflicts.entries.empty();
        }
    }

    for (std::int32_t i = 0; i < all.get_count(); ++i)
    {
        // Advances before the checks, so skipped labels count too and the bar reaches the total
        // given to next_phase.
        progress.advance(1);
        Archi_frame::Archi_label* label = Archi_frame::Archi_label::from_element(all.pick_at(i)->element());
        // The list holds labels of any kind; only symbol labels placed from the wanted library
        // part go on.
        if (label == nullptr || label->get_kind() != HOST_LABEL_SYMBOL ||
            label->get_library_index() != label_part)
            continue;
        label->set_symbol_angle(label->get_pointer_angle());
        label->set_boolean("updateNotes", true, 0, 0, false);
        label->store(nullptr, nullptr);
    }

    // The list may have been emptied by drop_conflicts, and then there is nothing to release.
    if (reserved && to_reserve.get_count() > 0)
        plan()->release_elements(to_reserve);
    all.clear(false);
    to_reserve.clear(false);
}

bool update_labels_dlg::update_floor_plan(const host_database_info& saved)
{
    bool switched = false;
    if (saved.type_id != HOST_DB_FLOOR_PLAN)
    {
        // If the floor plan cannot be opened, the method stops here, as the labels of another
        // database would be updated instead.
        if (!plan()->switch_to_plan_window())
            return false;
        switched = true;
    }
    Archi_frame::progress_window progress;
    progress.open(text(30), 1);
    progress.set_close_on_destruction(true); // also when a failure ends the run
    update_current_database(progress);
    progress.close();
    return switched;
}

bool update_labels_dlg::update_layout_and_drawings(const host_database_info& saved)
{
    if (saved.type_id != HOST_DB_LAYOUT)
        return false;
    // The drawings are listed before the loop changes the window, because a walk covers the
    // current database.
    Archi_select drawings(plan(), 20);
    plan()->end_element_list();
    if (plan()->set_filter(0, placed_drawing_type, nullptr, 0))
        plan()->for_each_element(drawings);

    Archi_frame::progress_window progress;
    // One phase for the layout itself and one per drawing: 3 drawings give 4.
    progress.open(text(30), static_cast<std::int16_t>(drawings.get_count() + 1));
    progress.set_close_on_destruction(true); // also when a failure ends the run
    update_current_database(progress);
    bool switched = false;
    for (std::int32_t i = 0; i < drawings.get_count(); ++i)
    {
        auto* drawing = dynamic_cast<Archi_frame::Archi_placed_drawing*>(drawings.pick_at(i)->element());
        if (drawing == nullptr || drawing->get_link_type() != 1)
            continue;
        host_navigator_item item{};
        // A drawing whose source view cannot be found or opened is passed over, and the others are
        // still handled.
        if (navigator_item(drawing->get_link_guid(), item) && plan()->set_current_window(item.database))
        {
            update_current_database(progress);
            switched = true;
        }
    }
    progress.close();
    return switched;
}

// Lists the databases of one type, then opens them in turn. True means at least one was opened,
// and the last of those is still in front on return, so the caller has to switch back.
bool update_labels_dlg::update_views_of_type(std::int32_t window_type)
{
    std::vector<host_database_id> ids;
    Archi_frame::Archi_plan* drawing = plan();
    bool listed = false;
    switch (window_type)
    {
    case HOST_DB_SECTION:
        listed = drawing->list_section_databases(ids);
        break;
    case HOST_DB_DETAIL:
        listed = drawing->list_detail_databases(ids);
        break;
    case HOST_DB_ELEVATION:
        listed = drawing->list_elevation_databases(ids);
        break;
    case HOST_DB_INTERIOR_ELEVATION:
        listed = drawing->list_interior_elevation_databases(ids);
        break;
    case HOST_DB_WORKSHEET:
        listed = drawing->list_worksheet_databases(ids);
        break;
    case HOST_DB_3D_DOCUMENT:
        listed = drawing->list_3d_document_databases(ids);
        break;
    default:
        return false;
    }
    if (!listed || ids.empty())
        return false;
    Archi_frame::progress_window progress;
    progress.open(text(30), static_cast<std::int16_t>(ids.size()));
    progress.set_close_on_destruction(true); // also when a failure ends the run
    bool switched = false;
    for (const host_database_id& id : ids)
        if (drawing->set_current_window_by_id(window_type, id))
        {
            update_current_database(progress);
            switched = true;
        }
    progress.close();
    return switched;
}

update_labels_dlg::layer_state update_labels_dlg::save_and_clear_layer_flags()
{
    layer_state saved;
    Archi_frame::Archi_spec_cache* cache = the_application().get_project(0)->get_spec_cache();
    // The cache is emptied before the flags are read from it.
    cache->clear();
    const std::int32_t count = cache->get_attribute_count(HOST_ATTR_LAYER);
    // Attribute indices start at 1 and may have gaps, so the index is saved beside the flags and a
    // position in the list says nothing about the layer.
    for (std::int32_t index = 1; index <= count; ++index)
    {
        const auto i = static_cast<std::int16_t>(index);
        Archi_frame::Archi_layer* layer = layer_at(*cache, i);
        if (layer == nullptr)
            continue;
        // The flags keep their 16 bits through the signed type: 0x8001 is held as -32767 and turns
        // back into 0x8001 in restore_layer_flags.
        saved.emplace_back(i, static_cast<std::int16_t>(layer->get_flags()));
        layer->set_flags(0);
        layer->store(cache);
    }
    return saved;
}

void update_labels_dlg::restore_layer_flags(layer_state& layers)
{
    Archi_frame::Archi_spec_cache* cache = the_application().get_project(0)->get_spec_cache();
    for (const auto& [index, flags] : layers)
        if (Archi_frame::Archi_layer* layer = layer_at(*cache, index))
        {
            layer->set_flags(static_cast<std::uint16_t>(flags));
            layer->store(cache);
        }
    // Emptied so that a second call would not store the old flags again.
    layers.clear();
}
