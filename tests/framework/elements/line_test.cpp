// Lines: length and midpoint, the pens and the line type, the base answers they keep, store in
// place through the host's change of parameters, defaults, reload, the line type's attribute and
// the dimension point of a line's end.
#include <cmath>

#include "framework/elements/archi_arc.h"
#include "framework/elements/archi_line.h"
#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_rect.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_dimension_memo.h"
#include "lines_fixture.h"

using namespace Archi_frame;

namespace
{
// Adds to the shared fixture a way to name an attribute by its index and a way to get a typed line
// out of the host.
class line_test : public lines_test
{
  protected:
    // Only the index is set and nothing is registered in the host's model, which is enough for the
    // setters and the uses_ questions: they go by kind and index.
    template <class A> static A attribute(std::int16_t index)
    {
        A a;
        a.set_index(index);
        return a;
    }
    // Places the record first and then asks the drawing's factory for the wrapper, so the line
    // carries the index and GUID the host gave it and can be stored or reloaded. Ownership moves
    // from the base pointer to the typed one.
    std::unique_ptr<Archi_line> read(const host_line_record& r)
    {
        auto element = made(placed(r).head);
        EXPECT_NE(Archi_line::cast(element.get()), nullptr);
        return std::unique_ptr<Archi_line>(Archi_line::cast(element.release()));
    }
};

TEST_F(line_test, length_and_centre)
{
    struct row
    {
        const char* what;
        host_line_record line;
        double length;
        Archi_point centre_of_7_7_5;
    };
    // The first row has sides 4 and 2, so the length is the root of 16 + 4 and the midpoint is (2,
    // 1). The second has no length, yet both questions are still answered with true.
    const row rows[] = {
        {"(0, 0) to (4, 2)", line(0, 0, 4, 2), std::sqrt(20.0), {2, 1, 5}},
        {"two points that coincide", line(3, -1, 3, -1), 0, {3, -1, 5}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        auto l = read(r.line);
        // No length can be -1, so the row with length 0 also shows that the value was written.
        double length = -1;
        ASSERT_TRUE(l->get_length(length));
        EXPECT_DOUBLE_EQ(length, r.length);
        Archi_point centre(7, 7, 5);
        ASSERT_TRUE(l->get_centre(centre));
        EXPECT_EQ(centre, r.centre_of_7_7_5) << "z stays as the caller had it";
    }
}

TEST_F(line_test, pens_and_line_type_by_signed_index)
{
    // The two pens differ, so a question that looked at the first pen alone would miss pen 7.
    host_line_record r = line(0, 0, 1, 1);
    r.pen = 3;
    r.pen_2 = 7;
    r.line_type = 2;
    auto l = read(r);
    const Archi_pen pen_7 = attribute<Archi_pen>(7), pen_3 = attribute<Archi_pen>(3),
                    pen_9 = attribute<Archi_pen>(9);
    const Archi_line_type type_2 = attribute<Archi_line_type>(2);
    EXPECT_TRUE(l->uses_pen(&pen_7)) << "the second pen alone";
    EXPECT_TRUE(l->uses_attribute(&pen_3));
    EXPECT_FALSE(l->uses_pen(&pen_9));
    EXPECT_TRUE(l->uses_line_type(&type_2));
    EXPECT_EQ(l->get_line_type_index(), 2);
    EXPECT_FALSE(l->is_modified());

    // Traced as (pen, pen_2), the record goes from (3, 7) to (9, 9) with set_pen, to (3, 9) with
    // set_pen_1 and to (3, 7) with set_pen_2: the first writes both fields, the others one each.
    l->set_pen(&pen_9);
    EXPECT_EQ(l->get_record().pen, 9);
    EXPECT_EQ(l->get_record().pen_2, 9);
    EXPECT_TRUE(l->is_modified());
    l->set_pen_1(&pen_3);
    EXPECT_EQ(l->get_record().pen, 3);
    EXPECT_EQ(l->get_record().pen_2, 9);
    l->set_pen_2(&pen_7);
    EXPECT_EQ(l->get_record().pen, 3);
    EXPECT_EQ(l->get_record().pen_2, 7);
    const Archi_line_type type_5 = attribute<Archi_line_type>(5);
    l->set_line_type_1(&type_5);
    EXPECT_EQ(l->get_record().line_type, 5);
    // Here the attribute's kind picks the field: a line type reaches the same field as
    // set_line_type_1 and leaves the pens out of it.
    l->set_attribute(&type_2);
    EXPECT_EQ(l->get_record().line_type, 2);
}

TEST_F(line_test, the_other_questions_keep_the_base_answers)
{
    auto l = read(line(0, 0, 4, 2));
    // A refused question must leave the caller's variable alone, which the 42 makes visible.
    double value = 42;
    EXPECT_FALSE(l->get_width(value));
    EXPECT_FALSE(l->get_height(value));
    EXPECT_EQ(value, 42);
    Archi_poly_collection polygons;
    EXPECT_FALSE(l->get_polygon(polygons));
    Archi_rect box;
    EXPECT_FALSE(l->get_outline(box));
    EXPECT_EQ(l->get_short_string(), "");
    l->set_short_string("text");
    EXPECT_EQ(l->get_short_string(), "");
    EXPECT_FALSE(l->is_modified()) << "setting a short text a line has not changes nothing";
    const Archi_material material = attribute<Archi_material>(1);
    EXPECT_FALSE(l->uses_attribute(&material));
}

TEST_F(line_test, a_line_in_the_host_is_stored_in_place)
{
    auto l = read(line(0, 0, 4, 2));
    const host_guid guid = l->get_guid();
    const Archi_pen pen = attribute<Archi_pen>(6);
    l->set_pen(&pen);
    // Forgets the calls made while placing and reading the line, so the counts below belong to
    // store alone.
    db().calls.clear();
    // A line that is already in the host needs neither owner nor memo here: store changes the
    // existing element, so the GUID stays valid for whoever holds it.
    ASSERT_TRUE(l->store(nullptr, nullptr));
    EXPECT_EQ(calls_of("change_parameters"), 1u);
    EXPECT_EQ(calls_of("create"), 0u);
    EXPECT_EQ(calls_of("delete"), 0u);
    EXPECT_TRUE(vqhost::same_guid(l->get_guid(), guid));
    EXPECT_EQ(stored<host_line_record>(guid).pen_2, 6);
    EXPECT_FALSE(l->is_modified());

    // A head that marks memo data cannot go: a line passes no memo.
    host_element with_memo = full(line(1, 1, 2, 2));
    with_memo.head.has_memo = 1;
    db().place(with_memo);
    // Built straight from the placed record, which carries the has_memo mark along with the GUID.
    Archi_line marked(with_memo, &drawing, nullptr);
    db().calls.clear();
    host_element_memo given{};
    // Passing a memo does not help: the mark in the head decides, and store gives up before it
    // makes a single host call.
    EXPECT_FALSE(marked.store(nullptr, &given));
    EXPECT_TRUE(db().calls.empty());
}

TEST_F(line_test, new_lines_from_the_defaults_and_created_in_the_host)
{
    host_line_record defaults = line(1, 2, 3, 4);
    defaults.pen = 5;
    // The constructor of the next line reads these defaults, so they have to be set first.
    set_defaults(full(defaults));
    Archi_line l;
    EXPECT_EQ(l.get_type_id(), HOST_TYPE_LINE);
    EXPECT_EQ(l.get_record().pen, 5);
    EXPECT_EQ(l.get_record().end.y, 4);
    // The refused create leaves the line usable: the same object is created with a drawing right
    // after.
    EXPECT_FALSE(l.create(nullptr)) << "no owner";
    ASSERT_TRUE(l.create(&drawing));
    ASSERT_NE(l.get_index(), 0);
    EXPECT_EQ(stored<host_line_record>(l.get_guid()).begin.x, 1);

    // A constructor cannot answer false, so when the defaults are refused the line falls back to a
    // zeroed record that still carries the line's type id.
    db().fail_next["get_defaults"] = HOST_ERR_GENERAL;
    Archi_line refused;
    EXPECT_EQ(refused.get_type_id(), HOST_TYPE_LINE);
    EXPECT_EQ(refused.get_record().pen, 0);
    EXPECT_EQ(refused.get_record().end.y, 0);
}

TEST_F(line_test, reload_reads_the_host_and_a_deleted_line_changes_nothing)
{
    auto l = read(line(0, 0, 4, 2));
    // Changes the host's copy behind the wrapper, which goes on holding the end (4, 2) until it is
    // reloaded.
    reinterpret_cast<host_line_record&>(db().find(l->get_guid())->record).end = {8, 8};
    const Archi_pen pen = attribute<Archi_pen>(2);
    l->set_pen(&pen);
    // Reload replaces the whole record: the end becomes (8, 8), the unsaved pen 2 falls back to
    // the host's 0 and the modified flag is cleared.
    ASSERT_TRUE(l->reload());
    EXPECT_EQ(l->get_record().end.x, 8);
    EXPECT_EQ(l->get_record().pen, 0);
    EXPECT_FALSE(l->is_modified());

    db().find(l->get_guid())->deleted = true;
    l->set_pen(&pen);
    // With nothing to read, reload must not touch the wrapper: the unsaved pen and the modified
    // flag survive, so no edit is lost to a failed read.
    EXPECT_FALSE(l->reload());
    EXPECT_EQ(l->get_record().pen, 2);
    EXPECT_EQ(l->get_record().end.x, 8);
    EXPECT_TRUE(l->is_modified());
}

TEST_F(line_test, the_line_type_attribute_and_its_name)
{
    // The host hands out the index, and the line's record has to use that one for the name to be
    // found.
    const std::int16_t dashed = vqhost::model().attributes.add(HOST_ATTR_LINE_TYPE, "Dashed");
    host_line_record r = line(0, 0, 1, 0);
    r.line_type = dashed;
    auto l = read(r);
    ASSERT_NE(l->get_line_type_attribute(), nullptr);
    EXPECT_EQ(l->get_line_type_attribute(), l->get_line_type_attribute()) << "the cache's object";
    EXPECT_EQ(l->get_line_type_name(), "Dashed");

    // No attribute has index 99. The line is still made; the attribute comes back null and the
    // name empty.
    r.line_type = 99;
    auto unknown = read(r);
    EXPECT_EQ(unknown->get_line_type_attribute(), nullptr);
    EXPECT_EQ(unknown->get_line_type_name(), "");
}

TEST_F(line_test, the_dimension_point_of_a_lines_end)
{
    auto l = read(line(1, 2, 5, 6));
    Archi_dimension_point point;
    // Points count from 1: 1 is the begin, 2 the end, here (5, 6), and 3 is refused further down.
    ASSERT_TRUE(l->get_dimension_point(2, point));
    host_dimension_point record{};
    point.get_record(record);
    // The host's layout is checked by byte offset: type at 0, index at 8, point number at 12, and
    // the location a second time as two doubles at 272. Copying with memcpy avoids reading those
    // values through a pointer of the wrong type.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    std::int32_t type = 0, index = 0, point_index = 0;
    std::memcpy(&type, bytes + 0, 4);
    std::memcpy(&index, bytes + 8, 4);
    std::memcpy(&point_index, bytes + 12, 4);
    EXPECT_EQ(type, HOST_TYPE_LINE);
    EXPECT_EQ(index, l->get_index());
    EXPECT_EQ(point_index, 2);
    EXPECT_EQ(record.location[0], 5);
    EXPECT_EQ(record.location[1], 6);
    double second[2] = {};
    std::memcpy(second, bytes + 272, sizeof second);
    EXPECT_EQ(second[0], 5);
    EXPECT_EQ(second[1], 6);
    EXPECT_EQ(bytes[271], 0);

    ASSERT_TRUE(l->get_dimension_point(1, point));
    EXPECT_EQ(point.get_location()[0], 1);
    // A fresh point, since the one above already holds a location: its zero shows that the refused
    // call wrote nothing.
    Archi_dimension_point untouched;
    EXPECT_FALSE(l->get_dimension_point(3, untouched)) << "a point the line lacks";
    EXPECT_EQ(untouched.get_location()[0], 0);
    db().find(l->get_guid())->deleted = true;
    EXPECT_FALSE(l->get_dimension_point(1, untouched)) << "a line the host no longer has";
}

TEST_F(line_test, cast_tells_lines_from_other_elements)
{
    Archi_line l;
    Archi_arc a;
    EXPECT_EQ(Archi_line::cast(&l), &l);
    EXPECT_EQ(Archi_line::cast(&a), nullptr);
    EXPECT_EQ(Archi_line::cast(nullptr), nullptr);
}
} // namespace
