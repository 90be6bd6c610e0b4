// Calls of other add-ons' commands and their parameter lists, driven through the stand-in host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GS/memory.h"
#include "framework/core/addon_command.h"
#include "framework/core/host_binding.h"
#include "host/project.h"

using namespace Archi_frame;

namespace
{
constexpr addon_identifier other_addon{0x1234, 0x5678};
constexpr std::uint32_t GTNT = host_fourcc("GTNT");

class addon_command_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        bind_host(vqhost_function_table());
        vqhost::model().reset();
    }
    void TearDown() override { vqhost::model().reset(); }

    static vqhost::host_model& host() { return vqhost::model(); }
    // Counts the parameter lists the host still holds, which shows whether a list was freed or
    // left behind.
    static std::size_t live_lists() { return host().parameter_lists.size(); }

    // Registers the other add-on with 'GTNT' version 2, whose command appends one text parameter.
    static void register_other_addon(GSErrCode command_answer = NoError)
    {
        // A host reset removes the registration, so a test that resets midway has to register
        // again.
        vqhost::addon_registration addon;
        addon.id = other_addon;
        addon.commands.push_back(
            {GTNT, 2,
             [command_answer](const vqhost::addon_command_call&, GSHandle params, GSHandle*)
             {
                 // A call may carry no list, and a failing command adds nothing. The temporary
                 // list only wraps the caller's handle, so its end leaves the list with its owner.
                 if (command_answer == NoError && params != nullptr)
                     command_parameter_list(params).add({"answer", "done"});
                 return command_answer;
             }});
        host().addons.push_back(addon);
    }
};

TEST_F(addon_command_test, availability_follows_the_hosts_test_answer)
{
    struct row
    {
        GSErrCode answer;
        bool available;         // addon_command_available
        bool version_available; // addon_command_available_version
    };
    // Two error answers, 0x81060193 and 0x81060194, still count as available in the plain test but
    // not in the versioned one. The remaining errors fail both.
    const row rows[] = {
        {NoError, true, true},
        {static_cast<GSErrCode>(0x81060193u), true, false},
        {static_cast<GSErrCode>(0x81060194u), true, false},
        {static_cast<GSErrCode>(0x81060191u), false, false},
        {static_cast<GSErrCode>(0x81060195u), false, false},
        {HOST_ERR_GENERAL, false, false},
    };
    for (const row& r : rows)
    {
        // Removes the add-on of the row before; otherwise two registrations with the same
        // identifier would compete.
        host().reset();
        vqhost::addon_registration addon;
        addon.id = other_addon;
        addon.test_answer = r.answer;
        host().addons.push_back(addon);
        SCOPED_TRACE(std::to_string(static_cast<std::uint32_t>(r.answer)));
        EXPECT_EQ(addon_command_available(other_addon), r.available);
        EXPECT_EQ(addon_command_available_version(other_addon, GTNT, 2), r.version_available);
    }
}

TEST_F(addon_command_test, availability_of_a_registered_addon_and_its_command_versions)
{
    EXPECT_FALSE(addon_command_available(other_addon)); // not loaded at all
    register_other_addon();
    // The plain test asks for command 0 version 0, which the add-on does not have: still available.
    EXPECT_TRUE(addon_command_available(other_addon));
    EXPECT_TRUE(addon_command_available_version(other_addon, GTNT, 2));
    // The version must match exactly: an add-on offering version 2 does not serve a request for
    // version 1.
    EXPECT_FALSE(addon_command_available_version(other_addon, GTNT, 1));
    EXPECT_FALSE(addon_command_available_version(other_addon, host_fourcc("XXXX"), 2));
    EXPECT_FALSE(addon_command_available({other_addon.developer_id, other_addon.local_id + 1}));
}

