// The attribute fields of columns, beams, zones and hotspots: which fields each kind's setter writes
// and its query reads (composites negated), and the one field each single-field setter writes.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/elements/archi_beam.h"
#include "framework/elements/archi_column.h"
#include "framework/elements/archi_hotspot.h"
#include "framework/elements/archi_zone.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_comp_wall.h"
#include "posts_fixture.h"

using namespace Archi_frame;

namespace
{
using field_offsets = std::map<std::string, std::size_t>;

// Expands to one map entry, the field's name as text and its byte offset in the record, so that
// the tables below can name fields by string and the tests can read them without knowing the
// record type.
#define FIELD(record, name)                                                                                  \
    {                                                                                                        \
#name, offsetof(record, name)                                                                        \
    }
// The tests look only at the fields listed in these tables. A field added to a record must be
// added here too, or a setter that writes it by mistake goes unnoticed.
const field_offsets column_fields = {
    FIELD(host_column_record, pen_1),     FIELD(host_column_record, fill_side_0),
    FIELD(host_column_record, pen_2),     FIELD(host_column_record, pen_3),
    FIELD(host_column_record, pen_4),     FIELD(host_column_record, fill_side_1),
    FIELD(host_column_record, pen_5),     FIELD(host_column_record, pen_6),
    FIELD(host_column_record, line_type), FIELD(host_column_record, material)};
const field_offsets beam_fields = {FIELD(host_beam_record, pen_1),      FIELD(host_beam_record, line_type_1),
                                   FIELD(host_beam_record, pen_2),      FIELD(host_beam_record, line_type_2),
                                   FIELD(host_beam_record, pen_3),      FIELD(host_beam_record, pen_4),
                                   FIELD(host_beam_record, pen_5),      FIELD(host_beam_record, fill),
                                   FIELD(host_beam_record, material_1), FIELD(host_beam_record, material_2),
                                   FIELD(host_beam_record, material_3), FIELD(host_beam_record, material_4),
                                   FIELD(host_beam_record, material_5), FIELD(host_beam_record, line_type_3)};
const field_offsets zone_fields = {FIELD(host_zone_record, pen), FIELD(host_zone_record, zone_category)};
const field_offsets hotspot_fields = {FIELD(host_hotspot_record, pen)};
#undef FIELD

// An element of the class, made from a record, with its attribute fields by name.
struct subject
{
    std::unique_ptr<Archi_element> element;
    // Points into the element's own record, so it is valid only as long as the element lives and
    // it shows later changes made by the setters.
    const void* record = nullptr;
    const field_offsets* fields = nullptr;

