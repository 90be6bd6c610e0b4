// The note query 'GTNT' of the real add-on as other add-ons (and the add-on itself) call it through
// the host: in the open project, and in a project file that the host opens as a second project in
// memory while the open one stays as it is.
#include <string>
#include <vector>

#include "addon/notes_label_fixture.h"
#include "gdl_fixture.h"
#include "host/elements.h"
#include "host/navigator.h"
#include "host/project_file.h"
#include "host/quillmark_drawing.h"

namespace
{
constexpr std::uint32_t gtnt = 0x47544E54;
const host_module_id quillmarks{0xC281668B, 0xC281668B};

class note_query_session : public gdl_session
{
  protected:
    void SetUp() override
    {
        gdl_session::SetUp();
        put_notes({make_note(u"Doors", u"D1", u"D1000000-0000-4000-8000-000000000001", u"Door"),
                   make_note(u"Walls", u"W1", u"", u"Wall")});
        open_project("Query");
        host_label_record settings{};
        settings.head.layer = 1;
        const host_element_head head = place_notes_label(
            library_index(vqhost::quillmark_label_name),
            {vqhost::stored_parameter::text_array("Keys", 2, 1, {u"D1", u"W1"}),
             vqhost::stored_parameter::text_array("Guids", 2, 1, {u"", u""}),
             vqhost::stored_parameter::text_array("Descriptions", 2, 7, std::vector<std::u16string>(14)),
             vqhost::stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, 2, 1, {1, 1})},
            &settings);
        label = head.guid;
        // Drawing runs the label's script, which keeps the notes it shows.
        vqhost::draw_quillmark_objects();
    }

    // A parameter list with the floor plan's view GUID.
    GSHandle request()
    {
        GSHandle list = nullptr;
        EXPECT_EQ(api().host_utility_request(host_fourcc("ICLP"), &list, nullptr), NoError);
        const std::string view =
            vqhost::guid_text(vqhost::view_guid_of(vqhost::elements().databases.front()));
        host_command_record record{};
        record.name = "Drawing Guid";
        record.type = HOST_PARAM_TEXT;
        record.text = view.c_str();
        EXPECT_EQ(api().host_utility_request(host_fourcc("ACLP"), list, &record), NoError);
        return list;
    }
    std::vector<std::string> texts(GSHandle list)
    {
        std::vector<std::string> out;
        for (const vqhost::command_parameter_entry& e : *host().parameter_list(list))
            out.push_back(e.name + "=" + e.text);
        return out;
    }
    void free(GSHandle list)
    {
        EXPECT_EQ(api().host_utility_request(host_fourcc("FCLP"), &list, nullptr), NoError);
    }
    static const host_function_table& api() { return *vqhost_function_table(); }

    host_guid label{};
};

