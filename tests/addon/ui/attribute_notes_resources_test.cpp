// The help texts of the attribute notes dialog and its notes page in both languages.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "GS/resources.h"
#include "addon/addon_resources.h"
#include "addon/ui/help_resources.h"

namespace
{
struct help_row
{
    std::int16_t dialog, item;
    std::u16string help;
};

TEST(attribute_notes_resources, item_help_texts)
{
    addon_resources resources;
    ASSERT_TRUE(vqhost::resource_errors(resources.module).empty())
        << ::testing::PrintToString(vqhost::resource_errors(resources.module));
    const help_row rows[] = {
        {32421, 2, u"Close Dialog Discarding Changes"}, {32421, 12, u"Select Profile to attach Notes to"},
        {32427, 2, u"Add selected Notes to Attribute"}, {32427, 8, u"Long Description"},
        {32427, 10, u"Notes Attached to Attribute"},    {32527, 11, u"Dem Attribut zugeordnete Anmerkungen"},
    };
    for (const help_row& r : rows)
    {
        std::u16string help;
        EXPECT_TRUE(RSGetItemHelp(help, r.dialog, r.item, resources.module)) << r.dialog << "/" << r.item;
        EXPECT_EQ(help, r.help) << r.dialog << "/" << r.item;
    }
    for (const auto& [dialog, item] : std::initializer_list<std::pair<std::int16_t, std::int16_t>>{
             {32421, 3}, {32421, 4}, {32421, 5}, {32421, 13}})
    {
        std::u16string none;
        EXPECT_FALSE(RSGetItemHelp(none, dialog, item, resources.module))
            << dialog << "/" << item << ": "
            << "the separator, tab control, header and page have none";
    }
}

TEST(attribute_notes_resources, german_dialogs_have_the_help_items_of_the_english_ones)
{
    addon_resources resources;
    expect_german_help_like_english(resources.module, {32421, 32427});
}
} // namespace
