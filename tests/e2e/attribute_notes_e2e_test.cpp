// "Attribute Quillmarks..." through the loaded add-on: the dialog opens on composite 1, each kind of
// attribute has its picker, Add and Remove store the exact record in the attribute's user data at
// once, switching attributes stores the previous one, categories are told apart from the "All"
// entry and from notes, and the dialog follows a resize.
#include <map>
#include <optional>

#include "../addon/addon_resources.h"
#include "DG/dg.h"
#include "host/api_attributes.h"
#include "host/api_dialogs.h"
#include "labels_session.h"

namespace
{
using kind = vqhost::dg_action::kind;

// The English dialog; the German one has this number plus 100.
constexpr std::int16_t dialog_resource = 32421;
// Items of the dialog and of its page.
constexpr std::int16_t ok = 1, cancel = 2, kind_popup = 7;
// These numbers belong to the tab page and overlap those of the dialog: 2 is Add on the page but
// Cancel in the dialog. An action therefore needs the right page as well as the item.
constexpr std::int16_t add = 2, remove = 3, detail = 4, categories = 5, tree = 9, group = 10, list = 11;
// The tree items of the three notes as the page first fills its tree: Doors 1, D1 2, D2 3, Walls 4, W1 5.
constexpr std::int32_t doors = 1, d1_item = 2, d2_item = 3, w1_item = 5;

// One record of the stored user data: the text padded with zero bytes to 37, so "D2" is two
// characters and 35 zeros. Several notes are such records end to end, two of them making 74 bytes.
std::string entry(std::string text)
{
    text.resize(37, '\0');
    return text;
}

// What the page showed when the dialog opened and when it closed.
struct page_view
{
    std::vector<std::string> rows;
    std::vector<std::int16_t> row_icons;
    std::vector<std::string> tree;
    std::vector<std::string> categories;
    std::vector<vqhost::dg_entry_record> kinds;
    std::map<std::int16_t, std::int32_t> picker_types;
    std::string detail_text, key_text, long_text;
    std::map<std::int16_t, DGRect> rects;
    bool details_visible = false;
};

// Copies what the dialog shows while it is open, since its items can no longer be read once the
// menu command has returned. The tests compare the copies afterwards.
class page_watcher : public vqhost::dg_observer
{
  public:
    void on_dialog(const vqhost::dg_dialog_record& record) override
    {
        // Accepts the English and the German dialog and passes over others, such as the notes
        // manager opened from the page.
        if (record.moment == "opened" &&
            (record.resource_id == dialog_resource || record.resource_id == dialog_resource + 100))
            opened.push_back(view_of(record.dialog_id));
    }
    // Needs no filter by dialog, because looks are queued by finish() alone, at a point where the
    // attribute dialog is the one in front.
    void on_look(std::int16_t dialog_id) override { looked.push_back(view_of(dialog_id)); }