TEST_F(note_query_session, the_command_answers_in_the_open_project_and_in_a_project_file)
{
    const std::vector<std::string> expected = {
        "Drawing Guid=" + vqhost::guid_text(vqhost::view_guid_of(vqhost::elements().databases.front())),
        "guid1=D1000000-0000-4000-8000-000000000001",
        "key1=D1",
        "short1=Door",
        "long1=",
        "spec1=",
        "cat1=Doors",
        "guid2=",
        "key2=W1",
        "short2=Wall",
        "long2=",
        "spec2=",
        "cat2=Walls"};
    GSHandle list = request();
    ASSERT_EQ(api().host_addon_command_call(&quillmarks, gtnt, 2, list, nullptr, true), NoError);
    EXPECT_EQ(texts(list), expected);
    free(list);

    // Saved as a file; then the open project loses its label. Asked in the file, the command
    // answers from the file's labels, and the open project is as it was afterwards.
    put_file("C:\\Projects\\Other.vqp", vqhost::write_project_text());
    vqhost::elements().find(label)->deleted = true;
    const std::string before = vqhost::write_project_text();
    const GS::UniString file(u"C:\\Projects\\Other.vqp");
    list = request();
    ASSERT_EQ(api().host_addon_command_call_later(&file, &quillmarks, gtnt, 2, list, true, nullptr), NoError);
    EXPECT_EQ(texts(list), expected);
    EXPECT_EQ(vqhost::write_project_text(), before);
    EXPECT_TRUE(host().project.open);
    EXPECT_EQ(vqhost::to_utf8(host().project.name), "Query");
    free(list);

    // In the open project now: nothing.
    list = request();
    ASSERT_EQ(api().host_addon_command_call(&quillmarks, gtnt, 2, list, nullptr, true), NoError);
    EXPECT_EQ(texts(list).size(), 1u);
    free(list);

    // A file that is not there: the call fails and the list stays as it was.
    const GS::UniString missing(u"C:\\Projects\\Missing.vqp");
    list = request();
    EXPECT_NE(api().host_addon_command_call_later(&missing, &quillmarks, gtnt, 2, list, true, nullptr),
              NoError);
    EXPECT_EQ(texts(list).size(), 1u);
    free(list);
    EXPECT_TRUE(host().errors.empty());
}

TEST_F(note_query_session, a_request_that_cannot_be_answered_fails_with_an_error_and_opens_nothing)
{
    // The minimised finding: an area whose coordinate the plan tests cannot take.
    auto with_area = [&]
    {
        GSHandle list = request();
        const double area[][2] = {{2.76e179, 0}, {0, 0}, {0, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 2; ++c)
            {
                const std::string name = (c == 0 ? "x" : "y") + std::to_string(i + 1);
                host_command_record record{};
                record.name = name.c_str();
                record.type = HOST_PARAM_REAL;
                record.real = area[i][c];
                EXPECT_EQ(api().host_utility_request(host_fourcc("ACLP"), list, &record), NoError);
            }
        return list;
    };
    for (const bool silent : {true, false})
    {
        SCOPED_TRACE(silent ? "silent" : "not silent");
        GSHandle list = with_area();
        EXPECT_EQ(api().host_addon_command_call(&quillmarks, gtnt, 2, list, nullptr, silent),
                  HOST_ERR_BADPARS);
        EXPECT_EQ(texts(list).size(), 9u) << "nothing appended";
        free(list);
    }
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(alerts().empty());

    // Asked in a project file, the same: the host hands the error back to the caller.
    put_file("C:\\Projects\\Other.vqp", vqhost::write_project_text());
    const GS::UniString file(u"C:\\Projects\\Other.vqp");
    GSHandle list = with_area();
    EXPECT_EQ(api().host_addon_command_call_later(&file, &quillmarks, gtnt, 2, list, true, nullptr),
              HOST_ERR_BADPARS);
    free(list);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(host().errors.empty());
}

TEST_F(note_query_session, a_failure_while_answering_is_an_error_and_only_a_call_that_is_not_silent_shows_it)
{
    // A label of the part whose all_ncat is a text: reading its notes raises.
    host_label_record settings{};
    settings.head.layer = 1;
    place_notes_label(library_index(vqhost::quillmark_label_name),
                      {vqhost::stored_parameter::text("all_ncat", u"two")}, &settings);
    GSHandle list = request();
    EXPECT_EQ(api().host_addon_command_call(&quillmarks, gtnt, 2, list, nullptr, true), HOST_ERR_GENERAL);
    EXPECT_EQ(texts(list).size(), 1u);
    EXPECT_TRUE(dialogs().empty()) << "a silent call opens no dialog";
    EXPECT_TRUE(alerts().empty());

    EXPECT_EQ(api().host_addon_command_call(&quillmarks, gtnt, 2, list, nullptr, false), HOST_ERR_GENERAL);
    EXPECT_FALSE(dialogs().empty()) << "the internal-error dialog";
    free(list);
    EXPECT_TRUE(host().errors.empty());
}
} // namespace
