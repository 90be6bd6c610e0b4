/*
 * Keeps a placed library object as raw record bytes plus the parameter list of its base classes,
 * and carries both to and from the host. Writing builds a parameter memo, widens the bytes to a
 * full host record, calls the host and copies the returned record back, so the kept bytes follow
 * what the host made of them. Setters change only these bytes and mark the object modified; a
 * store or change call sends them. Geometry queries derive points from position, angle and scale,
 * and the hotspot searches share one loop that differs only in its comparison.
 */
#include "framework/library/archi_object.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

#include "GS/memory.h"
#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/library/archi_library.h"
#include "framework/library/archi_spec_cache.h"
#include "framework/library/lib_part_creators.h"
#include "framework/model/archi_dimension_memo.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_layer.h"
#include "framework/model/element_factory.h"
#include "framework/model/element_record_fields.h"
#include "framework/model/neig_dimension_point.h"
#include "framework/model/story_list.h"

namespace Archi_frame
{
namespace
{
constexpr std::int32_t object_neig_id = 13;

// Reads the index straight from the host record, because the base class needs it before
// record_bytes has been filled.
std::int32_t library_index_of(const host_element& record)
{
    return element_field<std::int32_t>(record, offsetof(host_object_record, library_index));
}
} // namespace

// ---- construction

Archi_object::Archi_object(const host_libpart& libpart) : Archi_lib_part(HOST_TYPE_OBJECT, libpart.index)
{
    object().library_index = libpart.index;
}

Archi_object::Archi_object(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_lib_part(record, library_index_of(record), drawing, neig)
{
    // Only the leading part that belongs to objects is kept; full_record supplies zeros for the
    // rest.
    std::memcpy(record_bytes, &record, HOST_OBJECT_RECORD_PART);
}

Archi_object::Archi_object(const Archi_object& other) : Archi_memo(other), Archi_lib_part(other)
{
    std::memcpy(record_bytes, other.record_bytes, sizeof record_bytes);
    // The loaded state is carried over explicitly, so the copy counts as loaded exactly when the
    // source does.
    set_loaded(other.is_loaded());
}

Archi_object::Archi_object(const host_element& record, const host_element_memo& memo, Archi_drawing* drawing)
    : Archi_object(record, drawing, nullptr)
{
    // The object counts as loaded only if the memo's parameter handle could be read.
    set_loaded(read_parameter_handle(memo.handles[HOST_MEMO_PARAMS]));
}

Archi_object::~Archi_object() = default;

Archi_element* Archi_object::create_from_record(const host_element& record, Archi_drawing* drawing,
                                                const host_neig* neig)
{
    return new (std::nothrow) Archi_object(record, drawing, neig);
}

Archi_element* Archi_object::create_from_lib_part(const host_libpart& libpart, std::int32_t variation)
{
    host_element record;
    host_element_memo memo;
    if (!read_lib_part_defaults(HOST_TYPE_OBJECT, variation, record, memo))
        return nullptr;
    // The index is put in before construction, since the constructor passes the record's index on
    // to its base. Set later, the base would have been built for the default part.
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offsetof(host_object_record, library_index),
                &libpart.index, sizeof libpart.index);
    auto* made = new (std::nothrow) Archi_object(record, nullptr, nullptr);
    if (made != nullptr)
    {
        // The tool defaults may carry a rotation or a mirroring; a new object starts with neither.
        made->set_angle(0.0);
        made->set_mirrored(false);
    }
    // The memo is released whether or not the allocation succeeded, since the object does not take
    // it over.
    host().host_element_memo_dispose(&memo);
    return made;
}

Archi_object* Archi_object::create_from_defaults(std::int32_t variation)
{
    host_element record;
    host_element_memo memo;
    if (!read_lib_part_defaults(HOST_TYPE_OBJECT, variation, record, memo))
        return nullptr;
    auto* made = new (std::nothrow) Archi_object(record, nullptr, nullptr);
    if (made != nullptr)
    {
        made->set_angle(0.0);
        made->set_mirrored(false);
        // Not loaded: the first ensure_loaded keeps this list.
        made->read_parameter_handle(memo.handles[HOST_MEMO_PARAMS]);
        made->set_loaded(false);
    }
    host().host_element_memo_dispose(&memo);
    return made;
}

void register_object_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_OBJECT] = &Archi_object::create_from_record;
}

