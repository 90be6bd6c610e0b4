/*
 * Creates and refreshes the schedule objects that list the notes of layouts. The menu command
 * opens a dialog and then handles either one schedule over all layouts, the current layout, or
 * each layout in turn. For each schedule the code finds the existing object, collects the notes,
 * and then rewrites that object or places a new one. Collecting switches the host's current window
 * or database, so it is saved first and restored before anything is written. Reserved schedules
 * gather in one list that is released at the end, and failed writes are counted for a single
 * closing alert.
 */
#include "addon/labels/schedule_notes.h"

#include <cstdlib>

#include "addon/labels/schedule_parameters.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "addon/ui/progress_bar_dlg.h"
#include "addon/ui/update_schedules_dlg.h"
#include "framework/core/addon_application.h"
#include "framework/core/archi_exception.h"
#include "framework/core/project_context.h"
#include "framework/core/string_utils.h"
#include "framework/core/task_event.h"
#include "framework/core/undo_scope.h"
#include "framework/library/archi_library.h"
#include "framework/library/archi_object.h"
#include "framework/library/lib_part_creators.h"
#include "framework/library/place_object.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_select.h"

using Archi_frame::Archi_object;
using Archi_frame::Archi_select;
using Archi_frame::the_application;

namespace
{
constexpr std::int16_t submenu_id = 32401;
constexpr std::int16_t texts_id = 32430;
constexpr std::int32_t object_type = 6;

std::int16_t texts()
{
    return static_cast<std::int16_t>(texts_id + language_offset);
}

std::string text(std::int16_t item)
{
    return load_localised_string(texts(), item);
}

Archi_frame::Archi_plan* plan()
{
    return the_application().get_project(0)->get_plan(0, false);
}

// The progress window of a run over all layouts, closed and forgotten however the run ends.
class run_progress
{
  public:
    // Puts the window into the caller's pointer, which makes `collect_layout` use it instead of
    // opening one per layout. The pointer is held by reference and so must outlive this object.
    explicit run_progress(progress_bar_dlg*& slot) : slot(slot)
    {
        owned = std::make_unique<progress_bar_dlg>(text(49), text(50), "");
        slot = owned.get();
        owned->open();
    }
    ~run_progress()
    {
        owned->close_modeless();
        // Cleared before the window is destroyed, so that a later run does not find a pointer to a
        // window that is gone.
        slot = nullptr;
    }
    run_progress(const run_progress&) = delete;
    run_progress& operator=(const run_progress&) = delete;

  private:
    progress_bar_dlg*& slot;
    std::unique_ptr<progress_bar_dlg> owned;
};

// Makes the saved database current again when the scope ends.
class database_restore
{
  public:
    // Keeps its own copy of the saved database, so it does not depend on the caller's variable.
    explicit database_restore(const host_database_info& saved) : saved(saved) {}
    ~database_restore() { plan()->set_current_database(saved); }
    database_restore(const database_restore&) = delete;
    database_restore& operator=(const database_restore&) = delete;

  private:
    host_database_info saved;
};
} // namespace

schedule_notes::schedule_notes(notes_context*) {}

// Defined here, where Archi_object is a complete type, as deleting the schedule prototype
// requires.
schedule_notes::~schedule_notes() = default;

// Returns 0 after an alert that names the part when the library does not have it, so callers test
// for 0 and need not tell the user again.
std::int32_t schedule_notes::find_libpart_index(const std::u16string& name)
{
    const std::int32_t index = the_application().get_project(0)->get_library()->search_libpart(name, 0);
    if (index != 0)
        return index;
    the_application().alert(-2, text(22), load_localised_string(texts(), 23, Archi_frame::to_narrow(name)),
                            "OK", "", "");
    return 0;
}