    static page_view view_of(short dialog_id)
    {
        // The lists, the tree and the detail texts are items of the first tab page and are read
        // through its own id; the kind pop-up and the pickers belong to the dialog itself.
        const short page = DGTabControlGetTabPageId(dialog_id, 4, 1);
        page_view v;
        for (const vqhost::dg_row_record& row : vqhost::dg_get_item_state(page, list).rows)
        {
            // A row without text still gives an entry, so the positions in rows and row_icons keep
            // matching the list.
            v.rows.push_back(row.texts.empty() ? "" : row.texts[0]);
            v.row_icons.push_back(row.icons.empty() ? std::int16_t(0)
                                                    : row.icons[0]); // the list box's one column
        }
        // Depth starts at 1 for the top level and each further level indents by two spaces, so a
        // note at depth 3 is preceded by four.
        for (const vqhost::dg_tree_record& node : vqhost::dg_get_item_state(page, tree).tree)
            v.tree.push_back(std::string(static_cast<std::size_t>(2 * (node.depth - 1)), ' ') + node.text);
        for (const vqhost::dg_entry_record& e : vqhost::dg_get_item_state(page, categories).entries)
            v.categories.push_back(e.text);
        v.kinds = vqhost::dg_get_item_state(dialog_id, kind_popup).entries;
        for (std::int16_t picker = 8; picker <= 12; ++picker)
            v.picker_types[picker] = vqhost::dg_get_user_control(dialog_id, picker).type;
        v.detail_text = text_of(page, detail);
        v.key_text = text_of(page, 6);
        v.long_text = text_of(page, 8);
        // The long text stands for the whole detail part, which is shown and hidden together with
        // it.
        v.details_visible = DGIsItemVisible(page, 8) != 0;
        for (std::int16_t item : {add, detail, tree, group, list})
        {
            DGRect r;
            DGGetItemRect(page, item, &r.left, &r.top, &r.right, &r.bottom);
            v.rects[item] = r;
        }
        return v;
    }
    static std::string text_of(short page, short item)
    {
        // Zeroed first, so an item whose text is not filled in reads as an empty string.
        char buffer[256] = {};
        DGGetItemText(page, item, buffer, sizeof buffer);
        return buffer;
    }
    std::vector<page_view> opened, looked;
};

class attribute_notes_session : public labels_session
{
  protected:
    void SetUp() override
    {
        labels_session::SetUp();
        // Registered before any test opens the dialog, as the first view is taken at the moment of
        // opening.
        vqhost::dg_set_observer(&watcher);
        open_with_notes(three_notes());
        add_attributes();
    }
    void TearDown() override
    {
        // The watcher is a member of this fixture, so the host must let go of the pointer before
        // the fixture is destroyed.
        vqhost::dg_set_observer(nullptr);
        labels_session::TearDown();
    }
    // Indexes count from 1 within each type: the composites are 1 to 3, and the fill, line type,
    // material and profile are each number 1 of their type.
    static void add_attributes()
    {
        vqhost::attribute_store& a = host().attributes;
        for (const char* name : {"Brick wall", "Cavity wall", "Partition"})
            a.add_composite(name, {{0.1, true}});
        a.add(HOST_ATTR_FILL, "Hatch");
        a.add(HOST_ATTR_LINE_TYPE, "Dashed");
        a.add_material("Brick", 0.8, 0.3, 0.2);
        // Type 11 is the profile, the same number as in the picker case for profiles below.
        a.add(11, "I-beam");
    }
    static vqhost::host_model& host() { return vqhost::model(); }

    // Sets the user data directly instead of through the host call, so the preparation of a test
    // does not show up in writes().
    static void set_notes(std::int32_t type, std::int16_t index, const std::string& bytes)
    {
        host().attributes.find(type, index)->user_data = vqhost::stored_user_data{2, 0x5757, 0, bytes};
    }
    // Gives a copy, which a later run of the dialog does not alter; it is empty for an attribute
    // that never had user data.
    static std::optional<vqhost::stored_user_data> notes_of(std::int32_t type, std::int16_t index)
    {
        return host().attributes.find(type, index)->user_data;
    }
    // The add-on's stores in order, as text with the attribute type and index: "set_user_data 5 1"
    // is composite 1, "set_user_data 4 1" is fill 1.
    static std::vector<std::string> writes()
    {
        std::vector<std::string> found;
        for (const std::string& call : host().attributes.calls)
            if (call.rfind("set_user_data", 0) == 0)
                found.push_back(call);
        return found;
    }

    // Only queues the action. The queue is played once the dialog is open, so a test pushes its
    // whole script first and opens the dialog last. Page 0 is the dialog in front, page 1 its
    // first tab page.
    static void act(kind what, std::int16_t item, std::int16_t page = 0, std::vector<std::int32_t> rows = {},
                    std::int32_t value = 0)
    {
        vqhost::dg_action a;
        a.what = what;
        a.item = item;
        a.page = page;
        a.rows = std::move(rows);
        a.value = value;
        vqhost::dg_push_action(a);
    }
    static void click(std::int16_t item, std::int16_t page = 0) { act(kind::click, item, page); }
    // What the page shows is kept (a look), then the button closes the dialog.
    static void finish(std::int16_t button)
    {
        // The look has to come before the button, while the page still exists to be read.
        act(kind::look, 0);
        click(button);
    }
    static void pick_kind(std::int32_t entry) { act(kind::select, kind_popup, 0, {entry}); }
    // The composite picker takes the negative of the composite's index, -3 for composite 3; the
    // other pickers take the index itself.
    static void pick(std::int16_t picker, std::int32_t value) { act(kind::set_value, picker, 0, {}, value); }
    static void select_tree(std::vector<std::int32_t> items) { act(kind::select, tree, 1, std::move(items)); }
    static void select_rows(std::vector<std::int32_t> rows) { act(kind::select, list, 1, std::move(rows)); }