TEST_F(addon_command_test, list_holds_typed_parameters_and_ignores_type_0)
{
    command_parameter_list list;
    ASSERT_NE(list.get_handle(), nullptr);
    EXPECT_TRUE(list.is_owned());
    list.add({"Drawing Guid", "a1b2"});
    list.add({"x1", 2.5});
    // A default parameter has type 0 and is skipped without taking a place, so "count" lands at
    // index 3 and the total is 3.
    list.add(command_parameter{});
    list.add({"count", 7});
    ASSERT_EQ(list.count(), 3);

    // Indices start at 1, as the loop over outside values below confirms for 0.
    EXPECT_EQ(list.get(1), command_parameter("Drawing Guid", "a1b2"));
    EXPECT_EQ(list.get(2), command_parameter("x1", 2.5));
    EXPECT_EQ(list.get(3), command_parameter("count", 7));
    // The type numbers are 1 for text, 2 for integer and 3 for real.
    EXPECT_EQ(list.get(1).get_type(), 1);
    EXPECT_EQ(list.get(2).get_type(), 3);
    EXPECT_EQ(list.get(3).get_type(), 2);
    // Only the value of the parameter's type is set.
    EXPECT_EQ(list.get(2).get_integer(), 0);
    EXPECT_EQ(list.get(2).get_text(), "");

    // Valid indices here are 1 to 3. Values on either side give a default parameter instead of an
    // error, so a caller can tell by type 0.
    for (std::int32_t outside : {0, 4, -1})
    {
        const command_parameter p = list.get(outside);
        EXPECT_EQ(p.get_type(), 0) << outside;
        EXPECT_EQ(p.get_name(), "") << outside;
        EXPECT_EQ(p, command_parameter{}) << outside;
    }
}

TEST_F(addon_command_test, parameters_compare_all_five_fields)
{
    EXPECT_EQ(command_parameter("a", 1), command_parameter("a", 1));
    EXPECT_NE(command_parameter("a", 1), command_parameter("b", 1));
    EXPECT_NE(command_parameter("a", 1), command_parameter("a", 2));
    EXPECT_NE(command_parameter("a", 1), command_parameter("a", 1.0)); // same value, other type
    EXPECT_NE(command_parameter("a", "x"), command_parameter("a", "X"));
    command_parameter p("a", "x");
    const command_parameter& same = p;
    // Self-assignment through a reference must leave the name and text intact.
    p = same;
    EXPECT_EQ(p, command_parameter("a", "x"));
}

TEST_F(addon_command_test, set_by_name_or_index_changes_type_and_value)
{
    command_parameter_list list;
    list.add({"a", 1});
    list.add({"b", "text"});
    list.add({"a", 3}); // a second "a": changes by name reach the first
    // The first "a" changes from integer 1 to real 4.5, while the second keeps its 3 until it is
    // addressed by index.
    list.set_real("a", 4.5);
    list.set_integer(2, 9);
    // With a repeated name, only the index reaches the later parameter.
    list.set_text(3, "three");
    list.set_integer("missing", 1); // the host's refusal is not reported
    EXPECT_EQ(list.get(1), command_parameter("a", 4.5));
    EXPECT_EQ(list.get(2), command_parameter("b", 9));
    EXPECT_EQ(list.get(3), command_parameter("a", "three"));
    EXPECT_EQ(list.count(), 3);
}

TEST_F(addon_command_test, duplicates_need_two_equal_parameters)
{
    command_parameter_list list;
    const command_parameter key("key1", "A-01");
    list.add(key);
    list.add({"key2", "A-02"});
    // A single copy is not a duplicate of itself; a second equal parameter is needed.
    EXPECT_FALSE(list.has_duplicate(key));
    // Name and text both occur in the list, but in different parameters. Only a match of the whole
    // parameter counts.
    EXPECT_FALSE(list.has_duplicate({"key1", "A-02"}));
    list.add(key); // the second copy is the last parameter
    EXPECT_TRUE(list.has_duplicate(key));
    EXPECT_FALSE(list.has_duplicate({"key2", "A-02"}));
}

