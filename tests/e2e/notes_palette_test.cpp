// The notes palette through the loaded add-on: its menu items with their check marks, following
// the front window, the labelling-mode switch, and the preference block across a restart.
#include "palette_session.h"

namespace
{
using kind = vqhost::dg_action::kind;

class notes_palette : public palette_session
{
  protected:
    std::string preference_bytes(std::size_t count)
    {
        if (!host().preferences)
            return {};
        return host().preferences->bytes.substr(0, count);
    }
};

TEST_F(notes_palette, the_menu_opens_hides_and_shows_it_with_both_check_marks)
{
    open_with_notes(three_notes());
    EXPECT_EQ(palette(), 0);
    struct step
    {
        std::int16_t menu;
        std::int32_t item;
        bool shown;
    };
    const step steps[] = {{palette_menu, 1, true}, {submenu, palette_item, false}, {palette_menu, 1, true}};
    std::int16_t window = 0;
    for (const step& s : steps)
    {
        ASSERT_EQ(pick_menu(s.menu, s.item), NoError);
        if (window == 0)
            window = palette();
        ASSERT_NE(window, 0);
        EXPECT_EQ(palette(), window) << "opened once, then only hidden and shown";
        EXPECT_EQ(visible(window), s.shown);
        EXPECT_EQ(checked(palette_menu, 1), s.shown);
        EXPECT_EQ(checked(submenu, palette_item), s.shown);
    }
    const vqhost::dg_dialog_record& opened = dialogs().front();
    EXPECT_EQ(opened.title, "Quillmarks");
    EXPECT_EQ(opened.width, 160);
    EXPECT_EQ(opened.height, 330) << "sized at its opening";
    EXPECT_EQ(opened.items.at(0).value, 1) << "Full List checked";
    EXPECT_EQ(opened.items.at(3).value, 1) << "independent labels at start-up";
    EXPECT_FALSE(opened.items.at(2).enabled) << "no element page for independent labels";
    EXPECT_EQ(opened.items.at(0).image_id, 32432);
    EXPECT_EQ(opened.items.at(3).image_id, 32428);

    // A window the palette is not offered for hides it and disables both items; back, it shows.
    host().front_window.type_id = 4;
    project_event(vqhost::PROJECT_EVENT_FRONT_WINDOW_CHANGED);
    EXPECT_FALSE(visible(window));
    EXPECT_FALSE(enabled(palette_menu, 1));
    EXPECT_FALSE(enabled(submenu, palette_item));
    host().front_window.type_id = 13;
    project_event(vqhost::PROJECT_EVENT_FRONT_WINDOW_CHANGED);
    EXPECT_TRUE(visible(window));
    EXPECT_TRUE(enabled(palette_menu, 1));
    EXPECT_TRUE(enabled(submenu, palette_item));

    // Its close box closes it; both marks go.
    act(window, 0, kind::close, 0);
    EXPECT_EQ(palette(), 0);
    EXPECT_FALSE(checked(palette_menu, 1));
    EXPECT_FALSE(checked(submenu, palette_item));
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
}

TEST_F(notes_palette, the_labelling_mode_switch_takes_the_element_page_away)
{
    open_with_notes(three_notes());
    pick_menu(palette_menu, 1);
    const std::int16_t window = palette();
    act(window, 0, kind::set_value, 4, {}, 2); // attach to elements
    EXPECT_TRUE(item_record(window, 3).enabled);
    act(window, 0, kind::click, 3);
    EXPECT_EQ(item_record(window, 5).value, 3) << "the element page shows";

    act(window, 0, kind::set_value, 4, {}, 1); // independent labels
    EXPECT_FALSE(item_record(window, 3).enabled);
    EXPECT_EQ(item_record(window, 5).value, 1);
    EXPECT_EQ(item_record(window, 1).value, 1) << "radio 1 checked again";
    EXPECT_EQ(DGGetCheckedRadio(window, 1), 1);

    act(window, 0, kind::set_value, 4, {}, 2);
    EXPECT_TRUE(item_record(window, 3).enabled);
    EXPECT_EQ(item_record(window, 5).value, 1) << "stays on the full list";

    // The label tool's defaults follow the mode: attach mode empties the own notes rows.
    const std::vector<vqhost::stored_parameter> params = label_defaults();
    EXPECT_EQ(param(params, "own_nkeys").numbers.at(0), 0.0);
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(notes_palette, the_open_palette_comes_back_after_a_restart_from_the_stored_block)
{
    open_with_notes(three_notes());
    pick_menu(palette_menu, 1);
    const std::int16_t window = palette();
    act(window, 0, kind::set_value, 4, {}, 2); // attach to elements
    act(window, 0, kind::click, 2);            // recently used
    close_project();
    EXPECT_FALSE(visible(window)) << "hidden at the close";
    EXPECT_NE(palette(), 0) << "but still open";
    // Open flag 1, radio 2 checked, attach mode 1; the rest stays zero.
    EXPECT_EQ(preference_bytes(8), std::string("\x01\x00\x02\x00\x01\x00\x00\x00", 8));
    ASSERT_EQ(host().preferences->version, 1);
    ASSERT_EQ(host().preferences->bytes.size(), 32u);

    // Within the run the next project keeps it hidden until the menu shows it.
    open_with_notes(three_notes());
    EXPECT_FALSE(visible(window));
    EXPECT_FALSE(checked(palette_menu, 1));

    // The host quits (closing the project first), starts again and opens a project: the palette
    // opens by itself.
    close_project();
    project_event(vqhost::PROJECT_EVENT_QUIT);
    EXPECT_EQ(palette(), 0);
    ASSERT_TRUE(unload());
    vqhost::dg_reset();
    ASSERT_EQ(load(), vqhost::addon_loader::outcome::loaded);
    open_with_notes(three_notes());
    ASSERT_NE(palette(), 0);
    EXPECT_TRUE(visible(palette()));
    EXPECT_TRUE(checked(palette_menu, 1));
    EXPECT_TRUE(checked(submenu, palette_item));
    // Opened again it shows only its own marks: a second 0x400000 changes nothing.
    const std::int16_t reopened = palette();
    project_event(vqhost::PROJECT_EVENT_ALL_INPUT_FINISHED);
    EXPECT_EQ(palette(), reopened);

    // Closed with its close box, the next close stores 0 and it stays closed after a restart.
    act(reopened, 0, kind::close, 0);
    close_project();
    EXPECT_EQ(preference_bytes(2), std::string("\x00\x00", 2));
    project_event(vqhost::PROJECT_EVENT_QUIT);
    ASSERT_TRUE(unload());
    ASSERT_EQ(load(), vqhost::addon_loader::outcome::loaded);
    open_with_notes(three_notes());
    EXPECT_EQ(palette(), 0);
    EXPECT_TRUE(dg_errors().empty());
}
} // namespace

namespace
{
class german_palettes : public palette_session
{
  protected:
    void before_load() override { write_language_file("German"); }
    static std::string title_of(std::int16_t dialog)
    {
        char title[64] = {};
        DGGetDialogTitle(dialog, title, sizeof title);
        return title;
    }
};

TEST_F(german_palettes, open_from_the_german_resources_with_their_page_titles)
{
    open_with_notes(three_notes());
    ASSERT_EQ(pick_menu(palette_menu + 100, 1), NoError);
    ASSERT_EQ(pick_menu(favourites_menu + 100, 1), NoError);
    const std::int16_t notes = window_of(32510);
    const std::int16_t favourites = window_of(32514);
    ASSERT_NE(notes, 0);
    ASSERT_NE(favourites, 0);
    EXPECT_EQ(title_of(notes), "Quillmarks");
    EXPECT_EQ(title_of(page_of(notes, 1)), "Gesamtliste");
    EXPECT_EQ(title_of(page_of(notes, 2)), "Zuletzt verwendet");
    EXPECT_EQ(title_of(page_of(notes, 3)), "Element-Anmerkungen");
    EXPECT_EQ(title_of(favourites), "Quillmark Favoriten");
    EXPECT_EQ(title_of(page_of(favourites, 1)), "Favoriten");
    EXPECT_TRUE(checked(palette_menu + 100, 1));
    EXPECT_TRUE(checked(submenu + 100, palette_item));
    EXPECT_TRUE(checked(submenu + 100, favourites_item));
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(notes_palette, the_english_pages_carry_their_titles_and_texts)
{
    open_with_notes(three_notes());
    pick_menu(palette_menu, 1);
    const std::int16_t window = palette();
    char title[64] = {};
    const char* const titles[] = {"Full List", "Recently Used", "Element Notes"};
    for (std::int16_t p = 1; p <= 3; ++p)
    {
        DGGetDialogTitle(page_of(window, p), title, sizeof title);
        EXPECT_EQ(std::string(title), titles[p - 1]);
    }
    const std::int16_t element = page_of(window, 3);
    EXPECT_EQ(item_record(element, 6).text, "Element:");
    EXPECT_EQ(item_record(element, 7).text, "Select");
    EXPECT_EQ(DGGetItemImageId(element, 5), 32431);
    EXPECT_EQ(DGGetItemImageId(element, 8), 32521);
    EXPECT_EQ(DGGetItemImageId(page_of(window, 1), 4), 32430);
}
} // namespace