    GSErrCode open_dialog() { return pick_menu(32404, 1); }
    // The result the dialog closed with; 0 when it did not run.
    std::int16_t result() const
    {
        // The first closing in the log counts, so after two runs without a reset this would still
        // give the result of the first.
        for (const vqhost::dg_dialog_record& r : vqhost::dg_dialog_log())
            if (r.resource_id == dialog_resource && r.moment == "closed")
                return r.result;
        return 0;
    }
    void expect_clean_run()
    {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
        // An action left in the queue means that the dialog closed before the script was through,
        // and the checks after it would be looking at the wrong state.
        EXPECT_EQ(vqhost::dg_pending_actions(), 0u);
    }

    page_watcher watcher;
};

// ---- opening

struct opening_case
{
    std::int16_t menu;
    std::int32_t item;
};

class attribute_notes_opening : public attribute_notes_session,
                                public ::testing::WithParamInterface<opening_case>
{
};

TEST_P(attribute_notes_opening, either_menu_opens_the_dialog_on_composite_1_with_its_notes)
{
    // The first two composites carry different notes, so opening on the wrong one would list D2
    // instead of W1.
    set_notes(HOST_ATTR_COMPOSITE, 1, entry("W1"));
    set_notes(HOST_ATTR_COMPOSITE, 2, entry("D2"));
    finish(cancel);
    ASSERT_EQ(pick_menu(GetParam().menu, GetParam().item), NoError);
    expect_clean_run();
    EXPECT_EQ(result(), cancel);
    ASSERT_EQ(watcher.opened.size(), 1u);
    const page_view& v = watcher.opened[0];
    EXPECT_EQ(v.rows, std::vector<std::string>{"W1 - Wall, brick"});
    EXPECT_EQ(v.row_icons, std::vector<std::int16_t>{32416});
    // Categories come as parents with their notes below, and the text of a note is its key, a dash
    // and its description.
    EXPECT_EQ(v.tree, (std::vector<std::string>{"Doors", "  D1 - Door, single leaf",
                                                "  D2 - Door, double leaf", "Walls", "  W1 - Wall, brick"}));
    EXPECT_EQ(v.categories, (std::vector<std::string>{"All", "Doors", "Walls"}));
    std::vector<std::pair<std::string, std::int16_t>> kinds;
    for (const vqhost::dg_entry_record& e : v.kinds)
        kinds.emplace_back(e.text, e.icon);
    EXPECT_EQ(kinds, (std::vector<std::pair<std::string, std::int16_t>>{{"Composites", 32416},
                                                                        {"Fills", 32517},
                                                                        {"Line Types", 32518},
                                                                        {"Materials", 32519},
                                                                        {"Profiles", 32520}}));
    // The host's pickers: composites of the combined fill picker, fills, line types, materials, profiles.
    EXPECT_EQ(v.picker_types,
              (std::map<std::int16_t, std::int32_t>{{8, 9}, {9, 2}, {10, 15}, {11, 11}, {12, 20}}));

    // The first record in the log is the dialog at its opening, before any queued action has
    // changed it.
    const vqhost::dg_dialog_record& shown = vqhost::dg_dialog_log().front();
    EXPECT_EQ(shown.title, "Attribute Quillmarks");
    EXPECT_EQ(shown.width, 460);
    EXPECT_EQ(shown.height, 370);
    // Records are held from index 0 while items are numbered from 1, hence the -1 here and below.
    EXPECT_EQ(shown.items[kind_popup - 1].value, 1);
    // The picker's value for composite 1; composites are the negative values of this combined
    // picker.
    EXPECT_EQ(shown.items[8 - 1].value, -1);
    // The five pickers lie in the same place, so exactly one may be visible at a time.
    for (std::int16_t picker = 8; picker <= 12; ++picker)
        EXPECT_EQ(shown.items[static_cast<std::size_t>(picker - 1)].visible, picker == 8) << picker;
    EXPECT_FALSE(shown.items[6 - 1].visible) << "the header's icon shows only under the mouse";
    EXPECT_TRUE(shown.items[4 - 1].visible) << "the open section shows its page";
    // Opening and cancelling stores nothing; the page had no attribute before.
    EXPECT_TRUE(writes().empty());
}

// The dialog is reachable from its own menu and from item 18 of the Quillmarks menu; both must
// lead to the same state.
INSTANTIATE_TEST_SUITE_P(menus, attribute_notes_opening,
                         ::testing::Values(opening_case{32404, 1}, opening_case{32401, 18}));

TEST_F(attribute_notes_session, a_project_without_notes_shows_all_alone_and_an_empty_tree)
{
    set_notes(HOST_ATTR_COMPOSITE, 1, entry("W1"));
    // Opens a project without notes while composite 1 still has W1 stored. A stored key is listed
    // only if the project has that note, so the list stays empty.
    open_with_notes({});
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    const page_view& v = watcher.opened.at(0);
    EXPECT_EQ(v.categories, std::vector<std::string>{"All"});
    EXPECT_TRUE(v.tree.empty());
    EXPECT_TRUE(v.rows.empty());
}

TEST_F(attribute_notes_session, other_menu_items_do_not_open_it)
{
    // The neighbour of item 18 in the same menu, where a mix-up of item numbers would show first.
    ASSERT_EQ(pick_menu(32401, 17), NoError); // the favourites palette
    for (const vqhost::dg_dialog_record& r : vqhost::dg_dialog_log())
        EXPECT_NE(r.resource_id, dialog_resource);
}

// ---- the kinds of attributes

struct picker_case
{
    std::int32_t popup_entry;
    std::int16_t picker;
    // What the picker control holds, as opposed to index, the attribute it stands for: for
    // composites the two differ in sign.
    std::int32_t value;
    std::int32_t type;
    std::int16_t index;
    std::int16_t icon;
};

class attribute_notes_pickers : public attribute_notes_session,
                                public ::testing::WithParamInterface<picker_case>
{
};

TEST_P(attribute_notes_pickers, the_chosen_kind_shows_its_picker_and_adds_to_its_attribute)
{
    const picker_case& c = GetParam();
    // The kind has to be chosen before the picker, which is hidden until then, and the attribute
    // before Add, which stores into the current one at once.
    pick_kind(c.popup_entry);
    pick(c.picker, c.value);
    select_tree({d2_item});
    click(add, 1);
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    EXPECT_EQ(result(), ok);

    // Read from the attribute itself, so an Add that went to another type or index leaves this
    // empty.
    const std::optional<vqhost::stored_user_data> stored = notes_of(c.type, c.index);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->bytes, entry("D2"));
    EXPECT_EQ(stored->flags, 0);
    ASSERT_EQ(watcher.looked.size(), 1u);
    EXPECT_EQ(watcher.looked[0].rows, std::vector<std::string>{"D2 - Door, double leaf"});
    EXPECT_EQ(watcher.looked[0].row_icons, std::vector<std::int16_t>{c.icon});
    // The last record is the closing one, taken after the pop-up has swapped the pickers.
    const vqhost::dg_dialog_record& closed = vqhost::dg_dialog_log().back();
    for (std::int16_t picker = 8; picker <= 12; ++picker)
        EXPECT_EQ(closed.items[static_cast<std::size_t>(picker - 1)].visible, picker == c.picker) << picker;
}

