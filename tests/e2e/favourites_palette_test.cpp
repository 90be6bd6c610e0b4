// The favourites palette through the loaded add-on: its menu items and stored open flag, and the
// favourites page saving, renaming, updating, deleting and applying label appearances.
#include "../addon/notes_label_fixture.h"
#include "palette_session.h"

namespace
{
using kind = vqhost::dg_action::kind;
constexpr std::int16_t page = 1;

class favourites_palette : public palette_session
{
  protected:
    void open_palette()
    {
        pick_menu(favourites_menu, 1);
        window = favourites();
        panel = page_of(window, page);
    }
    // The label tool's defaults become a notes label whose appearance is `view_type`.
    void default_label(const std::u16string& view_type, std::int16_t text_font = 0)
    {
        vqhost::tool_default& d = vqhost::elements().defaults[{HOST_TYPE_LABEL, 0}];
        auto& l = reinterpret_cast<host_label_record&>(d.record);
        l.text_font = text_font;
        l.head.type_id = HOST_TYPE_LABEL;
        l.head.has_memo = 1;
        l.kind = HOST_LABEL_SYMBOL;
        l.library_index = label_part;
        std::vector<vqhost::stored_parameter> params = vqhost::quillmark_label_part().parameters;
        for (vqhost::stored_parameter& p : params)
            if (p.name == "viewType")
                p.strings = {view_type};
        host_element_memo memo{};
        memo.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
        d.memo = vqhost::store_memo(memo);
        vqhost::dispose_memo(memo);
    }
    // A click on a page button that runs the naming window, which gets `name` and "Save Style".
    void click_with_name(std::int16_t button, const std::string& name)
    {
        vqhost::dg_action click;
        click.page = page;
        click.item = button;
        vqhost::dg_push_action(click);
        vqhost::dg_action text;
        text.what = kind::set_text;
        text.item = 4;
        text.text = name;
        vqhost::dg_push_action(text);
        vqhost::dg_action save;
        save.item = 1;
        vqhost::dg_push_action(save);
        EXPECT_TRUE(vqhost::dg_run_modeless_action(window));
    }
    void choose(std::int32_t row) { act(window, page, kind::select, 1, {row}); }
    std::vector<std::string> rows() { return list_rows(panel, 1); }
    std::u16string default_view_type() { return param(label_defaults(), "viewType").strings.at(0); }
    static std::u16string view_type_of(const vqhost::element_entry* label)
    {
        return param(params_of(label), "viewType").strings.at(0);
    }