    // Copies the two bytes at the field's offset, which needs neither the record's type nor an
    // aligned pointer. A name that is not in the table makes at() throw, so a misspelt row cannot
    // read some other field.
    std::int16_t field(const std::string& name) const
    {
        std::int16_t value = 0;
        std::memcpy(&value, static_cast<const char*>(record) + fields->at(name), sizeof value);
        return value;
    }
};

template <class W> subject make_as(const host_element& full, const field_offsets& fields)
{
    auto element = std::make_unique<W>(full, nullptr, nullptr);
    // Taken before the element is moved into the result, since the local pointer is null after the
    // move. The address stays good because only the pointer moves, not the object on the heap.
    const void* record = &element->get_record();
    return {std::move(element), record, &fields};
}

// The default record is all zeros, so a field that differs from 0 after a setter was written by
// it. A name other than the first three makes a hotspot.
subject make(const std::string& name, const host_element& full = host_element{})
{
    if (name == "column")
        return make_as<Archi_column>(full, column_fields);
    if (name == "beam")
        return make_as<Archi_beam>(full, beam_fields);
    if (name == "zone")
        return make_as<Archi_zone>(full, zone_fields);
    return make_as<Archi_hotspot>(full, hotspot_fields);
}

// Must choose the same table as make() for every name, including the fall-through to the hotspot,
// because offsets from here are used to fill records that make() then wraps.
const field_offsets& fields_of(const std::string& name)
{
    return name == "column" ? column_fields
           : name == "beam" ? beam_fields
           : name == "zone" ? zone_fields
                            : hotspot_fields;
}

// Gives setters of different classes one signature, so that they fit in one table. The cast is to
// a reference and throws std::bad_cast when a row pairs a setter with an element of another class.
template <class W>
std::function<void(Archi_element&, const Archi_attribute*)> call(void (W::*setter)(const Archi_attribute*))
{
    return [setter](Archi_element& e, const Archi_attribute* a) { (dynamic_cast<W&>(e).*setter)(a); };
}

class posts_attributes_test : public posts_test
{
  protected:
    // The seven indices all differ and none is 0, so a wrong value in a field shows which wrapper
    // it came from, and 0 can stand for a field left alone.
    const Archi_pen pen = attribute<Archi_pen>(6);
    const Archi_material material = attribute<Archi_material>(7);
    const Archi_line_type line_type = attribute<Archi_line_type>(8);
    const Archi_fill_type fill = attribute<Archi_fill_type>(4);
    const Archi_comp_wall composite = attribute<Archi_comp_wall>(3);
    const Archi_zone_cat category = attribute<Archi_zone_cat>(5);
    const Archi_font font = attribute<Archi_font>(2);
};

TEST_F(posts_attributes_test, each_kind_writes_and_reads_its_fields)
{
    // An empty field list says that the kind does not take this attribute: nothing may be written,
    // the query must answer false and the element must stay unmodified.
    struct row
    {
        const char* element;
        const Archi_attribute* attribute;
        std::int16_t stored;
        std::vector<std::string> fields;
    };
    const std::vector<std::string> fills{"fill_side_0", "fill_side_1"};
    // Fills and composites share the column's two fill fields and are told apart by sign: fill 4
    // is stored as 4, composite 3 as -3. The beam has a fill field but takes no composite. Its pen
    // row leaves out pen_2, which must therefore stay 0.
    const row rows[] = {
        {"column", &pen, 6, {"pen_1", "pen_2", "pen_3", "pen_4", "pen_5", "pen_6"}},
        {"column", &material, 7, {"material"}},
        {"column", &line_type, 8, {"line_type"}},
        {"column", &fill, 4, fills},
        {"column", &composite, -3, fills},
        {"column", &category, 0, {}},
        {"beam", &pen, 6, {"pen_1", "pen_3", "pen_4", "pen_5"}},
        {"beam", &material, 7, {"material_1", "material_2", "material_3", "material_4", "material_5"}},
        {"beam", &line_type, 8, {"line_type_1", "line_type_2", "line_type_3"}},
        {"beam", &fill, 4, {"fill"}},
        {"beam", &composite, 0, {}},
        {"zone", &pen, 6, {"pen"}},
        {"zone", &category, 5, {"zone_category"}},
        {"zone", &material, 0, {}},
        {"zone", &font, 0, {}},
        {"hotspot", &pen, 6, {"pen"}},
        {"hotspot", &fill, 0, {}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(std::string(r.element) + " " + std::to_string(r.attribute->get_type_id()));
        subject s = make(r.element);
        EXPECT_FALSE(s.element->is_modified());
        s.element->set_attribute(r.attribute);
        // Goes through all fields of the kind and not only those of the row, so a stray write
        // fails as well. For the column and fill 4, both fill sides must hold 4 and the other
        // eight fields 0.
        for (const auto& [name, offset] : *s.fields)
        {
            const bool written = std::find(r.fields.begin(), r.fields.end(), name) != r.fields.end();
            EXPECT_EQ(s.field(name), written ? r.stored : 0) << name;
        }
        EXPECT_EQ(s.element->uses_attribute(r.attribute), !r.fields.empty());
        EXPECT_EQ(s.element->is_modified(), !r.fields.empty()) << "a setter marks the element";
        // Each field of the kind answers the query by itself.
        for (const std::string& name : r.fields)
        {
            host_element full{};
            // Puts the value into one field of a fresh record. The query above ran with all the
            // row's fields set, so it would pass even if it looked at material_1 alone; here such
            // a query fails at material_2.
            std::memcpy(reinterpret_cast<char*>(&full) + fields_of(r.element).at(name), &r.stored,
                        sizeof r.stored);
            EXPECT_TRUE(make(r.element, full).element->uses_attribute(r.attribute)) << name;
        }
    }
    // The beam's pen 2 alone answers no pen query.
    host_beam_record only_pen_2{};
    // The loop above shows only that the setter skips this field; this shows that the query skips
    // it too, even when it holds the very index asked for.
    only_pen_2.pen_2 = 6;
    EXPECT_FALSE(make("beam", full_of(only_pen_2)).element->uses_attribute(&pen));
}

TEST_F(posts_attributes_test, each_single_field_setter_writes_its_one_field)
{
    struct row
    {
        const char* element;
        std::function<void(Archi_element&, const Archi_attribute*)> set;
        const Archi_attribute* attribute;
        std::int16_t stored;
        const char* field;
    };
    // Each setter is paired with the single field it may change. The beam's set_pen_2 does write
    // pen_2, the field that set_attribute() passes over, and the column's fill and composite
    // setters for one side write the same field with opposite signs.
    const row rows[] = {
        {"column", call(&Archi_column::set_fill_1), &fill, 4, "fill_side_0"},
        {"column", call(&Archi_column::set_composite_1), &composite, -3, "fill_side_0"},
        {"column", call(&Archi_column::set_fill_2), &fill, 4, "fill_side_1"},
        {"column", call(&Archi_column::set_composite_2), &composite, -3, "fill_side_1"},
        {"column", call(&Archi_column::set_line_type_1), &line_type, 8, "line_type"},
        {"column", call(&Archi_column::set_material_1), &material, 7, "material"},
        {"column", call(&Archi_column::set_pen_1), &pen, 6, "pen_1"},
        {"column", call(&Archi_column::set_pen_2), &pen, 6, "pen_2"},
        {"column", call(&Archi_column::set_pen_3), &pen, 6, "pen_3"},
        {"column", call(&Archi_column::set_pen_4), &pen, 6, "pen_4"},
        {"column", call(&Archi_column::set_pen_5), &pen, 6, "pen_5"},
        {"column", call(&Archi_column::set_pen_6), &pen, 6, "pen_6"},
        {"beam", call(&Archi_beam::set_fill_1), &fill, 4, "fill"},
        {"beam", call(&Archi_beam::set_line_type_1), &line_type, 8, "line_type_1"},
        {"beam", call(&Archi_beam::set_line_type_2), &line_type, 8, "line_type_2"},
        {"beam", call(&Archi_beam::set_line_type_3), &line_type, 8, "line_type_3"},
        {"beam", call(&Archi_beam::set_material_1), &material, 7, "material_1"},
        {"beam", call(&Archi_beam::set_material_2), &material, 7, "material_2"},
        {"beam", call(&Archi_beam::set_material_3), &material, 7, "material_3"},
        {"beam", call(&Archi_beam::set_material_4), &material, 7, "material_4"},
        {"beam", call(&Archi_beam::set_material_5), &material, 7, "material_5"},
        {"beam", call(&Archi_beam::set_pen_1), &pen, 6, "pen_1"},
        {"beam", call(&Archi_beam::set_pen_2), &pen, 6, "pen_2"},
        {"beam", call(&Archi_beam::set_pen_3), &pen, 6, "pen_3"},
        {"beam", call(&Archi_beam::set_pen_4), &pen, 6, "pen_4"},
        {"beam", call(&Archi_beam::set_pen_5), &pen, 6, "pen_5"},
        {"zone", call(&Archi_zone::set_pen_1), &pen, 6, "pen"},
        {"zone", call(&Archi_zone::set_zone_category_1), &category, 5, "zone_category"},
        {"hotspot", call(&Archi_hotspot::set_pen_1), &pen, 6, "pen"},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(std::string(r.element) + " " + r.field);
        subject s = make(r.element);
        r.set(*s.element, r.attribute);
        // The name is a std::string, so this compares text and not pointers. Every field other
        // than the row's must still be 0, which catches a setter that writes its neighbour or the
        // whole group.
        for (const auto& [name, offset] : *s.fields)
            EXPECT_EQ(s.field(name), name == r.field ? r.stored : 0) << name;
        // No row is empty here, so each setter has to mark its element.
        EXPECT_TRUE(s.element->is_modified());
    }
}
} // namespace