// ---- host writing and reading

bool Archi_object::build_memo(host_element_memo& memo)
{
    // The object's own parameters come first. If they cannot be written, the partly filled memo is
    // disposed and the memo is fetched by get_memo instead.
    if (write_to_host_memo(memo))
        return true;
    host().host_element_memo_dispose(&memo);
    return get_memo(memo);
}

host_element Archi_object::full_record() const
{
    host_element record{};
    std::memcpy(&record, record_bytes, HOST_OBJECT_RECORD_PART);
    return record;
}

void Archi_object::take_back(const host_element& record)
{
    std::memcpy(record_bytes, &record, HOST_OBJECT_RECORD_PART);
}

// One write to the host. A memo passed in stays the caller's; without one a local memo is built
// and disposed here on both outcomes. Without a mask the record itself is passed in its place.
bool Archi_object::write_core(const host_element* mask, host_element_memo* memo)
{
    host_element_memo local{};
    const bool own_memo = memo == nullptr;
    if (own_memo)
    {
        if (!build_memo(local))
        {
            host().host_element_memo_dispose(&local);
            return false;
        }
        memo = &local;
    }
    host_element record = full_record();
    const bool written = write_to_host(record, mask != nullptr ? mask : &record, memo);
    // Done on failure too, so the kept bytes match the record as it came back from the call.
    take_back(record);
    if (own_memo)
        host().host_element_memo_dispose(&local);
    return written;
}

// With follow_up the object is written, its current parameters are loaded, and it is written a
// second time. Each step must succeed for the next to run, so false may also mean that the first
// write did reach the host.
bool Archi_object::store_ext(const host_element* mask, host_element_memo* memo, bool follow_up)
{
    if (!follow_up)
        return write_core(mask, memo);
    if (!write_core(mask, memo))
        return false;
    // An object without an index is looked up first, because the parameters are loaded from the
    // element in the host.
    if (get_index() == 0 && !find_in_host())
        return false;
    if (!load_current_parameters())
        return false;
    return write_core(mask, memo);
}

bool Archi_object::store(const host_element* templ, host_element_memo* memo)
{
    return store_ext(templ, memo, true);
}

bool Archi_object::create_core(Archi_drawing* drawing)
{
    host_element_memo memo{};
    if (!build_memo(memo))
    {
        host().host_element_memo_dispose(&memo);
        return false;
    }
    host_element record = full_record();
    const bool created = create_in_host(record, &memo, drawing);
    // Copies the record back so that whatever the host filled in while creating is kept.
    take_back(record);
    host().host_element_memo_dispose(&memo);
    return created;
}

bool Archi_object::create_ext(Archi_drawing* drawing, bool follow_up)
{
    if (!follow_up)
        return create_core(drawing);
    // The chain stops at the first failure: if loading the parameters fails, the element has been
    // created although the result is false.
    return create_core(drawing) && load_current_parameters() && write_core(nullptr, nullptr);
}

bool Archi_object::create(Archi_drawing* drawing)
{
    return create_ext(drawing, true);
}

bool Archi_object::change_with_memo(Archi_drawing* drawing)
{
    host_element_memo memo{};
    if (!build_memo(memo))
    {
        host().host_element_memo_dispose(&memo);
        return false;
    }
    host_element record = full_record();
    const bool changed = change_in_host(record, &memo, drawing);
    take_back(record);
    host().host_element_memo_dispose(&memo);
    return changed;
}

