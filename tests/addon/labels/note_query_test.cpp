// The module command 'GTNT' on both sides: the answer read from the labels of a view of the
// stand-in project, and the caller's reading of an answer and writing of an area.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "addon/labels/note_query.h"
#include "addon/notes/notes_list.h"
#include "host/api_attributes.h"
#include "host/navigator.h"
#include "labels_fixture.h"

namespace
{
using Archi_frame::command_parameter;
using Archi_frame::command_parameter_list;

// Labels are placed in the current database, so the tests count on the first database being the
// current one.
std::string plan_view()
{
    return vqhost::guid_text(vqhost::view_guid_of(vqhost::elements().databases.front()));
}

// The answer behind the request: one line per block, "name=value" joined by "|".
std::vector<std::string> blocks(const command_parameter_list& list, std::int32_t request_count)
{
    std::vector<std::string> out;
    // Positions in the list count from 1 and a block has six parameters. With one request
    // parameter the blocks start at 2, 8 and 14. The inner loop also stops at the end of the list,
    // so an incomplete block shows up as a shorter line.
    for (std::int32_t at = request_count + 1; at <= list.count(); at += 6)
    {
        std::string line;
        for (std::int32_t i = at; i < at + 6 && i <= list.count(); ++i)
            line += (i > at ? "|" : "") + list.get(i).get_name() + "=" + list.get(i).get_text();
        out.push_back(line);
    }
    return out;
}

class note_query_test : public labels_test
{
};

// D2 comes before D10, so the digits in a key are ordered by their value; plain text order would
// put D10 first. The numbers in the names run through the sorted answer and not through each
// label.
TEST_F(note_query_test, the_answer_lists_the_notes_of_the_views_labels_in_category_and_key_order)
{
    // Walls is given before Doors, so the expected order cannot come from the order of the rows.
    place_label_showing(
        {label_note(u"Walls", u"W1", u"Wall", u"R-9", u"11111111-1111-4111-8111-111111111111"),
         label_note(u"Doors", u"D10", u"Ten")});
    // Shown twice with other contents: one block, the first contents met.
    place_label_showing({label_note(u"Doors", u"D2", u"Two"), label_note(u"Doors", u"D10", u"Ten again")});
    // Not counted: a hidden layer, another story, a text label.
    const std::int16_t hidden = vqhost::model().attributes.add_layer("Hidden", HOST_LAYER_HIDDEN);
    place_label_showing({label_note(u"Doors", u"H1")}, {0, 0, hidden, 0});
    vqhost::model().stories.set(0, {{0.0, "Ground Floor"}, {3.0, "First Floor"}}, 0);
    place_label_showing({label_note(u"Doors", u"S1")}, {0, 0, 1, 1});

    command_parameter_list list;
    list.add(command_parameter("Drawing Guid", plan_view()));
    // The answer is appended to the list that carries the request, which is why the checks skip
    // the first parameter.
    note_query::answer(list);
    EXPECT_EQ(
        blocks(list, 1),
        (std::vector<std::string>{
            "guid1=|key1=D2|short1=Two|long1=|spec1=|cat1=Doors",
            "guid2=|key2=D10|short2=Ten|long2=|spec2=|cat2=Doors",
            "guid3=11111111-1111-4111-8111-111111111111|key3=W1|short3=Wall|long3=|spec3=R-9|cat3=Walls",
        }));
}

// The area is the triangle (0,0), (4,0), (0,4). The point (1,1) is inside, as 1 + 1 is less than
// 4, and (5,5) is outside.
TEST_F(note_query_test, an_area_limits_the_answer_to_labels_whose_pointer_starts_inside)
{
    place_label_showing({label_note(u"A", u"IN")}, {1, 1});
    place_label_showing({label_note(u"A", u"OUT")}, {5, 5});
    place_label_showing({label_note(u"A", u"CORNER")}, {0, 0}); // a vertex counts as inside
    command_parameter_list list;
    list.add(command_parameter("Drawing Guid", plan_view()));
    list.add(command_parameter("x1", 0.0));
    list.add(command_parameter("y1", 0.0));
    list.add(command_parameter("x2", 4.0));
    list.add(command_parameter("y2", 0.0));
    list.add(command_parameter("x3", 0.0));
    list.add(command_parameter("y3", 4.0));
    ASSERT_EQ(list.count(), 7);
    note_query::answer(list);
    // Two notes of six parameters each. It must stop the test, since the reads below rely on these
    // positions.
    ASSERT_EQ(list.count(), 7 + 12) << "the answer starts at position 8";
    EXPECT_EQ(list.get(8).get_name(), "guid1");
    // CORNER is placed last but sorts before IN. Its key is the second parameter of the first
    // block, at 9, and the next key follows six further on, at 15.
    EXPECT_EQ(list.get(9).get_text(), "CORNER");
    EXPECT_EQ(list.get(15).get_text(), "IN");
}

TEST_F(note_query_test, ten_notes_answer_sixty_parameters_and_a_view_that_cannot_be_reached_none)
{
    std::vector<note_record> notes;
    // The digit is i % 10, so the keys are K1 to K9 and then K0. All ten differ, as equal keys
    // would be merged into one block.
    for (int i = 1; i <= 10; ++i)
        notes.push_back(label_note(u"C", u"K" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10))));
    place_label_showing(notes);
    command_parameter_list list;
    list.add(command_parameter("Drawing Guid", plan_view()));
    EXPECT_EQ(note_query::answer(list), NoError);
    // One request parameter and 10 * 6 for the answer.
    ASSERT_EQ(list.count(), 61);
    EXPECT_EQ(list.get(2).get_name(), "guid1");
    EXPECT_EQ(list.get(61).get_name(), "cat10");

    // The first text is no guid at all, the second is well formed but names no view. Both leave
    // the request as it was.
    for (const char* view : {"not a guid", "00000000-0000-4000-8000-000000000001"})
    {
        command_parameter_list other;
        other.add(command_parameter("Drawing Guid", view));
        // The caller learns that the view was not there rather than that it shows no notes.
        EXPECT_EQ(note_query::answer(other), HOST_ERR_BADPARS) << view;
        EXPECT_EQ(other.count(), 1) << view;
    }
    // A request without any parameter is no error, unlike one that names a view which cannot be
    // found.
    command_parameter_list empty;
    EXPECT_EQ(note_query::answer(empty), NoError);
    EXPECT_EQ(empty.count(), 0);
}