// Composite 3 is used because composite 1 is current from the start and would not prove that the
// picker was followed. The other kinds have a single attribute each.
INSTANTIATE_TEST_SUITE_P(kinds, attribute_notes_pickers,
                         ::testing::Values(picker_case{1, 8, -3, HOST_ATTR_COMPOSITE, 3, 32416},
                                           picker_case{2, 9, 1, HOST_ATTR_FILL, 1, 32517},
                                           picker_case{3, 10, 1, HOST_ATTR_LINE_TYPE, 1, 32518},
                                           picker_case{4, 11, 1, HOST_ATTR_MATERIAL, 1, 32519},
                                           picker_case{5, 12, 1, 11, 1, 32520}));

TEST_F(attribute_notes_session, a_composite_picker_value_that_names_no_composite_leaves_no_attribute)
{
    pick(8, 2); // positive: a fill, not a composite
    select_tree({d2_item});
    click(add, 1);
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    // Composite 1 is stored as it is left; with no attribute chosen Add attaches nothing.
    EXPECT_EQ(writes(), std::vector<std::string>{"set_user_data 5 1"});
    EXPECT_TRUE(watcher.looked.at(0).rows.empty());
}

// ---- Add and Remove

TEST_F(attribute_notes_session, add_and_remove_store_the_exact_record_at_once)
{
    const std::string d1 = labels_session::d1_guid;
    // Add stores two records, D2 by key and then D1 by GUID, so row 2 of the list is D1 and
    // removing it leaves D2.
    select_tree({d1_item, d2_item});
    click(add, 1);
    // The list runs in the stored order: notes without GUID first.
    select_rows({2});
    click(remove, 1);
    finish(cancel); // stores nothing more: every change is stored already
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    // One store for Add and one for Remove, none for Cancel.
    ASSERT_EQ(writes().size(), 2u);
    std::optional<vqhost::stored_user_data> stored = notes_of(HOST_ATTR_COMPOSITE, 1);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->version, 2);
    EXPECT_EQ(stored->platform_sign, 0x5757);
    EXPECT_EQ(stored->flags, 0);
    EXPECT_EQ(stored->bytes, entry("D2"));

    // The first Add stored both notes: the GUID of D1, the key of D2.
    set_notes(HOST_ATTR_COMPOSITE, 1, "");
    // Starts the second run with an empty log and queue, so that expect_clean_run() judges that
    // run alone.
    vqhost::dg_reset();
    // Selecting a category stands for the notes in it, here D1 and D2.
    select_tree({doors});
    click(add, 1);
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    // D2 comes first although D1 stands above it in the tree, because the record with a key is
    // stored before the one with a GUID.
    EXPECT_EQ(notes_of(HOST_ATTR_COMPOSITE, 1)->bytes, entry("D2") + entry(d1));
    EXPECT_EQ(watcher.looked.back().rows,
              (std::vector<std::string>{"D2 - Door, double leaf", "D1 - Door, single leaf"}));

    // Removing both leaves the single zero byte of an attribute without notes.
    vqhost::dg_reset();
    select_rows({1, 2});
    click(remove, 1);
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    // The user data stays in place with one byte rather than being removed, so a reader must take
    // a lone zero byte as no notes.
    EXPECT_EQ(notes_of(HOST_ATTR_COMPOSITE, 1)->bytes, std::string(1, '\0'));
    EXPECT_TRUE(watcher.looked.back().rows.empty());
}