bool Archi_object::store_as_default(Archi_drawing* drawing)
{
    host_element_memo memo{};
    if (!build_memo(memo))
    {
        host().host_element_memo_dispose(&memo);
        return false;
    }
    host_element record = full_record();
    // The record is not taken back here: storing the default leaves this object's own bytes alone.
    const bool stored = Archi_element::store_as_default(record, &memo, drawing);
    host().host_element_memo_dispose(&memo);
    return stored;
}

bool Archi_object::save_as_lib_part_defaults(bool make_tool_default)
{
    host_element_memo memo{};
    if (!build_memo(memo))
    {
        host().host_element_memo_dispose(&memo);
        return false;
    }
    bool saved = false;
    if (Archi_libpart_definition* definition = get_definition())
    {
        saved = definition->save_default_parameters(memo);
        // The tool default is set only after the part's own defaults were saved, and the result
        // then covers both steps.
        if (saved && make_tool_default)
            saved = definition->set_as_object_default(memo);
    }
    host().host_element_memo_dispose(&memo);
    return saved;
}

bool Archi_object::copy_element_memo(host_element_memo& memo)
{
    // The memo is cleared without being disposed, so it must hold no handles on entry. On success
    // the caller disposes it.
    memo = host_element_memo{};
    if (write_to_host_memo(memo))
        return true;
    host().host_element_memo_dispose(&memo);
    return get_memo(memo);
}

bool Archi_object::replace_parameters(GSHandle handle)
{
    if (!ensure_loaded())
        return false;
    // Reading a handle may alter the loaded flag, so it is remembered and put back: after a
    // successful ensure_loaded the new list must not be loaded over.
    const bool was_loaded = is_loaded();
    const bool read = read_parameter_handle(handle);
    set_loaded(was_loaded);
    return read;
}

void Archi_object::set_record(const host_element& record)
{
    std::memcpy(record_bytes, &record, HOST_OBJECT_RECORD_PART);
    set_head(record.head);
}

bool Archi_object::reload()
{
    host_element record{};
    if (!Archi_element::reload(record))
        return false;
    // The bytes and the head are kept in two places, so both are refreshed; on failure neither is
    // touched.
    take_back(record);
    set_head(record.head);
    return true;
}

// ---- element queries

Archi_attribute* Archi_object::get_fill_attribute(std::int32_t)
{
    return current_project()->get_spec_cache()->cached_attribute(
        static_cast<std::int16_t>(static_cast<std::uint16_t>(object().fill)), HOST_ATTR_FILL);
}

std::int16_t Archi_object::get_fill_index(std::int32_t)
{
    return object().fill;
}

bool Archi_object::get_length(double& value)
{
    value = object().x_scale * get_nominal_a();
    return true;
}

bool Archi_object::get_width(double& value)
{
    value = object().y_scale * get_nominal_b();
    return true;
}

bool Archi_object::get_height(double& value)
{
    // The height is the part's "zzyzx" parameter, not a record field. A part without it, or with
    // one that is not a length, gives false.
    auto* zzyzx = dynamic_cast<Archi_length_parameter*>(find_parameter("zzyzx"));
    return zzyzx != nullptr && zzyzx->get_value(value, 0, 0);
}

// The middle of the line from the position to get_x_end, not of the outline. From (2, 1) to (5, 1)
// it is (3.5, 1); the point's z is left as it was.
bool Archi_object::get_centre(Archi_point& centre)
{
    const Archi_point start = get_position();
    const Archi_point end = get_x_end();
    centre.set_x(start.get_x() + (end.get_x() - start.get_x()) / 2);
    centre.set_y(start.get_y() + (end.get_y() - start.get_y()) / 2);
    return true;
}

std::string Archi_object::get_short_string()
{
    const char* text = object().short_text;
    // The read stops at the field's end when no zero is found.
    return std::string(text, strnlen(text, sizeof object().short_text));
}

