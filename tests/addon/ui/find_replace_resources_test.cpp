// The help texts of the find and replace keys window in both languages.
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

TEST(find_replace_resources, item_help_texts)
{
    addon_resources resources;
    // The module's own errors stop the test first, since a module that was not read properly would
    // make the lookups below fail without showing the cause.
    ASSERT_TRUE(vqhost::resource_errors(resources.module).empty())
        << ::testing::PrintToString(vqhost::resource_errors(resources.module));
    // Dialog 32505 is the German form of 32405. The texts are compared character for character,
    // line breaks included, so any change to a help text must be made here too.
    const help_row rows[] = {
        {32405, 1, u"Close Dialog"},
        {32405, 9,
         u"'Replace Keys' the key(s) to replace 'Find Key' with.\r\nCan be Blank to delete 'Find Key' from "
         u"Labels"},
        {32405, 11, u"Find and Replace Keys in placed Labels in the selcted Windows"},
        {32405, 18, u"Number of selected Labels that are editable to be Updated"},
        {32505, 1, u"Dialogfenster schlie\u00DFen"},
    };
    for (const help_row& r : rows)
    {
        std::u16string help;
        EXPECT_TRUE(RSGetItemHelp(help, r.dialog, r.item, resources.module)) << r.dialog << "/" << r.item;
        EXPECT_EQ(help, r.help) << r.dialog << "/" << r.item;
    }
    // For an item without help the lookup has to answer false; answering true with an empty text
    // would fail here.
    for (const auto& [dialog, item] : std::initializer_list<std::pair<std::int16_t, std::int16_t>>{
             {32405, 4}, {32405, 10}, {32405, 12}, {32405, 19}})
    {
        std::u16string none;
        EXPECT_FALSE(RSGetItemHelp(none, dialog, item, resources.module))
            << dialog << "/" << item << ": "
            << "captions and separators have none";
    }
}

TEST(find_replace_resources, german_dialogs_have_the_help_items_of_the_english_ones)
{
    addon_resources resources;
    // Only the English number is passed: the check adds 100 itself and walks the items from 1 to
    // the number the English dialog has.
    expect_german_help_like_english(resources.module, {32405});
}
} // namespace
