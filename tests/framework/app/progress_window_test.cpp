// The host's process window driven through progress_window.
#include <gtest/gtest.h>

#include "framework/app/progress_window.h"
#include "framework/core/host_binding.h"
#include "host/project.h"

using namespace Archi_frame;

namespace
{
class progress_window_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        bind_host(vqhost_function_table());
        vqhost::model().reset();
    }
    void TearDown() override { vqhost::model().reset(); }
    static const vqhost::progress_state& shown() { return vqhost::model().progress; }
    static std::string phase_text(std::size_t i) { return vqhost::to_utf8(shown().phases.at(i).text); }
};

TEST_F(progress_window_test, shows_title_phases_texts_and_values)
{
    progress_window window;
    EXPECT_FALSE(window.is_open());
    window.open("Update Labels", 3);
    EXPECT_TRUE(window.is_open());
    EXPECT_TRUE(shown().open);
    EXPECT_EQ(vqhost::to_utf8(shown().title), "Update Labels");
    EXPECT_EQ(shown().phase_count, 3);

    window.next_phase("Updating Labels", 40);
    // Advances add up rather than set a position: 5 and then 10 leave the phase at 15 of 40.
    window.advance(5);
    window.advance(10);
    // A prefix affects only phases started after it. The first phase keeps "Updating Labels",
    // while the next becomes "Layout 2 Updating Labels", joined by one space.
    window.set_prefix("Layout 2");
    window.next_phase("Updating Labels", 7);
    // An empty prefix must not leave a leading space, so the third phase reads exactly "Collecting
    // Notes".
    window.set_prefix("");
    window.next_phase("Collecting Notes", 1);

    ASSERT_EQ(shown().phases.size(), 3u);
    EXPECT_EQ(phase_text(0), "Updating Labels");
    EXPECT_EQ(shown().phases[0].maximum, 40);
    EXPECT_EQ(shown().phases[0].value, 15);
    EXPECT_EQ(phase_text(1), "Layout 2 Updating Labels");
    EXPECT_EQ(shown().phases[1].maximum, 7);
    EXPECT_EQ(phase_text(2), "Collecting Notes");

    window.close();
    EXPECT_FALSE(window.is_open());
    EXPECT_FALSE(shown().open);
}

TEST_F(progress_window_test, opening_clears_the_prefix)
{
    progress_window window;
    window.set_prefix("Old");
    EXPECT_EQ(window.get_prefix(), "Old ");
    window.open("Updating Schedule", 1);
    EXPECT_EQ(window.get_prefix(), "");
    window.next_phase("Collecting Notes", 10);
    EXPECT_EQ(phase_text(0), "Collecting Notes");
    window.close();
}

TEST_F(progress_window_test, only_the_cancel_answer_counts_as_cancelled)
{
    struct row
    {
        GSErrCode answer;
        bool cancelled;
    };
    // Being an error is not enough: the general error and the neighbouring code 0x81060004 must
    // both read as not cancelled.
    const row rows[] = {{NoError, false},
                        {static_cast<GSErrCode>(0x81060003u), true},
                        {HOST_ERR_GENERAL, false},
                        {static_cast<GSErrCode>(0x81060004u), false}};
    progress_window window;
    window.open("Update Labels", 1);
    for (const row& r : rows)
    {
        vqhost::model().progress.cancel_answer = r.answer;
        EXPECT_EQ(window.cancelled(), r.cancelled) << static_cast<std::uint32_t>(r.answer);
    }
    // Four rows give four host queries, so each cancelled() call asks the host again instead of
    // reusing an earlier answer.
    EXPECT_EQ(shown().cancel_tests, 4);
    window.close();
}

TEST_F(progress_window_test, close_always_tells_the_host)
{
    progress_window window;
    window.open("Update Labels", 1);
    window.close();
    // The wrapper already counts as closed here, yet the call still reaches the host, which books
    // it as stray: one ordinary close and one stray.
    window.close();
    EXPECT_EQ(shown().close_calls, 1);
    EXPECT_EQ(shown().stray_close_calls, 1);
}

TEST_F(progress_window_test, destruction_closes_only_an_open_window_whose_user_asked_for_it)
{
    {
        progress_window window;
        window.open("Update Labels", 1);
    }
    EXPECT_TRUE(shown().open); // the flag was clear: the host window stays open
    {
        progress_window window;
        window.open("Update Labels", 1);
        window.set_close_on_destruction(true);
    }
    EXPECT_FALSE(shown().open);
    EXPECT_EQ(shown().close_calls, 1);
    {
        progress_window window;
        window.set_close_on_destruction(true);
        window.open("Update Labels", 1);
        // After this close the destructor finds the window closed and stays silent despite the
        // flag. The total goes from 1 to 2 and no stray call appears.
        window.close();
    }
    EXPECT_EQ(shown().close_calls, 2);
    EXPECT_EQ(shown().stray_close_calls, 0);
}

TEST_F(progress_window_test, a_copy_never_closes_the_window_a_second_time)
{
    {
        progress_window owner;
        owner.open("Update Labels", 2);
        owner.set_prefix("Layout 1");
        owner.set_close_on_destruction(true);
        {
            // The copy takes over the open state and the prefix but not the closing duty, so its
            // end leaves the host window open.
            const progress_window copy = owner;
            EXPECT_TRUE(copy.is_open());
            EXPECT_EQ(copy.get_prefix(), "Layout 1 ");
            EXPECT_FALSE(copy.get_close_on_destruction());
        }
        EXPECT_TRUE(shown().open);

        progress_window assigned;
        // Declared after owner, this object is destroyed first. With its flag clear it sends
        // nothing, and the one close comes from owner.
        assigned = owner;
        EXPECT_TRUE(assigned.is_open());
        EXPECT_FALSE(assigned.get_close_on_destruction());
        progress_window& self = owner;
        // Self-assignment has to keep the flag; losing it would leave the host window open after
        // the block.
        owner = self;
        EXPECT_TRUE(owner.get_close_on_destruction());
    }
    EXPECT_FALSE(shown().open);
    EXPECT_EQ(shown().close_calls, 1);
    EXPECT_EQ(shown().stray_close_calls, 0);
}
} // namespace
