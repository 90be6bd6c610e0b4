// The project context through the application object and the stand-in host: the plan made on
// first use and refreshed, services dropped with the project, and the edit mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "IO/location.h"
#include "framework/app/addon_application.h"
#include "framework/app/file_events.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/core/task_event.h"
#include "framework/io/project_data_provider.h"
#include "framework/library/archi_library.h"
#include "framework/model/archi_drawing.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/project.h"

using namespace Archi_frame;

namespace
{
class project_context_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        bind_host(vqhost_function_table());
        vqhost::model().reset();
        vqhost::model().project.open = true;
        // Taken after the reset, so the comparison in TearDown covers just the handles made by the
        // test.
        before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        // The drop has to come before the count, because services still alive may hold host
        // handles, such as a plan's element list. The model is reset last, so the services are
        // released against the state the test left.
        app.drop_project();
        EXPECT_EQ(vqhost::live_handle_count(), before) << "a host handle leaked";
        vqhost::model().reset();
    }
    // Adds a part with the six parameters that the edit mode tests look at, all empty or zero, and
    // returns its index for param(). Any value found later was therefore written by set_edit_mode.
    std::int32_t add_edit_mode_part()
    {
        vqhost::library_part part;
        part.name = u"vtrl_edit_mode";
        part.parameters = {vqhost::stored_parameter::text("EditModeName", u""),
                           vqhost::stored_parameter::text("EditModeType", u""),
                           vqhost::stored_parameter::number("EditModeIntVal", HOST_PARAM_TYPE_INTEGER, 0),
                           vqhost::stored_parameter::number("EditModeRealVal", HOST_PARAM_TYPE_REAL, 0),
                           vqhost::stored_parameter::text("EditModeStrVal", u""),
                           vqhost::stored_parameter::number("EditModeSet", HOST_PARAM_TYPE_BOOLEAN, 0)};
        return vqhost::model().library.add(part);
    }
    // The name must be one the part holds, because the search result is dereferenced directly. The
    // part is looked up again on each call, so the values are current.
    const vqhost::stored_parameter& param(std::int32_t part, const std::string& name)
    {
        const auto& ps = vqhost::model().library.at(part)->parameters;
        return *std::find_if(ps.begin(), ps.end(), [&](const auto& p) { return p.name == name; });
    }
    // The array type takes a literal of exactly four characters plus the terminating null; a code
    // of another length does not compile.
    std::size_t requests_of(const char (&code)[5])
    {
        const auto& r = vqhost::model().requests;
        return static_cast<std::size_t>(std::count(r.begin(), r.end(), host_fourcc(code)));
    }

    // As a member it is constructed before SetUp binds the host, so the tests ask it for a project
    // only in their bodies.
    addon_application app;
    std::int64_t before = 0;
};

TEST_F(project_context_test, the_plan_is_made_once_and_a_refresh_drops_its_element_list)
{
    // One label is placed and selected, so that load_selection has an element to list.
    host_element label{};
    label.head.type_id = 16;
    vqhost::elements().place(label);
    vqhost::elements().selection = {vqhost::neig_of(label.head)};

    project_context* project = app.get_project(0);
    // The first call makes the plan and fixes its tag at 7; the call with 0 and false below
    // returns the same object unchanged.
    Archi_plan* plan = project->get_plan(7, true);
    EXPECT_EQ(project->get_plan(0, false), plan) << "later arguments are ignored";
    EXPECT_EQ(plan->get_tag(), 7u);
    ASSERT_TRUE(plan->load_selection());
    EXPECT_TRUE(plan->holds_element_list());

    app.dispatch_project_event(0x4, 0); // any event but 0x40 refreshes the plan
    // A refresh keeps the plan object and releases only its list, so a plan pointer remains usable
    // across such events.
    EXPECT_EQ(project->get_plan(0, false), plan);
    EXPECT_FALSE(plan->holds_element_list()) << "the refresh released the selection's list";

    // The list is loaded again because the refresh has just released it; without this the check
    // after 0x40 would prove nothing.
    ASSERT_TRUE(plan->load_selection());
    app.dispatch_project_event(0x40, 0);
    EXPECT_TRUE(plan->holds_element_list()) << "0x40 does not refresh";

    Archi_library* library = project->get_library();
    EXPECT_EQ(project->get_library(), library);
    // 0x20 closes the project and deletes its services. The pointers fetched above are not used
    // after it; project and plan are asked for anew.
    app.dispatch_project_event(0x20, 0);
    project_context* next = app.get_project(0);
    EXPECT_FALSE(next->get_plan(0, false)->holds_element_list()) << "a new project starts with a new plan";
}

