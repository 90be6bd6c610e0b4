// The attribute fields of slabs, roofs and meshes: which fields each kind's setter writes and its
// query reads, composites negated, the single-field setters, and the short text.
#include <functional>
#include <map>
#include <string>

#include "framework/elements/archi_mesh.h"
#include "framework/elements/archi_roof.h"
#include "framework/elements/archi_slab.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_comp_wall.h"
#include "polygon_element_fixture.h"

using namespace Archi_frame;

namespace
{
using field_map = std::map<std::string, std::int16_t*>;

// Slab and roof records are separate types with the same field names, so one template serves both.
// The map holds pointers into the record passed in, so it must not outlive that record; writing
// through a pointer changes the element directly.
template <class R> field_map plate_fields(R& r)
{
    return {{"pen_1", &r.pen_1},           {"line_type", &r.line_type},   {"fill", &r.fill_or_composite},
            {"pen_2", &r.pen_2},           {"pen_3", &r.pen_3},           {"pen_4", &r.pen_4},
            {"material_1", &r.material_1}, {"material_2", &r.material_2}, {"material_3", &r.material_3}};
}

// The mesh record needs its own list because it has a fifth pen and calls its fill field by
// another name. The key "fill" is the same as for plates, so the test tables can treat the three
// kinds alike.
field_map mesh_fields(host_mesh_record& r)
{
    return {{"pen_1", &r.pen_1},           {"pen_2", &r.pen_2},
            {"line_type", &r.line_type},   {"fill", &r.fill},
            {"pen_3", &r.pen_3},           {"pen_4", &r.pen_4},
            {"pen_5", &r.pen_5},           {"material_1", &r.material_1},
            {"material_2", &r.material_2}, {"material_3", &r.material_3}};
}

// An element of the class with its attribute fields by name.
struct subject
{
    // Held by pointer so that moving a subject leaves the element where it is on the heap. The
    // field pointers lead into that element's record and stay valid for as long as this owner
    // lives.
    std::unique_ptr<Archi_element> element;
    field_map fields;
};

// Builds a fresh, empty element of the named kind. Any name other than "slab" or "roof" yields a
// mesh, so a misspelt name in a table is not reported here.
subject make(const std::string& name)
{
    if (name == "slab")
    {
        // The empty host element leaves the attribute fields at 0, which the tests count on when
        // they expect untouched fields to be 0.
        auto e = std::make_unique<Archi_slab>(host_element{}, nullptr, nullptr);
        // The map is built while e still has its concrete type, because the record accessor
        // belongs to that class and not to the base the subject stores.
        field_map f = plate_fields(e->slab_record());
        return {std::move(e), f};
    }
    if (name == "roof")
    {
        auto e = std::make_unique<Archi_roof>(host_element{}, nullptr, nullptr);
        field_map f = plate_fields(e->roof_record());
        return {std::move(e), f};
    }
    auto e = std::make_unique<Archi_mesh>(host_element{}, nullptr, nullptr);
    field_map f = mesh_fields(e->mesh_record());
    return {std::move(e), f};
}

// Makes an attribute that carries nothing but an index, which is all the setters and queries in
// these tests need from it.
template <typename Wrapper> Wrapper attribute(std::int16_t index)
{
    Wrapper w;
    w.set_index(index);
    return w;
}

// The shared attributes have different indices (6, 7, 8, 4 and 3), so a value found in the wrong
// field shows which attribute it came from.
class polygon_element_attributes_test : public polygon_element_test
{
  protected:
    const Archi_pen pen = attribute<Archi_pen>(6);
    const Archi_material material = attribute<Archi_material>(7);
    const Archi_line_type line_type = attribute<Archi_line_type>(8);
    const Archi_fill_type fill = attribute<Archi_fill_type>(4);
    const Archi_comp_wall composite = attribute<Archi_comp_wall>(3);
};

TEST_F(polygon_element_attributes_test, each_kind_writes_and_reads_its_fields)
{
    // Fonts and cities have no field in these elements. They stand for attributes that must be
    // ignored, with neither a write nor a modified mark.
    const Archi_font font = attribute<Archi_font>(2);
    const Archi_city city = attribute<Archi_city>(2);
    struct row
    {
        const char* element;
        const Archi_attribute* attribute;
        // The value expected in the record, which is not always the attribute's index: a composite
        // with index 3 is stored as -3 in the fill field.
        std::int16_t stored;
        std::vector<std::string> fields;
    };
    const std::vector<std::string> four_pens{"pen_1", "pen_2", "pen_3", "pen_4"};
    const std::vector<std::string> five_pens{"pen_1", "pen_2", "pen_3", "pen_4", "pen_5"};
    const std::vector<std::string> materials{"material_1", "material_2", "material_3"};
    const row rows[] = {
        {"slab", &pen, 6, four_pens},           {"slab", &material, 7, materials},
        {"slab", &line_type, 8, {"line_type"}}, {"slab", &fill, 4, {"fill"}},
        {"slab", &composite, -3, {"fill"}},     {"slab", &font, 0, {}},
        {"roof", &pen, 6, four_pens},           {"roof", &material, 7, materials},
        {"roof", &line_type, 8, {"line_type"}}, {"roof", &fill, 4, {"fill"}},
        {"roof", &composite, -3, {"fill"}},     {"roof", &city, 0, {}},
        {"mesh", &pen, 6, five_pens},           {"mesh", &material, 7, materials},
        {"mesh", &line_type, 8, {"line_type"}}, {"mesh", &fill, 4, {"fill"}},
        {"mesh", &composite, -3, {"fill"}},     {"mesh", &font, 0, {}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(std::string(r.element) + " " + std::to_string(r.attribute->get_type_id()));
        subject s = make(r.element);
        s.element->set_attribute(r.attribute);
        // Walks through all the mapped fields, not just the expected ones, so a setter that also
        // touches a neighbouring field fails. With the slab and the pen, the four pen fields must
        // be 6 and the other five must be 0.
        for (const auto& [name, field] : s.fields)
        {
            const bool written = std::find(r.fields.begin(), r.fields.end(), name) != r.fields.end();
            EXPECT_EQ(*field, written ? r.stored : 0) << name;
        }
        EXPECT_EQ(s.element->uses_attribute(r.attribute), !r.fields.empty());
        EXPECT_EQ(s.element->is_modified(), !r.fields.empty()) << "a setter marks the element";
        // Each field of the kind answers the query by itself.
        for (const std::string& name : r.fields)
        {
            // A fresh element gets the value in a single field, bypassing the setter. After
            // set_attribute all the fields match together, which would hide a query that skips one
            // of them, such as pen_5 of a mesh.
            subject one = make(r.element);
            *one.fields.at(name) = r.stored;
            EXPECT_TRUE(one.element->uses_attribute(r.attribute)) << name;
        }
    }
}

TEST_F(polygon_element_attributes_test, a_fill_and_a_composite_of_one_index_stay_apart)
{
    // Same index as the fixture's composite, so the sign of the stored value is the one thing that
    // tells the two apart.
    const Archi_fill_type fill_3 = attribute<Archi_fill_type>(3);
    for (const char* name : {"slab", "roof", "mesh"})
    {
        SCOPED_TRACE(name);
        subject s = make(name);
        s.element->set_composite(&composite);
        EXPECT_EQ(s.element->get_fill_index(0), -3);
        EXPECT_FALSE(s.element->uses_fill(&fill_3));
        EXPECT_TRUE(s.element->uses_composite(&composite));
        // The sign follows the class of the attribute passed in, not the query used. The composite
        // is compared as -3 and matches through either query, while the fill is compared as 3 and
        // matches through neither.
        EXPECT_TRUE(s.element->uses_fill(&composite)) << "both queries compare the one field";
        EXPECT_FALSE(s.element->uses_composite(&fill_3));
        // Overwrites the same field with 3, so the answers turn round: the fill now matches even
        // through the composite query, and the composite no longer matches.
        s.element->set_fill(&fill_3);
        EXPECT_TRUE(s.element->uses_composite(&fill_3));
        EXPECT_FALSE(s.element->uses_fill(&composite));
        EXPECT_EQ(s.element->get_line_type_index(), 0) << "not answered";
    }
}

TEST_F(polygon_element_attributes_test, the_single_field_setters)
{
    using setter = std::function<void(Archi_element&, const Archi_attribute*)>;
    // Each of these three helpers wraps a member function of one class so that setters of
    // different classes fit in one table. The static_cast is unchecked, so the element name in a
    // row must name the class whose setter it holds.
    auto slab = [](void (Archi_slab::*f)(const Archi_attribute*)) -> setter
    { return [f](Archi_element& e, const Archi_attribute* a) { (static_cast<Archi_slab&>(e).*f)(a); }; };
    auto roof = [](void (Archi_roof::*f)(const Archi_attribute*)) -> setter
    { return [f](Archi_element& e, const Archi_attribute* a) { (static_cast<Archi_roof&>(e).*f)(a); }; };
    auto mesh = [](void (Archi_mesh::*f)(const Archi_attribute*)) -> setter
    { return [f](Archi_element& e, const Archi_attribute* a) { (static_cast<Archi_mesh&>(e).*f)(a); }; };
    struct row
    {
        const char* element;
        setter set;
        const Archi_attribute* attribute;
        const char* field;
        std::int16_t stored;
    };
    // Each row names one setter and the one field it may write. The composite rows share the
    // "fill" key with the fill rows and differ in the sign, -3 against 4.
    const row rows[] = {
        {"slab", slab(&Archi_slab::set_fill_1), &fill, "fill", 4},
        {"slab", slab(&Archi_slab::set_composite_1), &composite, "fill", -3},
        {"slab", slab(&Archi_slab::set_line_type_1), &line_type, "line_type", 8},
        {"slab", slab(&Archi_slab::set_material_1), &material, "material_1", 7},
        {"slab", slab(&Archi_slab::set_material_2), &material, "material_2", 7},
        {"slab", slab(&Archi_slab::set_material_3), &material, "material_3", 7},
        {"slab", slab(&Archi_slab::set_pen_1), &pen, "pen_1", 6},
        {"slab", slab(&Archi_slab::set_pen_2), &pen, "pen_2", 6},
        {"slab", slab(&Archi_slab::set_pen_3), &pen, "pen_3", 6},
        {"slab", slab(&Archi_slab::set_pen_4), &pen, "pen_4", 6},
        {"roof", roof(&Archi_roof::set_fill_1), &fill, "fill", 4},
        {"roof", roof(&Archi_roof::set_composite_1), &composite, "fill", -3},
        {"roof", roof(&Archi_roof::set_line_type_1), &line_type, "line_type", 8},
        {"roof", roof(&Archi_roof::set_material_1), &material, "material_1", 7},
        {"roof", roof(&Archi_roof::set_material_2), &material, "material_2", 7},
        {"roof", roof(&Archi_roof::set_material_3), &material, "material_3", 7},
        {"roof", roof(&Archi_roof::set_pen_1), &pen, "pen_1", 6},
        {"roof", roof(&Archi_roof::set_pen_2), &pen, "pen_2", 6},
        {"roof", roof(&Archi_roof::set_pen_3), &pen, "pen_3", 6},
        {"roof", roof(&Archi_roof::set_pen_4), &pen, "pen_4", 6},
        {"mesh", mesh(&Archi_mesh::set_material_1), &material, "material_1", 7},
        {"mesh", mesh(&Archi_mesh::set_material_2), &material, "material_2", 7},
        {"mesh", mesh(&Archi_mesh::set_material_3), &material, "material_3", 7},
        {"mesh", mesh(&Archi_mesh::set_fill_1), &fill, "fill", 4},
        {"mesh", mesh(&Archi_mesh::set_composite_1), &composite, "fill", -3},
        {"mesh", mesh(&Archi_mesh::set_line_type_1), &line_type, "line_type", 8},
        {"mesh", mesh(&Archi_mesh::set_pen_1), &pen, "pen_1", 6},
        {"mesh", mesh(&Archi_mesh::set_pen_2), &pen, "pen_2", 6},
        {"mesh", mesh(&Archi_mesh::set_pen_3), &pen, "pen_3", 6},
        {"mesh", mesh(&Archi_mesh::set_pen_4), &pen, "pen_4", 6},
        {"mesh", mesh(&Archi_mesh::set_pen_5), &pen, "pen_5", 6},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(std::string(r.element) + " " + r.field);
        subject s = make(r.element);
        r.set(*s.element, r.attribute);
        // name is a std::string, so this compares the text and not the pointers. Setting pen_2
        // must leave pen_1 at 0, unlike set_attribute, which fills all the pen fields at once.
        for (const auto& [name, field] : s.fields)
            EXPECT_EQ(*field, name == r.field ? r.stored : 0) << name;
        EXPECT_TRUE(s.element->is_modified());
    }
}

TEST_F(polygon_element_attributes_test, the_short_text_keeps_fifteen_characters)
{
    for (const char* name : {"slab", "roof", "mesh"})
    {
        SCOPED_TRACE(name);
        subject s = make(name);
        // Twenty letters go in and A to O, the first fifteen, come back; the excess is dropped
        // without an error.
        s.element->set_short_string("ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(s.element->get_short_string(), "ABCDEFGHIJKLMNO");
        EXPECT_TRUE(s.element->is_modified());
        // A shorter text written over a full field checks that nothing of the earlier fifteen
        // letters shows up after it.
        s.element->set_short_string("XYZ");
        EXPECT_EQ(s.element->get_short_string(), "XYZ") << "the rest of the field is cleared";
    }
}
} // namespace
