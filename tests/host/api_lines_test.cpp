// The stand-in's answers for lines, worksheets and details through the function table: where a
// line's ends lie ('NTOC'), the database of its own that a new worksheet or detail receives (with a
// marker or without), and the tool defaults that change_defaults writes and get_defaults reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GS/memory.h"
#include "host/api.h"
#include "host/api_elements.h"
#include "host/elements.h"
#include "host/project.h"

namespace
{
class api_lines_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        // Changing tool defaults answers HOST_ERR_NOPLAN without an open project; the last test
        // closes it to show that.
        vqhost::model().project.open = true;
        // Taken after the reset, so that only handles gained from here on count as leaks.
        before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        // Counted before the reset, so that nothing the reset frees can hide a leak.
        EXPECT_EQ(vqhost::live_handle_count(), before) << "a handle leaked";
        vqhost::model().reset();
    }
    // Views the same bytes as another record type: nothing is copied, and writes go into the
    // host_element itself. Nothing compares R with head.type_id, so the caller has to name the
    // matching record.
    template <class R> static R& as(host_element& record) { return reinterpret_cast<R&>(record); }
    // Creates an element with nothing but its type set and no memo. The record comes back as the
    // call left it, which is how callers get the guid and own_database that the host filled in.
    host_element create(std::int32_t type_id)
    {
        host_element record{};
        record.head.type_id = type_id;
        EXPECT_EQ(api.host_element_create(&record, nullptr), NoError);
        return record;
    }

    const host_function_table& api = *vqhost_function_table();
    std::int64_t before = 0;
};

// Points count from 1: point 1 is the begin and point 2 the end, while 0 and 3 lie just outside
// that range.
TEST_F(api_lines_test, a_lines_ends_by_point_number)
{
    host_element line{};
    line.head.type_id = HOST_TYPE_LINE;
    as<host_line_record>(line).begin = {1, 2};
    as<host_line_record>(line).end = {3, 4};
    ASSERT_EQ(api.host_element_create(&line, nullptr), NoError);
    host_neig neig{};
    neig.neig_id = HOST_NEIG_LINE_POINT;
    neig.guid = line.head.guid;
    struct row
    {
        std::int32_t point;
        GSErrCode answer;
        double x, y;
    };
    // A refused point expects 0, 0, the values `at` starts with, so a failed request may not leave
    // coordinates behind.
    const row rows[] = {
        {1, NoError, 1, 2}, {2, NoError, 3, 4}, {0, HOST_ERR_BADINDEX, 0, 0}, {3, HOST_ERR_BADINDEX, 0, 0}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.point);
        neig.in_index = r.point;
        // Cleared for each row; otherwise the 3, 4 of point 2 would still stand there when point 0
        // is refused.
        double at[3] = {};
        EXPECT_EQ(api.host_utility_request(host_fourcc("NTOC"), &neig, at), r.answer);
        EXPECT_EQ(at[0], r.x);
        EXPECT_EQ(at[1], r.y);
    }
    const host_element wall = create(HOST_TYPE_WALL);
    neig.guid = wall.head.guid;
    // Point 1 is valid on a line, so the refusal here comes from the element's type and not from
    // the index.
    neig.in_index = 1;
    double at[3] = {};
    EXPECT_EQ(api.host_utility_request(host_fourcc("NTOC"), &neig, at), HOST_ERR_BADID) << "not a line";
}

