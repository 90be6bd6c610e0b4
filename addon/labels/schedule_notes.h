#pragma once
// Places and updates the note schedules of the project's layouts: a schedule lists the notes that
// the labels on its layout and in the drawings placed there show, one schedule per layout or one
// for all. The collection of those notes from the drawings lives here too (drawing_data).
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "framework/core/archi_task.h"
#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_polygon.h"
#include "host/api.h"
#include "host/api_views.h"

class notes_context;
class notes_list;
class note_record;
class progress_bar_dlg;
namespace Archi_frame
{
class Archi_element;
class Archi_label;
class Archi_object;
class Archi_select;
class command_parameter_list;
} // namespace Archi_frame

// What the collection needs to know of a placed drawing (element type 30).
struct placed_drawing_link
{
    std::int32_t link_type = 0; // 1 a view of this project, 2 of another project file, 0 unreadable
    std::int32_t view_kind = 0; // 1 floor plan, 2 section or elevation, 3 detail
    bool link_flag = false;     // set: the drawing is skipped
    bool use_boundary = false;
    Archi_frame::Archi_polygon boundary{false, 0}; // in the source view's coordinates
    host_guid view_guid{};
    std::string file_path;
};
// Reads the link of a placed drawing's wrapper; false for any other element.
bool read_placed_drawing(Archi_frame::Archi_element& element, placed_drawing_link& link);

// One line in the host's report window, indented by three spaces a level, without a dialog.
void write_report(const std::string& text, std::int32_t level);

class schedule_notes : public Archi_frame::Archi_task
{
  public:
    static constexpr const char16_t* schedule_part_name = u"Vantrel Quillmark Schedule";
    static constexpr const char16_t* label_part_name = u"Vantrel Quillmark Label";
    static constexpr std::int16_t per_layout_item = 9;
    static constexpr std::int16_t single_item = 10;
    static constexpr std::int16_t update_item = 11;

    // One drawing whose labels are read: the layout itself, a placed drawing, or a 'GTNT' request.
    class drawing_data
    {
      public:
        // The current database as a layout: labels on layers whose flags are 0.
        drawing_data();
        explicit drawing_data(const placed_drawing_link& link);
        drawing_data(const drawing_data& other) = default;
        drawing_data& operator=(const drawing_data& other) = default;

        void record_view_setting(const host_guid& view);
        bool switch_to_source_view();
        void record_view_layers(const struct host_navigator_view& view);
        void record_model_layers();
        // True when it switched the current database.
        bool collect_notes(std::int32_t label_index, notes_list& notes);
        bool shows_label(std::int32_t label_index, Archi_frame::Archi_label& label) const;
        // The notes that the labels of an external drawing show, asked of the add-on in the other
        // project file through 'GTNT'. Never switches the current database: answers false.
        bool query_external_notes(notes_list& notes) const;

        bool is_external = false;
        std::int32_t view_kind = 0;
        Archi_frame::Archi_polygon boundary{false, 0};
        bool use_boundary = false;
        bool match_story = false;
        std::int16_t story = 0;
        std::set<std::int16_t> visible_layers;
        host_guid view_guid{};
        std::string file_path;
    };

    explicit schedule_notes(notes_context* notes);
    ~schedule_notes() override;
    std::string get_name() override { return "Schedule Notes"; }
    // The module command 'GTNT': the notes the labels of a view show.
    bool on_module_command(Archi_frame::command_event& event) override;
    bool on_menu_command(Archi_frame::menu_event& event) override;

    // The library index of the named part, 0 (after the "Loaded Libraries" alert) when not loaded.
    std::int32_t find_libpart_index(const std::u16string& name);

    bool create_update_schedules(Archi_frame::Archi_select& reserved);
    bool update_database_schedule(bool single, Archi_frame::Archi_select& reserved, bool always_create,
                                  bool never_create, bool check_external);
    std::unique_ptr<Archi_frame::Archi_object> find_schedule(bool take_any);
    std::unique_ptr<Archi_frame::Archi_object> schedule_from_master_layout(const host_database_info& layout);
    bool place_schedule(notes_list& notes, const host_database_info& layout, bool single,
                        Archi_frame::Archi_select& reserved);
    // Writes and stores the schedule; `reserved` (null: the run did not reserve it) then owns it.
    void refresh_schedule(std::unique_ptr<Archi_frame::Archi_object> schedule, notes_list& notes,
                          Archi_frame::Archi_select* reserved);
    bool new_schedule_object(std::unique_ptr<Archi_frame::Archi_object>& out);
    Archi_frame::Archi_point ask_schedule_position();

    bool collect_all_layouts(notes_list& notes, bool check_external);
    bool collect_layout(notes_list& notes, bool check_external);
    static void show_drawing_progress(const drawing_data& drawing, progress_bar_dlg& dialog, std::int32_t k,
                                      std::int32_t n);

    bool is_single_mode() const { return single_mode; }
    // Host store, create and release calls that failed during the last run.
    std::int32_t get_failed_writes() const { return failed_writes; }

  private:
    // The user is told when host writes failed, instead of a run that looks complete.
    void report_failed_writes();
    void keep_or_delete(std::unique_ptr<Archi_frame::Archi_object> schedule,
                        Archi_frame::Archi_select* reserved);
    // Teamwork: whether the run may change the schedule, held by the user already or reserved now
    // (`taken`: the run reserved it and gives it back at the end).
    bool hold_for_run(Archi_frame::Archi_object& schedule, bool& taken);

    progress_bar_dlg* progress = nullptr;
    Archi_frame::Archi_select* run_reserved = nullptr; // the reserved list while a run lasts
    std::unique_ptr<Archi_frame::Archi_object> schedule_prototype;
    std::int32_t label_libpart_index = 0;
    bool single_mode = false;
    bool create_failure_reported = false;
    std::int32_t failed_writes = 0;
};
