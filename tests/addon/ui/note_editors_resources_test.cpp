// The help texts of the note editor windows, and the limits of their edit fields, in both languages.
#include <gtest/gtest.h>

#include "GS/resources.h"
#include "addon/addon_resources.h"

namespace
{
// Checks a sample of help texts from the windows 32401, 32402 and 32416 and their German forms,
// 100 higher. The comparison is exact, so blanks at either end and the \r\n line breaks belong to
// the expected text.
TEST(note_editors_resources, item_help_in_both_languages)
{
    addon_resources resources;
    // A module with errors stops the test here, where the message names them, before the lookups
    // can fail for that reason.
    ASSERT_TRUE(vqhost::resource_errors(resources.module).empty())
        << ::testing::PrintToString(vqhost::resource_errors(resources.module));
    struct row
    {
        std::int16_t dialog, item;
        std::u16string help;
    };
    const row rows[] = {
        {32402, 4,
         u"Overwrite all Existing Notes.\r\nWARNING:\r\nIf you have already placed Notes using these Keys "
         u"then the "
         u"note attached to the label will change"},
        {32402, 21,
         u"List of keys that are to be added but already exist\r\nin the project with differing "
         u"information\r\n\r\n"
         u"Select a key to view the Existing and New information\r\nof that key"},
        {32502, 14, u"Langtext des neuen Exemplars der aktivierten Kennummer "},
        {32502, 19, u" Spezifikationsreferenz des bestehenden Exemplars der aktivierten Kennnummer"},
        {32401, 2, u"Add ammended note as a new Note"},
        {32401, 9, u"Key (must be unique)"},
        {32501, 1, u"Dialogfenster schlie\u00DFen ohne die \u00C4nderungen zu sichern"},
        {32501, 5, u"Anmerkungs-Kategorie "},
        {32416, 1, u"Save the current Default Quillmark Label \r\nAppearance Settings"},
        {32516, 1, u"Aktuellen Quillmark Etikett-Grundeinstellung sichern\r\nDarstellungseinstellungen"},
    };
    for (const row& r : rows)
    {
        std::u16string help;
        EXPECT_TRUE(RSGetItemHelp(help, r.dialog, r.item, resources.module)) << r.dialog << "/" << r.item;
        EXPECT_EQ(help, r.help) << r.dialog << "/" << r.item;
    }
    std::u16string none;
    // A lookup for an item without help has to answer false, not true with an empty text.
    EXPECT_FALSE(RSGetItemHelp(none, 32402, 5, resources.module)); // the separator has none
}

// The limits belong to each language's resource and need not agree: item 9, the key, takes 30
// characters in 32401 and 9 in 32501, and item 11 takes 250 against 20. Item 4 of 32416 and 32516
// has 100 in both. A text that fits the English window can therefore be too long for the German
// one.
TEST(note_editors_resources, edit_field_limits_differ_between_the_languages)
{
    addon_resources resources;
    struct row
    {
        std::int16_t dialog, item, limit;
    };
    const row rows[] = {
        {32401, 9, 30},  {32401, 10, 250}, {32401, 11, 250}, {32401, 8, 0},   {32501, 9, 9},
        {32501, 10, 50}, {32501, 11, 20},  {32416, 4, 100},  {32516, 4, 100},
    };
    for (const row& r : rows)
    {
        RSDialog dialog;
        // A dialog that cannot be read ends the test, since the item lookup below would have
        // nothing to look in.
        ASSERT_TRUE(RSGetDialog(r.dialog, resources.module, dialog)) << r.dialog;
        // Items are numbered from 1 and stored from 0; at() throws if the dialog has fewer items
        // than the row expects.
        const RSDialogItem& item = dialog.items.at(static_cast<std::size_t>(r.item) - 1);
        // The type is compared along with the limit, because the subtype is read as a limit on the
        // strength of the item being an edit field.
        EXPECT_EQ(item.type, 12) << r.dialog << "/" << r.item;
        EXPECT_EQ(item.subtype, r.limit) << r.dialog << "/" << r.item;
    }
}
} // namespace
