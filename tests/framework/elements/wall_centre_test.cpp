// A wall's centre across its thickness and its core, its sections and the unrolled centre plan made
// through a temporary wall in the host.
#include <memory>

#include "building_fixture.h"
#include "framework/core/archi_exception.h"
#include "framework/elements/archi_wall.h"
#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_rect.h"

using namespace Archi_frame;

namespace
{
// Fixture for everything derived from the middle of a wall. Loose walls serve where the record
// alone is enough; walls placed in the host serve where its outline, 3D model or a temporary wall
// is needed, and there the tests also count the live walls to see that nothing temporary stays
// behind.
class wall_centre_test : public building_test
{
  protected:
    // A wall made from a record alone, without owner or host element, so questions that need the
    // host's model fail on it.
    static Archi_wall loose(const host_wall_record& record)
    {
        host_element full;
        std::memcpy(static_cast<void*>(&full), &record, sizeof full);
        return Archi_wall(full, nullptr, nullptr);
    }
    // The project's attributes a centre plan needs: a fill and two materials.
    static void add_fill_and_materials()
    {
        // centre_plan raises with no fill or with fewer than two materials, so this is the least
        // that lets it run.
        auto& attributes = vqhost::model().attributes;
        attributes.add(HOST_ATTR_FILL, "solid");
        attributes.add_material("plaster", 1, 1, 1);
        attributes.add_material("brick", 1, 0, 0);
    }
};

TEST_F(wall_centre_test, centre_vector_finds_the_middle_of_the_thickness_or_the_core)
{
    // The skins are 0.1, 0.2 and 0.05 thick, and only the middle one is core.
    const std::int16_t composite =
        vqhost::model().attributes.add_composite("sandwich", {{0.1, false}, {0.2, true}, {0.05, false}});
    struct row
    {
        const char* name;
        std::int32_t position;
        double offset;
        std::int16_t fill;
        bool core;
        double along_side_normal;
    };
    // The last column is the distance from the reference line to the middle. The thickness is 0.3,
    // so a wall on its line gives 0.15, and an offset of 0.05 reduces that to 0.10. The core's
    // middle lies behind the first skin and half the core: 0.1 + 0.2 / 2 = 0.2. A fill has no
    // core, so the whole thickness counts. A negative fill_or_composite holds the index of a
    // composite.
    const row rows[] = {
        {"centred", 1, 0.0, 1, false, 0.0},
        {"on the line", 0, 0.0, 1, false, 0.15},
        {"offset", 2, 0.05, 1, false, 0.10},
        {"core of a composite", 0, 0.0, static_cast<std::int16_t>(-composite), true, 0.2},
        {"core asked of a fill", 0, 0.0, 1, true, 0.15},
    };
    for (const row& r : rows)
    {
        host_wall_record record = wall_record(0, 0, 4, 0, r.position);
        record.offset = r.offset;
        record.fill_or_composite = r.fill;
        Archi_wall wall = loose(record);
        Archi_point side;
        wall.get_side_normal(side);
        // Starts with values no row expects, so the centred wall's zero vector must really be
        // written.
        Archi_point cv(9, 9, 9);
        wall.centre_vector(cv, r.core);
        EXPECT_EQ(cv, side * r.along_side_normal) << r.name;
    }
    // Positions 0 and 3 measure to the left of the line, 1 and 2 to the right.
    Archi_point side;
    // The line runs along +x, so its left is +y and its right is -y.
    loose(wall_record(0, 0, 4, 0, 0)).get_side_normal(side);
    EXPECT_EQ(side, Archi_point(0, 1, 0));
    loose(wall_record(0, 0, 4, 0, 2)).get_side_normal(side);
    EXPECT_EQ(side, Archi_point(0, -1, 0));
}

TEST_F(wall_centre_test, a_missing_composite_raises_with_the_class_named)
{
    host_wall_record record = wall_record(0, 0, 4, 0, 0);
    // Points to composite 3, which this test never adds to the attributes.
    record.fill_or_composite = -3;
    Archi_wall wall = loose(record);
    Archi_point cv;
    try
    {
        wall.centre_vector(cv, true);
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        FAIL() << "no exception";
    }
    catch (const Archi_missing_attribute& e)
    {
        EXPECT_EQ(e.get_system_message(),
                  "Missing attribute.  Error rasied by class Archi_wall::centre_vector.");
    }
    Archi_segment line;
    // The same missing composite that makes centre_vector raise is answered here with false, and
    // no exception gets out.
    EXPECT_FALSE(wall.get_centre_line(line, true));
    // Without the core the thickness is enough.
    EXPECT_NO_THROW(wall.centre_vector(cv, false));
}

TEST_F(wall_centre_test, centre_lines_and_edges)
{
    // Centred: the reference line itself.
    Archi_segment line;
    // Position 1 without offset has its middle on the reference line.
    ASSERT_TRUE(loose(wall_record(0, 0, 4, 0, 1)).get_centre_line(line, false));
    EXPECT_EQ(line, Archi_segment(Archi_point(0, 0, 0), Archi_point(4, 0, 0)));

    // Position 2: the middle between the outline's vertices at each end, from the host's outline.
    host_element placed = place(wall_record(0, 0, 4, 0, 2));
    // This wall has to be in the host, since the centre line is taken from the host's outline.
    // Half of 0.3 to the right of a line along +x gives y = -0.15 at both ends.
    auto wall = made<Archi_wall>(placed.head.guid, HOST_TYPE_WALL);
    ASSERT_TRUE(wall->get_centre_line(line, false));
    EXPECT_EQ(line.get_start(), Archi_point(0, -0.15, 0));
    EXPECT_EQ(line.get_end(), Archi_point(4, -0.15, 0));

    // A curved wall keeps its arc's centre and changes the radius by the middle distance.
    host_wall_record curved = wall_record(0, 0, 4, 0, 2);
    // A quarter circle from (0, 0) to (4, 0) that turns left, so its centre is on the left.
    // Position 2 lies on the right, the outer side, and the radius grows by 0.15.
    curved.arc_angle = geo_pi / 2;
    Archi_wall arc = loose(curved);
    Archi_path_edge reference, centre;
    arc.get_edge(reference);
    ASSERT_TRUE(arc.get_centre_edge(centre, false));
    EXPECT_EQ(centre.centre(), reference.centre());
    EXPECT_NEAR(centre.radius(true), reference.radius(true) + 0.15, 1e-9);

    Archi_path_edge straight;
    ASSERT_TRUE(loose(wall_record(0, 0, 4, 0, 0)).get_centre_edge(straight, false));
    // Position 0 lies to the left, so the straight edge moves the other way, to y = +0.15.
    EXPECT_EQ(straight.get_start(), Archi_point(0, 0.15, 0));
}

TEST_F(wall_centre_test, the_section_by_the_reference_line_is_the_walls_elevation)
{
    host_element placed = place(wall_record(2, 3, 6, 3, 1));
    auto wall = made<Archi_wall>(placed.head.guid, HOST_TYPE_WALL);
    Archi_poly_collection section;
    ASSERT_TRUE(wall->get_polygon(section));
    ASSERT_EQ(section.count(), 1);
    const Archi_rect box = section.polygon(0).bounding_rect();
    // The section is measured in its own plane: extent 0 is the length, 6 - 2 = 4, and extent 1 is
    // the wall's height of 3, not a plan dimension.
    EXPECT_NEAR(box.extent(0), 4.0, 1e-9);
    EXPECT_NEAR(box.extent(1), 3.0, 1e-9);

    // A wall not in the host has no 3D model to cut.
    Archi_wall stray = loose(wall_record(0, 0, 4, 0));
    Archi_poly_collection none;
    EXPECT_FALSE(stray.get_polygon(none));
    EXPECT_EQ(none.count(), 0);
}

TEST_F(wall_centre_test, the_centre_plan_without_materials_raises_and_leaves_no_wall)
{
    // The fill is there so that the check for fills passes and the one for materials is reached.
    vqhost::model().attributes.add(HOST_ATTR_FILL, "solid");
    vqhost::model().attributes.add_material("plaster", 1, 1, 1); // one material only
    host_element placed = place(wall_record(0, 0, 4, 0, 0));
    auto wall = made<Archi_wall>(placed.head.guid, HOST_TYPE_WALL);
    try
    {
        wall->centre_plan(false, true);
        FAIL() << "no exception";
    }
    catch (const Archi_exception& e)
    {
        // The explanation is only in the system message; the user message stays empty.
        EXPECT_EQ(e.get_user_message(), "");
        EXPECT_EQ(e.get_system_message(), "This process requires ArchiCAD to contain at least two material "
                                          "attributes.  Error reported by Archi_wall::centre_plan.");
    }
    // Only the placed wall is live after the failure.
    EXPECT_EQ(live(HOST_TYPE_WALL), 1u);

    // A missing composite for the core, after the temporary wall exists: it is removed too.
    host_wall_record layered = wall_record(0, 5, 4, 5, 0);
    // Names composite 4, which does not exist. The failure comes only once the core is asked for,
    // which is why centre_plan gets true first here.
    layered.fill_or_composite = -4;
    auto missing = made<Archi_wall>(place(layered).head.guid, HOST_TYPE_WALL);
    EXPECT_THROW(missing->centre_plan(true, true), Archi_missing_attribute);
    // The first wall and the layered one; a temporary wall left behind would make three.
    EXPECT_EQ(live(HOST_TYPE_WALL), 2u);
    // Removed so that the last count of this test is about the first wall alone.
    ASSERT_TRUE(missing->remove());

    // With fills and materials all gone, the message about the fill shows which check comes first.
    vqhost::model().attributes.entries.clear();
    try
    {
        wall->centre_plan(false, true);
        FAIL() << "no exception";
    }
    catch (const Archi_exception& e)
    {
        EXPECT_EQ(e.get_system_message(), "This process requires ArchiCAD to contain at least one fill "
                                          "attribute.  Error reported by Archi_wall::centre_plan.");
    }
    EXPECT_EQ(live(HOST_TYPE_WALL), 1u);
}

TEST_F(wall_centre_test, the_centre_plan_unrolls_the_face_on_the_centre_plane)
{
    add_fill_and_materials();
    host_wall_record record = wall_record(0, 0, 4, 0, 0);
    // The base level must not show in the result: the plan below is still 3 high, not 3.5.
    record.base_level = 0.5;
    host_element placed = place(record);
    place(opening_record(HOST_TYPE_WINDOW, placed.head.guid, 2));
    auto wall = made<Archi_wall>(placed.head.guid, HOST_TYPE_WALL);
    const Archi_poly_collection plan = wall->centre_plan(false, true);
    ASSERT_EQ(plan.count(), 1);
    const Archi_rect box = plan.polygon(0).bounding_rect();
    EXPECT_NEAR(box.extent(0), 4.0, 1e-9);
    EXPECT_NEAR(box.extent(1), 3.0, 1e-9);
    EXPECT_EQ(live(HOST_TYPE_WALL), 1u);
    EXPECT_EQ(live(HOST_TYPE_WINDOW), 1u);

    // The temporary wall reached from the line to the centre plane, 0.15 thick, its far face (the
    // second material's) on that plane with the first material.
    const auto& entries = db().current().types[HOST_TYPE_WALL];
    // The host keeps a removed wall in its list, only marked as deleted, so the last entry is the
    // temporary wall and its record can still be read.
    const auto& temp = reinterpret_cast<const host_wall_record&>(entries.back().record);
    EXPECT_TRUE(entries.back().deleted);
    // Half of the wall's 0.3, the distance from the line at position 0 to the centre plane.
    EXPECT_DOUBLE_EQ(temp.thickness, 0.15);
    EXPECT_EQ(temp.material_1, 2);
    EXPECT_EQ(temp.material_2, 1);
    EXPECT_EQ(temp.material_3, 2);
    EXPECT_EQ(temp.head.layer, 1);
}

TEST_F(wall_centre_test, a_wall_centred_on_its_line_uses_a_temporary_wall_a_millimetre_thick)
{
    add_fill_and_materials();
    // Here line and centre plane coincide, so the distance between them is 0 and would give a wall
    // without thickness; 0.001 takes its place.
    host_element placed = place(wall_record(0, 0, 4, 0, 1));
    auto wall = made<Archi_wall>(placed.head.guid, HOST_TYPE_WALL);
    wall->centre_plan(false, false);
    const auto& entries = db().current().types[HOST_TYPE_WALL];
    const auto& temp = reinterpret_cast<const host_wall_record&>(entries.back().record);
    EXPECT_TRUE(entries.back().deleted);
    EXPECT_DOUBLE_EQ(temp.thickness, 0.001);
    // Both ends are checked, since a wall has a thickness of its own at its end.
    EXPECT_DOUBLE_EQ(temp.end_thickness, 0.001);
    EXPECT_DOUBLE_EQ(temp.offset, 0.0);
    EXPECT_EQ(live(HOST_TYPE_WALL), 1u);
}

TEST_F(wall_centre_test, the_profile_is_the_section_without_openings)
{
    host_element placed = place(wall_record(0, 0, 4, 0, 1));
    place(opening_record(HOST_TYPE_WINDOW, placed.head.guid, 2));
    auto wall = made<Archi_wall>(placed.head.guid, HOST_TYPE_WALL);
    Archi_poly_collection section;
    ASSERT_TRUE(wall->get_polygon(section));
    ASSERT_EQ(section.count(), 1);
    // The window shows as a hole in the ordinary section, which proves that the profile below had
    // something to leave out.
    EXPECT_EQ(section.polygon(0).hole_count(), 1);
    Archi_polygon profile;
    ASSERT_TRUE(wall->get_profile(profile));
    EXPECT_EQ(profile.hole_count(), 0);
    // The wall and its window both survive: the profile is found without removing the real opening
    // or leaving another wall live.
    EXPECT_EQ(live(HOST_TYPE_WALL), 1u);
    EXPECT_EQ(live(HOST_TYPE_WINDOW), 1u);
}
} // namespace