TEST_F(attribute_notes_session,
       add_with_nothing_selected_stores_the_notes_again_and_remove_without_rows_nothing)
{
    set_notes(HOST_ATTR_COMPOSITE, 1, entry("W1") + entry("Z9")); // Z9 is not a project note
    // Add stores even with an empty tree selection, and what it stores is the listed notes. Z9 was
    // never listed, so it goes, while Remove without rows adds no second store.
    click(add, 1);
    click(remove, 1);
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    EXPECT_EQ(writes().size(), 1u);
    EXPECT_EQ(notes_of(HOST_ATTR_COMPOSITE, 1)->bytes, entry("W1")) << "a note the project lost is dropped";
}

TEST_F(attribute_notes_session, long_keys_fit_their_entry_and_are_removed_by_key)
{
    // A key of 34 characters names no GUID; one of 40 is cut to 35 characters in its entry.
    const std::u16string long_key = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567";
    const std::u16string longer_key = u"LONGKEY-ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    open_with_notes({{u"", long_key, u"Long", u"Keys"}, {u"", longer_key, u"Longer", u"Keys"}});
    select_tree({2, 3}); // Keys 1, then the two notes
    click(add, 1);
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    const std::string bytes = notes_of(HOST_ATTR_COMPOSITE, 1)->bytes;
    // The first key leaves three of the 37 bytes as zeros. The second is cut after 8 + 26 + 1 = 35
    // characters and leaves two, so both records still end in a zero.
    EXPECT_EQ(bytes,
              entry("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567") + entry("LONGKEY-ABCDEFGHIJKLMNOPQRSTUVWXYZ0"));

    vqhost::dg_reset();
    select_rows({1});
    click(remove, 1);
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    EXPECT_EQ(notes_of(HOST_ATTR_COMPOSITE, 1)->bytes, std::string(1, '\0'))
        << "the 34-character key is removed as a key, not looked for as a GUID";
}

