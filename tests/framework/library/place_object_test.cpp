/*
 * Tests the interactive placement of an object: a template goes into the object tool's defaults,
 * the host's settings dialog opens on them, the chosen layer is checked, and a new object comes
 * out of the settings. The dialog and the alerts are answered from queues that a test fills
 * beforehand, and the order of the answers decides the path taken. Layers come from a table of the
 * test's own, reached through two replaced host operations that log their calls. The last test
 * calls the layer alert alone, without the dialog.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "framework/core/host_binding.h"
#include "framework/library/archi_object.h"
#include "framework/library/lib_part_creators.h"
#include "framework/library/place_object.h"
#include "host/elements.h"
#include "library_fixture.h"

using namespace Archi_frame;
using vqhost::library_part;
using vqhost::object_settings_answer;
using vqhost::stored_parameter;

namespace
{
// Layers answered by the attribute operations of a test's own host table: index -> flags, name.
struct test_layer
{
    std::uint16_t flags;
    std::string name;
};
// Kept outside the fixture because the replaced operations are plain function pointers and cannot
// carry a reference to a test object. SetUp fills the layers anew and empties the log, so no test
// sees another's changes.
std::map<std::int16_t, test_layer> layers;
std::vector<std::string> attribute_calls;

// The part of the host's attribute record the layer check uses.
struct attribute_fields
{
    // The fakes view the host's record through this layout, so the order and size of these fields
    // have to match the beginning of that record.
    std::int32_t type_id;
    std::int16_t index;
    std::uint16_t flags;
    char name[256];
};

// Operations of the attribute signature the table declares, whatever record type it names.
template <typename Record, typename... Rest> auto fake_get(GSErrCode (*)(Record*, Rest...))
{
    return +[](Record* record, Rest...) -> GSErrCode
    {
        auto* fields = static_cast<attribute_fields*>(static_cast<void*>(record));
        // Logged before the look-up, so a read that fails appears in the log as well.
        attribute_calls.push_back("get " + std::to_string(fields->index));
        const auto it = layers.find(fields->index);
        if (fields->type_id != 2 || it == layers.end())
            return HOST_ERR_BADINDEX;
        fields->flags = it->second.flags;
        std::snprintf(fields->name, sizeof fields->name, "%s", it->second.name.c_str());
        return NoError;
    };
}
template <typename Record, typename... Rest> auto fake_modify(GSErrCode (*)(Record*, Rest...))
{
    return +[](Record* record, Rest...) -> GSErrCode
    {
        auto* fields = static_cast<attribute_fields*>(static_cast<void*>(record));
        attribute_calls.push_back("modify " + std::to_string(fields->index) + " " +
                                  std::to_string(fields->flags));
        // at() throws for an unknown index, so a change to a layer that was not set up cannot pass
        // unnoticed by creating one.
        layers.at(fields->index).flags = fields->flags;
        return NoError;
    };
}

class place_object_test : public library_test
{
  protected:
    void SetUp() override
    {
        library_test::SetUp();
        // A copy is changed, so the host's own table keeps its operations. The base SetUp binds
        // that table, so binding the copy has to come after it.
        table = *vqhost_function_table();
        table.host_attribute_get = fake_get(table.host_attribute_get);
        table.host_attribute_modify = fake_modify(table.host_attribute_modify);
        bind_host(&table);
        // The flag values are 1 for hidden, 2 for locked and 4 for outside the workspace; layer 5
        // has 1 + 2 = 3. Layer 1 is free of problems.
        layers = {{1, {0, "Notes"}},
                  {2, {1, "Hidden"}},
                  {3, {2, "Locked"}},
                  {4, {4, "Elsewhere"}},
                  {5, {3, "Both"}}};
        attribute_calls.clear();
        vqhost::dg_reset();
        lib_part_subtype_ids() = {};
        vqhost::model().project.open = true;
        library_part schedule;
        schedule.name = u"Notes Schedule";
        schedule.own_id = "{00000002-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";
        schedule.parameters = {stored_parameter::number("data_from_labels", HOST_PARAM_TYPE_BOOLEAN, 0),
                               stored_parameter::text("title", u"Notes")};
        schedule_index = parts().add(schedule);
        std::unique_ptr<Archi_element> made(create_libpart_definition(schedule_index, 0, 0));
        // The fixture owns the template from here on and deletes it in TearDown. It is kept as a
        // raw pointer because the placement takes the address of the pointer.
        templ = Archi_object::as_object(made.release());
        // Differs from the part's stored value of 0, so the template is not just a copy of the
        // part's defaults.
        templ->set_boolean("data_from_labels", true);
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        delete templ;
        delete placed;
        handles_before = vqhost::live_handle_count(); // the template's own state is gone with it
        lib_part_subtype_ids() = {};
        vqhost::dg_reset();
        // The copied table is a member of the fixture and goes away with it, so the host's own
        // table has to be bound again first.
        bind_host(vqhost_function_table());
        library_test::TearDown();
    }
    // Queues one answer for one opening of the dialog. A test that expects the dialog twice has to
    // queue two, in the order they are to be given.
    static void answer_dialog(GSErrCode answer, std::int16_t layer = 1)
    {
        object_settings_answer a;
        a.answer = answer;
        a.layer = layer;
        a.changes = {stored_parameter::text("title", u"Chosen")};
        vqhost::model().library.object_settings_answers.push_back(a);
    }
    // Reads the part in the object tool's defaults. A result of -1 means the host has no defaults
    // entry for the tool, while 0 means there is an entry without a part from this library.
    static std::int32_t tool_default_library_index()
    {
        const auto it = vqhost::elements().defaults.find({HOST_TYPE_OBJECT, 0});
        if (it == vqhost::elements().defaults.end())
            return -1;
        // The defaults store general element records; the entry found has the object type, so it
        // can be viewed as an object record.
        return reinterpret_cast<const host_object_record&>(it->second.record).library_index;
    }
    const auto& openings() { return vqhost::model().library.object_settings_openings; }

    host_function_table table{};
    std::int32_t schedule_index = 0;
    Archi_object* templ = nullptr;
    Archi_object* placed = nullptr;
};

TEST_F(place_object_test, no_template_answers_null_at_once)
{
    Archi_object* none = nullptr;
    EXPECT_EQ(place_object_interactively(&none, false, true, 0, true), nullptr);
    EXPECT_TRUE(openings().empty());
    EXPECT_EQ(tool_default_library_index(), -1) << "the tool defaults are not touched";
}

TEST_F(place_object_test, a_cancelled_dialog_keeps_the_template_and_the_tool_defaults)
{
    answer_dialog(HOST_ERR_CANCEL);
    Archi_object* before = templ;
    placed = place_object_interactively(&templ, false, true, 0, true);
    EXPECT_EQ(placed, nullptr);
    EXPECT_EQ(templ, before);
    ASSERT_EQ(openings().size(), 1u);
    EXPECT_EQ(openings()[0].type_id, HOST_TYPE_OBJECT);
    EXPECT_EQ(openings()[0].library_index, schedule_index) << "the dialog shows the template's part";
    // Index 0 and not schedule_index: the template was put into the defaults for the dialog and
    // has been taken out again.
    EXPECT_EQ(tool_default_library_index(), 0) << "the saved defaults are back";
    EXPECT_TRUE(vqhost::dg_alert_log().empty());
}

TEST_F(place_object_test, without_the_layer_check_the_dialogs_settings_make_the_object)
{
    answer_dialog(NoError, 7);
    // The third argument switches the layer check off, and the last gives up keeping the tool's
    // defaults. Layer 7 is missing from the test's table and still goes through, because nothing
    // looks it up.
    placed = place_object_interactively(&templ, false, false, 0, false);
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(templ, placed) << "two separate objects";
    EXPECT_EQ(placed->get_layer(), 7);
    EXPECT_EQ(templ->get_layer(), 7);
    EXPECT_EQ(placed->library_index_ref(), schedule_index);
    EXPECT_EQ(placed->get_string("title"), u"Chosen");
    EXPECT_EQ(templ->get_string("title"), u"Chosen");
    EXPECT_EQ(placed->get_index(), 0) << "not put into the host here";
    EXPECT_TRUE(vqhost::elements().current().live().empty());
    EXPECT_EQ(tool_default_library_index(), schedule_index)
        << "without keep-defaults the template stays the default";
    EXPECT_TRUE(vqhost::dg_alert_log().empty()) << "no layer is read";
}

TEST_F(place_object_test, a_layer_that_cannot_be_read_is_reported_missing_and_ends_the_placement)
{
    // Layer 42 is not in the table, so the read fails and no name is filled in; this is why the
    // alert text below has empty quotes.
    answer_dialog(NoError, 42);
    vqhost::dg_push_alert_answer(1); // "Choose Layer"
    placed = place_object_interactively(&templ, false, true, 0, true);
    EXPECT_EQ(placed, nullptr);
    ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
    const vqhost::dg_alert_record& alert = vqhost::dg_alert_log()[0];
    EXPECT_EQ(alert.title, "Editing...");
    EXPECT_EQ(alert.large_text,
              "The Layer named \"\" is missing.  Please select another layer for this tool.");
    EXPECT_EQ(alert.buttons[0], "Choose Layer");
    EXPECT_EQ(alert.buttons[1], "Cancel");
    EXPECT_EQ(alert.buttons[2], "");
    // Although the answer was to choose another layer, a missing layer ends the placement and the
    // dialog does not open a second time.
    EXPECT_EQ(openings().size(), 1u);
    EXPECT_EQ(tool_default_library_index(), 0);
}

TEST_F(place_object_test, a_hidden_layer_shown_on_request_takes_the_object)
{
    answer_dialog(NoError, 2);
    vqhost::dg_push_alert_answer(3); // "Show Layer"
    placed = place_object_interactively(&templ, false, true, 0, true);
    ASSERT_NE(placed, nullptr);
    // Showing the layer clears its flag in the host, and the object then goes onto that same layer
    // without a second opening.
    EXPECT_EQ(layers.at(2).flags, 0);
    EXPECT_EQ(placed->get_layer(), 2);
    ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
    EXPECT_EQ(vqhost::dg_alert_log()[0].buttons[2], "Show Layer");
}

TEST_F(place_object_test, choosing_another_layer_opens_the_dialog_again)
{
    // The first answer picks the locked layer 3 and leads to the alert; the second picks layer 1,
    // which has no flags and ends the loop.
    answer_dialog(NoError, 3);
    answer_dialog(NoError, 1);
    vqhost::dg_push_alert_answer(1); // "Choose Layer"
    placed = place_object_interactively(&templ, false, true, 0, true);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(openings().size(), 2u);
    EXPECT_EQ(placed->get_layer(), 1);
    EXPECT_EQ(layers.at(3).flags, 2) << "the locked layer stays locked";
}

TEST_F(place_object_test, a_layer_both_hidden_and_locked_is_reported_locked_and_unlocking_shows_it)
{
    answer_dialog(NoError, 5);
    vqhost::dg_push_alert_answer(3);
    placed = place_object_interactively(&templ, false, true, 0, true);
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
    EXPECT_EQ(vqhost::dg_alert_log()[0].large_text,
              "The Layer named \"Both\" is locked.  Please unlock it or select another layer for this tool.");
    EXPECT_EQ(layers.at(5).flags, 0);
    // One read and one change are enough: 3 goes to 0 in a single step. Clearing just the lock
    // would leave the layer hidden and call for a second alert.
    EXPECT_EQ(attribute_calls, (std::vector<std::string>{"get 5", "modify 5 0"}));
}

TEST_F(place_object_test, a_layer_outside_the_workspace_offers_only_another_layer_or_cancel)
{
    answer_dialog(NoError, 4);
    vqhost::dg_push_alert_answer(2); // "Cancel"
    placed = place_object_interactively(&templ, false, true, 0, true);
    EXPECT_EQ(placed, nullptr);
    ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
    EXPECT_EQ(vqhost::dg_alert_log()[0].buttons[2], "");
    EXPECT_EQ(openings().size(), 1u);
    EXPECT_EQ(tool_default_library_index(), 0) << "the defaults are back after a cancel";
}

// One alert with its answer and outcome. settled means the layer can be used after the change the
// user agreed to. When it is false, error tells the two other cases apart: NoError asks for
// another layer, and HOST_ERR_CANCEL ends the placement.
struct alert_row
{
    std::int32_t kind;
    std::int16_t answer;
    const char* text;
    const char* third;
    bool settled;
    GSErrCode error;
};

TEST_F(place_object_test, the_layer_alerts_by_kind_and_answer)
{
    const alert_row rows[] = {
        {layer_hidden, 3,
         "The Layer named \"Notes\" is hidden.  Please show it or select another layer for this tool.",
         "Show Layer", true, NoError},
        {layer_locked, 1,
         "The Layer named \"Notes\" is locked.  Please unlock it or select another layer for this tool.",
         "Unlock Layer", false, NoError},
        {layer_not_in_workspace, 2,
         "The Layer named \"Notes\" is not in the current workspace.  Please select another layer for this "
         "tool.",
         "", false, HOST_ERR_CANCEL},
    };
    for (const alert_row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        // Empties the alert log and any answers left over, so that exactly one alert is counted
        // for each row.
        vqhost::dg_reset();
        vqhost::dg_push_alert_answer(row.answer);
        GSErrCode error = NoError;
        EXPECT_EQ(report_layer_problem(error, row.kind, "Notes"), row.settled);
        EXPECT_EQ(error, row.error);
        ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
        EXPECT_EQ(vqhost::dg_alert_log()[0].large_text, row.text);
        // The third button depends on the kind of problem; a layer outside the workspace has none,
        // since there is no flag to clear for the user.
        EXPECT_EQ(vqhost::dg_alert_log()[0].buttons[2], row.third);
        EXPECT_EQ(vqhost::dg_alert_log()[0].kind, -2);
    }
}
} // namespace