void Archi_object::set_short_string(const std::string& text)
{
    char* field = object().short_text;
    std::memset(field, 0, sizeof object().short_text);
    // At most 15 bytes are taken, so a text of 20 keeps its first 15; clearing the field
    // beforehand removes the rest of a longer old text.
    std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), 15));
    set_modified();
}

bool Archi_object::uses_pen(const Archi_attribute* attribute)
{
    const std::int16_t v = signed_index(attribute);
    const host_object_record& o = object();
    // One match among the four pens is enough.
    return v == o.pen || v == o.pen_2 || v == o.pen_3 || v == o.pen_4;
}

bool Archi_object::uses_material(const Archi_attribute* attribute)
{
    return signed_index(attribute) == object().material;
}

bool Archi_object::uses_line_type(const Archi_attribute* attribute)
{
    return signed_index(attribute) == object().line_type;
}

bool Archi_object::uses_fill(const Archi_attribute* attribute)
{
    return signed_index(attribute) == object().fill;
}

bool Archi_object::uses_composite(const Archi_attribute* attribute)
{
    // Composites share the fill field, so this answers the same as uses_fill, and set_composite
    // replaces the fill.
    return signed_index(attribute) == object().fill;
}

void Archi_object::set_pen(const Archi_attribute* attribute)
{
    const std::int16_t v = signed_index(attribute);
    host_object_record& o = object();
    // All four pens change together here; the set_pen_attribute family below changes one at a
    // time.
    o.pen = o.pen_2 = o.pen_3 = o.pen_4 = v;
    set_modified();
}

// Each setter stores the attribute's signed index in one record field and marks the object
// modified. Several names write the same field, so the later call wins.
#define ARCHI_OBJECT_FIELD_SETTER(name, field)                                                               \
    void Archi_object::name(const Archi_attribute* attribute)                                                \
    {                                                                                                        \
        object().field = signed_index(attribute);                                                            \
        set_modified();                                                                                      \
    }

ARCHI_OBJECT_FIELD_SETTER(set_material, material)
ARCHI_OBJECT_FIELD_SETTER(set_line_type, line_type)
ARCHI_OBJECT_FIELD_SETTER(set_fill, fill)
ARCHI_OBJECT_FIELD_SETTER(set_composite, fill)
ARCHI_OBJECT_FIELD_SETTER(set_material_attribute, material)
ARCHI_OBJECT_FIELD_SETTER(set_fill_attribute, fill)
ARCHI_OBJECT_FIELD_SETTER(set_fill_attribute_2, fill)
ARCHI_OBJECT_FIELD_SETTER(set_line_type_attribute, line_type)
ARCHI_OBJECT_FIELD_SETTER(set_pen_attribute, pen)
ARCHI_OBJECT_FIELD_SETTER(set_pen_2_attribute, pen_2)
ARCHI_OBJECT_FIELD_SETTER(set_pen_3_attribute, pen_3)
ARCHI_OBJECT_FIELD_SETTER(set_pen_4_attribute, pen_4)
#undef ARCHI_OBJECT_FIELD_SETTER

// ---- geometry and fields

Archi_point Archi_object::get_position() const
{
    return Archi_point(object().position[0], object().position[1], object().elevation);
}

void Archi_object::set_angle(double angle)
{
    // In radians, as get_x_end passes it straight to the cosine and sine.
    object().angle = angle;
    set_modified();
}

void Archi_object::set_mirrored(bool mirrored)
{
    object().mirrored = mirrored ? 1 : 0;
    set_modified();
}

bool Archi_object::x_scale_is_length()
{
    auto* definition = dynamic_cast<Archi_object_definition*>(get_definition());
    // A missing definition, or one that is not an object definition, counts as true: the scale is
    // then taken as the length itself.
    return definition == nullptr || definition->detail_flag();
}

double Archi_object::get_x_length()
{
    // With x_scale 2 and get_nominal_a 1.5 the result is 3 when the scale is a factor, and 2 when
    // it is already a length.
    return object().x_scale * (x_scale_is_length() ? 1.0 : get_nominal_a());
}

