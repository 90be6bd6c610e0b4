// The enter text window as the favourites palette uses it: the caller's text in, the typed text out.
#include "addon/ui/enter_text_dlg.h"

#include "note_editors_fixture.h"

namespace
{
using enter_text = note_editors_test;

// The script is queued before the window is made, because run_modal_ok() does not return until the
// window closes and the test has no chance to act in between.
TEST_F(enter_text, shows_the_proposed_text_and_answers_what_was_typed_or_nothing)
{
    struct row
    {
        const char* story;
        // An empty list leaves the proposed text alone, while a list holding "" empties the field;
        // that is the difference between the first and the third row.
        std::vector<std::string> typed; // into the field before closing
        bool close_box;                 // else the item below
        std::int16_t button;
        bool answer;
        std::string text;
    };
    const row rows[] = {
        {"save the proposed title", {}, false, enter_text_dlg::save_button, true, "Style 1"},
        {"save a typed title as typed",
         {"  Walls 1:50 "},
         false,
         enter_text_dlg::save_button,
         true,
         "  Walls 1:50 "},
        {"save an empty field", {""}, false, enter_text_dlg::save_button, true, ""},
        {"cancel", {"Other"}, false, enter_text_dlg::cancel_button, false, ""},
        {"close the window", {"Other"}, true, 0, false, ""},
    };
    for (const row& r : rows)
    {
        vqhost::dg_reset();
        for (const std::string& text : r.typed)
            type(enter_text_dlg::text_field, text);
        if (r.close_box)
            act(kind::close, 0);
        else
            click(r.button);
        enter_text_dlg dialog;
        dialog.text = "Style 1";
        EXPECT_EQ(dialog.run_modal_ok(), r.answer) << r.story;
        // After Cancel or the close box the text is "" and not the "Style 1" put in before, so a
        // caller that wants to keep its old title must look at the answer before it takes the
        // text.
        EXPECT_EQ(dialog.text, r.text) << r.story;
        const vqhost::dg_dialog_record* opened = snapshot(enter_text_dlg::resource, "opened");
        ASSERT_NE(opened, nullptr) << r.story;
        // The opened record shows "Style 1" even in the row that types "  Walls 1:50 ", because it
        // is taken before the queued typing is played.
        EXPECT_EQ(item_of(*opened, enter_text_dlg::text_field).text, "Style 1") << r.story;
        EXPECT_TRUE(vqhost::dg_errors().empty()) << r.story;
    }
}

TEST_F(enter_text, the_window_in_both_languages)
{
    struct row
    {
        std::uint16_t offset;
        std::string title, save, cancel, prompt;
    };
    const row rows[] = {
        {0, "Enter Label Style Title", "Save Style", "Cancel", "Label Style Title:"},
        {100, "Titel f\xFCr Etikettenstil eingeben", "Stil sichern", "Abbrechen",
         "Titel des Etikettenstiles:"},
    };
    for (const row& r : rows)
    {
        vqhost::dg_reset();
        language_offset = r.offset;
        click(enter_text_dlg::cancel_button);
        enter_text_dlg dialog;
        EXPECT_FALSE(dialog.run_modal_ok());
        // The German window is a resource of its own at the English number plus 100, so the lookup
        // has to add the same offset that the dialog applies through language_offset.
        const vqhost::dg_dialog_record* opened =
            snapshot(static_cast<std::int16_t>(enter_text_dlg::resource + r.offset), "opened");
        ASSERT_NE(opened, nullptr) << r.offset;
        EXPECT_EQ(opened->title, r.title);
        // The size is no field of the row because both languages share it: the longer German texts
        // have to fit the same 218 by 100 window.
        EXPECT_EQ(opened->width, 218);
        EXPECT_EQ(opened->height, 100);
        EXPECT_EQ(item_of(*opened, 1).text, r.save);
        EXPECT_EQ(item_of(*opened, 2).text, r.cancel);
        EXPECT_EQ(item_of(*opened, 3).text, r.prompt);
    }
}
} // namespace