// The probe is a plain function and can capture nothing, so it shares this static list with the
// test. The list outlives each recording and is cleared before the next.
std::vector<std::string>& released_services()
{
    static std::vector<std::string> order;
    return order;
}

void note_release(project_service service)
{
    // The service's numeric value is the index, so the names have to stay in the order of the
    // enumerators.
    static const char* const names[] = {"plan",       "specification", "library",   "library cache",
                                        "spec cache", "data store",    "story list"};
    released_services().emplace_back(names[static_cast<int>(service)]);
}

// Overrides both hooks with empty bodies, so a data store can be opened without any content being
// supplied.
class quiet_provider : public project_data_provider
{
  public:
    quiet_provider() : project_data_provider(1, false) {}
    void populate(project_data_ref&, std::int32_t) override {}
    void after_load(project_data_store&) override {}
};

TEST_F(project_context_test, closing_the_project_deletes_the_services_in_their_fixed_order)
{
    // The project gets only a pointer to this local. The 0x20 event below drops the project while
    // the provider is still alive.
    quiet_provider provider;
    project_context* project = app.get_project(0);
    project->set_provider(&provider);
    // Made in another order than they go, so that the teardown order is the destructor's own.
    project->get_story_list();
    {
        // The braces end this reference at once, so the store is no longer in use when the project
        // closes.
        const project_data_ref store = project->open_project_data();
    }
    project->get_spec_cache();
    project->get_library_cache();
    project->get_library();
    project->get_specification();
    project->get_plan(0, false);

    released_services().clear();
    project_context::set_release_probe(&note_release);
    app.dispatch_project_event(0x20, 0);
    // The probe is static and would otherwise go on recording in later teardowns, including the
    // fixture's own.
    project_context::set_release_probe(nullptr);
    EXPECT_EQ(released_services(),
              (std::vector<std::string>{"plan", "specification", "library", "library cache", "spec cache",
                                        "data store", "story list"}));

    // Only the services that were made are deleted; the refresh before the drop makes the plan.
    released_services().clear();
    project_context::set_release_probe(&note_release);
    app.get_project(0)->get_library();
    app.dispatch_project_event(0x20, 0);
    project_context::set_release_probe(nullptr);
    EXPECT_EQ(released_services(), (std::vector<std::string>{"plan", "library"}));
}

TEST_F(project_context_test, edit_mode_without_its_library_part)
{
    project_context* project = app.get_project(0);
    // Cleared after the project is fetched, so only requests made by set_edit_mode are counted.
    vqhost::model().requests.clear();
    EXPECT_EQ(project->set_edit_mode("mode", 3), HOST_ERR_LIBPART_NOT_FOUND);
    EXPECT_EQ(requests_of("RBLD"), 0u) << "nothing changed, nothing rebuilt";
}

TEST_F(project_context_test, edit_mode_writes_the_parts_parameters_and_rebuilds_the_window)
{
    const std::int32_t part = add_edit_mode_part();
    project_context* project = app.get_project(0);
    vqhost::model().requests.clear();
    // The argument's C++ type selects the parameter: an int gives the type name "Integer" and goes
    // to EditModeIntVal, while EditModeSet becomes 1.
    ASSERT_EQ(project->set_edit_mode("placing", 4), NoError);
    EXPECT_EQ(param(part, "EditModeName").strings.at(0), u"placing");
    EXPECT_EQ(param(part, "EditModeType").strings.at(0), u"Integer");
    EXPECT_EQ(param(part, "EditModeIntVal").numbers.at(0), 4.0);
    EXPECT_EQ(param(part, "EditModeSet").numbers.at(0), 1.0);
    EXPECT_EQ(requests_of("RBLD"), 1u);

    // A long text is cut to the 255 characters the record holds.
    ASSERT_EQ(project->set_edit_mode("texting", std::string(400, 'x')), NoError);
    EXPECT_EQ(param(part, "EditModeType").strings.at(0), u"String");
    EXPECT_EQ(param(part, "EditModeStrVal").strings.at(0), std::u16string(255, u'x'));

    // The kind of front window decides the rebuild request. The two earlier calls sent none of
    // this code, so a count of 1 belongs to the call below.
    vqhost::model().front_window.type_id = HOST_DB_SECTION;
    ASSERT_EQ(project->set_edit_mode("real", 2.5), NoError);
    EXPECT_EQ(param(part, "EditModeRealVal").numbers.at(0), 2.5);
    EXPECT_EQ(requests_of("RBDB"), 1u) << "a section window rebuilds its database";
}

