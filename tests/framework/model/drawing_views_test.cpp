// The database and window services of a drawing through the stand-in host.
#include <algorithm>

#include "element_fixture.h"
#include "framework/elements/archi_cut_plane.h"
#include "framework/geometry/archi_path.h"

using namespace Archi_frame;

namespace
{
// Checks how a drawing switches databases and windows, lists databases, and reads or sets scale
// and zoom. Tests script the host by putting an error under a four-letter request code in
// request_answers, call the drawing, and then compare its return value with the model's current
// database. requests_of counts how often a code was sent, which shows when a call never reached
// the host. A scripted answer stays in force until it is cleared, so the order of steps inside a
// test matters.
class drawing_views_test : public element_test
{
  protected:
    // The parameter accepts only an array of five characters, four letters and the terminator, so
    // a literal of another length does not compile.
    std::size_t requests_of(const char (&code)[5]) const
    {
        const auto& r = vqhost::model().requests;
        return static_cast<std::size_t>(std::count(r.begin(), r.end(), host_fourcc(code)));
    }
    Archi_drawing drawing{nullptr, 0, true};
};

TEST_F(drawing_views_test, switching_to_the_plan_and_back)
{
    vqhost::element_database& section = db().add_database(HOST_DB_SECTION, 2, 7, "Section A");
    ASSERT_TRUE(drawing.set_current_database(section.info));
    EXPECT_EQ(vqhost::model().current_database.type_id, HOST_DB_SECTION);

    // The drawing remembers the section it leaves, which is how restore_database finds number 7
    // again.
    ASSERT_TRUE(drawing.switch_to_plan_database());
    EXPECT_EQ(vqhost::model().current_database.type_id, HOST_DB_FLOOR_PLAN);
    EXPECT_TRUE(drawing.restore_database());
    EXPECT_EQ(vqhost::model().current_database.database_id.number, 7);

    // A switch the host refuses is neither reported nor recorded.
    Archi_drawing other(nullptr, 0, true);
    vqhost::model().request_answers[host_fourcc("CDAT")] = HOST_ERR_REFUSED;
    EXPECT_FALSE(other.switch_to_plan_database());
    EXPECT_FALSE(other.is_database_switched());
    vqhost::model().request_answers.clear();
    // The refused request is already in the log, so it is emptied to count only what
    // restore_database sends.
    vqhost::model().requests.clear();
    EXPECT_TRUE(other.restore_database());
    EXPECT_EQ(requests_of("CDAT"), 0u) << "no switch, no host call";
    EXPECT_EQ(vqhost::model().current_database.database_id.number, 7);

    vqhost::model().request_answers[host_fourcc("CHWD")] = HOST_ERR_REFUSED;
    EXPECT_FALSE(other.switch_to_plan_window());
    EXPECT_FALSE(other.is_database_switched());
}

TEST_F(drawing_views_test, windows_lists_scale_and_zoom)
{
    db().add_database(HOST_DB_SECTION, 2, 1, "Section A");
    db().add_database(HOST_DB_SECTION, 2, 2, "Section B");
    const vqhost::element_database& sheet = db().add_database(HOST_DB_WORKSHEET, 5, 1, "Worksheet");
    std::vector<host_database_id> ids;
    // The lists add to the vector they are given: two sections, then one worksheet, make three. A
    // caller wanting one kind alone must clear it first.
    ASSERT_TRUE(drawing.list_section_databases(ids));
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[1].number, 2);
    ASSERT_TRUE(drawing.list_worksheet_databases(ids));
    EXPECT_EQ(ids.size(), 3u) << "appended";
    ids.clear();
    ASSERT_TRUE(drawing.list_layout_databases(ids));
    EXPECT_TRUE(ids.empty());

    ASSERT_TRUE(drawing.set_current_window_by_id(HOST_DB_WORKSHEET, sheet.info.database_id));
    host_database_info window{};
    ASSERT_TRUE(drawing.get_current_window(window));
    EXPECT_EQ(window.type_id, HOST_DB_WORKSHEET);
    EXPECT_FALSE(drawing.set_current_database_by_id(HOST_DB_SECTION, host_database_id{0, 9, 9}));

    EXPECT_EQ(drawing.get_scale(), 100.0);
    ASSERT_TRUE(drawing.set_scale(50.0));
    EXPECT_EQ(drawing.get_scale(), 50.0);
    // A failed read gives 0.0, so callers must check the scale before dividing by it.
    vqhost::model().request_answers[host_fourcc("GSCL")] = HOST_ERR_GENERAL;
    EXPECT_EQ(drawing.get_scale(), 0.0);

    // The corners are given crossed and come back sorted on each axis: x 5 and 2 become 2 to 5, y
    // 1 and 8 become 1 to 8.
    ASSERT_TRUE(drawing.set_zoom(Archi_rect(Archi_point(5, 1), Archi_point(2, 8))));
    const Archi_rect zoom = drawing.get_zoom();
    EXPECT_EQ(zoom.get_start(), Archi_point(2, 1, 0));
    EXPECT_EQ(zoom.get_end(), Archi_point(5, 8, 0));
    vqhost::model().request_answers[host_fourcc("GZOM")] = HOST_ERR_GENERAL;
    EXPECT_EQ(drawing.get_zoom().get_end(), Archi_point(0, 0, 0)) << "the default box";

    EXPECT_TRUE(drawing.rebuild_database());
    EXPECT_TRUE(drawing.rebuild_window());
    EXPECT_TRUE(drawing.request_doom());
    // Of the three calls above, only one sends this request.
    EXPECT_EQ(requests_of("RBLD"), 1u);
    Archi_path line(5);
    EXPECT_FALSE(find_cut_plane_of_current_window(drawing, line)) << "a worksheet window has no cut line";
}

TEST_F(drawing_views_test, elements_live_in_the_current_database)
{
    place(HOST_TYPE_LABEL);
    vqhost::element_database& section = db().add_database(HOST_DB_SECTION, 2, 1, "Section A");
    ASSERT_TRUE(drawing.set_current_database(section.info));
    // Starting at -1 shows that the host really wrote the 0.
    std::int32_t count = -1;
    vqhost_function_table()->host_element_query_112(HOST_TYPE_LABEL, &count);
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(drawing.switch_to_plan_database());
    vqhost_function_table()->host_element_query_112(HOST_TYPE_LABEL, &count);
    EXPECT_EQ(count, 1);
}
} // namespace