// ---- the notes manager

TEST_F(attribute_notes_session, the_notes_manager_closed_with_ok_rebuilds_the_tree_and_stores_the_notes_again)
{
    set_notes(HOST_ATTR_COMPOSITE, 1, entry("D2"));
    // Item 1 of the page opens the notes manager. The actions for page 0 that follow go to the
    // manager until it closes, and only then to the attribute dialog again.
    click(1, 1);
    click(2); // the manager's Cancel: nothing changes
    click(1, 1);
    // The manager's tree numbers its items like the page's, so W1 is item 5 there too.
    act(kind::select, 10, 0, {w1_item}); // the manager's project notes
    click(6);                            // Remove
    click(1);                            // the manager's OK, which offers to update the labels
    click(2);                            // no labels updated
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
    // The manager's Cancel stores nothing and its OK stores the current attribute once.
    EXPECT_EQ(writes(), std::vector<std::string>{"set_user_data 5 1"});
    EXPECT_EQ(notes_of(HOST_ATTR_COMPOSITE, 1)->bytes, entry("D2"));
    const page_view& after = watcher.looked.back();
    // Walls goes from the tree and from the filter together with its last note, W1.
    EXPECT_EQ(after.tree,
              (std::vector<std::string>{"Doors", "  D1 - Door, single leaf", "  D2 - Door, double leaf"}));
    EXPECT_EQ(after.categories, (std::vector<std::string>{"All", "Doors"}));
    EXPECT_EQ(after.rows, std::vector<std::string>{"D2 - Door, double leaf"});
}

// ---- switching attributes

TEST_F(attribute_notes_session, switching_attributes_stores_the_previous_one_and_lists_the_next)
{
    set_notes(HOST_ATTR_COMPOSITE, 1, entry("W1") + entry("Z9"));
    set_notes(HOST_ATTR_FILL, 1, entry("D2"));
    // Leaving composite 1 stores it without Z9. Composite 2 becomes current and is stored in turn
    // when the kind changes to fills, although nothing was added to it.
    pick(8, -2);
    pick_kind(2);
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    EXPECT_EQ(writes(), (std::vector<std::string>{"set_user_data 5 1", "set_user_data 5 2"}));
    EXPECT_EQ(notes_of(HOST_ATTR_COMPOSITE, 1)->bytes, entry("W1"));
    // Merely passing through an attribute without notes leaves the single zero byte on it.
    EXPECT_EQ(notes_of(HOST_ATTR_COMPOSITE, 2)->bytes, std::string(1, '\0'));
    EXPECT_EQ(notes_of(HOST_ATTR_FILL, 1)->bytes, entry("D2")) << "the fill is shown, not stored";
    EXPECT_EQ(watcher.looked.at(0).rows, std::vector<std::string>{"D2 - Door, double leaf"});

    // The page keeps the fill between runs; the next opening stores it once more and shows composite 1.
    vqhost::dg_reset();
    // The stores of the first run are dropped, so that the one at the second opening stands alone.
    host().attributes.calls.clear();
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    EXPECT_EQ(writes(), std::vector<std::string>{"set_user_data 4 1"});
    // The fill was current when the first run ended, yet the new opening goes back to composite 1
    // and lists what the first run stored there.
    EXPECT_EQ(watcher.opened.back().rows, std::vector<std::string>{"W1 - Wall, brick"});
}

// ---- the tree: categories by kind

TEST_F(attribute_notes_session, a_category_named_all_filters_and_a_category_adds_only_its_notes)
{
    // "All" is a category here, and "W1" a category whose name is a note's key.
    open_with_notes({{u"", u"A1", u"Anything", u"All"},
                     {u"", u"W1", u"Wall, brick", u"Walls"},
                     {u"", u"X1", u"Extra", u"W1"}});
    act(kind::select, categories, 1, {2}); // the category "All", not the entry "All"
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    // The first "All" is the fixed entry and the second the category, so they differ by position
    // alone and the filter cannot go by the text.
    EXPECT_EQ(watcher.looked.at(0).categories, (std::vector<std::string>{"All", "All", "W1", "Walls"}));
    EXPECT_EQ(watcher.looked.at(0).tree, (std::vector<std::string>{"All", "  A1 - Anything"}));

    // Tree of all: All 1, A1 2, W1 3, X1 4, Walls 5, W1 6. Adding the category W1 adds X1 only.
    vqhost::dg_reset();
    select_tree({3});
    click(add, 1);
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    // Resolving the selected item by its text would find the note with the key W1 as well and
    // store it next to X1.
    EXPECT_EQ(notes_of(HOST_ATTR_COMPOSITE, 1)->bytes, entry("X1"));
}

