// The help texts (tooltips) of the update-labels and update-schedules dialogs in both languages.
#include <gtest/gtest.h>

#include "GS/resources.h"
#include "addon/addon_resources.h"

namespace
{
TEST(update_dialogs_resources, item_help_in_both_languages)
{
    addon_resources resources;
    // Resource errors end the test before the lookups, with the errors in the message.
    ASSERT_TRUE(vqhost::resource_errors(resources.module).empty())
        << ::testing::PrintToString(vqhost::resource_errors(resources.module));
    struct row
    {
        std::int16_t dialog, item;
        std::u16string help;
    };
    // Dialogs 32417 and 32418 are the English ones; their German counterparts are 100 higher,
    // 32517 and 32518. Each help text has to match in full.
    const row rows[] = {
        {32417, 1, u"Update the labels"},
        {32417, 6, u"Update Labels on the Current Layout and its Drawings"},
        {32417, 14, u"Update All Labels on 3D Document Views"},
        {32417, 15, u"Update All Labels in the Project"},
        {32517, 15, u"Alle Etiketten im Projekt aktualisieren"},
        {32418, 1, u"Update the Schedules"},
        {32418, 6, u"Update the Schedules on all layouts"},
        {32518, 5, u"Die Legende im aktuellen Layout aktualisieren"},
    };
    for (const row& r : rows)
    {
        // A fresh string for each row keeps a failed lookup from passing with the text of the row
        // before.
        std::u16string help;
        EXPECT_TRUE(RSGetItemHelp(help, r.dialog, r.item, resources.module)) << r.dialog << "/" << r.item;
        EXPECT_EQ(help, r.help) << r.dialog << "/" << r.item;
    }
    // Texts and the separator have none.
    for (const std::int16_t item : {3, 4, 16})
    {
        std::u16string none;
        EXPECT_FALSE(RSGetItemHelp(none, 32417, item, resources.module)) << item;
    }
}
} // namespace
