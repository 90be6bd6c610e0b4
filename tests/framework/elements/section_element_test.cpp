// Section elements: the centre of their parent's cut by the front window's line, the cut regions,
// the parent read from the floor plan, and the database that is current again after each.
#include "framework/elements/archi_section_element.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_rect.h"
#include "framework/model/archi_drawing.h"
#include "host/model_3d.h"
#include "views_fixture.h"

using namespace Archi_frame;

namespace
{
class section_element_test : public views_test
{
  protected:
    void SetUp() override
    {
        views_test::SetUp();
        // The parent: an object on the floor plan whose model is a box 2 x 1 x 3 at the origin and
        // a low block behind it, from x 3 to 4.
        parent = place(HOST_TYPE_OBJECT);
        vqhost::model().three_d.set_bodies(
            "parent", HOST_TYPE_OBJECT, parent.head.index,
            {vqhost::box_body({0, 0, 0}, {2, 1, 3}, 1), vqhost::box_body({3, 2, 0}, {4, 3, 1}, 1)});
    }
    // The section element of the parent, placed in the view.
    host_element section_element_in(const host_database_info& view) const
    {
        const host_database_info before = vqhost::model().current_database;
        vqhost::model().current_database = view;
        host_section_element_record r{};
        r.head.type_id = HOST_TYPE_SECTION_ELEMENT;
        r.parent_type = HOST_TYPE_OBJECT;
        r.parent_guid = parent.head.guid;
        const host_element placed = place_kind(r);
        vqhost::model().current_database = before;
        return placed;
    }
    host_element parent{};
    Archi_drawing drawing{nullptr, 0, true};
};

TEST_F(section_element_test, get_centre_by_what_the_line_does_to_the_parent)
{
    host_database_info cutting{};
    host_database_info beyond{};
    host_database_info single{};
    place_line({{-1, 0.5}, {5, 0.5}, {5, 9}}, cutting); // its first segment cuts the box only
    place_line({{-1, -2}, {5, -2}}, beyond);            // passes in front of both
    place_line({{1, 1}}, single);                       // no segment at all
    struct row
    {
        const host_database_info* view;
        bool answer;
        Archi_point centre;
        const char* what;
    };
    const Archi_point untouched(7, 7, 7);
    // Along the line from its start, and height: the box spans 0 to 2 along both lines, the block
    // 3 to 4.
    for (const row& c : {row{&cutting, true, Archi_point(1, 1.5, 0), "the regions' centre"},
                         row{&beyond, true, Archi_point(2, 1.5, 0), "the seen extent's centre"},
                         row{&single, false, untouched, "a line of one point"}})
    {
        Archi_section_element element(section_element_in(*c.view), &drawing, nullptr);
        bring_forward(*c.view);
        Archi_point centre = untouched;
        EXPECT_EQ(element.get_centre(centre), c.answer) << c.what;
        EXPECT_EQ(centre, c.centre) << c.what;
        EXPECT_EQ(vqhost::model().current_database.database_id.number, c.view->database_id.number)
            << c.what << ": the view is current again";
        EXPECT_EQ(vqhost::model().current_database.type_id, HOST_DB_SECTION) << c.what;
    }

    // Seen or cut tells apart: the regions of the cut lie in the box's height only when it is cut.
    Archi_poly_collection regions;
    Archi_section_element seen(section_element_in(beyond), &drawing, nullptr);
    bring_forward(beyond);
    EXPECT_FALSE(seen.get_cut_regions(regions)) << "nothing to cut";
    EXPECT_EQ(regions.count(), 0);
    Archi_section_element cut(section_element_in(cutting), &drawing, nullptr);
    bring_forward(cutting);
    ASSERT_TRUE(cut.get_cut_regions(regions));
    ASSERT_EQ(regions.count(), 1);
    EXPECT_EQ(regions.bounding_rect().get_end(), Archi_point(2, 3, 0));
    // The caller's collection is replaced, not added to.
    ASSERT_TRUE(cut.get_cut_regions(regions));
    EXPECT_EQ(regions.count(), 1);
}

TEST_F(section_element_test, the_floor_plan_in_front_answers_false_with_no_switch)
{
    host_database_info view{};
    place_line({{-1, 0.5}, {5, 0.5}}, view);
    Archi_section_element element(section_element_in(view), &drawing, nullptr);
    vqhost::model().requests.clear();
    Archi_point centre(3, 4, 5);
    EXPECT_FALSE(element.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(3, 4, 5));
    EXPECT_EQ(requests_of("CDAT"), 0u) << "no database switch";
    Archi_poly_collection regions;
    EXPECT_FALSE(element.get_cut_regions(regions));
    EXPECT_EQ(requests_of("CDAT"), 0u);
}

TEST_F(section_element_test, a_deleted_parent_answers_false_with_the_view_current_again)
{
    host_database_info view{};
    place_line({{-1, 0.5}, {5, 0.5}}, view);
    Archi_section_element element(section_element_in(view), &drawing, nullptr);
    GSHandle heads = BMAllocateHandle(sizeof(host_element_head), ALLOCATE_CLEAR, 0);
    std::memcpy(*heads, &parent.head, sizeof parent.head);
    ASSERT_EQ(vqhost_function_table()->host_element_delete(heads, 1), NoError);
    BMKillHandle(&heads);

    bring_forward(view);
    Archi_point centre(1, 2, 3);
    EXPECT_FALSE(element.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(1, 2, 3));
    EXPECT_EQ(vqhost::model().current_database.database_id.number, view.database_id.number);
    EXPECT_EQ(element.get_parent_element(), nullptr);
    EXPECT_EQ(vqhost::model().current_database.database_id.number, view.database_id.number);
}

TEST_F(section_element_test, the_parent_comes_from_the_floor_plan_whatever_window_is_in_front)
{
    host_database_info view{};
    place_line({{-1, 0.5}, {5, 0.5}}, view);
    Archi_section_element element(section_element_in(view), &drawing, nullptr);
    bring_forward(view);
    const std::unique_ptr<Archi_element> made(element.get_parent_element());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_type_id(), HOST_TYPE_OBJECT);
    EXPECT_EQ(made->get_index(), parent.head.index);
    EXPECT_EQ(vqhost::model().current_database.database_id.number, view.database_id.number);

    // Read from a view, the section element knows its parent; the record goes back unchanged.
    vqhost::model().current_database = view;
    const std::unique_ptr<Archi_element> read(
        drawing.make_element_by_guid(element.get_guid(), HOST_TYPE_SECTION_ELEMENT));
    ASSERT_NE(read, nullptr);
    auto* again = dynamic_cast<Archi_section_element*>(read.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_parent_type(), HOST_TYPE_OBJECT);
    ASSERT_TRUE(again->store(nullptr, nullptr));
    ASSERT_TRUE(again->reload());
    EXPECT_TRUE(vqhost::same_guid(again->get_parent_guid(), parent.head.guid));
}
} // namespace
