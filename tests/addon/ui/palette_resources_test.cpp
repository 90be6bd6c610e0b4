// The help texts of the notes palette, its pages and the favourites page in both languages.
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

// Each text is compared character by character, with its CR LF line breaks and its spelling, so a
// changed resource text needs the same change in this table.
TEST(palette_resources, item_help_texts)
{
    addon_resources resources;
    // A module with resource errors ends the test here with the errors printed, before the lookups
    // below could fail for the same cause.
    ASSERT_TRUE(vqhost::resource_errors(resources.module).empty())
        << ::testing::PrintToString(vqhost::resource_errors(resources.module));
    // Dialog 32511 holds the German text of the English dialog 32411; the German ids lie 100 above
    // the English ones.
    const help_row rows[] = {
        {32410, 4,
         u"Labelling Mode\r\nSelect to attach Notes to placed elements\r\nOr to place Independent Labels"},
        {32411, 1,
         u"Project Notes\r\nDouble Click Note to Attach to element or to set up\r\nLabel to place as "
         u"independent Label"},
        {32412, 1,
         u"Recently Used Notes\r\nDouble Click Note to Attach to element or to set up\r\nLable to place as "
         u"independent Label"},
        {32413, 7, u"Reselect / Deselect the last selected Element"},
        {32415, 2,
         u"Save the current Quillmark Label appearance settings\r\nas a favorite\r\nThis will only work if "
         u"the current default label is\r\na Quillmark Label"},
        {32511, 3, u"Alle Kategorien schlie\u00DFen"},
    };
    for (const help_row& r : rows)
    {
        std::u16string help;
        // Result and text are checked separately: a failed lookup and a wrong text give different
        // messages, both with dialog and item.
        EXPECT_TRUE(RSGetItemHelp(help, r.dialog, r.item, resources.module)) << r.dialog << "/" << r.item;
        EXPECT_EQ(help, r.help) << r.dialog << "/" << r.item;
    }
    // Here the lookup itself has to fail; the string passed in is not looked at afterwards.
    for (const auto& [dialog, item] : std::initializer_list<std::pair<std::int16_t, std::int16_t>>{
             {32410, 5}, {32413, 2}, {32413, 6}, {32414, 1}})
    {
        std::u16string none;
        EXPECT_FALSE(RSGetItemHelp(none, dialog, item, resources.module))
            << dialog << "/" << item << ": "
            << "the pages, the alternate text, the caption and the favourites tab have none";
    }
}

TEST(palette_resources, german_dialogs_have_the_help_items_of_the_english_ones)
{
    addon_resources resources;
    // The list names the English dialogs, so a further page is compared once its id is added.
    expect_german_help_like_english(resources.module, {32410, 32411, 32412, 32413, 32414, 32415});
}
} // namespace