Archi_point Archi_object::get_x_end()
{
    const double length = get_x_length();
    double angle = object().angle;
    if (is_mirrored())
        angle += M_PI;
    const Archi_point start = get_position();
    return Archi_point(start.get_x() + length * std::cos(angle), start.get_y() + length * std::sin(angle),
                       start.get_z());
}

double Archi_object::get_elevation(bool absolute)
{
    if (!absolute)
        return object().elevation;
    // Read afresh: stories may have moved since the project's list was loaded. A story the host no
    // longer lists gives the empty record, level 0.
    story_list stories;
    // An elevation of 0.9 on a story at level 3 gives 3.9.
    return object().elevation + stories.find_story(get_floor_index()).get_level();
}

bool Archi_object::set_height(double height)
{
    auto* zzyzx = dynamic_cast<Archi_length_parameter*>(find_parameter("zzyzx"));
    // Changes only the parameter list; the host sees the new height at the next store or change.
    return zzyzx != nullptr && zzyzx->set_value(height, 0, 0, false);
}

// Drags the element in the host by a one-entry handle holding its identity, with the edit running
// from the present position to the target.
bool Archi_object::move_to(const Archi_point& target)
{
    GSHandle neigs = BMAllocateHandle(sizeof(host_neig), ALLOCATE_CLEAR, 0);
    if (neigs == nullptr)
        return false;
    host_neig neig{};
    neig.neig_id = object_neig_id;
    neig.guid = get_guid();
    std::memcpy(*neigs, &neig, sizeof neig);
    host_edit_params edit{};
    edit.edit_type = host_fourcc("DRAG");
    edit.with_delete = 1;
    edit.begin[0] = object().position[0];
    edit.begin[1] = object().position[1];
    edit.begin[2] = object().elevation;
    edit.end[0] = target.get_x();
    edit.end[1] = target.get_y();
    edit.end[2] = target.get_z();
    const bool moved = host().host_element_edit(neigs, 1, &edit) == NoError;
    // The handle is released before the result is looked at, so both outcomes free it.
    BMKillHandle(&neigs);
    // The kept position follows only a move that the host accepted, so the two do not drift apart.
    if (moved)
        set_position(target);
    return moved;
}

void Archi_object::set_layer_attribute(const Archi_attribute* layer)
{
    // A null layer leaves the present one unchanged.
    if (layer == nullptr)
        return;
    Archi_element::set_layer(static_cast<std::int16_t>(static_cast<std::uint16_t>(signed_index(layer))));
}

void Archi_object::set_position(Archi_point point)
{
    object().position[0] = point.get_x();
    object().position[1] = point.get_y();
    object().elevation = point.get_z();
    // All three coordinates are replaced, the elevation included, so the point's z must be
    // relative to the story as get_position returns it.
    set_modified();
}

// Returns a layer object that the caller must delete, whether it was found or made; null when
// there is no project, no cache or no new layer.
Archi_layer* Archi_object::find_or_create_layer(const std::string& name)
{
    project_services* project = current_project();
    Archi_spec_cache* cache = project != nullptr ? project->get_spec_cache() : nullptr;
    if (cache == nullptr)
        return nullptr;
    host_attribute_record record{};
    if (cache->find_by_name(name, HOST_ATTR_LAYER, record))
        return new Archi_layer(record, cache);
    // The search left the record prepared with the type and the name: the new layer is made from it.
    std::unique_ptr<Archi_layer> made(Archi_layer().create(record, cache));
    if (made == nullptr)
        return nullptr;
    (void)made->store(cache);
    return made.release();
}

// ---- hotspots

bool Archi_object::get_hotspot(std::int32_t number, Archi_dimension_point& point)
{
    host_dimension_point record{};
    // Hotspot numbers start at 1 in the loops below; a number the host cannot supply gives false
    // and leaves the point unchanged, which is what ends those loops.
    if (!neig_dimension_point(object_neig_id, HOST_TYPE_OBJECT, get_index(), get_guid(), number, record))
        return false;
    point = Archi_dimension_point(record);
    return true;
}

