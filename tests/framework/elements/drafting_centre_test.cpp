// The centre the label placement gets from each drafting element read from the host: the middle
// of the polygon's or path's box for hatches and polylines, false with the point left as it was
// for texts, splines and placed drawings.
#include <functional>
#include <vector>

#include "drafting_fixture.h"
#include "framework/elements/archi_hatch.h"
#include "framework/elements/archi_placed_drawing.h"
#include "framework/elements/archi_polyline.h"
#include "framework/elements/archi_spline.h"
#include "framework/elements/archi_text.h"

using namespace Archi_frame;
using drafting::drafting_test;
using drafting::polygon;

namespace
{
class drafting_centre_test : public drafting_test
{
};

TEST_F(drafting_centre_test, each_drafting_element_answers_its_centre_or_false)
{
    const Archi_polygon outline = polygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    struct row
    {
        const char* what;
        std::function<host_element()> place_it;
        bool answers;
        Archi_point centre; // when it answers
    };
    const std::vector<row> rows = {
        {"hatch",
         [&]
         {
             host_hatch_record r{};
             r.head.type_id = HOST_TYPE_HATCH;
             return place(r, &r.polygon_counts, &outline);
         },
         true,
         {2, 1, 0}},
        {"polyline",
         [&]
         {
             host_polyline_record r{};
             r.head.type_id = HOST_TYPE_POLYLINE;
             // The polyline's path in the host's form is the polygon's contour left open.
             return place(r, &r.path_counts, &outline);
         },
         true,
         {2, 1, 0}},
        {"text",
         [&]
         {
             host_text_record r{};
             r.head.type_id = HOST_TYPE_TEXT;
             r.origin = {3, 3};
             r.width = 10;
             r.height = 10;
             return place(r);
         },
         false,
         {}},
        {"spline",
         [&]
         {
             host_spline_record r{};
             r.head.type_id = HOST_TYPE_SPLINE;
             return place(r);
         },
         false,
         {}},
        {"placed drawing",
         [&]
         {
             host_placed_drawing_record r{};
             r.head.type_id = HOST_TYPE_PLACED_DRAWING;
             r.first_scale = 1;
             r.second_scale = 1;
             r.has_boundary = 1;
             return place(r, &r.boundary_counts, &outline);
         },
         false,
         {}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        auto element = wrapper(r.place_it());
        ASSERT_NE(element, nullptr) << "the factory has a creator for the type";
        Archi_point centre(0, 0, 0);
        if (!r.answers)
            centre = Archi_point(-1, -2, -3);
        EXPECT_EQ(element->get_centre(centre), r.answers);
        const Archi_point expected = r.answers ? r.centre : Archi_point(-1, -2, -3);
        EXPECT_NEAR(centre.x, expected.x, 1e-9);
        EXPECT_NEAR(centre.y, expected.y, 1e-9);
        EXPECT_NEAR(centre.z, expected.z, 1e-9);
    }
}
} // namespace