TEST_F(api_lines_test, a_new_worksheet_or_detail_owns_a_fresh_database)
{
    host_element worksheet = create(HOST_TYPE_WORKSHEET);
    host_element detail = create(HOST_TYPE_DETAIL);
    const host_database_id ws_id = as<host_worksheet_record>(worksheet).own_database;
    const host_database_id detail_id = as<host_detail_record>(detail).own_database;
    // An id is family and number together, so two different databases may still share one of the
    // two.
    EXPECT_FALSE(ws_id.family == detail_id.family && ws_id.number == detail_id.number);
    ASSERT_NE(vqhost::elements().find_database(ws_id), nullptr);
    EXPECT_EQ(vqhost::elements().find_database(ws_id)->info.type_id, HOST_DB_WORKSHEET);
    EXPECT_EQ(vqhost::elements().find_database(detail_id)->info.type_id, HOST_DB_DETAIL);

    // The worksheet list names the database; the element record read back keeps its id.
    GSPtr ids = nullptr;
    // The list arrives in a block that the caller frees. Its size is that of a single id, so the
    // detail's database is not among the worksheets.
    ASSERT_EQ(api.host_database_request(host_fourcc("GWDI"), &ids, nullptr, nullptr), NoError);
    ASSERT_EQ(BMGetPtrSize(ids), static_cast<std::int64_t>(sizeof(host_database_id)));
    host_database_id listed{};
    std::memcpy(&listed, ids, sizeof listed);
    BMKillPtr(&ids);
    EXPECT_EQ(listed.number, ws_id.number);
    // Nothing but the guid is given, so the own_database compared below must come from the store
    // and not from the record used for creation.
    host_element read{};
    read.head.guid = worksheet.head.guid;
    ASSERT_EQ(api.host_element_get(&read), NoError);
    EXPECT_EQ(as<host_worksheet_record>(read).own_database.number, ws_id.number);

    // With its marker: two elements, linked, and again a database of its own.
    host_element sheet{};
    sheet.head.type_id = HOST_TYPE_WORKSHEET;
    host_sub_element marker{};
    marker.element.head.type_id = HOST_TYPE_OBJECT;
    marker.kind = 1;
    // The call also writes the marker's guid back into the sub-element, and the look-up below
    // depends on it.
    ASSERT_EQ(api.host_element_create_linked(&sheet, nullptr, 1, &marker), NoError);
    const host_database_id linked_id = as<host_worksheet_record>(sheet).own_database;
    EXPECT_NE(linked_id.number, ws_id.number);
    EXPECT_NE(vqhost::elements().find_database(linked_id), nullptr);
    EXPECT_NE(vqhost::elements().find(marker.element.head.guid), nullptr);
    EXPECT_EQ(vqhost::elements().find(sheet.head.guid)->links.size(), 1u);

    const host_element wall = create(HOST_TYPE_WALL);
    // The two worksheets and the detail account for three of the four; the wall leaves the count
    // as it was.
    EXPECT_EQ(vqhost::elements().databases.size(), 4u) << "other types own no database";
    (void)wall;
}

// Defaults are merged under a mask: fields whose mask bytes are 0xFF are taken over, and the
// others keep what was stored. The pens go from 4 and 5 to 9 and 5.
TEST_F(api_lines_test, changed_defaults_are_what_get_defaults_answers)
{
    host_element line{};
    line.head.type_id = HOST_TYPE_LINE;
    as<host_line_record>(line).pen = 4;
    as<host_line_record>(line).pen_2 = 5;
    host_element mask{};
    std::memset(&mask, 0xFF, sizeof mask);
    // Exactly three bytes without a closing zero, which is why the text is read back below with an
    // explicit length.
    GSHandle text = BMAllocateHandle(3, ALLOCATE_CLEAR, 0);
    std::memcpy(*text, "abc", 3);
    host_element_memo memo{};
    memo.handles[HOST_MEMO_TEXT] = text;
    ASSERT_EQ(api.host_element_change_defaults(&line, &memo, &mask), NoError);
    // Frees the caller's text. Since get_defaults still answers "abc" later, the host must hold a
    // copy of its own.
    api.host_element_memo_dispose(&memo);

    // A mask over the first pen only changes that one.
    host_element partial{};
    partial.head.type_id = HOST_TYPE_LINE;
    as<host_line_record>(partial).pen = 9;
    as<host_line_record>(partial).pen_2 = 9;
    host_element pen_mask{};
    // Sets just the two bytes of pen at their place in the line record. The 9 in pen_2 is
    // therefore ignored and the earlier 5 stays.
    std::memset(reinterpret_cast<std::uint8_t*>(&pen_mask) + offsetof(host_line_record, pen), 0xFF, 2);
    ASSERT_EQ(api.host_element_change_defaults(&partial, nullptr, &pen_mask), NoError);

    host_element defaults{};
    defaults.head.type_id = HOST_TYPE_LINE;
    host_element_memo read{};
    ASSERT_EQ(api.host_element_get_defaults(&defaults, &read), NoError);
    EXPECT_EQ(as<host_line_record>(defaults).pen, 9);
    EXPECT_EQ(as<host_line_record>(defaults).pen_2, 5);
    EXPECT_EQ(defaults.head.type_id, HOST_TYPE_LINE);
    EXPECT_EQ(defaults.head.index, 0);
    // The second change passed no memo, and the text of the first one is still there: a null memo
    // does not clear the stored one.
    ASSERT_NE(read.handles[HOST_MEMO_TEXT], nullptr);
    EXPECT_EQ(std::string(*read.handles[HOST_MEMO_TEXT], 3), "abc");
    api.host_element_memo_dispose(&read);

    host_element bad{};
    bad.head.type_id = 0;
    EXPECT_EQ(api.host_element_change_defaults(&bad, nullptr, &mask), HOST_ERR_BADPARS);
    vqhost::model().project.open = false;
    // The same record and mask were accepted above, so the closed project alone makes the
    // difference.
    EXPECT_EQ(api.host_element_change_defaults(&line, nullptr, &mask), HOST_ERR_NOPLAN);
}
} // namespace
