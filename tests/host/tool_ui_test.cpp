// The stand-in's tool settings: the user data of tool defaults through the element calls, a tab
// page built on the settings dialog's tab control with its items' notifications reaching the
// observers of the item objects, the page growing with the dialog, and the panel's create and
// destroy calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "DG/dg_control.h"
#include "DG/tabpage.h"
#include "DG/tabpage_items.h"
#include "GS/memory.h"
#include "GS/resources.h"
#include "host/elements.h"
#include "host/project.h"
#include "host/tool_settings.h"

namespace
{
// A page of 200 by 100 with a button, a list and a pop-up, numbered 1 to 3 by their order. It
// lives at file scope because the registered file entry points into its text.
const std::string page_rc = "DLG 600 \"Page\" 200 100\n"
                            "ITEM 1 1 0 70 60 20 \"Go\"\n"
                            "ITEM 4 2 0 0 90 60 \"\"\n"
                            "ITEM 7 0 100 0 90 20 \"\"\n"
                            "END\n";

// One observer for the panel and its items. All events land in a single list, so a test can check
// their order across the different sources.
class recorder : public DG::PanelObserver,
                 public DG::ButtonItemObserver,
                 public DG::ListBoxObserver,
                 public DG::PopUpObserver,
                 public DG::CompoundItemObserver
{
  public:
    void PanelOpened(const DG::PanelOpenEvent&) override { heard.push_back("opened"); }
    void PanelResized(const DG::PanelResizeEvent& e) override
    {
        // Records the changes, not the new size, so a page widened by 30 gives "resized 30 0".
        heard.push_back("resized " + std::to_string(e.GetHorizontalChange()) + " " +
                        std::to_string(e.GetVerticalChange()));
    }
    void ButtonClicked(const DG::ButtonClickEvent& e) override
    {
        heard.push_back("click " + std::to_string(e.GetSource()->GetId()));
    }
    void ListBoxSelectionChanged(const DG::ListBoxSelectionEvent& e) override
    {
        heard.push_back("rows " + std::to_string(e.GetSource()->GetId()));
    }
    void PopUpChanged(const DG::PopUpChangeEvent&) override { heard.push_back("pop-up"); }
    std::vector<std::string> heard;
};

// A module's page on the settings dialog, with its items bound.
struct test_page : DG::TabPage
{
    // The page comes from dialog 600 of the module, and the item numbers must follow the order of
    // the ITEM lines there.
    test_page(const DG::TabControl& control, GSResModule module)
        : DG::TabPage(control, 1, module, 600), go(*this, 1), rows(*this, 2), choice(*this, 3)
    {
    }
    DG::Button go;
    DG::MultiSelListBox rows;
    DG::PopUp choice;
};

// The create and destroy calls are plain functions with no fixture to reach, so what they share
// with the tests is kept here.
GSResModule module_id = InvalidResModule;
test_page* made = nullptr;
recorder* listener = nullptr;

GSErrCode create(std::int32_t, void* control, void* data, void** page)
{
    made = new test_page(*static_cast<DG::TabControl*>(control), module_id);
    listener = new recorder;
    // Both calls are needed: this one brings the opening and resizing of the panel, the next one
    // the events of its items.
    made->Attach(*listener);
    made->AttachToAllItems(*listener);
    static_cast<TBUI::APIToolUIData*>(data)->AttachObserver(nullptr); // a null observer is refused
    *page = made;
    return NoError;
}

GSErrCode destroy(std::int32_t, void* page)
{
    EXPECT_EQ(page, made);
    // The page goes first, so the recorder attached to it is still alive while it is torn down.
    // Clearing both pointers then lets a test see that the panel was really destroyed.
    delete made;
    delete listener;
    made = nullptr;
    listener = nullptr;
    return NoError;
}

class tool_ui_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::dg_reset();
        vqhost::model().project.open = true;
        files = {{"en/page.rc", reinterpret_cast<const unsigned char*>(page_rc.c_str()), page_rc.size()}};
        module_id = RSRegisterModule("tool page test", files.data(), files.size());
        // Panel 1 gets its create and destroy calls, each with the module it belongs to.
        vqhost::model().panels[1] = {{&create, module_id}, {&destroy, module_id}};
        // Counted after the set-up, so TearDown finds only handles that the test itself left
        // behind.
        handles = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        // Closing runs the destroy call if a page is open, so it has to come before the checks and
        // before the module with the page's resources is unregistered.
        vqhost::tool_settings().close();
        EXPECT_EQ(made, nullptr);
        // front() is evaluated only when the check fails, and then the list has at least one
        // error.
        EXPECT_TRUE(vqhost::dg_errors().empty()) << vqhost::dg_errors().front();
        EXPECT_EQ(vqhost::live_handle_count(), handles);
        RSUnregisterModule(module_id);
        vqhost::model().reset();
    }
    static void act(vqhost::dg_action action)
    {
        // Queues one action and runs it at once on the settings dialog, so its effects are in
        // place when this returns.
        vqhost::dg_push_action(action);
        ASSERT_TRUE(vqhost::dg_run_modeless_action(vqhost::tool_settings().dialog_id()));
    }
    std::vector<vq_embedded_file> files;
    std::int64_t handles = 0;
};

