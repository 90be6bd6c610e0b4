#pragma once
// Drawing databases: the walk over the elements of the host's current database (by type and index,
// or over an element list such as the selection), the wrappers made for them through the element
// factory, the host calls that create, change and delete elements, and the database and window
// services. The floor plan of the project is an Archi_plan.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/archi_rect.h"
#include "framework/model/archi_database.h"
#include "host/api.h"
#include "host/api_elements.h"
#include "host/api_views.h"

namespace Archi_frame
{
class Archi_element;
class Archi_path;
class Archi_select;
class element_group;
class project_services;

// A screening object: decides which elements a drawing's walk visits.
class Screen_elem
{
  public:
    virtual bool screen(Archi_element* element) = 0;
    // Drawings delete their screening object through this base.
    virtual ~Screen_elem() = default;
};

class Archi_drawing : public Archi_database
{
  public:
    // With the do-not-position flag clear, the drawing is positioned on the project's first element.
    Archi_drawing(project_services* owner, std::uint32_t tag, bool do_not_position);
    virtual ~Archi_drawing();
    Archi_drawing(const Archi_drawing&) = delete;
    Archi_drawing& operator=(const Archi_drawing&) = delete;

    // ---- virtual operations, in their fixed order (the first four are Archi_database's)
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    virtual bool read_by_index(std::int32_t index, std::int32_t type_id);
    virtual bool read(host_element& record);
    virtual void set_position(std::int32_t value);
    virtual bool step(std::int32_t from, bool forward);
    virtual bool passes_filter(const host_element& record);
    virtual bool read_guid_filtered(host_element& record, const host_guid& guid, std::int32_t type_id,
                                    bool skip_filter, bool from_list);
    virtual bool read_index_filtered(host_element& record, std::int32_t index, std::int32_t type_id,
                                     bool identity_only, bool from_list);
    virtual std::int32_t count();
    virtual Archi_element* make_element_by_guid(const host_guid& guid, std::int32_t type_id);
    virtual Archi_element* make_element_by_index(std::int32_t index, std::int32_t type_id);
    virtual Archi_element* current_element();
    virtual std::unique_ptr<Archi_element> element_by_guid(const host_guid& guid, std::int32_t type_id);
    virtual std::unique_ptr<Archi_element> element_by_index(std::int32_t index, std::int32_t type_id);
    virtual bool create_element_ext(host_element& record, host_element_memo* memo, host_element* first_sub,
                                    host_element_memo* first_memo, host_element* second_sub,
                                    host_element_memo* second_memo);
    virtual bool create_element(host_element& record, host_element_memo* memo);
    virtual bool change_parameters(host_element& record, const host_element* templ, host_element_memo* memo,
                                   const host_element* mask);
    virtual bool change_element(host_element& record, host_element_memo* memo);
    virtual bool reread(host_element& record);
    virtual bool set_filter(std::uint32_t flags, std::int32_t type_id, Screen_elem* screen,
                            std::uint32_t variation);
    virtual void start_caching();
    virtual void stop_caching();
    virtual bool load_selection();
    virtual void end_element_list();
    virtual bool use_element_set(Archi_select& set);
    virtual void clear_element_list();
    virtual bool add_to_element_list(const Archi_element& element);
    virtual bool is_open();
    virtual std::int32_t element_list_size();
    virtual bool for_each_element(Archi_select& set);
    virtual GSErrCode deselect_all();
    virtual bool read_by_guid(const host_guid& guid, std::int32_t type_id);
    virtual double get_scale();
    virtual bool set_scale(double scale);

    // ---- element records
    // Zero-fills the memo; true without a host call when the head says there is no memo.
    static bool get_memo(const host_element_head& head, host_element_memo& memo, std::uint32_t mask);
    bool delete_element(const host_element_head& head);
    bool delete_elements(const std::vector<host_element_head>& heads);
    bool change_defaults(host_element& record, host_element_memo* memo);
    // The element's library-part parameters: `params` receives the host's handle of parameter
    // records (the caller frees it) and their count.
    bool get_element_parameters(const host_element_head& head, host_get_params& params);
    bool release_elements(Archi_select& set);
    bool reserve_elements(Archi_select& set, host_element_conflicts& conflicts);
    // Appends the groups holding the element (every group without one); the list's size, 0 when
    // the host cannot say.
    std::int32_t list_groups(std::vector<element_group>& groups, const Archi_element* element);
    // Writes the second line type back through the project's specification.
    void store_second_line_type();

    // ---- databases and windows
    bool get_current_database(host_database_info& info);
    bool get_current_window(host_database_info& info);
    bool set_current_database(const host_database_info& info);
    bool set_current_database_by_id(std::int32_t type_id, const host_database_id& id);
    bool set_current_window(const host_database_info& info);
    bool set_current_window_by_id(std::int32_t type_id, const host_database_id& id);
    // Remembers the current database and makes the floor plan current; answers whether both
    // host calls succeeded, and records the switch only then.
    bool switch_to_plan_database();
    bool switch_to_plan_window();
    bool restore_database();
    bool list_3d_document_databases(std::vector<host_database_id>& ids);
    bool list_detail_databases(std::vector<host_database_id>& ids);
    bool list_elevation_databases(std::vector<host_database_id>& ids);
    bool list_interior_elevation_databases(std::vector<host_database_id>& ids);
    bool list_section_databases(std::vector<host_database_id>& ids);
    bool list_layout_databases(std::vector<host_database_id>& ids);
    bool list_master_layout_databases(std::vector<host_database_id>& ids);
    bool list_worksheet_databases(std::vector<host_database_id>& ids);
    bool rebuild_database();
    bool rebuild_window();
    Archi_rect get_zoom();
    bool set_zoom(const Archi_rect& box);
    bool reset_zoom();
    bool request_doom();

    // ---- state (for callers and tests)
    const host_element& get_current() const { return current; }
    std::int32_t get_position() const { return position; }
    std::int32_t get_current_type() const { return current_type; }
    std::int32_t get_filter_type() const { return filter_type; }
    bool in_list_mode() const { return list_mode; }
    bool holds_element_list() const { return list_mode; }
    bool is_database_switched() const { return database_switched; }
    std::uint32_t get_tag() const { return tag; }
    const std::vector<host_neig>& get_element_list() const { return element_list; }

    static std::int32_t next_type(std::int32_t type_id) { return type_id == 42 ? 0 : type_id + 1; }
    static std::int32_t previous_type(std::int32_t type_id) { return type_id == 0 ? 42 : type_id - 1; }

  private:
    bool list_databases(const char (&selector)[5], std::vector<host_database_id>& ids);
    std::int32_t host_count(std::int32_t type_id);
    const host_neig* list_entry(std::int32_t one_based) const;

    std::uint32_t tag;
    host_element current{};
    host_database_info saved_database{};
    bool database_switched = false;
    std::int32_t position = 0;
    std::int32_t cached_count = 0;
    std::int32_t current_type = 1;
    std::int32_t cached_type = 0;
    std::int32_t filter_type = 0;
    std::uint32_t filter_flags = 0;
    std::uint32_t filter_variation = 0;
    Screen_elem* filter = nullptr;
    bool list_mode = false;
    std::vector<host_neig> element_list;
};

// The floor plan of the project.
class Archi_plan : public Archi_drawing
{
  public:
    Archi_plan(project_services* owner, std::uint32_t tag, bool do_not_position)
        : Archi_drawing(owner, tag, do_not_position)
    {
    }
};
} // namespace Archi_frame