bool schedule_notes::on_menu_command(Archi_frame::menu_event& event)
{
    // Both the menu id and the text ids are shifted by the language offset. A menu that is not
    // ours gives false, so the event counts as not handled.
    if (event.get_menu_id() != submenu_id + language_offset)
        return false;
    const auto menu = static_cast<std::int16_t>(submenu_id + language_offset);
    switch (event.get_item_index())
    {
    // The two mode items act as a pair: one is checked, the other unchecked, and the choice only
    // takes effect at the next update.
    case per_layout_item:
        the_application().check_menu_item(menu, per_layout_item, true);
        the_application().check_menu_item(menu, single_item, false);
        single_mode = false;
        return true;
    case single_item:
        the_application().check_menu_item(menu, per_layout_item, false);
        the_application().check_menu_item(menu, single_item, true);
        single_mode = true;
        return true;
    case update_item:
    {
        Archi_select reserved(plan(), 20);
        failed_writes = 0;
        // `find_schedule` reaches the list through this pointer. The list is local to this case,
        // so the pointer is cleared again below, after an Esc as well.
        run_reserved = &reserved;
        try
        {
            create_update_schedules(reserved);
        }
        catch (const User_abort_err&)
        {
            // Esc at the position prompt: nothing more is placed; what was reserved is released.
        }
        run_reserved = nullptr;
        // Release comes before the report because a failed release counts as one more failed
        // write.
        if (reserved.get_count() > 0 && !plan()->release_elements(reserved))
            ++failed_writes;
        report_failed_writes();
        return true;
    }
    default:
        return false;
    }
}

void schedule_notes::report_failed_writes()
{
    if (failed_writes == 0)
        return;
    the_application().alert(-1, text(74), load_localised_string(texts(), 75, failed_writes), "OK", "", "");
}

bool schedule_notes::create_update_schedules(Archi_select& reserved)
{
    // Reset for each run, so that the alert about a schedule that could not be placed appears at
    // most once per run.
    create_failure_reported = false;
    update_schedules_dlg dialog(single_mode);
    if (dialog.run_modal() != 1)
        return false;
    const bool always_create = dialog.creation_mode == update_schedules_dlg::always_create;
    const bool never_create = dialog.creation_mode == update_schedules_dlg::never_create;
    const bool check_external = dialog.check_external_drawings;
    // Single mode also takes this way: it calls the update once, and the collection itself then
    // goes over all layouts.
    if (single_mode || !dialog.all_layouts)
        return update_database_schedule(single_mode, reserved, always_create, never_create, check_external);

    host_database_info saved{};
    if (!plan()->get_current_database(saved))
        return false;
    // Declared before the progress window, so the window closes first and the database is restored
    // last. Both also happen when Esc at the prompt ends the run with an exception.
    database_restore back(saved);
    std::vector<host_database_id> layouts;
    if (!plan()->list_layout_databases(layouts))
        return true;
    run_progress shown(progress);
    // A layout that cannot be made current is skipped. The result of each update is ignored, so a
    // layout without notes or with a schedule held elsewhere does not stop the others.
    for (const host_database_id& id : layouts)
        if (plan()->set_current_database_by_id(HOST_DB_LAYOUT, id))
            update_database_schedule(false, reserved, always_create, never_create, check_external);
    return true;
}

// Takes the wrapper over in every case: it passes to the list, or it is deleted when this method
// returns. The caller's pointer is empty afterwards.
void schedule_notes::keep_or_delete(std::unique_ptr<Archi_object> schedule, Archi_select* reserved)
{
    // With Teamwork the reserved list owns the wrapper and releases the schedule at the end.
    if (schedule != nullptr && reserved != nullptr && the_application().has_teamwork_connection())
        reserved->add_element(schedule.release(), false);
}

// Returns whether the schedule may be written; `taken` tells whether this call reserved it.
// Without Teamwork, or when the user holds it already, the answer is true with `taken` false. A
// failed reservation or any conflict gives false.
bool schedule_notes::hold_for_run(Archi_object& schedule, bool& taken)
{
    taken = false;
    if (!the_application().has_teamwork_connection())
        return true;
    // The same rule as the notes store's: owner ids compare by absolute value. A free schedule
    // (owner 0) is reserved like one another member gave back.
    if (std::abs(schedule.get_owner_user()) == std::abs(the_application().get_user_id()))
        return true;
    host_element_conflicts conflicts;
    if (!schedule.reserve(conflicts) || !conflicts.entries.empty())
        return false;
    taken = true;
    return true;
}

