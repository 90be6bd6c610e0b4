// The progress window of the long runs, on the add-on's own resources.
#include <gtest/gtest.h>

#include "../addon_resources.h"
#include "DG/dg.h"
#include "DG/dg_control.h"
#include "addon/ui/progress_bar_dlg.h"
#include "framework/core/host_binding.h"
#include "host/api.h"

namespace
{
// The host functions are bound and the dialog state is reset before each test, so the call and
// dialog logs start without entries of an earlier one.
class progress_bar_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::dg_reset();
    }
    void TearDown() override { vqhost::dg_reset(); }
    static std::size_t calls_of(const std::string& prefix)
    {
        // rfind with position 0 matches at the start of the entry alone, so a prefix may stop in
        // the middle of the arguments.
        std::size_t count = 0;
        for (const std::string& call : vqhost::dg_call_log())
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the resources outlast
    // the last reset of the dialogs.
    own_addon_resources resources;
};

TEST_F(progress_bar_test, opening_it_twice_brings_the_open_window_to_the_front)
{
    progress_bar_dlg progress("Updating Schedule", "Collecting Notes", "");
    progress.open();
    ASSERT_TRUE(progress.is_open());
    const std::int16_t id = progress.get_dialog_id();
    // Clearing the call log leaves the calls of the second open to be counted; the dialog log is
    // separate and still holds the first opening.
    vqhost::dg_clear_call_log();
    progress.open();
    EXPECT_EQ(progress.get_dialog_id(), id);
    EXPECT_EQ(calls_of("DGModelessInit"), 0u) << "no second window";
    EXPECT_EQ(calls_of("DGShowModelessDialog(" + std::to_string(id)), 1u) << "brought to the front";
    std::size_t opened = 0;
    for (const vqhost::dg_dialog_record& r : vqhost::dg_dialog_log())
        opened += r.moment == "opened" ? 1 : 0;
    EXPECT_EQ(opened, 1u);

    // What the window shows when it opens: the title, both lines, an empty bar; it runs modeless.
    const vqhost::dg_dialog_record& shown = vqhost::dg_dialog_log().front();
    EXPECT_EQ(shown.resource_id, 32404);
    EXPECT_FALSE(shown.modal);
    EXPECT_EQ(shown.title, "Updating Schedule");
    // The recorded items count from 0 and the dialog's items from 1, so at(2) is the bar that is
    // read as item 3 below.
    EXPECT_EQ(shown.items.at(0).text, "Collecting Notes");
    EXPECT_EQ(shown.items.at(1).text, "");
    EXPECT_EQ(shown.items.at(2).value, 0);
    EXPECT_EQ(DGGetModelessDialogStatus(id), 1);

    progress.set_progress(100);
    progress.set_phase_text("Phase 1 of 1.");
    EXPECT_EQ(DGGetItemValLong(id, 3), 100);
    progress.close_modeless();
    EXPECT_FALSE(progress.is_open());
    // The id was copied while the window was open, so it can still be asked for after closing.
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    EXPECT_TRUE(vqhost::dg_errors().empty());
}
} // namespace
