// The stand-in's process window, command parameter lists, add-on commands and string look-up flags,
// at the interface table: the answers the framework's wrappers do not show.
#include <gtest/gtest.h>

#include "GS/memory.h"
#include "host/project.h"

namespace
{
// Checks the process window, the command parameter lists, commands offered by other add-ons and
// the flags of string look-ups, by calling the function table directly with good and bad
// arguments. Each test reads the answer code and then the model `m`, where progress, lists,
// command calls and look-ups are recorded, to see that a refused request changed nothing it should
// not. The model is shared, so it is reset before and after each test.
class host_services_test : public ::testing::Test
{
  protected:
    void SetUp() override { vqhost::model().reset(); }
    void TearDown() override { vqhost::model().reset(); }
    const host_function_table& api = *vqhost_function_table();
    vqhost::host_model& m = vqhost::model();
};

TEST_F(host_services_test, the_process_window_refuses_phases_while_closed_and_restarts_on_opening)
{
    GS::UniString text(u"Phase");
    std::int32_t value = 10;
    std::int16_t phases = 2;
    EXPECT_EQ(api.host_interface_request(host_fourcc("SPRP"), &text, &value), HOST_ERR_GENERAL);
    EXPECT_EQ(api.host_interface_request(host_fourcc("IPRV"), &value, nullptr), HOST_ERR_GENERAL);
    EXPECT_EQ(api.host_interface_request(host_fourcc("CPWD"), nullptr, nullptr), HOST_ERR_GENERAL);
    // Closing a window that is not open is refused but still counted, so a surplus close can be
    // noticed afterwards.
    EXPECT_EQ(m.progress.stray_close_calls, 1);

    GS::UniString title(u"Update Labels");
    ASSERT_EQ(api.host_interface_request(host_fourcc("IPWD"), &title, &phases), NoError);
    // Opening the window is not enough: a value belongs to a phase, and none has been set until
    // the next request.
    EXPECT_EQ(api.host_interface_request(host_fourcc("IPRV"), &value, nullptr),
              HOST_ERR_GENERAL); // no phase yet
    EXPECT_EQ(api.host_interface_request(host_fourcc("SPRP"), &text, &value), NoError);
    EXPECT_EQ(api.host_interface_request(host_fourcc("IPRV"), &value, nullptr), NoError);
    // The value 10 is recorded with the first phase.
    EXPECT_EQ(m.progress.phases.at(0).value, 10);
    // Opens again without a close in between. That is accepted and drops the phases so far, while
    // open_calls keeps counting.
    ASSERT_EQ(api.host_interface_request(host_fourcc("IPWD"), &title, &phases), NoError);
    EXPECT_TRUE(m.progress.phases.empty());
    EXPECT_EQ(m.progress.open_calls, 2);
}

TEST_F(host_services_test, parameter_list_requests_check_handles_indexes_names_and_types)
{
    GSHandle list = nullptr;
    ASSERT_EQ(api.host_utility_request(host_fourcc("ICLP"), &list, nullptr), NoError);
    host_command_record record{};
    record.name = "a";
    record.type = HOST_PARAM_INTEGER;
    record.integer = 4;
    record.real = 9; // not of its type: not kept
    ASSERT_EQ(api.host_utility_request(host_fourcc("ACLP"), list, &record), NoError);
    // The real value comes back as 0 although 9 was given, because an integer entry keeps its
    // integer alone.
    EXPECT_EQ(m.parameter_list(list)->at(0), (vqhost::command_parameter_entry{"a", 2, 4, 0, ""}));

    record.type = 0;
    EXPECT_EQ(api.host_utility_request(host_fourcc("ACLP"), list, &record), HOST_ERR_BADPARS);
    record.type = HOST_PARAM_TEXT;
    record.name = "missing";
    // With a name given, the entry is looked up by name; once the name is null, the index decides,
    // and index 2 lies past the single entry.
    EXPECT_EQ(api.host_utility_request(host_fourcc("CCLP"), list, &record), HOST_ERR_BADNAME);
    record.name = nullptr;
    record.index = 2;
    EXPECT_EQ(api.host_utility_request(host_fourcc("CCLP"), list, &record), HOST_ERR_BADINDEX);
    host_command_record read{};
    read.index = 2;
    EXPECT_EQ(api.host_utility_request(host_fourcc("GCLP"), list, &read), HOST_ERR_BADINDEX);

    // A handle that is no list, or one already freed.
    GSHandle other = BMAllocateHandle(8, ALLOCATE_CLEAR, 0);
    std::int32_t count = -1;
    EXPECT_EQ(api.host_utility_request(host_fourcc("NCLP"), other, &count), HOST_ERR_BADPARS);
    EXPECT_EQ(api.host_utility_request(host_fourcc("FCLP"), &other, nullptr), HOST_ERR_BADPARS);
    // A refused free leaves the caller's handle as it was, so the test has to free it itself.
    EXPECT_NE(other, nullptr);
    BMKillHandle(&other);
    ASSERT_EQ(api.host_utility_request(host_fourcc("FCLP"), &list, nullptr), NoError);
    // A successful free also clears the caller's variable, so the count request below is handed
    // null and refuses it.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(api.host_utility_request(host_fourcc("NCLP"), list, &count), HOST_ERR_BADPARS);
}

TEST_F(host_services_test, commands_of_other_addons_and_string_lookup_flags)
{
    const host_module_id id{7, 8};
    int command_runs = 0;
    // Describes another add-on to the model: an id, and one command with its code, version and the
    // function to run.
    vqhost::addon_registration addon;
    addon.id = id;
    addon.commands.push_back({host_fourcc("GTNT"), 2,
                              [&](const vqhost::addon_command_call&, GSHandle, GSHandle*)
                              {
                                  ++command_runs;
                                  return NoError;
                              }});
    m.addons.push_back(addon);
    const GS::UniString file(u"/p/other.pln");
    // The code is known but in version 2, so version 3 gets an answer of its own, different from
    // an unknown code or a missing add-on.
    EXPECT_EQ(api.host_addon_command_test(&id, host_fourcc("GTNT"), 3), HOST_ERR_COMMAND_VERSION);
    EXPECT_EQ(api.host_addon_command_test(&id, 0, 0), HOST_ERR_COMMAND_UNSUPPORTED);
    // Differs from the registered id in its second number alone, so both numbers have to match.
    const host_module_id missing{7, 9};
    EXPECT_EQ(api.host_addon_command_test(&missing, host_fourcc("GTNT"), 2), HOST_ERR_ADDON_MISSING);
    // A refused call never reaches the command, nor the caller's callback.
    static int done_calls = 0;
    done_calls = 0;
    auto done = [](GSHandle, GSErrCode) { ++done_calls; };
    EXPECT_EQ(api.host_addon_command_call_later(&file, &missing, host_fourcc("GTNT"), 2, nullptr, true, done),
              HOST_ERR_ADDON_MISSING);
    const GS::UniString nowhere;
    EXPECT_EQ(api.host_addon_command_call_later(&nowhere, &id, host_fourcc("GTNT"), 2, nullptr, true, done),
              HOST_ERR_BADPARS);
    // A valid handle that was not created as a parameter list, which the call has to tell apart.
    GSHandle not_a_list = BMAllocateHandle(8, ALLOCATE_CLEAR, 0);
    EXPECT_EQ(api.host_addon_command_call(&id, host_fourcc("GTNT"), 2, not_a_list, nullptr, false),
              HOST_ERR_BADPARS);
    BMKillHandle(&not_a_list);
    EXPECT_EQ(command_runs, 0);
    EXPECT_EQ(done_calls, 0);
    EXPECT_EQ(api.host_addon_command_call_later(&file, &id, host_fourcc("GTNT"), 2, nullptr, true, done),
              NoError);
    EXPECT_EQ(command_runs, 1);
    EXPECT_EQ(done_calls, 1);
    ASSERT_EQ(m.command_calls.size(), 3u); // every call that named an add-on is logged, refused or not
    // Calls are logged in order, so the first entry is the one for the missing add-on, with the
    // answer it got.
    EXPECT_EQ(m.command_calls[0].answer, HOST_ERR_ADDON_MISSING);

    char buffer[256];
    // Flag values 2 and -1 are both refused, and before the look-up is recorded, as the empty list
    // below shows.
    EXPECT_EQ(api.host_resource_get_string(buffer, 1, 1, 2), HOST_ERR_BADPARS);
    EXPECT_EQ(api.host_resource_get_string_converted(buffer, 1, 1, -1), HOST_ERR_BADPARS);
    EXPECT_TRUE(m.resource_lookups.empty());
}
} // namespace
