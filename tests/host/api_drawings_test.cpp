// The stand-in's drawing links ('GDLN') and hatch vertex coordinates ('NTOC'): what each answer
// hands out and the refusals of bad requests.
#include <gtest/gtest.h>

#include <cstring>

#include "GS/memory.h"
#include "IO/location.h"
#include "host/api.h"
#include "host/api_elements.h"
#include "host/elements.h"
#include "host/project.h"

namespace
{
class api_drawings_test : public ::testing::Test
{
  protected:
    // The reset gives each test an empty element store, and the open project lets requests get
    // past the check for a closed one.
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::model().project.open = true;
    }
    void TearDown() override { vqhost::model().reset(); }
    // The request takes its first parameter as a non-const pointer, hence the cast.
    static GSErrCode link_of(const host_guid* guid, host_drawing_link* link)
    {
        return vqhost_function_table()->host_database_request(host_fourcc("GDLN"),
                                                              const_cast<host_guid*>(guid), link, nullptr);
    }
    // This places the element straight into the store, not through the function table. The
    // returned record carries the guid that place filled in, which the tests use to find the entry
    // again.
    static host_element place(std::int32_t type)
    {
        host_element record{};
        record.head.type_id = type;
        vqhost::elements().place(record);
        return record;
    }
};

TEST_F(api_drawings_test, each_link_answer_hands_out_a_new_location_and_block)
{
    const host_element drawing = place(HOST_TYPE_PLACED_DRAWING);
    vqhost::stored_drawing_link stored;
    stored.link_type = 2;
    stored.location = "C:\\Sheets\\plan.pln";
    stored.first_text = "Plan";
    vqhost::elements().find(drawing.head.guid)->drawing_link = stored;
    // Both counts are taken after the setup, so a later difference comes from the link request
    // alone.
    const std::int64_t pointers = vqhost::live_pointer_count();
    const std::int64_t locations = IO::live_location_count();

    host_drawing_link link{};
    ASSERT_EQ(link_of(&drawing.head.guid, &link), NoError);
    EXPECT_EQ(link.link_type, 2);
    EXPECT_STREQ(link.first_text, "Plan");
    ASSERT_NE(link.location, nullptr);
    IO::CString<256> path;
    ASSERT_EQ(link.location->ToPath(&path), NoError);
    EXPECT_STREQ(path.Get(), "C:\\Sheets\\plan.pln");
    ASSERT_NE(link.block, nullptr);
    EXPECT_EQ(vqhost::live_pointer_count(), pointers + 1);
    EXPECT_EQ(IO::live_location_count(), locations + 1);
    // The caller owns both parts of the answer and frees them differently: the location with
    // delete, the block with BMKillPtr. The counts must then be back at their starting values.
    delete link.location;
    BMKillPtr(&link.block);
    EXPECT_EQ(vqhost::live_pointer_count(), pointers);
    EXPECT_EQ(IO::live_location_count(), locations);
}

TEST_F(api_drawings_test, the_model_s_utf8_path_and_texts_reach_the_link_as_the_host_s_texts)
{
    const host_element drawing = place(HOST_TYPE_PLACED_DRAWING);
    vqhost::stored_drawing_link stored;
    stored.link_type = 2;
    stored.location = "C:\\Pläne\\Grundriss ä.pln";
    stored.first_text = "Schnitt Ä";
    stored.second_text = "1:100 ß";
    vqhost::elements().find(drawing.head.guid)->drawing_link = stored;

    host_drawing_link link{};
    ASSERT_EQ(link_of(&drawing.head.guid, &link), NoError);
    ASSERT_NE(link.location, nullptr);
    GS::UniString path;
    ASSERT_EQ(link.location->ToPath(&path), NoError);
    EXPECT_EQ(path.ToU16(), u"C:\\Pläne\\Grundriss ä.pln");
    // The two UTF-8 bytes of Ä become the single byte C4, and those of ß become DF.
    EXPECT_STREQ(link.first_text, "Schnitt \xC4"); // the narrow texts of the host are ANSI
    EXPECT_STREQ(link.second_text, "1:100 \xDF");
    delete link.location;
    BMKillPtr(&link.block);
}

TEST_F(api_drawings_test, bad_link_requests_are_refused_without_handing_anything_out)
{
    const host_element hatch = place(HOST_TYPE_HATCH);
    const host_element unlinked = place(HOST_TYPE_PLACED_DRAWING);
    host_drawing_link link{};
    EXPECT_EQ(link_of(nullptr, &link), HOST_ERR_BADPARS);
    // A hatch would be refused by its type too, so this answer shows that the missing link is
    // noticed first.
    EXPECT_EQ(link_of(&hatch.head.guid, nullptr), HOST_ERR_BADPARS);
    EXPECT_EQ(link_of(&hatch.head.guid, &link), HOST_ERR_BADID) << "no placed drawing";
    EXPECT_EQ(link_of(&unlinked.head.guid, &link), HOST_ERR_BADID) << "no link";
    // The same element gave HOST_ERR_BADID a moment ago; with the project closed, that state
    // decides the answer.
    vqhost::model().project.open = false;
    EXPECT_EQ(link_of(&unlinked.head.guid, &link), HOST_ERR_NOPLAN);
    EXPECT_EQ(link.location, nullptr);
    EXPECT_EQ(link.block, nullptr);
}

TEST_F(api_drawings_test, a_hatch_vertex_answers_its_coordinate)
{
    host_element hatch{};
    hatch.head.type_id = HOST_TYPE_HATCH;
    vqhost::stored_memo memo;
    const double coords[4][2] = {{0, 0}, {1, 2}, {3, 4}, {1, 2}}; // index 0 unused, then closed
    // The slot holds the raw bytes of the array: four pairs of doubles, 64 bytes.
    memo.slots[HOST_MEMO_COORDS] = std::string(reinterpret_cast<const char*>(coords), sizeof coords);
    vqhost::elements().place(hatch, memo);
    host_neig neig{};
    neig.neig_id = HOST_NEIG_HATCH_VERTEX;
    neig.guid = hatch.head.guid;
    // The nines make sure that an answer which wrote nothing can't pass for the expected 3 and 4.
    double at[3] = {9, 9, 9};
    // The lambda captures by reference, so the guid changed further down is the one its last call
    // sends.
    const auto ntoc = [&](std::int32_t vertex)
    {
        neig.in_index = vertex;
        return vqhost_function_table()->host_utility_request(host_fourcc("NTOC"), &neig, at);
    };
    ASSERT_EQ(ntoc(2), NoError);
    EXPECT_EQ(at[0], 3.0);
    EXPECT_EQ(at[1], 4.0);
    // Vertex 2 is the pair {3, 4}. Index 0 is the unused entry, and 4 lies just past the last
    // pair, whose index is 3.
    EXPECT_EQ(ntoc(0), HOST_ERR_BADINDEX);
    EXPECT_EQ(ntoc(4), HOST_ERR_BADINDEX);
    neig.guid = host_guid{};
    // Vertex 1 exists in the hatch, so the refusal is due to the guid.
    EXPECT_EQ(ntoc(1), HOST_ERR_BADID);
}
} // namespace