bool schedule_notes::update_database_schedule(bool single, Archi_select& reserved, bool always_create,
                                              bool never_create, bool check_external)
{
    notes_list collected(1);
    // This search also tells schedules that keep their own table to refresh, so it has an effect
    // even when nothing is created afterwards.
    std::unique_ptr<Archi_object> existing = find_schedule(false);
    bool reserved_here = false;
    if (existing != nullptr && !hold_for_run(*existing, reserved_here))
    {
        if (single)
            the_application().alert(-2, text(55), text(57), "OK", "", "");
        return false;
    }
    // A schedule this run reserved is given back whether or not it is written; one the user held
    // before is given back only once the run has written it, like every schedule the run stores.
    Archi_select* give_back = reserved_here ? &reserved : nullptr;
    // Leaves before the collection, which may open every layout and ask other files, when there is
    // nothing to refresh and nothing may be created.
    if (existing == nullptr && never_create)
        return false;
    host_database_info saved{};
    if (!plan()->get_current_database(saved))
    {
        keep_or_delete(std::move(existing), give_back);
        return false;
    }
    // The restore has to match what was switched: the run over all layouts changes the window, a
    // single layout changes the database. Each is restored only when the collection reports a
    // change.
    if (single)
    {
        if (collect_all_layouts(collected, check_external))
            plan()->set_current_window(saved);
    }
    else if (collect_layout(collected, check_external))
        plan()->set_current_database(saved);

    // With no notes an existing schedule keeps its contents too, unless the dialog chose to create
    // always.
    if (collected.empty() && !always_create)
    {
        // A schedule reserved for this run is given back even though nothing is written.
        keep_or_delete(std::move(existing), give_back);
        return false;
    }
    // Opened after the early returns, so the undo step covers just the refresh or the placement
    // below.
    Archi_frame::undo_scope undo(text(29));
    if (existing != nullptr)
    {
        notes_list copy(collected, 1);
        refresh_schedule(std::move(existing), copy, &reserved);
    }
    else
    {
        notes_list copy(collected, 1);
        // The placement stands first in the condition, so it is tried on every layout even after
        // the alert was shown; the flag silences only the alert.
        if (!place_schedule(copy, saved, single, reserved) && !create_failure_reported)
        {
            the_application().alert(-1, text(58), text(59), "OK", "", "");
            create_failure_reported = true;
        }
    }
    return true;
}

// Looks through the objects of the current database for the schedule part. With `take_any` each
// match qualifies; otherwise only one fed from labels does, and the others are told to refresh
// themselves. If A and C take labels and B keeps its own table, B is stored with its refresh flag
// and a copy of C is returned.
std::unique_ptr<Archi_object> schedule_notes::find_schedule(bool take_any)
{
    Archi_frame::Archi_plan* drawing = plan();
    drawing->end_element_list();
    Archi_select objects(drawing, 20);
    if (drawing->set_filter(0, object_type, nullptr, 0))
        drawing->for_each_element(objects);
    std::unique_ptr<Archi_object> found;
    const std::string part_name = Archi_frame::to_narrow(schedule_part_name);
    for (std::int32_t i = 0; i < objects.get_count(); ++i)
    {
        auto* object = dynamic_cast<Archi_object*>(objects.pick_at(i)->element());
        if (object == nullptr || object->get_lib_part_name() != part_name)
            continue;
        // The parameters have to be loaded before `data_from_labels` is read.
        object->ensure_loaded();
        if (!take_any && !object->get_boolean("data_from_labels"))
        {
            // Such a schedule keeps its own table: it is only told to refresh itself. In Teamwork
            // it is reserved for that like the others; one another member holds is left alone.
            bool taken = false;
            if (run_reserved != nullptr && !hold_for_run(*object, taken))
                continue;
            object->set_boolean("update_schedule", true);
            if (!object->store(nullptr, nullptr))
                ++failed_writes;
            (void)taken; // stored, so given back at the end like every schedule the run writes
            // A copy goes to the reserved list, because `objects` owns the original wrapper and
            // deletes it when the search ends.
            keep_or_delete(std::make_unique<Archi_object>(*object), run_reserved);
            continue;
        }
        // The last match in element order wins.
        found = std::make_unique<Archi_object>(*object);
    }
    return found;
}

