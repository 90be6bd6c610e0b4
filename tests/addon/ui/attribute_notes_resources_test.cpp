// The help texts of the attribute notes dialog and its notes page in both languages.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "DG/dg.h"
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
    // Stops the test here, since the lookups below mean little if the resources themselves have
    // errors.
    ASSERT_TRUE(vqhost::resource_errors(resources.module).empty())
        << ::testing::PrintToString(vqhost::resource_errors(resources.module));
    // A German dialog's id is the English one plus 100, so 32527 is the German form of 32427.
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
    // For an item without help the lookup must return false; the string it was given is not
    // examined.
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
    // Only the English ids are passed; the helper compares their help items with those of the
    // German dialogs.
    expect_german_help_like_english(resources.module, {32421, 32427});
}
} // namespace

namespace
{
// The attribute notes page has the items of the tool settings page, kind for kind: item 11 is a
// list box with multiple selection in both languages.
TEST(attribute_notes_resources, the_page_has_the_item_kinds_of_the_tool_settings_page)
{
    addon_resources resources;
    // Offset 0 compares the English pages 32426 and 32427, offset 100 the German pages 32526 and
    // 32527.
    for (const std::int16_t offset : {0, 100})
    {
        RSDialog tool_page, attribute_page;
        ASSERT_TRUE(RSGetDialog(static_cast<std::int16_t>(32426 + offset), resources.module, tool_page));
        ASSERT_TRUE(RSGetDialog(static_cast<std::int16_t>(32427 + offset), resources.module, attribute_page));
        // Must end the test on a mismatch: the loop below indexes both item lists by the tool
        // page's size.
        ASSERT_EQ(attribute_page.items.size(), tool_page.items.size());
        for (std::size_t i = 0; i < tool_page.items.size(); ++i)
        {
            // Items are numbered from 1 but stored from 0, hence i + 1 in the message.
            EXPECT_EQ(attribute_page.items[i].type, tool_page.items[i].type) << offset << " item " << i + 1;
            EXPECT_EQ(attribute_page.items[i].subtype, tool_page.items[i].subtype)
                << offset << " item " << i + 1;
        }
        // Index 10 is item 11. The loop only compares the pages with each other, so a change made
        // to both alike would pass it; this check fixes the kind itself. The outer parentheses
        // keep the macro from splitting its arguments at the commas inside the pairs.
        EXPECT_EQ((std::pair{attribute_page.items[10].type, attribute_page.items[10].subtype}),
                  (std::pair<std::int16_t, std::int16_t>{DG_ITEM_LISTBOX, 2}));
    }
}
} // namespace