TEST_F(tool_ui_test, tool_defaults_keep_user_data_apart_from_elements)
{
    const host_function_table& api = *vqhost_function_table();
    host_element_head defaults{};
    defaults.type_id = HOST_TYPE_WALL;
    // This index makes the head stand for the tool's defaults instead of a placed element.
    defaults.index = HOST_TOOL_DEFAULTS_INDEX;
    host_user_data data{};
    EXPECT_EQ(api.host_element_get_user_data(&defaults, &data, 0), HOST_ERR_BADNAME);
    EXPECT_TRUE(vqhost::elements().defaults.empty()) << "a read made a row";

    data.version = 2;
    data.flags = 0x0100000D;
    // 37 zeroed bytes with "W1" in the first two, which leaves the 35 zeros expected in the stored
    // row.
    data.data = BMAllocateHandle(37, ALLOCATE_CLEAR, 0);
    std::memcpy(*data.data, "W1", 2);
    ASSERT_EQ(api.host_element_set_user_data(&defaults, &data), NoError);
    // The handle is freed before the row is examined, so the bytes compared below must be the
    // row's own.
    BMKillHandle(&data.data);
    const vqhost::tool_default& row = vqhost::elements().defaults.at({HOST_TYPE_WALL, 0});
    ASSERT_TRUE(row.user_data.has_value());
    EXPECT_EQ(row.user_data->bytes, std::string("W1") + std::string(35, '\0'));
    EXPECT_EQ(row.record.head.layer, 1) << "the new row holds the tool's usual defaults";

    // The data object reads the same; a head of index 0 still names no element.
    vqhost::tool_ui_data tool(HOST_TYPE_WALL, 0);
    host_user_data read{};
    ASSERT_EQ(tool.ReadUserData(read), NoError);
    EXPECT_EQ(BMGetHandleSize(read.data), 37);
    // Reading hands over a new handle that the caller must free, or the count in TearDown would be
    // off by one.
    BMKillHandle(&read.data);
    defaults.index = 0;
    EXPECT_EQ(api.host_element_get_user_data(&defaults, &read, 0), HOST_ERR_BADID);
}

TEST_F(tool_ui_test, a_page_hears_its_items_and_grows_with_its_dialog_as_its_grow_type_allows)
{
    // Opening runs the create call, which sets the made pointer.
    ASSERT_EQ(vqhost::tool_settings().open(HOST_TYPE_WALL, 0), NoError);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(vqhost::tool_settings().page(), made);
    EXPECT_EQ(vqhost::tool_settings().data()->observer_count(), 0u);
    vqhost::tool_settings().show_page();

    made->rows.AppendItem();
    made->rows.AppendSeparator();
    made->rows.AppendItem();
    made->rows.SetTabItemText(3, 1, GS::UniString("third"));
    // Appending returns the new item's position, which the text is then set on. No "pop-up" is
    // expected in the list at the end: changes made by code do not notify observers.
    made->choice.SetItemText(made->choice.AppendItem(), GS::UniString("one"));
    EXPECT_TRUE(made->rows.IsSeparator(2));
    EXPECT_EQ(made->rows.GetTabItemText(3, 1).ToCStr(), "third");
    EXPECT_EQ(made->choice.GetItemText(1).ToCStr(), "one");

    vqhost::dg_action click;
    // An action is a click unless its kind is set, so only the item and the page are given.
    click.item = 1;
    click.page = 1;
    act(click);
    vqhost::dg_action rows;
    rows.what = vqhost::dg_action::kind::select;
    rows.item = 2;
    rows.page = 1;
    // Selects the two real rows on either side of the separator in row 2.
    rows.rows = {1, 3};
    act(rows);
    EXPECT_EQ(made->rows.GetSelectedItems(), (std::vector<short>{1, 3}));
    vqhost::dg_action grow;
    grow.what = vqhost::dg_action::kind::resize;
    grow.dx = 30;
    grow.dy = 20;
    act(grow); // no grow type: the page keeps its size and hears nothing
    made->SetGrowType(DG::TabPage::GrowType::horizontal);
    act(grow);
    // The dialog grows twice by 30 and 20, but the page had no grow type the first time and only a
    // horizontal one the second: 200 + 30 = 230, and the height stays 100.
    EXPECT_EQ(made->GetWidth(), 230);
    EXPECT_EQ(made->GetHeight(), 100);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"opened", "click 1", "rows 2", "resized 30 0"}));

    // Taken while the page still exists, because closing deletes it and the id is needed to ask
    // whether its panel is gone.
    const short panel = made->GetId();
    vqhost::tool_settings().close();
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(DGIsDialogOpen(panel), 0);
}
} // namespace
