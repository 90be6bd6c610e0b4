// The notes page registration when the host's toolbox already lists the two tool variations that
// the add-on registers by name.
#include <algorithm>
#include <string>
#include <vector>

#include "support/host_fixture.h"

namespace
{
class listed_variations_session : public host_session
{
  protected:
    void before_load() override
    {
        host().toolbox = {{4, 0x43525744, {0, 0}}, {6, 0x534B4C54, {0, 0}}, {5, 0, {0, 0}}};
    }
};

TEST_F(listed_variations_session, the_fixed_registrations_follow_the_listed_ones)
{
    EXPECT_EQ(journal_lines("settings_panel_register"),
              (std::vector<std::string>{
                  "settings_panel_register 1 4 CRWD 32414 32408 32426 1 0",
                  "settings_panel_register 1 6 SKLT 32414 32408 32426 1 0",
                  "settings_panel_register 1 5 0 32414 32408 32426 1 0",
                  "settings_panel_register 1 4 CRWD 32414 32408 32426 1 0",
                  "settings_panel_register 1 6 SKLT 32414 32408 32426 1 0",
              }));
    EXPECT_TRUE(loader().is_loaded()) << "the repeated registration does not fail the load";
}
} // namespace
