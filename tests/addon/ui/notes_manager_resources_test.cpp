// The Notes Manager's window in both languages: titles, sizes, the German group box, button texts
// and the item help, and the manager's own messages.
#include <gtest/gtest.h>

#include "GS/resources.h"
#include "addon/addon_resources.h"

namespace
{
// Compares the dialogs, string lists and item help of the add-on's resource module with expected
// texts and numbers; the German resource has the number of the English one plus 100. Every test
// opens the module through addon_resources, loads dialogs into RSDialog values and compares
// titles, items or encodings. Item numbers are one-based while the items vector is zero-based, so
// a lookup in the vector by item number takes one off. Loads are asserted, which ends the test
// before a dialog that did not load is read, whereas the comparisons of texts and types are
// expectations, so one run can report several differences.
TEST(notes_manager_resources, the_window_in_both_languages)
{
    addon_resources resources;
    // Checked before anything is loaded, so that errors in the resources are printed themselves
    // instead of showing up as lookups that fail further down.
    ASSERT_TRUE(vqhost::resource_errors(resources.module).empty())
        << ::testing::PrintToString(vqhost::resource_errors(resources.module));
    RSDialog en, de;
    ASSERT_TRUE(RSGetDialog(32400, resources.module, en));
    ASSERT_TRUE(RSGetDialog(32500, resources.module, de));
    EXPECT_EQ(en.title, "Notes Manager");
    EXPECT_EQ(de.title, "Anmerkungs-Manager");
    EXPECT_EQ((std::pair{en.width, en.height}), (std::pair<std::int16_t, std::int16_t>{476, 428}));
    EXPECT_EQ((std::pair{de.width, de.height}), (std::pair<std::int16_t, std::int16_t>{476, 422}));
    // The code below indexes items up to number 24 without a bounds check, so a wrong count has to
    // end the test here.
    ASSERT_EQ(en.items.size(), 25u);
    ASSERT_EQ(de.items.size(), 25u);
    // The 8 is an index here, so this is item 9. Its lower edge lies at 328 in both languages: 8 +
    // 320 in English, 4 + 324 in German.
    EXPECT_EQ((std::pair{en.items[8].top, en.items[8].height}),
              (std::pair<std::int16_t, std::int16_t>{8, 320}));
    EXPECT_EQ((std::pair{de.items[8].top, de.items[8].height}),
              (std::pair<std::int16_t, std::int16_t>{4, 324}));
    struct text_row
    {
        std::size_t item;
        const char *english, *german;
    };
    // Dialog texts are compared as single-byte strings, so the umlaut is the one byte fc. The hex
    // escape ends before the g because g is no hex digit; a letter from a to f there would be
    // taken into the escape.
    for (const text_row& r :
         {text_row{4, ">> Add All >>", ">> Alle Hinzuf\xfcgen >>"},
          text_row{11, "Save Project Notes...", "Projektanmerkungen sichern..."},
          text_row{13, "Edit Quillmark", "Anmerkung bearbeiten"},
          text_row{19, "Free for Reservation", "Free for Reservation"}, text_row{24, "Reserve", "Reserve"}})
    {
        EXPECT_EQ(en.items[r.item - 1].text, r.english) << r.item;
        EXPECT_EQ(de.items[r.item - 1].text, r.german) << r.item;
    }
    for (std::size_t tree : {8u, 10u})
        EXPECT_EQ((std::pair{en.items[tree - 1].type, en.items[tree - 1].subtype}),
                  (std::pair<std::int16_t, std::int16_t>{23, 1}))
            << "tree " << tree << " takes several selected items";

    struct help_row
    {
        std::int16_t dialog, item;
        std::u16string help;
    };
    // Help is looked up by the item number itself, with nothing taken off. The texts are compared
    // exactly, so the space at the end of the German one for item 2 counts.
    for (const help_row& r :
         {help_row{32400, 1, u"Close Dialog and save changes"},
          help_row{32400, 8, u"Database notes read in from external XML file"},
          help_row{32400, 17, u"Specification Reference"},
          help_row{32500, 2, u"Dialogfenster schlie\u00DFen ohne die \u00C4nderungen zu sichern "},
          help_row{32500, 16, u"Kennnummer und Kurztext"}})
    {
        std::u16string help;
        EXPECT_TRUE(RSGetItemHelp(help, r.dialog, r.item, resources.module)) << r.dialog << "/" << r.item;
        EXPECT_EQ(help, r.help) << r.dialog << "/" << r.item;
    }
    std::u16string none;
    EXPECT_FALSE(RSGetItemHelp(none, 32400, 3, resources.module)) << "the separator has none";
}

// The manager has one name in each language, wherever a window or the submenu names it.
TEST(notes_manager_resources, the_manager_has_one_name_in_each_language)
{
    addon_resources resources;
    const auto menu_item = [&](std::int16_t list, std::int16_t index)
    {
        std::u16string text;
        EXPECT_TRUE(RSGetIndUniString(text, list, index, resources.module)) << list << "/" << index;
        // Cuts the text at the first caret, so that only the visible name is compared. Without a
        // caret find returns npos and substr keeps the whole text.
        return text.substr(0, text.find(u'^'));
    };
    struct row
    {
        std::int16_t offset;
        const char* manager;
        std::u16string menu_item;
    };
    // The offset chooses the language for each resource number below: 32426 + 100 gives the German
    // tool page 32526, and 32401 + 100 the German string list 32501.
    for (const row& r : {row{0, "Notes Manager", u"Notes Manager..."},
                         row{100, "Anmerkungs-Manager", u"Anmerkungs-Manager..."}})
    {
        SCOPED_TRACE(r.manager);
        RSDialog manager, tool_page, attribute_page;
        ASSERT_TRUE(RSGetDialog(static_cast<std::int16_t>(32400 + r.offset), resources.module, manager));
        ASSERT_TRUE(RSGetDialog(static_cast<std::int16_t>(32426 + r.offset), resources.module, tool_page));
        ASSERT_TRUE(
            RSGetDialog(static_cast<std::int16_t>(32427 + r.offset), resources.module, attribute_page));
        EXPECT_EQ(manager.title, r.manager);
        EXPECT_EQ(tool_page.items[0].text, r.manager);
        EXPECT_EQ(attribute_page.items[0].text, r.manager);
        EXPECT_EQ(menu_item(static_cast<std::int16_t>(32401 + r.offset), 3), r.menu_item);
    }
}

// Wherever an item is an icon button or a right- or left-aligned text, it has the one encoding
// for it, in both languages: icon buttons are buttons of subtype 0, right-aligned texts static
// texts of subtype 1, left-aligned ones of subtype 0.
TEST(dialog_resources, icon_buttons_and_aligned_texts_have_one_encoding)
{
    addon_resources resources;
    struct row
    {
        const char* what;
        std::int16_t dialog, item, type, subtype;
    };
    // The numbers are those of the English dialogs. The text button with subtype 1 stands next to
    // an icon button of the same page, so the table also shows that the two kinds stay distinct.
    const row rows[] = {
        {"note editor: icon button", 32401, 6, 1, 0},
        {"favourites page: icon button", 32415, 2, 1, 0},
        {"element notes page: text button", 32413, 7, 1, 1},
        {"element notes page: icon button", 32413, 8, 1, 0},
        {"notes manager: right aligned", 32400, 17, 13, 1},
        {"notes manager: left", 32400, 16, 13, 0},
        {"tool page: right aligned", 32426, 7, 13, 1},
        {"tool page: left aligned", 32426, 6, 13, 0},
        {"attribute page: right aligned", 32427, 7, 13, 1},
        {"find and replace: right aligned", 32405, 17, 13, 1},
    };
    for (const row& r : rows)
        for (const std::int16_t offset : {0, 100})
        {
            RSDialog dialog;
            ASSERT_TRUE(RSGetDialog(static_cast<std::int16_t>(r.dialog + offset), resources.module, dialog))
                << r.what;
            // Item 17 is read at index 16. The call to at throws if a dialog has fewer items than
            // the row expects, which fails the test instead of reading past the end.
            const RSDialogItem& item = dialog.items.at(static_cast<std::size_t>(r.item) - 1);
            EXPECT_EQ((std::pair{item.type, item.subtype}), (std::pair{r.type, r.subtype}))
                << r.what << " (" << r.dialog + offset << ")";
        }
}
} // namespace