TEST_F(attribute_notes_session, nested_categories_become_chains_and_the_filter_stays_chosen)
{
    // A backslash separates the levels of a category. One at the start gives no level of its own,
    // so C1 stands at the top of the tree without a parent.
    open_with_notes({{u"", u"A1", u"One", u"Doors\\Internal"},
                     {u"", u"B1", u"Two", u"Doors\\External"},
                     {u"", u"C1", u"Three", u"\\Root"}});
    // Entries count from 1 with "All" first, then "\Root", so the two nested categories are 3 and
    // 4.
    act(kind::select, categories, 1, {3}); // "Doors\External"
    click(detail, 1);                      // refills nothing, the filter stays
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    // Each category brings its full chain of parents, so Doors appears twice instead of holding
    // External and Internal together.
    EXPECT_EQ(watcher.opened.at(0).tree,
              (std::vector<std::string>{"C1 - Three", "Doors", "  External", "    B1 - Two", "Doors",
                                        "  Internal", "    A1 - One"}));
    EXPECT_EQ(watcher.looked.at(0).categories,
              (std::vector<std::string>{"All", "\\Root", "Doors\\External", "Doors\\Internal"}));
    EXPECT_EQ(watcher.looked.at(0).tree, (std::vector<std::string>{"Doors", "  External", "    B1 - Two"}));
}

// ---- details

TEST_F(attribute_notes_session, details_show_the_chosen_note_and_keep_their_state_between_runs)
{
    open_with_notes({{u"", u"D2", u"Door, double leaf", u"Doors"}});
    click(detail, 1);
    // Doors is item 1 and the note item 2; the detail texts follow the tree selection.
    select_tree({2});
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    // Taken at the opening, before the queued click on the detail button, so it shows the details
    // still closed.
    const page_view& first = watcher.opened.at(0);
    EXPECT_EQ(first.detail_text, "Detail >>");
    EXPECT_FALSE(first.details_visible);
    EXPECT_EQ(first.rects.at(tree).bottom - first.rects.at(tree).top, 146);
    EXPECT_EQ(first.rects.at(group).bottom - first.rects.at(group).top, 174);
    EXPECT_EQ(first.rects.at(list).bottom - first.rects.at(list).top, 146);
    const page_view& shown = watcher.looked.at(0);
    EXPECT_EQ(shown.detail_text, "Detail <<");
    EXPECT_TRUE(shown.details_visible);
    EXPECT_EQ(shown.key_text, "D2 - Door, double leaf");
    // The list gives up 146 - 88 = 58 in height to make room for the details.
    EXPECT_EQ(shown.rects.at(list).bottom - shown.rects.at(list).top, 88);

    // The next run opens with the details shown; hiding them again leaves the next add-on start alone.
    vqhost::dg_reset();
    click(detail, 1);
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    // The watcher's views outlast dg_reset(), so the second run is at index 1.
    EXPECT_EQ(watcher.opened.at(1).detail_text, "Detail <<");
    EXPECT_EQ(watcher.opened.at(1).rects.at(tree).bottom - watcher.opened.at(1).rects.at(tree).top, 88);
    EXPECT_EQ(watcher.looked.at(1).detail_text, "Detail >>");
}

// ---- resizing

