// Real processor faults inside a task's menu handler, caught by the callback barrier.
#include <gtest/gtest.h>

#include "DG/dg_control.h"
#include "framework/app/addon_application.h"
#include "framework/core/callback_guard.h"
#include "framework/core/host_binding.h"

using namespace Archi_frame;

namespace
{
// Both the pointer and its target are volatile, so the compiler has to load the pointer and
// perform the store at run time instead of reasoning the write away.
volatile int* volatile null_target = nullptr;
// Volatile keeps the compiler from working out the division in advance; the zero is met only when
// the handler runs.
volatile int divisor = 0;

// The item index selects the behaviour: 1 writes through the null pointer, 2 divides by zero, and
// other items, such as 3, succeed. The name returned here is the one expected in the dialog's
// message.
class faulting_task : public Archi_task
{
  public:
    std::string get_name() override { return "Attach Notes"; }
    bool on_menu_command(menu_event& event) override
    {
        if (event.get_item_index() == 1)
            *null_target = 1; // a real access violation
        else if (event.get_item_index() == 2)
            return 10 / divisor == 0; // a real integer division by zero
        return true;
    }
};

// Searches from the newest record back and takes the fifth item, which carries the details text.
// The fallback text makes a missing dialog show up as a plain mismatch.
std::string details_of_last_dialog()
{
    const auto& log = vqhost::dg_dialog_log();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->moment == "opened" && it->items.size() == 5)
            return it->items[4].text;
    return "<no dialog>";
}
} // namespace

TEST(callback_faults, a_processor_fault_in_a_menu_command_ends_in_the_internal_error_dialog)
{
    bind_host(vqhost_function_table());
    faulting_task task;
    addon_application& app = the_application();
    app.add_borrowed_task(&task, false);
    struct row
    {
        std::int32_t item;
        const char* details;
    };
    const row rows[] = {
        {1, "An access violation error has occurred in the Attach Notes tool."},
        {2, "An integer divide by zero error has occurred in the Attach Notes tool."},
        {1, "An access violation error has occurred in the Attach Notes tool."}, // again: the handler still
                                                                                 // works
    };
    for (const row& r : rows)
    {
        vqhost::dg_reset();
        // The closing click has to be queued before the dispatch, because the dialog opens and
        // waits inside that call.
        vqhost::dg_action close;
        close.item = 2;
        vqhost::dg_push_action(close);
        host_menu_params params{32401, 0, r.item, 0};
        // The faulting and the normal dispatch both answer 0, so the details text is what
        // identifies the fault.
        EXPECT_EQ(guarded_call([&] { return app.dispatch_menu_command(&params); }, 0), 0);
        EXPECT_EQ(details_of_last_dialog(), r.details);
        // The next callback runs normally.
        host_menu_params fine{32401, 0, 3, 0};
        EXPECT_EQ(guarded_call([&] { return app.dispatch_menu_command(&fine); }, 0), 0);
    }
    // The application holds a pointer to a local object, so the task is taken out before it goes
    // out of scope.
    app.remove_task(&task);
    vqhost::dg_reset();
}