TEST_F(addon_command_test, owned_lists_are_freed_and_wrapped_lists_are_left_to_their_owner)
{
    // Declared outside the block so that the host can still be asked about the handle once the
    // owner is gone.
    GSHandle foreign = nullptr;
    {
        command_parameter_list owned;
        foreign = owned.get_handle();
        owned.add({"a", 1});
        {
            // Constructing from an existing handle makes a wrapper that does not own the list, so
            // two objects now work on one host list.
            command_parameter_list wrapped(foreign);
            EXPECT_FALSE(wrapped.is_owned());
            EXPECT_EQ(wrapped.count(), 1);
            wrapped.add({"b", 2}); // reaches the same host list
        }
        ASSERT_NE(host().parameter_list(foreign), nullptr); // the wrapper did not free it
        EXPECT_EQ(owned.count(), 2);
    }
    EXPECT_EQ(host().parameter_list(foreign), nullptr);
    EXPECT_EQ(live_lists(), 0u);
}

TEST_F(addon_command_test, clear_renews_an_owned_list_but_never_frees_a_wrapped_one)
{
    command_parameter_list owned;
    owned.add({"a", 1});
    const GSHandle before = owned.get_handle();
    {
        command_parameter_list wrapped(before);
        // Freeing a list it does not own would leave its owner with a dangling handle.
        EXPECT_FALSE(wrapped.clear());
        EXPECT_EQ(wrapped.get_handle(), before);
        EXPECT_EQ(wrapped.count(), 1);
    }
    // For an owner, clear frees the host list and creates an empty one, so handles copied earlier
    // must not be used afterwards.
    EXPECT_TRUE(owned.clear());
    EXPECT_NE(owned.get_handle(), nullptr);
    EXPECT_EQ(owned.count(), 0);
    EXPECT_EQ(live_lists(), 1u); // the old list is gone (its handle may be reused for the new one)
}

TEST_F(addon_command_test, host_failures_give_neutral_answers)
{
    // Makes the creation of the host list fail. The object then has a null handle, and each call
    // below, as well as the destructor, has to cope with it.
    host().utility_answers[host_fourcc("ICLP")] = HOST_ERR_MEMFULL;
    {
        command_parameter_list list;
        EXPECT_EQ(list.get_handle(), nullptr);
        list.add({"a", 1});
        list.set_integer(1, 2);
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(list.get(1), command_parameter{});
        EXPECT_FALSE(list.has_duplicate({"a", 1}));
        EXPECT_FALSE(list.clear()); // nothing to free, and no new list either
        EXPECT_EQ(list.get_handle(), nullptr);
    }
    // Lifted before the next list is made, since that one has to be created successfully.
    host().utility_answers.clear();

    command_parameter_list list;
    list.add({"a", 1});
    // With the count request failing, the list reports 0 and get returns a default parameter,
    // although the parameter is still stored, as the last check shows.
    host().utility_answers[host_fourcc("NCLP")] = HOST_ERR_GENERAL;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.get(1), command_parameter{});
    host().utility_answers.clear();
    // Makes the freeing fail. clear then reports false and must not replace the handle, or the old
    // list would be lost.
    host().utility_answers[host_fourcc("FCLP")] = HOST_ERR_GENERAL;
    EXPECT_FALSE(list.clear());
    host().utility_answers.clear();
    // A list the host would not free keeps its handle (and its contents).
    EXPECT_EQ(list.get(1), command_parameter("a", 1));
}

TEST_F(addon_command_test, reading_restores_the_handle_state_on_every_path)
{
    command_parameter_list list;
    list.add({"a", 1});
    const GSHandle handle = list.get_handle();
    // Starts from a known unlocked state, so that a lock left behind by get would show.
    BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);

    EXPECT_EQ(list.get(1), command_parameter("a", 1));
    EXPECT_EQ(BMGetHandleState(handle), BM_HANDLE_UNLOCKED);

    // The read itself now fails, and the handle state has to be restored on this path too.
    host().utility_answers[host_fourcc("GCLP")] = HOST_ERR_GENERAL;
    EXPECT_EQ(list.get(1), command_parameter{});
    EXPECT_EQ(BMGetHandleState(handle), BM_HANDLE_UNLOCKED);
}

