#pragma once
// Section and elevation lines of the floor plan (cut planes, type 25, and elevations, type 33):
// their record with pens, line type, vertical range, texts, fill, markers and the database id of
// the view they make, and their cut line kept in the memo.
#include <cstdint>
#include <string>

#include "framework/elements/archi_record_element.h"
#include "framework/model/archi_cutplane_memo.h"
#include "framework/model/element_factory.h"
#include "host/api_views.h"

namespace Archi_frame
{
class Archi_drawing;
class Archi_object;
class Archi_path;

class Archi_cut_plane : public Archi_memo_element<host_cut_plane_record>, public Archi_cutplane_memo
{
  public:
    // From the host's default settings of cut planes.
    Archi_cut_plane();
    Archi_cut_plane(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    // The copy's cut line is empty and not loaded: its first use reads the source's line by the
    // shared GUID.
    Archi_cut_plane(const Archi_cut_plane& other);
    Archi_cut_plane& operator=(const Archi_cut_plane&) = delete;
    ~Archi_cut_plane() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
    static Archi_cut_plane* cast(Archi_element* element);

    using Archi_memo_element<host_cut_plane_record>::write_to_host_memo;

    // ---- element operations
    // Also empties the cut line, to be read again on its next use.
    bool reload() override;
    Archi_attribute* get_fill_attribute(std::int32_t side) override;
    std::int16_t get_fill_index(std::int32_t side) override;
    bool get_height(double& value) override;
    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_line_type(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_line_type(const Archi_attribute* attribute) override;

    virtual void set_pen_1(const Archi_attribute* attribute);
    virtual void set_pen_2(const Archi_attribute* attribute);
    virtual void set_line_type_1(const Archi_attribute* attribute);
    virtual void set_pen_3(const Archi_attribute* attribute);
    virtual void set_pen_4(const Archi_attribute* attribute);

    // ---- the view of the line
    host_database_id get_database_id(host_database_id& id) const;
    // The record's direction byte; 0: the memo's path runs the other way round.
    std::uint8_t get_direction_flag() const { return record.keeps_direction; }
    // All zero but the database type (10 for an elevation by type id, else 2) and the id.
    void get_database_info(host_database_info& info) const;
    // The record names the line's database (second 16-bit part and 32-bit part equal).
    bool is_own_database(const host_database_info& info) const;

    // ---- markers: new object wrappers the caller owns, or null
    Archi_object* get_marker_1() { return make_marker_object(record.marker_1); }
    Archi_object* get_marker_2() { return make_marker_object(record.marker_2); }
    Archi_object* get_marker_3() { return make_marker_object(record.marker_3); }
    Archi_object* make_marker_object(std::int32_t index);

    // ---- texts: at most 255 UTF-16 units kept, never half of a surrogate pair; the element is not
    // marked modified.
    void set_text_1(const std::u16string& text);
    void set_text_2(const std::u16string& text);

  protected:
    // The element part from the type id alone (no defaults read unless asked), an empty line.
    Archi_cut_plane(std::int32_t type_id, bool read_defaults);

    bool memo_defaults() override { return has_path(); }
    bool read_memo_parts(const host_element_memo& memo) override;
    bool write_memo_parts(host_element_memo& memo) override;
    bool reload_rereads_memo() const override { return true; }
};

class Archi_elevation : public Archi_cut_plane
{
  public:
    // From the host's default settings of elevations.
    Archi_elevation();
    Archi_elevation(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    // The copy's cut line is empty and not loaded, as the cut plane's.
    Archi_elevation(const Archi_elevation& other);
    ~Archi_elevation() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
    static Archi_elevation* cast(Archi_element* element);
};

void register_cut_plane_creators(element_factory_map& factory);
void register_elevation_creators(element_factory_map& factory);

// The cut line of the floor-plan cut plane (or elevation) whose view is the front window, in the
// direction the view looks; false when the front window is no section or elevation, no line
// belongs to it or its line cannot be read. The current database is as it was.
bool find_cut_plane_of_current_window(Archi_drawing& drawing, Archi_path& line);
} // namespace Archi_frame