// Goes through the hotspots in number order and keeps the best by the given comparison. A limit of
// 0 means no limit. The comparison must be strict, so that of equal points the lowest number wins;
// without hotspots out is left untouched.
template <typename Better>
bool Archi_object::find_hotspot(Archi_point& out, std::int32_t limit, Better better)
{
    bool found = false;
    Archi_point best;
    for (std::int32_t n = 1;; ++n)
    {
        Archi_dimension_point point;
        if (!get_hotspot(n, point) || (limit != 0 && n > limit))
            break;
        // Only x and y are taken over, so a hotspot's height plays no part in the result.
        const Archi_point candidate(point.get_location()[0], point.get_location()[1]);
        // The first point is accepted without comparing, since best holds nothing real yet.
        if (!found || better(candidate, best))
            best = candidate;
        found = true;
    }
    if (found)
        out = best;
    return found;
}

namespace
{
// Strictly better by the primary key, or equal in it and strictly better by the secondary one.
template <typename Primary, typename Secondary> auto by_keys(Primary primary, Secondary secondary)
{
    // With (0, 2), (0, 1) and (3, 0), smaller x then smaller y picks (0, 1), while smaller y then
    // smaller x picks (3, 0). The keys compare exactly, so the second counts only for identical
    // first coordinates.
    return [=](const Archi_point& c, const Archi_point& b)
    { return primary(c, b) < 0 || (primary(c, b) == 0 && secondary(c, b) < 0); };
}
int smaller_x(const Archi_point& c, const Archi_point& b)
{
    return c.get_x() < b.get_x() ? -1 : c.get_x() == b.get_x() ? 0 : 1;
}
int larger_x(const Archi_point& c, const Archi_point& b)
{
    return -smaller_x(c, b);
}
int smaller_y(const Archi_point& c, const Archi_point& b)
{
    return c.get_y() < b.get_y() ? -1 : c.get_y() == b.get_y() ? 0 : 1;
}
int larger_y(const Archi_point& c, const Archi_point& b)
{
    return -smaller_y(c, b);
}
double rounded(double value)
{
    // Rounds to five decimals: 1.234567 becomes 123456.7, plus 0.500001 and floored 123457, so
    // 1.23457. The tiny excess over one half lifts values that fall just short of a tie.
    return std::floor(value * 1e5 + 0.500001) / 1e5;
}
} // namespace

// In this and the next seven searches the first word of the name is the primary key and the second
// only breaks ties, so left_bottom and bottom_left can give different points.
bool Archi_object::find_hotspot_left_bottom(Archi_point& out, std::int32_t limit)
{
    return find_hotspot(out, limit, by_keys(smaller_x, smaller_y));
}
bool Archi_object::find_hotspot_left_top(Archi_point& out, std::int32_t limit)
{
    return find_hotspot(out, limit, by_keys(smaller_x, larger_y));
}
bool Archi_object::find_hotspot_right_bottom(Archi_point& out, std::int32_t limit)
{
    return find_hotspot(out, limit, by_keys(larger_x, smaller_y));
}
bool Archi_object::find_hotspot_right_top(Archi_point& out, std::int32_t limit)
{
    return find_hotspot(out, limit, by_keys(larger_x, larger_y));
}
bool Archi_object::find_hotspot_top_left(Archi_point& out, std::int32_t limit)
{
    return find_hotspot(out, limit, by_keys(larger_y, smaller_x));
}
bool Archi_object::find_hotspot_top_right(Archi_point& out, std::int32_t limit)
{
    return find_hotspot(out, limit, by_keys(larger_y, larger_x));
}
bool Archi_object::find_hotspot_bottom_left(Archi_point& out, std::int32_t limit)
{
    return find_hotspot(out, limit, by_keys(smaller_y, smaller_x));
}
bool Archi_object::find_hotspot_bottom_right(Archi_point& out, std::int32_t limit)
{
    return find_hotspot(out, limit, by_keys(smaller_y, larger_x));
}

