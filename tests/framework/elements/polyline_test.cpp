// Polylines through the stand-in host: the centre of the chain's bounding box, the path's memo
// round trip, the line type's attribute, and no attribute operations at all.
#include <numbers>
#include <vector>

#include "drafting_fixture.h"
#include "framework/elements/archi_hatch.h"
#include "framework/elements/archi_polyline.h"
#include "framework/model/archi_attributes.h"
#include "host/api_attributes.h"

using namespace Archi_frame;
using drafting::drafting_test;

namespace
{
class polyline_test : public drafting_test
{
  protected:
    static Archi_path chain(std::initializer_list<drafting::vertex> points)
    {
        Archi_path path(5, false);
        for (const drafting::vertex& v : points)
            path.add_path_point(Archi_path_point(v.x, v.y, 0, v.angle), -1, false);
        return path;
    }
    // A new polyline of the chain created in the host through the class.
    std::unique_ptr<Archi_polyline> created(const Archi_path& path)
    {
        Archi_polyline line;
        line.set_path(path);
        // A function that returns a value cannot use ASSERT_TRUE, so a refused create is only
        // recorded here and the callers assert that the result is not null.
        EXPECT_TRUE(line.create(&plan()));
        // cast() answers the pointer it was given when the class fits, so the new unique_ptr takes
        // over the ownership that release() gave up.
        return std::unique_ptr<Archi_polyline>(
            Archi_polyline::cast(wrapper(db().find(line.get_guid())->record).release()));
    }
};

TEST_F(polyline_test, a_polyline_read_from_the_host_answers_the_centre_of_its_chains_box)
{
    struct row
    {
        const char* what;
        Archi_path path;
        Archi_point centre;
    };
    // The expected point is the middle of the bounding box and not the mean of the vertices: the
    // first chain spans 0 to 4 by 0 to 2, which gives (2, 1), while its vertices average (8/3,
    // 2/3). In the second row the arc has radius 2 around (6, 0), so the box is 0 to 8 by 0 to 2;
    // without the arc it would be flat and the centre's y would be 0.
    const std::vector<row> rows = {
        {"straight segments", chain({{0, 0}, {4, 0}, {4, 2}}), {2, 1, 0}},
        // The second segment, from (4, 0) to (8, 0), a half circle bulging up to y = 2.
        {"a half circle counts its top", chain({{0, 0}, {4, 0, -std::numbers::pi}, {8, 0}}), {4, 1, 0}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        auto line = created(r.path);
        ASSERT_NE(line, nullptr);
        // Starts away from every expected value, so a coordinate that get_centre() leaves
        // unwritten fails, z included.
        Archi_point centre(7, 7, 7);
        ASSERT_TRUE(line->get_centre(centre));
        EXPECT_NEAR(centre.x, r.centre.x, 1e-9);
        EXPECT_NEAR(centre.y, r.centre.y, 1e-9);
        EXPECT_NEAR(centre.z, r.centre.z, 1e-9);
    }
}

TEST_F(polyline_test, reload_reads_the_path_again_and_a_new_empty_polyline_is_not_created)
{
    auto line = created(chain({{0, 0}, {1, 0}, {1, 1}}));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->get_path(), nullptr);
    EXPECT_EQ(line->get_path()->point_count(), 3);
    // reload() answers true and yet leaves the element unloaded; the get_path() that follows has
    // to bring the three points back.
    ASSERT_TRUE(line->reload());
    EXPECT_FALSE(line->is_loaded());
    ASSERT_NE(line->get_path(), nullptr);
    EXPECT_EQ(line->get_path()->point_count(), 3);

    Archi_polyline empty;
    EXPECT_FALSE(empty.create(&plan()));
    Archi_point centre(1, 1, 1);
    // Without a path the query fails and leaves the caller's point as it was.
    EXPECT_FALSE(empty.get_centre(centre));
    EXPECT_EQ(centre.x, 1);
}

TEST_F(polyline_test, a_polyline_has_no_attribute_operations)
{
    auto line = created(chain({{0, 0}, {1, 0}}));
    ASSERT_NE(line, nullptr);
    Archi_line_type own;
    // The wrapper gets the very index the polyline holds, so a query that compared indices would
    // answer true.
    own.set_index(line->get_line_type_index());
    EXPECT_FALSE(line->uses_line_type(&own));
    EXPECT_FALSE(line->uses_attribute(&own));
    Archi_pen pen;
    pen.set_index(0);
    EXPECT_FALSE(line->uses_pen(&pen));
    Archi_line_type other;
    other.set_index(5);
    line->set_line_type(&other);
    line->set_attribute(&other);
    EXPECT_FALSE(line->is_modified()) << "the setter does nothing";
    // The record still has its first line type, although both setters were handed index 5.
    EXPECT_EQ(line->get_record().line_type, own.get_index());

    // This setter does mark the element, so it has to come after the check that nothing was
    // modified. The text has 20 characters, of which the first 15 are kept.
    line->set_short_string("twenty characters!!!");
    EXPECT_EQ(line->get_short_string(), "twenty characte");
    EXPECT_TRUE(line->is_modified());
}

TEST_F(polyline_test, the_line_type_is_named_from_the_projects_attributes)
{
    const std::int16_t dashed = vqhost::model().attributes.add(HOST_ATTR_LINE_TYPE, "Dashed");
    vqhost::tool_default defaults;
    auto& d = reinterpret_cast<host_polyline_record&>(defaults.record);
    d.head.type_id = HOST_TYPE_POLYLINE;
    d.line_type = dashed;
    // The defaults are stored before the polyline is constructed, because a polyline made without
    // a record takes its line type from them.
    db().defaults[{HOST_TYPE_POLYLINE, 0}] = defaults;
    Archi_polyline line;
    EXPECT_EQ(line.get_line_type_index(), dashed) << "from the tool's defaults";
    EXPECT_EQ(line.get_line_type_name(), "Dashed");

    alignas(8) host_element full{}; // read as a record with doubles
    auto& r = reinterpret_cast<host_polyline_record&>(full);
    r.head.type_id = HOST_TYPE_POLYLINE;
    // No attribute of the model has this index: the lookup answers null and the name comes back
    // empty instead of failing.
    r.line_type = 99;
    Archi_polyline unknown(full, nullptr, nullptr);
    EXPECT_EQ(unknown.get_line_type_attribute(), nullptr);
    EXPECT_EQ(unknown.get_line_type_name(), "");
}

TEST_F(polyline_test, cast_answers_only_polylines)
{
    // A hatch is a valid element of another class, so the null answer comes from the class check
    // and not from a null input.
    Archi_hatch hatch;
    EXPECT_EQ(Archi_polyline::cast(&hatch), nullptr);
    Archi_polyline line;
    EXPECT_EQ(Archi_polyline::cast(&line), &line);
}
} // namespace