TEST_F(note_query_test, without_the_label_part_the_user_is_asked_to_load_it_and_nothing_is_answered)
{
    // The label is placed while the part is still loaded, because placing copies the part's
    // parameters.
    place_label_showing({label_note(u"A", u"K1")});
    vqhost::unload_quillmark_parts();
    command_parameter_list list;
    list.add(command_parameter("Drawing Guid", plan_view()));
    EXPECT_EQ(note_query::answer(list), HOST_ERR_LIBPART_NOT_FOUND);
    EXPECT_EQ(list.count(), 1);
    // The log is indexed next, so an empty one has to stop the test.
    ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
    EXPECT_EQ(vqhost::dg_alert_log()[0].title, "Loaded Libraries");
    EXPECT_NE(vqhost::dg_alert_log()[0].large_text.find("'Vantrel Quillmark Label'"), std::string::npos);

    // A silent call answers the same without the alert.
    EXPECT_EQ(note_query::answer(list, true), HOST_ERR_LIBPART_NOT_FOUND);
    // The list still holds just the request after both calls, so the second call asked exactly
    // what the first did.
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(vqhost::dg_alert_log().size(), 1u);
}

// A coordinate is refused from a magnitude of 1e16 on, that value included, while 9e15 still
// passes. One bad coordinate is enough to refuse the whole area, whichever vertex it belongs to.
TEST_F(note_query_test, an_area_the_plan_tests_cannot_use_answers_an_error_and_nothing_else)
{
    place_label_showing({label_note(u"A", u"IN")}, {1, 1});
    const double inf = std::numeric_limits<double>::infinity();
    // This value needs its own case, because every ordered comparison with it is false and a plain
    // test against a limit can let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct
    {
        const char* what;
        std::vector<double> coordinates; // x1, y1, x2, y2 ...
        GSErrCode answer;
    } cases[] = {
        {"the minimised finding", {2.76e179, 0, 0, 0, 0, 0, 0, 0}, HOST_ERR_BADPARS},
        {"a coordinate at the limit", {0, 0, 1e16, 0, 0, 4}, HOST_ERR_BADPARS},
        {"a negative one past it", {0, 0, 4, 0, 0, -3e16}, HOST_ERR_BADPARS},
        {"an infinite one", {0, 0, inf, 0, 0, 4}, HOST_ERR_BADPARS},
        {"not a number", {0, 0, 4, nan, 0, 4}, HOST_ERR_BADPARS},
        {"just below the limit", {-9e15, -9e15, 9e15, -9e15, 0, 9e15}, NoError},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        command_parameter_list list;
        list.add(command_parameter("Drawing Guid", plan_view()));
        // Even positions are x and odd ones y, and vertices count from 1: position 2 becomes x2
        // and position 3 becomes y2.
        for (std::size_t i = 0; i < c.coordinates.size(); ++i)
            list.add(
                command_parameter((i % 2 == 0 ? "x" : "y") + std::to_string(i / 2 + 1), c.coordinates[i]));
        // Taken before the call, since the answer grows the same list.
        const std::int32_t request = list.count();
        EXPECT_EQ(note_query::answer(list, true), c.answer);
        // The triangle in the accepted case surrounds the label at (1,1), so one note of six
        // parameters is added. An error adds nothing.
        EXPECT_EQ(list.count(), c.answer == NoError ? request + 6 : request);
    }
    EXPECT_TRUE(vqhost::dg_alert_log().empty());
    EXPECT_TRUE(vqhost::dg_dialog_log().empty());
}