bool Archi_object::find_hotspot_nearest(const Archi_point& p, Archi_point& out, std::int32_t limit)
{
    // Plain distance in plan without rounding, so the smallest difference decides.
    return find_hotspot(out, limit,
                        [&](const Archi_point& c, const Archi_point& b)
                        { return p.distance_2d(c) < p.distance_2d(b); });
}

bool Archi_object::find_hotspot_nearest_x(const Archi_point& p, Archi_point& out, std::int32_t limit)
{
    // Nearest by x distance, with the y distance for ties. Rounding makes near-equal distances
    // tie: from (0, 0), the points (1.000001, 5) and (1.000002, 2) both count as 1 away in x, and
    // the second wins by its y.
    return find_hotspot(out, limit,
                        [&](const Archi_point& c, const Archi_point& b)
                        {
                            const double cdx = rounded(std::fabs(c.get_x() - p.get_x())),
                                         bdx = rounded(std::fabs(b.get_x() - p.get_x()));
                            const double cdy = rounded(std::fabs(c.get_y() - p.get_y())),
                                         bdy = rounded(std::fabs(b.get_y() - p.get_y()));
                            return bdx > cdx || (bdx == cdx && bdy > cdy);
                        });
}

bool Archi_object::find_hotspot_nearest_y(const Archi_point& p, Archi_point& out, std::int32_t limit)
{
    // The same rule with the axes exchanged: the rounded y distance leads and the x distance
    // settles ties.
    return find_hotspot(out, limit,
                        [&](const Archi_point& c, const Archi_point& b)
                        {
                            const double cdx = rounded(std::fabs(c.get_x() - p.get_x())),
                                         bdx = rounded(std::fabs(b.get_x() - p.get_x()));
                            const double cdy = rounded(std::fabs(c.get_y() - p.get_y())),
                                         bdy = rounded(std::fabs(b.get_y() - p.get_y()));
                            return bdy > cdy || (bdy == cdy && bdx > cdx);
                        });
}

// Here limit is a plain upper bound: 0 reads no hotspot and returns the box as constructed, unlike
// in find_hotspot, where 0 means all.
Archi_rect Archi_object::get_hotspot_bounds(std::int32_t limit)
{
    Archi_rect box;
    Archi_point low, high;
    for (std::int32_t n = 1; n <= limit; ++n)
    {
        Archi_dimension_point point;
        if (!get_hotspot(n, point))
            break;
        const double x = point.get_location()[0], y = point.get_location()[1];
        // The first hotspot sets both corners; starting from default points could stretch the box
        // to a place where no hotspot lies.
        if (n == 1)
            low = high = Archi_point(x, y);
        else
        {
            low = Archi_point(std::min(low.get_x(), x), std::min(low.get_y(), y));
            high = Archi_point(std::max(high.get_x(), x), std::max(high.get_y(), y));
        }
        // Set in each round, so the box is complete for the points read so far when the hotspots
        // end before the limit.
        box.set_min(low);
        box.set_max(high);
    }
    return box;
}

Archi_point Archi_object::get_hotspot_centre(std::int32_t limit)
{
    const Archi_rect box = get_hotspot_bounds(limit);
    const double min_x = box.min_coordinate(0), max_x = box.max_coordinate(0);
    const double min_y = box.min_coordinate(1), max_y = box.max_coordinate(1);
    // The middle of the bounding box, not the mean of the points: x from 1 to 4 gives 2.5 however
    // the hotspots are spread. The height is set to 0.
    return Archi_point(min_x + (max_x - min_x) / 2, min_y + (max_y - min_y) / 2, 0);
}
} // namespace Archi_frame