TEST_F(attribute_notes_session, resizing_moves_the_buttons_and_stretches_the_pickers_header_and_tabs)
{
    // Queued by hand because act() has no parameters for the growth in width and height.
    vqhost::dg_action a;
    a.what = kind::resize;
    a.dx = 40;
    a.dy = 20;
    vqhost::dg_push_action(a);
    finish(ok);
    ASSERT_EQ(open_dialog(), NoError);
    expect_clean_run();
    const vqhost::dg_dialog_record& closed = vqhost::dg_dialog_log().back();
    // Gives left, top, width and height, unlike the page's rectangles, which hold right and bottom
    // and need a subtraction.
    const auto rect = [&](std::int16_t item)
    {
        const vqhost::dg_item_record& r = closed.items[static_cast<std::size_t>(item - 1)];
        return std::vector<std::int16_t>{r.left, r.top, r.width, r.height};
    };
    // The button keeps its size and its distance of 8 to the right edge: the dialog is now 460 +
    // 40 = 500 wide, and 422 + 70 = 492.
    EXPECT_EQ(rect(ok), (std::vector<std::int16_t>{422, 356, 70, 24}));
    EXPECT_EQ(rect(cancel), (std::vector<std::int16_t>{340, 356, 70, 24}));
    EXPECT_EQ(rect(3), (std::vector<std::int16_t>{4, 350, 492, 3}));
    // The tabs keep their top left corner and take up the growth in both directions; the header
    // and the pickers grow in width only.
    EXPECT_EQ(rect(4), (std::vector<std::int16_t>{8, 116, 484, 230}));
    EXPECT_EQ(rect(5), (std::vector<std::int16_t>{8, 88, 484, 24}));
    // The hidden pickers are resized as well, so one chosen later already fits the new width.
    for (std::int16_t picker = 8; picker <= 12; ++picker)
        EXPECT_EQ(rect(picker), (std::vector<std::int16_t>{8, 40, 484, 40})) << picker;
    // The page: tree and group box, equally wide, share the growth.
    const page_view& page = watcher.looked.at(0);
    // Written as the size before plus the growth: the detail button takes the full 40 and 20,
    // while Add, lying between the two halves, moves by half the added width.
    EXPECT_EQ(page.rects.at(detail).left, 354 + 40);
    EXPECT_EQ(page.rects.at(detail).top, 182 + 20);
    EXPECT_EQ(page.rects.at(add).left, 128 + 20);
    EXPECT_EQ(page.rects.at(tree).right - page.rects.at(tree).left, 218 + 20);
    EXPECT_EQ(page.rects.at(tree).bottom - page.rects.at(tree).top, 146 + 20);
    // The group box starts 20 further right because the tree beside it has become 20 wider, and it
    // grows by the other 20 itself.
    EXPECT_EQ(page.rects.at(group).left, 226 + 20);
    EXPECT_EQ(page.rects.at(group).right - page.rects.at(group).left, 218 + 20);
}
} // namespace

namespace
{
// ---- German

class german_attribute_notes_session : public attribute_notes_session
{
  protected:
    // Written in the hook that comes before loading, so the add-on already starts in German and
    // the menu and dialog numbers below are the German ones.
    void before_load() override { write_language_file("German"); }
};

TEST_F(german_attribute_notes_session, the_german_dialog_and_page_work_like_the_english_ones)
{
    select_tree({d2_item});
    click(add, 1);
    finish(ok);
    // The German menu is the English 32404 plus 100, like the dialog.
    ASSERT_EQ(pick_menu(32504, 1), NoError);
    expect_clean_run();
    const vqhost::dg_dialog_record& shown = vqhost::dg_dialog_log().front();
    EXPECT_EQ(shown.resource_id, dialog_resource + 100);
    EXPECT_EQ(shown.title, "Attribut-Quillmarks");
    ASSERT_EQ(watcher.looked.size(), 1u);
    const page_view& v = watcher.looked[0];
    // Guards the access to kinds[4] below.
    ASSERT_EQ(v.kinds.size(), 5u);
    EXPECT_EQ(v.kinds[0].text, "Mehrschichtige Strukturen");
    EXPECT_EQ(v.kinds[4].icon, 32520);
    // The pop-up starts with the German list's "All" (32530, item 35).
    addon_resources resources;
    char all[64] = {};
    // The expected text is read from the add-on's own resources instead of being spelled out, so
    // the test follows the German list. The resources object must live until the string is read.
    ASSERT_TRUE(RSGetIndString(all, sizeof all, 32530, 35, resources.module));
    EXPECT_EQ(v.categories.at(0), std::string(all));
    EXPECT_EQ(v.rows, std::vector<std::string>{"D2 - Door, double leaf"});
    // The stored bytes do not depend on the language, so an attribute written in the German dialog
    // reads the same in the English one.
    EXPECT_EQ(notes_of(HOST_ATTR_COMPOSITE, 1)->bytes, entry("D2"));
}
} // namespace