TEST_F(project_context_test, a_failed_parameter_change_is_reported)
{
    const std::int32_t part = add_edit_mode_part();
    project_context* project = app.get_project(0);
    // Makes the host refuse the parameter change. The same code must come back from set_edit_mode,
    // with EditModeSet still 0.
    vqhost::elements().fail_next["CHGP"] = HOST_ERR_REFUSED;
    EXPECT_EQ(project->set_edit_mode("placing", 4), HOST_ERR_REFUSED);
    EXPECT_EQ(param(part, "EditModeSet").numbers.at(0), 0.0);
    EXPECT_FALSE(vqhost::elements().open_params.has_value()) << "the parameters were closed";
}
} // namespace

namespace
{
TEST_F(project_context_test, project_path_and_name)
{
    struct row
    {
        bool open, untitled, teamwork;
        const char16_t* path;
        const char16_t* teamwork_path;
        std::string expected_path, expected_name;
    };
    // The name ends at the first dot, so "Tower.v2.pln" gives "Tower" and not "Tower.v2". A ".."
    // step is resolved in the path. Untitled wins over Teamwork, and a closed project gives two
    // empty strings although the host still has a path.
    const row rows[] = {
        {true, true, false, u"", u"", "C:\\Untitled", "Untitled"},
        {true, false, false, u"D:\\Projects\\Tower.v2.pln", u"", "D:\\Projects\\Tower.v2.pln", "Tower"},
        {true, false, false, u"D:\\Projects\\Old\\..\\Tower.pln", u"", "D:\\Projects\\Tower.pln", "Tower"},
        // In a Teamwork project the Teamwork project's location, not the local copy's.
        {true, false, true, u"C:\\Local\\Copy 1.pln", u"T:\\Server\\Harbour Tower.tpl",
         "T:\\Server\\Harbour Tower.tpl", "Harbour Tower"},
        {true, true, true, u"", u"T:\\Server\\Harbour Tower.tpl", "C:\\Untitled", "Untitled"},
        {false, false, false, u"D:\\Projects\\Tower.pln", u"", "", ""},
    };
    for (const row& r : rows)
    {
        // All rows share one application object, so the answers must follow the host's present
        // state and not an earlier row.
        vqhost::model().project.open = r.open;
        vqhost::model().project.untitled = r.untitled;
        vqhost::model().project.teamwork = r.teamwork;
        vqhost::model().project.path = GS::UniString(r.path);
        vqhost::model().project.teamwork_path = GS::UniString(r.teamwork_path);
        EXPECT_EQ(app.get_project_path(), r.expected_path) << r.expected_path;
        EXPECT_EQ(app.get_project_name(), r.expected_name) << r.expected_path;
    }
    vqhost::model().project.teamwork = false;
}

TEST(event_record_locations, file_and_io_records_give_their_location)
{
    // An event made without a record still gives a location object, one whose inner host location
    // is null.
    EXPECT_EQ(file_event().get_location().get_location(), nullptr);
    EXPECT_EQ(io_event().get_location().get_location(), nullptr);
    const IO::Location where(GS::UniString(u"C:\\Data\\notes.xml"));
    // The record only points to the location, so "where" has to outlive the event that reads it.
    file_event::host_file_record file{{nullptr, nullptr}, &where};
    EXPECT_EQ(file_event(&file).get_location().get_path(), "C:\\Data\\notes.xml");
    io_event::host_io_record io{1, 2, 0, &where, nullptr};
    std::string name;
    // get_name gives the last path component with its extension, unlike the project name above.
    ASSERT_TRUE(io_event(&io).get_location().get_name(name));
    EXPECT_EQ(name, "notes.xml");
}
} // namespace