    std::int16_t window = 0;
    std::int16_t panel = 0;
};

TEST_F(favourites_palette, the_menu_opens_hides_and_shows_it_and_a_restart_reopens_it)
{
    open_with_notes(three_notes());
    const bool expected[] = {true, false, true};
    for (bool shown : expected)
    {
        ASSERT_EQ(shown ? pick_menu(favourites_menu, 1) : pick_menu(submenu, favourites_item), NoError);
        EXPECT_EQ(visible(favourites()), shown);
        EXPECT_EQ(checked(favourites_menu, 1), shown);
        EXPECT_EQ(checked(submenu, favourites_item), shown);
    }
    EXPECT_EQ(dialogs().front().title, "Quillmark Favorites");
    // It asks for idle time (its page ignores it); idle time then reaches it without a script error.
    const std::string asked = "DGEnableMessage(" + std::to_string(favourites()) + ", 0, 0, 0)";
    const std::vector<std::string>& calls = vqhost::dg_call_log();
    EXPECT_NE(std::find(calls.begin(), calls.end(), asked), calls.end());
    vqhost::dg_idle();
    EXPECT_EQ(palette(), 0) << "the notes palette is another window";
    close_project();
    EXPECT_EQ(host().preferences->bytes.substr(16, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(host().preferences->bytes.substr(0, 2), std::string("\x00\x00", 2))
        << "the notes palette's own";
    project_event(vqhost::PROJECT_EVENT_QUIT);
    ASSERT_TRUE(unload());
    ASSERT_EQ(load(), vqhost::addon_loader::outcome::loaded);
    open_with_notes(three_notes());
    EXPECT_TRUE(visible(favourites()));
    EXPECT_TRUE(checked(favourites_menu, 1));
    EXPECT_EQ(palette(), 0);
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(favourites_palette, favourites_are_saved_renamed_updated_and_deleted_past_deleted_ones)
{
    open_with_notes(three_notes());
    open_palette();
    EXPECT_TRUE(rows().empty()) << "a project without favourites";
    EXPECT_FALSE(item_record(panel, 3).enabled);

    default_label(u"Single Key");
    click_with_name(2, "Door");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Door"}));
    EXPECT_TRUE(item_record(panel, 3).enabled) << "the first row is chosen";
    ASSERT_NE(host().get_module_data(GS::UniString(u"Favorites Data")), nullptr);

    // Deleted, the record stays flagged and the page is empty.
    vqhost::dg_push_alert_answer(1);
    act(window, page, kind::click, 5);
    EXPECT_EQ(alerts().back().title, "Proceed?");
    EXPECT_EQ(alerts().back().large_text, "Are you sure you want to delete the selected Quillmark Favorite?");
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(item_record(panel, 3).enabled);
    EXPECT_FALSE(item_record(panel, 4).enabled);
    EXPECT_FALSE(item_record(panel, 5).enabled);

    // A live favourite of the same name after the deleted one, and a deleted one after it.
    default_label(u"All Keys");
    click_with_name(2, "Door");
    default_label(u"Custom");
    click_with_name(2, "Door");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Door", "Door"}));
    vqhost::dg_push_alert_answer(1);
    choose(1);
    act(window, page, kind::click, 5); // deletes the last live "Door", the "Custom" one
    EXPECT_EQ(rows(), (std::vector<std::string>{"Door"}));

    // Rename and update reach the live one, never a deleted one.
    choose(1);
    click_with_name(3, "Front door");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Front door"}));
    default_label(u"Single Category");
    choose(1);
    act(window, page, kind::click, 4);

    // Applied, the live favourite is what the label tool gets.
    choose(1);
    act(window, page, kind::double_click, 1);
    EXPECT_EQ(default_view_type(), u"Single Category");
    EXPECT_EQ(host().current_tool.type_id, HOST_TYPE_LABEL);

    // Cancel in the naming window changes nothing.
    vqhost::dg_action click;
    click.page = page;
    click.item = 3;
    vqhost::dg_push_action(click);
    vqhost::dg_action cancel;
    cancel.item = 2;
    vqhost::dg_push_action(cancel);
    EXPECT_TRUE(vqhost::dg_run_modeless_action(window));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Front door"}));
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(favourites_palette, applying_a_favourite_changes_three_labels_in_one_undoable_operation)
{
    open_with_notes(three_notes());
    const std::int16_t arial = host().attributes.add(HOST_ATTR_FONT, "Arial");
    const std::int16_t mono = host().attributes.add(HOST_ATTR_FONT, "Mono");
    open_palette();
    default_label(u"Single Category", mono);
    click_with_name(2, "Category");
    default_label(u"All Keys", arial);

    std::vector<host_element_head> chosen;
    host_label_record in_arial{};
    in_arial.text_font = arial;
    for (int i = 0; i < 3; ++i)
        chosen.push_back(place_notes_label(
            label_part, {vqhost::stored_parameter::text("viewType", u"All Keys")}, &in_arial));
    host_element text_label{};
    auto& t = reinterpret_cast<host_label_record&>(text_label);
    t.head.type_id = HOST_TYPE_LABEL;
    vqhost::elements().place(text_label);
    chosen.push_back(text_label.head);
    select(chosen);
    const std::size_t undo_before = undo().size();

    choose(1);
    act(window, page, kind::double_click, 1);
    const std::vector<const vqhost::element_entry*> placed = labels();
    ASSERT_EQ(placed.size(), 4u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(view_type_of(placed[static_cast<std::size_t>(i)]), u"Single Category") << i;
        EXPECT_EQ(label_record(placed[static_cast<std::size_t>(i)]).text_font, mono)
            << "the favourite's font";
    }
    EXPECT_EQ(label_record(placed[3]).kind, 0u) << "the text label stays as it was";
    ASSERT_EQ(undo().size(), undo_before + 1);
    EXPECT_EQ(vqhost::to_utf8(undo().back().title), "Change label Appearance");
    EXPECT_EQ(default_view_type(), u"Single Category");
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(favourites_palette, only_the_appearance_of_a_notes_label_can_be_saved)
{
    open_with_notes(three_notes());
    open_palette();
    // The label tool's defaults are a text label: the user is told, nothing is asked or saved.
    vqhost::elements().defaults[{HOST_TYPE_LABEL, 0}] = vqhost::tool_default{};
    act(window, page, kind::click, 2);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().title, "Information");
    EXPECT_EQ(alerts().back().large_text,
              "The Default Label Settings are not a Vantrel Quillmark Label. Only label "
              "settings for Vantrel Quillmark Labels can be saved.");
    EXPECT_TRUE(rows().empty());

    // A notes label selected before a wall: the wall was last, so the defaults decide, still no label.
    const host_element_head label = place_notes_label(label_part, {});
    host_element wall{};
    wall.head.type_id = HOST_TYPE_WALL;
    vqhost::elements().place(wall);
    select({label, wall.head});
    act(window, page, kind::click, 2);
    EXPECT_EQ(alerts().size(), 2u);

    // The notes label selected last is used.
    select({wall.head, label});
    click_with_name(2, "From the plan");
    EXPECT_EQ(rows(), (std::vector<std::string>{"From the plan"}));
    EXPECT_TRUE(dg_errors().empty());
}

// "Save Style" with an empty field makes a favourite without a name; its row is one like any other.
TEST_F(favourites_palette, a_favourite_without_a_name_is_updated_applied_deleted_and_renamed)
{
    open_with_notes(three_notes());
    open_palette();
    default_label(u"Single Key");
    click_with_name(2, "");
    default_label(u"All Keys");
    click_with_name(2, "Door");
    ASSERT_EQ(rows(), (std::vector<std::string>{"", "Door"}));

    default_label(u"Custom");
    choose(1);
    act(window, page, kind::click, 4); // Update the unnamed one from the defaults
    default_label(u"All Keys");
    choose(1);
    act(window, page, kind::double_click, 1);
    EXPECT_EQ(default_view_type(), u"Custom") << "the unnamed favourite was updated, then applied";

    const std::size_t alerts_before = alerts().size();
    vqhost::dg_push_alert_answer(1);
    choose(1);
    act(window, page, kind::click, 5);
    ASSERT_EQ(alerts().size(), alerts_before + 1) << "Delete asks first";
    EXPECT_EQ(alerts().back().title, "Proceed?");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Door"}));

    click_with_name(2, "");
    choose(1);
    click_with_name(3, "Back door");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Back door", "Door"}));
    EXPECT_TRUE(dg_errors().empty());
}
} // namespace