// Takes the schedule on the layout's master as a model for a new one. The layout is made current
// again whether or not a schedule was found; null means that the master could not be reached or
// has none.
std::unique_ptr<Archi_object> schedule_notes::schedule_from_master_layout(const host_database_info& layout)
{
    Archi_frame::Archi_plan* drawing = plan();
    if (!drawing->set_current_database_by_id(HOST_DB_MASTER_LAYOUT, layout.master_layout_id))
        return nullptr;
    std::unique_ptr<Archi_object> copy = find_schedule(true);
    if (copy != nullptr)
    {
        copy->reload_parameters();
        copy->set_boolean("hide", false);
        copy->set_layer(1);
        copy->set_modified();
        // Without this the copy would still stand for the element on the master layout instead of
        // a new one.
        copy->clear_host_identity();
    }
    drawing->set_current_database(layout);
    return copy;
}

// False means only that a layout's master has no schedule to copy, which leads to the caller's
// alert. A placement the user gave up returns true, and so does a failed creation, which is
// counted instead.
bool schedule_notes::place_schedule(notes_list& notes, const host_database_info& layout, bool single,
                                    Archi_select& reserved)
{
    std::unique_ptr<Archi_object> schedule = schedule_from_master_layout(layout);
    if (schedule == nullptr)
    {
        if (!single)
            return false;
        if (!new_schedule_object(schedule))
            return true;
        // Esc at this prompt leaves through User_abort_err, before anything is created in the
        // host.
        schedule->set_position(ask_schedule_position());
    }
    schedule->ensure_loaded();
    // The writer takes ownership of the list it gets, so it is handed a copy and `notes` stays
    // with the caller.
    schedule_parameters::write_schedule_parameters(*schedule, std::make_unique<notes_list>(notes, 1));
    if (!schedule->create(plan()))
    {
        ++failed_writes;
        return true;
    }
    // The user holds the schedule the run made: it is given back with the reserved ones.
    keep_or_delete(std::move(schedule), &reserved);
    return true;
}

void schedule_notes::refresh_schedule(std::unique_ptr<Archi_object> schedule, notes_list& notes,
                                      Archi_select* reserved)
{
    schedule->ensure_loaded();
    schedule_parameters::write_schedule_parameters(*schedule, std::make_unique<notes_list>(notes, 1));
    // A failed store is counted, yet the schedule still goes to the reserved list, so that it is
    // given back at the end.
    if (!schedule->store(nullptr, nullptr))
        ++failed_writes;
    keep_or_delete(std::move(schedule), reserved);
}

bool schedule_notes::new_schedule_object(std::unique_ptr<Archi_object>& out)
{
    // The prototype is built once and kept, so later placements start from the same object.
    if (schedule_prototype == nullptr)
    {
        const std::int32_t index = find_libpart_index(schedule_part_name);
        if (index < 1)
            return false;
        std::unique_ptr<Archi_frame::Archi_element> made(Archi_frame::create_libpart_definition(index, 0, 0));
        auto* object = dynamic_cast<Archi_object*>(made.get());
        if (object == nullptr)
            return false;
        // Ownership moves only after the cast has succeeded; with another kind of element, `made`
        // deletes it on the way out.
        made.release();
        schedule_prototype.reset(object);
    }
    schedule_prototype->ensure_loaded();
    // Marks the new schedule as fed from labels, so that `find_schedule` returns it in later runs
    // instead of only telling it to refresh.
    schedule_prototype->set_boolean("data_from_labels", true);
    // The call gets the address of the pointer and may exchange the prototype, so ownership is
    // given up before it and whatever the pointer then holds is taken back. A null result means
    // that nothing was placed.
    Archi_object* prototype = schedule_prototype.release();
    Archi_object* placed = Archi_frame::place_object_interactively(&prototype, true, true, 0, true);
    schedule_prototype.reset(prototype);
    out.reset(placed);
    return out != nullptr;
}

Archi_frame::Archi_point schedule_notes::ask_schedule_position()
{
    return the_application().input_point(text(48));
}
