// Databases by id: their information with the name, new worksheets and details, and deleting one.
#include <gtest/gtest.h>

#include "host/api.h"
#include "host/api_views.h"
#include "host/elements.h"
#include "host/project.h"

namespace
{
// Every test works on the one model that vqhost::model() hands out, so the fixture resets it
// before and after each test; otherwise databases left by one test would shift the numbers another
// expects. The project is opened as well, because requests on a closed one are refused.
class api_databases_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::model().project.open = true;
    }
    void TearDown() override { vqhost::model().reset(); }
    // The array reference takes exactly four characters plus the terminator, so a code of another
    // length doesn't compile.
    static GSErrCode request(const char (&code)[5], host_database_info& info)
    {
        return vqhost_function_table()->host_database_request(host_fourcc(code), &info, nullptr, nullptr);
    }
    static std::u16string name_of(const host_database_info& info) { return std::u16string(info.name); }
};

TEST_F(api_databases_test, a_new_worksheet_gets_an_id_of_its_own_and_answers_with_its_name)
{
    vqhost::elements().add_database(HOST_DB_SECTION, 2, 4, "Section A");
    host_database_info made{};
    made.type_id = HOST_DB_WORKSHEET;
    // The count 19 is the length of the name without a terminator, which copy doesn't add; the
    // zeroed record supplies it.
    std::u16string(u"Quillmarks Full Set").copy(made.name, 19);
    ASSERT_EQ(request("NDAT", made), NoError);
    EXPECT_EQ(made.type_id, HOST_DB_WORKSHEET);
    // The section was added with the numbers 2 and 4, and the new worksheet gets 5.
    EXPECT_EQ(made.database_id.number, 5);
    EXPECT_EQ(name_of(made), u"Quillmarks Full Set");

    host_database_info asked{};
    asked.database_id = made.database_id;
    ASSERT_EQ(request("GDBI", asked), NoError);
    EXPECT_EQ(asked.type_id, HOST_DB_WORKSHEET);
    EXPECT_EQ(name_of(asked), u"Quillmarks Full Set");

    host_database_info floor_plan{};
    ASSERT_EQ(request("GDBI", floor_plan), NoError);
    EXPECT_EQ(name_of(floor_plan), u"Floor plan");

    host_database_info unknown{};
    unknown.database_id = {0, 9, 99};
    EXPECT_EQ(request("GDBI", unknown), HOST_ERR_BADID);
    host_database_info section{};
    section.type_id = HOST_DB_SECTION;
    EXPECT_EQ(request("NDAT", section), HOST_ERR_BADPARS) << "sections come from section lines";
}

TEST_F(api_databases_test, a_deleted_database_gives_way_to_the_floor_plan)
{
    host_database_info made{};
    made.type_id = HOST_DB_WORKSHEET;
    ASSERT_EQ(request("NDAT", made), NoError);
    // The worksheet is made current first, so that deleting it has to move both the current
    // database and the front window.
    ASSERT_EQ(vqhost_function_table()->host_automation_request(host_fourcc("CHWD"), &made, nullptr), NoError);
    ASSERT_EQ(vqhost::model().current_database.type_id, HOST_DB_WORKSHEET);

    ASSERT_EQ(request("DDAT", made), NoError);
    EXPECT_EQ(vqhost::model().current_database.type_id, HOST_DB_FLOOR_PLAN);
    EXPECT_EQ(vqhost::model().front_window.type_id, HOST_DB_FLOOR_PLAN);
    // The record still carries the deleted id, which must no longer be found.
    EXPECT_EQ(request("DDAT", made), HOST_ERR_BADID);
    EXPECT_EQ(request("GDBI", made), HOST_ERR_BADID);
    host_database_info floor_plan{};
    floor_plan.type_id = HOST_DB_FLOOR_PLAN;
    EXPECT_EQ(request("DDAT", floor_plan), HOST_ERR_BADPARS);

    vqhost::model().project.open = false;
    EXPECT_EQ(request("NDAT", made), HOST_ERR_NOPLAN);
}
} // namespace