TEST_F(note_query_test, the_caller_sends_the_outer_contour_once_and_reads_whole_and_cut_blocks)
{
    Archi_frame::Archi_polygon area;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        area.add_point(Archi_frame::Archi_point(x, y));
    auto hole = std::make_unique<Archi_frame::Archi_polygon>(true);
    for (const auto& [x, y] : {std::pair{4.0, 4.0}, {6.0, 4.0}, {6.0, 6.0}})
        hole->add_point(Archi_frame::Archi_point(x, y));
    // The hole moves into the area, which owns it from here on.
    area.add_hole(std::move(hole));
    command_parameter_list list;
    list.add(command_parameter("Drawing Guid", "g"));
    // The count returned includes the view's guid already in the list. Vertex k has its x at 2k
    // and its y at 2k + 1, so the fourth one, (0,10), is at 8 and 9. A repeated first vertex would
    // make the count 11.
    const std::int32_t request_count = note_query::add_boundary_parameters(list, area);
    EXPECT_EQ(request_count, 1 + 2 * 4) << "the hole's vertices are not sent";
    EXPECT_EQ(list.get(8).get_name(), "x4");
    EXPECT_EQ(list.get(8).get_number(), 0.0);
    EXPECT_EQ(list.get(9).get_number(), 10.0);

    // An answer: D1 twice with other contents (marked, first kept), a key of 40 characters twice,
    // and a last block cut short before its key.
    const std::string long_key(40, 'L');
    const std::vector<std::vector<std::string>> answer = {
        {"", "D1", "one", "", "", "Doors"},       {"", long_key, "first", "", "", "Doors"},
        {"", "D1", "other", "", "", "Doors"},     {"", long_key, "second", "", "", "Doors"},
        {"33333333-3333-4333-8333-333333333333"},
    };
    // The parameters all get the same name, so the reader can only go by position: six to a block,
    // in the order guid, key, short text, long text, reference, category.
    for (const auto& block : answer)
        for (const std::string& text : block)
            list.add(command_parameter("any", text));
    notes_list notes(1);
    // Reading starts behind the request, so the view's guid and the coordinates are not taken for
    // notes.
    note_query::read_answer(list, request_count, notes);
    // Four whole blocks merge into two notes by key, and the fifth is left out because it ends
    // before its key.
    ASSERT_EQ(notes.count(), 2);
    notes.reset_cursor();
    note_record n;
    ASSERT_TRUE(notes.get_next(n));
    EXPECT_EQ(n.key, u"D1");
    EXPECT_EQ(n.short_description, u"one");
    EXPECT_EQ(n.source, 1) << "met with other contents";
    ASSERT_TRUE(notes.get_next(n));
    EXPECT_EQ(n.key, std::u16string(40, u'L'));
    EXPECT_EQ(n.short_description, u"first");
    EXPECT_EQ(n.source, 1) << "a long key keeps its mark";
}

TEST_F(note_query_test, a_failed_call_in_a_project_file_is_written_to_the_report_window)
{
    note_query_view view;
    notes_list notes(1);
    // Cleared so that the single line expected below is the one from this call.
    vqhost::elements().report.clear();
    EXPECT_FALSE(note_query::query_external_notes(GS::UniString(u"C:\\Projects\\Gone.vqp"), view, notes));
    EXPECT_TRUE(notes.empty());
    ASSERT_EQ(vqhost::elements().report.size(), 1u);
    const std::string& line = vqhost::elements().report[0];
    // The text is matched only up to the first digits of the error code, so the rest of the code
    // may vary.
    EXPECT_NE(line.find("'GTNT' in \"C:\\Projects\\Gone.vqp\" (error 0x8106"), std::string::npos) << line;
    EXPECT_TRUE(vqhost::dg_alert_log().empty());
}
} // namespace