TEST_F(addon_command_test, an_immediate_call_hands_over_the_list_and_reads_the_answer_from_it)
{
    register_other_addon();
    command_parameter_list list;
    list.add({"Drawing Guid", "g"});
    GSHandle result = nullptr;
    // The command writes into the list it was given, so the count goes from 1 to 2 and the answer
    // is read at index 2.
    ASSERT_TRUE(call_addon_command(other_addon, GTNT, 2, &list, &result, true));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.get(2), command_parameter("answer", "done"));

    ASSERT_EQ(host().command_calls.size(), 1u);
    const vqhost::addon_command_call& call = host().command_calls[0];
    EXPECT_FALSE(call.later);
    EXPECT_EQ(call.addon.developer_id, other_addon.developer_id);
    EXPECT_EQ(call.addon.local_id, other_addon.local_id);
    EXPECT_EQ(call.command_id, GTNT);
    EXPECT_EQ(call.version, 2);
    EXPECT_TRUE(call.silent);
    // The host noted the parameters before the command ran, hence one entry although the list now
    // has two.
    ASSERT_EQ(call.parameters.size(), 1u); // the list as it was handed over
    EXPECT_EQ(call.parameters[0].name, "Drawing Guid");

    // The list and the result handle may both be null. The command then gets no parameters but
    // still succeeds.
    EXPECT_TRUE(call_addon_command(other_addon, GTNT, 2, nullptr, nullptr, false));
    EXPECT_FALSE(host().command_calls[1].had_parameters);
    // Version 1 is not registered, and the add-on in the next call is unknown. Both calls fail
    // without touching the list, which stays at 2.
    EXPECT_FALSE(call_addon_command(other_addon, GTNT, 1, &list, nullptr, false));
    EXPECT_FALSE(call_addon_command({1, 1}, GTNT, 2, &list, nullptr, false));
    EXPECT_EQ(list.count(), 2);
}

namespace
{
// The callback is a plain function without captures, so its results are kept in these globals, and
// the counter is reset before use.
int done_calls = 0;
// Starts at a value other than NoError, so a success seen later must have come from the callback.
GSErrCode done_answer = -1;
void on_done(GSHandle, GSErrCode answer)
{
    ++done_calls;
    done_answer = answer;
}
} // namespace

TEST_F(addon_command_test, a_call_in_another_project_names_the_file_and_reports_the_commands_answer)
{
    register_other_addon();
    const GS::UniString file(u"/projects/other.pln");
    command_parameter_list list;
    list.add({"Drawing Guid", "g"});
    done_calls = 0;
    ASSERT_TRUE(call_addon_command_in_project(other_addon, file, GTNT, 2, &list, true, &on_done));
    EXPECT_EQ(list.get(2), command_parameter("answer", "done"));
    // The callback has already run, exactly once, by the time the call returns.
    EXPECT_EQ(done_calls, 1);
    EXPECT_EQ(done_answer, NoError);
    ASSERT_EQ(host().command_calls.size(), 1u);
    // Calls into another project are recorded as later, unlike the immediate ones above.
    EXPECT_TRUE(host().command_calls[0].later);
    EXPECT_EQ(host().command_calls[0].location, file);
    EXPECT_TRUE(host().command_calls[0].had_callback);

    // Both the list and the callback are optional, but the file is not: the empty name below is
    // refused.
    EXPECT_TRUE(call_addon_command_in_project(other_addon, file, GTNT, 2, nullptr, true, nullptr));
    EXPECT_FALSE(call_addon_command_in_project(other_addon, GS::UniString(), GTNT, 2, &list, true, nullptr));

    host().reset();
    register_other_addon(HOST_ERR_GENERAL); // the file cannot be opened over there
    command_parameter_list request;
    // The function returns just false, while the callback receives the command's actual error
    // code. Nothing was appended, so the request remains empty.
    EXPECT_FALSE(call_addon_command_in_project(other_addon, file, GTNT, 2, &request, true, &on_done));
    EXPECT_EQ(done_answer, HOST_ERR_GENERAL);
    EXPECT_EQ(request.count(), 0);
}
} // namespace
