/*
 * Follows a failure from its cause to the internal error dialog. Processor fault codes become
 * Archi_exception texts that name the current task, the dialog shows such a text in its details
 * section, and the call guards turn exceptions into a fallback result. The dialog tests share a
 * fixture that registers a name resource and clears the dialog log, and they queue their clicks
 * before the dialog opens. The quiet guard and a user abort are expected to leave that log empty.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "DG/dg_control.h"
#include "GS/resources.h"
#include "framework/core/addon_application.h"
#include "framework/core/archi_exception.h"
#include "framework/core/callback_guard.h"
#include "framework/core/host_binding.h"
#include "framework/core/own_resources.h"
#include "framework/core/structured_exception.h"

using namespace Archi_frame;

TEST(structured_exception, texts_of_every_translated_code)
{
    struct row
    {
        unsigned code;
        const char* text;
    };
    // Each text stops after "in the " because the translation adds the task name and " tool."
    // behind it. An empty text marks a code that is not translated.
    const row rows[] = {
        {0xC0000005u, "An access violation error has occurred in the "},
        {0x80000001u, "A guard page error has occurred in the "},
        {0x80000002u, "A data type misalignment error has occurred in the "},
        {0xC0000008u, "An invalid handle error has occurred in the "},
        {0xC000001Du, "An illegal instruction error has occurred in the "},
        {0xC0000025u, "A noncontinuable error has occurred in the "},
        {0xC0000026u, "A disposition error has occurred in the "},
        {0xC000008Cu, "An array bounds error has occurred in the "},
        {0xC000008Du, "A float denormal operand error has occurred in the "},
        {0xC000008Eu, "A float divide by zero error has occurred in the "},
        {0xC000008Fu, "A float inexact result error has occurred in the "},
        {0xC0000090u, "A float invalid operation error has occurred in the "},
        {0xC0000091u, "A float overflow error has occurred in the "},
        {0xC0000092u, "A float stach check error has occurred in the "},
        {0xC0000093u, "A float underflow error has occurred in the "},
        {0xC0000094u, "An integer divide by zero error has occurred in the "},
        {0xC0000095u, "An integer overflow error has occurred in the "},
        {0xC00000FDu, "A stack overflow error has occurred in the "},
        {0xC0000006u, ""}, // in-page error: not translated
        {0xC0000096u, ""}, // privileged instruction: not translated
        {0x80000003u, ""}, // breakpoint: not translated
    };
    for (const row& r : rows)
        EXPECT_EQ(structured_exception_text(r.code), r.text) << std::hex << r.code;
}

TEST(structured_exception, names_the_current_task_and_keeps_the_code)
{
    // The translation takes the tool name from the application, so it must be set before the call.
    // It is emptied again at the end so that the name does not carry over into other tests.
    the_application().set_current_task_name("Attach Notes");
    try
    {
        translate_structured_exception(0xC0000005u, nullptr);
        FAIL() << "an access violation must raise";
    }
    catch (const Archi_exception& e)
    {
        EXPECT_EQ(e.get_system_message(), "An access violation error has occurred in the Attach Notes tool.");
        EXPECT_EQ(e.get_user_message(), "An unexpected fault has occurred in the current tool.");
        EXPECT_EQ(e.get_code(), static_cast<std::int32_t>(0xC0000005u));
        // The top bit of 0xC0000005 is set, so the code is negative once stored as a signed 32-bit
        // value; a test for positive codes would miss it.
        EXPECT_LT(e.get_code(), 0);
    }
    // A breakpoint has no text in the table above, and for such a code the function returns
    // instead of throwing.
    EXPECT_NO_THROW(translate_structured_exception(0x80000003u, nullptr));
    the_application().set_current_task_name("");
}

namespace
{
const char name_rc[] = "STR# 32000 \"name\"\n1 \"Vantrel Quillmarks\"\nEND\n";
// The size leaves out the terminating NUL of the literal, so the embedded file ends with its last
// line of text.
const vq_embedded_file name_files[] = {
    {"common/strings.rc", reinterpret_cast<const unsigned char*>(name_rc), sizeof(name_rc) - 1}};

// Gives each test a bound host, an empty dialog log and an own resource module holding the product
// name. The module in place before is kept and put back afterwards.
class internal_error_dialog : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        bind_host(vqhost_function_table());
        vqhost::dg_reset();
        module = RSRegisterModule("failure-test.apx", name_files, 1);
        // Has to be read before the next call replaces it; otherwise the test's own module would
        // be saved and later restored after it was unregistered.
        saved = get_own_resource_module();
        set_own_resource_module(module);
    }
    void TearDown() override
    {
        // The earlier module goes back first, so the own module never refers to one that is
        // already unregistered.
        set_own_resource_module(saved);
        RSUnregisterModule(module);
        vqhost::dg_reset();
    }
    // Queues a click on the item with this number. The clicks are used in the order queued, and a
    // sequence must end with item 2, Close, for the dialog to finish.
    static void click(std::int16_t item)
    {
        vqhost::dg_action action;
        action.what = vqhost::dg_action::kind::click;
        action.item = item;
        vqhost::dg_push_action(action);
    }
    // Walks the log backwards to find the newest record of the given moment. The result refers
    // into the log, so it should be read before the next reset.
    const vqhost::dg_dialog_record& last(const char* moment)
    {
        const auto& log = vqhost::dg_dialog_log();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->moment == moment)
                return *it;
        // A static empty record gives the function something valid to refer to after it has
        // reported the failure.
        static vqhost::dg_dialog_record none;
        ADD_FAILURE() << "no dialog record " << moment;
        return none;
    }
    GSResModule module = InvalidResModule;
    GSResModule saved = InvalidResModule;
};
} // namespace

TEST_F(internal_error_dialog, has_the_fixed_layout_and_texts)
{
    click(2); // Close
    show_internal_error("Attempt to use invalid array index.");
    EXPECT_TRUE(vqhost::dg_errors().empty());
    const auto& opened = last("opened");
    EXPECT_TRUE(opened.modal);
    EXPECT_EQ(opened.title, "Vantrel Quillmarks - Internal Error");
    EXPECT_EQ(opened.width, 500);
    EXPECT_EQ(opened.height, 70);
    // Stops the test on a wrong count, because the loop below indexes all five items.
    ASSERT_EQ(opened.items.size(), 5u);
    struct expected_item
    {
        std::int16_t type, subtype, left, top, width, height;
        const char* text;
    };
    // The rows are in item number order, so index 1 is item 2, Close, and index 2 is item 3,
    // Details. The last item starts at 71, just below the dialog height of 70, and ends at 71 +
    // 139 = 210, the height of the expanded dialog.
    const expected_item items[] = {
        {16, 0, 17, 10, 32, 32, ""},
        {1, 1, 420, 10, 70, 20, "Close"},
        {1, 1, 420, 40, 70, 20, "Details >>"},
        {13, 0, 64, 10, 342, 50,
         "An internal error has occurred in the current tool.  Please record this error including "
         "information "
         "shown by the details button, and forward this fault to Vantrel Solutions Ltd."},
        {12, 10, 0, 71, 500, 139, "Attempt to use invalid array index."},
    };
    for (std::size_t i = 0; i < 5; ++i)
    {
        const auto& got = opened.items[i];
        EXPECT_EQ(got.number, static_cast<std::int16_t>(i + 1));
        EXPECT_EQ(got.type, items[i].type) << i;
        EXPECT_EQ(got.subtype, items[i].subtype) << i;
        EXPECT_EQ(got.left, items[i].left) << i;
        EXPECT_EQ(got.top, items[i].top) << i;
        EXPECT_EQ(got.width, items[i].width) << i;
        EXPECT_EQ(got.height, items[i].height) << i;
        EXPECT_EQ(got.text, items[i].text) << i;
        EXPECT_TRUE(got.visible) << i;
    }
    // The result is the number of the item that closed the dialog.
    EXPECT_EQ(last("closed").result, 2);
}

TEST_F(internal_error_dialog, details_button_toggles_the_lower_section)
{
    // One click on Details expands the dialog from 70 to 210 before Close. The closed record is
    // read because the opened one predates the click.
    click(3);
    click(2);
    show_internal_error("message");
    const auto& expanded = last("closed");
    EXPECT_EQ(expanded.height, 210);
    EXPECT_EQ(expanded.items[2].text, "Details <<");
    EXPECT_EQ(expanded.items[4].text, "message");

    vqhost::dg_reset();
    // Two clicks on Details expand and collapse again, so the height and the button text return to
    // their first state.
    click(3);
    click(3);
    click(2);
    show_internal_error("message");
    const auto& collapsed = last("closed");
    EXPECT_EQ(collapsed.height, 70);
    EXPECT_EQ(collapsed.items[2].text, "Details >>");
    EXPECT_EQ(collapsed.items[4].text, "message");
}

TEST_F(internal_error_dialog, title_without_a_name_resource)
{
    // Puts back the module from before SetUp, so the name is no longer found. The title then
    // begins with its separator, and the dialog still opens.
    set_own_resource_module(saved);
    click(2);
    show_internal_error("x");
    EXPECT_EQ(last("opened").title, " - Internal Error");
}

TEST_F(internal_error_dialog, every_kind_of_failure_ends_in_the_dialog_and_answers_the_failure_result)
{
    struct row
    {
        const char* what;
        void (*raise)();
        const char* details;
    };
    // The rows take three routes: an Archi_exception shows its own system message, a standard
    // exception gets the library prefix before its description, and a thrown int carries no text,
    // so a fixed sentence stands in.
    const row rows[] = {
        {"bad index", [] { throw Archi_except_badindex("Polygon"); },
         "Attempt to use invalid array index.  Error rasied by class Polygon."},
        {"standard", [] { throw std::runtime_error("boom"); },
         "Error reported in standard template library:   boom"},
        {"unknown", [] { throw 42; }, "No internal error information is available."},
    };
    for (const row& r : rows)
    {
        vqhost::dg_reset();
        click(2);
        // The callable would answer 7 if nothing were thrown, so 0 can only be the failure result
        // handed in as the second argument.
        EXPECT_EQ(guarded_call(
                      [&]() -> int
                      {
                          r.raise();
                          return 7;
                      },
                      0),
                  0)
            << r.what;
        const auto& opened = last("opened");
        ASSERT_EQ(opened.items.size(), 5u) << r.what;
        EXPECT_EQ(opened.items[4].text, r.details) << r.what;
        // No click is queued for this call: it must pass the callable's own 7 through without
        // opening a dialog.
        EXPECT_EQ(guarded_call([] { return 7; }, 0), 7) << "the next call works after " << r.what;
    }
}

TEST_F(internal_error_dialog, a_user_abort_is_not_a_failure)
{
    // The abort still gives the failure result 0, but nothing may be shown, so no click is queued.
    EXPECT_EQ(guarded_call([]() -> int { throw User_abort_err(); }, 0), 0);
    EXPECT_TRUE(vqhost::dg_dialog_log().empty());
}

TEST_F(internal_error_dialog, a_quiet_call_answers_every_failure_without_the_dialog)
{
    // Covers an Archi_exception, a standard exception and two Archi_err markers. Bad_line is no
    // user abort, yet the quiet guard has to absorb it as well.
    void (*const raises[])() = {[] { throw Archi_except_badindex("Polygon"); },
                                [] { throw std::runtime_error("boom"); }, [] { throw Bad_line(); },
                                [] { throw User_abort_err(); }};
    for (auto raise : raises)
        EXPECT_EQ(quiet_guarded_call(
                      [&]() -> int
                      {
                          raise();
                          return 7;
                      },
                      -5),
                  -5);
    // The failure result -5 differs from 7, so this shows that success is not replaced by it.
    EXPECT_EQ(quiet_guarded_call([] { return 7; }, -5), 7);
    EXPECT_TRUE(vqhost::dg_dialog_log().empty());
    EXPECT_TRUE(vqhost::dg_alert_log().empty());
}
