// The host program's window commands: what a window shows, user actions on modeless windows, their
// tab pages and the dialogs they open, idle time, and the expectations a script states.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "DG/dg_control.h"
#include "GS/resources.h"
#include "command_table.h"
#include "session.h"

namespace
{
// Runs the window commands inside the test process against a small add-on: dialogs described in
// this text, two callbacks that serve them, and a fixture that opens the "Notes" window for each
// test. A script is parsed, checked and run by a session, whose commands make the dialog manager
// call the callbacks. These record each message in the fixture's log, reached through the shared
// messages pointer, which must be set before a dialog opens. Tests then compare the transcript,
// the errors, the log and the state of the items. The trailing numbers are the item numbers used
// throughout.
const char windows_rc[] = "DLG 32650 \"Notes\" 300 240\n"
                          "ITEM 1 1 10 10 70 20 \"Ask\"\n"            // 1 opens the question
                          "ITEM 12 5 10 40 100 20 \"\"\n"             // 2 at most 5 typed characters
                          "ITEM 2 0 10 70 80 20 \"Walls\"\n"          // 3
                          "ITEM 7 0 100 70 80 20 \"\"\n"              // 4
                          "ITEM 4 2 10 100 120 60 \"\"\n"             // 5 multiple selection
                          "ITEM 22 0 140 100 120 60 \"\"\n"           // 6
                          "ITEM 23 1 10 170 120 60 \"\"\n"            // 7 multiple selection
                          "ITEM 13 0 140 170 80 20 \"never shown\"\n" // 8 hidden at init
                          "ITEM 20 0 140 190 150 50 \"\"\n"           // 9
                          "ITEM 21 32651 140 195 150 45 \"\"\n"       // 10
                          "END\n"
                          "DLG 32651 \"Details\" 150 45\n"
                          "ITEM 1 1 5 5 60 20 \"Use\"\n"
                          "END\n"
                          "DLG 32652 \"Question\" 200 80\n"
                          "ITEM 1 1 10 50 60 20 \"OK\"\n"
                          "ITEM 13 0 10 10 180 20 \"Sure?\"\n"
                          "END\n";
// windows_rc has to stay an array: sizeof on a pointer would give the size of the pointer and not
// of the text. The size includes the closing zero byte.
const vq_embedded_file window_files[] = {
    {"en/dialogs.rc", reinterpret_cast<const unsigned char*>(windows_rc), sizeof(windows_rc) - 1}};

// One call of a callback, copied out so that a test can compare the messages and their order after
// the script has ended.
struct received
{
    short message, dialog_id, item;
};
// Points at the running test's log between SetUp and TearDown and is null otherwise. The callbacks
// use it without a test, so no dialog may send messages outside that span.
std::vector<received>* messages = nullptr;

// Serves the modal question. A click on OK raises the alert while the click is still being handled
// and then answers 1, whichever button the alert got; that answer closes the dialog and becomes
// its result.
short question_callback(short message, short dialog_id, short item, DGUserData, DGMessageData)
{
    messages->push_back({message, dialog_id, item});
    if (message == DG_MSG_CLICK && item == 1)
        DGAlert(-2, "Really?", "", "", "Yes", "No", nullptr);
    return message == DG_MSG_CLICK && item == 1 ? 1 : 0;
}

// Serves both the window and its tab page, so an item number alone does not say whose item it is.
// Asking for page 1 of tab control 9 tells them apart: the window has that control, while the page
// holds nothing but one button. On the window's first message it fills the items with the rows the
// tests expect.
short notes_callback(short message, short dialog_id, short item, DGUserData, DGMessageData)
{
    messages->push_back({message, dialog_id, item});
    if (message == DG_MSG_INIT && DGTabControlGetTabPageId(dialog_id, 9, 1) != 0)
    {
        // Hidden here, so the listing of the window goes from item 7 straight to item 9.
        DGHideItem(dialog_id, 8);
        DGDisableItem(dialog_id, 3);
        DGSetItemValLong(dialog_id, 3, 1);
        DGSetItemText(dialog_id, 2, "set by the add-on"); // kept whole: the limit is the user's
        for (const char* entry : {"Doors", "Windows"})
        {
            // The new row goes to the end, and the next call addresses the end again, so no index
            // has to be kept.
            DGPopUpInsertItem(dialog_id, 4, DG_POPUP_BOTTOM);
            DGPopUpSetItemText(dialog_id, 4, DG_POPUP_BOTTOM, entry);
        }
        DGPopUpSelectItem(dialog_id, 4, 2);
        for (const char* key : {"D1", "W2"})
        {
            DGListInsertItem(dialog_id, 5, DG_LIST_BOTTOM);
            // Each row has two tab fields, which the listing joins as in "D1 | Door".
            DGListSetTabItemText(dialog_id, 5, DG_LIST_BOTTOM, 1, key);
            DGListSetTabItemText(dialog_id, 5, DG_LIST_BOTTOM, 2, "Door");
        }
        DGListSelectItem(dialog_id, 5, 2);
        DGListViewInsertItem(dialog_id, 6, DG_LIST_BOTTOM);
        DGListViewSetItemText(dialog_id, 6, 1, "Recent D1");
        DGListViewSetItemImageId(dialog_id, 6, 1, 3, 32415);
        // The id returned by an insertion is the parent for the items below it. Ids count up in
        // the order of insertion: Doors 1, D1 2, Walls 3 and W1 4.
        const std::int32_t doors = DGTreeViewInsertItem(dialog_id, 7, DG_TVI_ROOT, DG_TVI_LAST);
        DGTreeViewSetItemText(dialog_id, 7, doors, "Doors");
        const std::int32_t d1 = DGTreeViewInsertItem(dialog_id, 7, doors, DG_TVI_LAST);
        DGTreeViewSetItemText(dialog_id, 7, d1, "D1");
        const std::int32_t walls = DGTreeViewInsertItem(dialog_id, 7, DG_TVI_ROOT, DG_TVI_LAST);
        DGTreeViewSetItemText(dialog_id, 7, walls, "Walls");
        DGTreeViewSetItemText(dialog_id, 7, DGTreeViewInsertItem(dialog_id, 7, walls, DG_TVI_LAST), "W1");
        // Only Doors is opened, so it is listed with "-" and Walls with "+"; the children of both
        // are listed all the same.
        DGTreeViewExpandItem(dialog_id, 7, doors);
        DGTreeViewSelectItem(dialog_id, 7, d1);
        // Asks for the idle message, which the test with the "idle" command waits for.
        DGEnableMessage(dialog_id, 0, DG_MSG_NULL, 0);
    }
    // The page's button is item 1 as well, so without the second condition a click on it would
    // open the question too. The modal dialog runs within this call: the click is not finished
    // until the question has been closed.
    if (message == DG_MSG_CLICK && item == 1 && DGTabControlGetTabPageId(dialog_id, 9, 1) != 0)
        DGModalDialog(32652, question_callback, 0);
    // Item -1 is the close box, and a nonzero answer closes the window. The other clicks answer 0
    // and leave it open.
    return message == DG_MSG_CLICK && item == -1 ? 2 : 0;
}

// Keeps one "Notes" window open for the length of a test. The window, its items and the log last
// across several calls of run, while the session and the output are new each time.
class window_commands : public ::testing::Test
{
  protected:
    // The order matters: the module has to be active before the window is made from its resource,
    // and the log has to be connected before the callback gets its first message. Clearing the log
    // at the end drops the messages from opening, so entry 0 is the first one a script causes.
    void SetUp() override
    {
        vqhost::dg_reset();
        module = RSRegisterModule("windows-test.apx", window_files, 1);
        previous = RSSetActiveModule(module);
        messages = &log;
        notes = DGModelessInit(32650, notes_callback, 0, 1);
        ASSERT_NE(notes, 0);
        page = DGTabControlGetTabPageId(notes, 9, 1);
        log.clear();
    }
    // Undoes SetUp backwards. The window goes first, while the log is still connected and its
    // module still registered, because closing can call the callback once more.
    void TearDown() override
    {
        DGModelessClose(notes);
        messages = nullptr;
        RSSetActiveModule(previous);
        RSUnregisterModule(module);
        vqhost::dg_reset();
    }
    // Parses, checks and runs a script and returns the session's result, 0 when it ran through.
    // The name given to the session is what error messages start with, as in "windows:5:". The
    // checks here are EXPECT and not ASSERT because ASSERT cannot be used in a function that
    // returns a value.
    int run(const std::string& text)
    {
        out.str("");
        err.str("");
        std::vector<hostprog::script_line> lines;
        hostprog::script_error error;
        EXPECT_TRUE(hostprog::parse_script(text, lines, error)) << error.message;
        EXPECT_TRUE(hostprog::check_script(lines, error)) << error.line << ": " << error.message;
        hostprog::session s("windows", ".", ".", out, err);
        return s.run(lines);
    }

    std::vector<received> log;
    GSResModule module = InvalidResModule, previous = InvalidResModule;
    // The page has a dialog id of its own, and messages from its items carry that id and not the
    // window's.
    short notes = 0, page = 0;
    std::ostringstream out, err;
};

TEST_F(window_commands, show_window_prints_items_rows_trees_and_pages)
{
    ASSERT_EQ(run("show window Notes\n"), 0) << err.str();
    // The sign ">" marks the selected row, and a tree item is indented by its depth. The add-on's
    // text in item 2 is longer than the field's five characters and is still shown whole.
    EXPECT_EQ(out.str(), "> show window Notes\n"
                         "window \"Notes\" (modeless) 300x240\n"
                         "  1 button \"Ask\"\n"
                         "  2 edit \"set by the add-on\"\n"
                         "  3 checkbox [x] \"Walls\" (disabled)\n"
                         "  4 pop-up \"Windows\" (2 of 2)\n"
                         "  5 list box, 2 rows\n"
                         "      \"D1 | Door\"\n"
                         "    > \"W2 | Door\"\n"
                         "  6 list view, 1 row\n"
                         "      \"Recent D1\" image 32415\n"
                         "  7 tree view, 4 items\n"
                         "      - \"Doors\" id 1\n"
                         "    >     \"D1\" id 2\n"
                         "      + \"Walls\" id 3\n"
                         "          \"W1\" id 4\n"
                         "  9 tab control\n"
                         "  page 1 \"Details\" (resource 32651)\n"
                         "    1 button \"Use\"\n");
    EXPECT_TRUE(log.empty()) << "looking sends no message";
}

TEST_F(window_commands, window_actions_send_the_user_messages_at_once)
{
    ASSERT_EQ(run("window-action Notes text 2 \"abcdefgh\"\n"
                  "window-action Notes select 5 1,2\n"
                  "window-page Notes 1 click 1\n"
                  "window-page Notes 32651 double-click 1\n"
                  "idle\n"),
              0)
        << err.str();
    // Five commands make five messages: typing eight characters sends one change, and selecting
    // two rows sends one message as well. The test stops on another count because the lines below
    // index the log.
    ASSERT_EQ(log.size(), 5U);
    EXPECT_EQ((std::vector<short>{log[0].message, log[0].item}), (std::vector<short>{DG_MSG_CHANGE, 2}));
    char text[32] = {};
    DGGetItemText(notes, 2, text, sizeof text);
    EXPECT_STREQ(text, "abcde") << "typing stops at the field's limit";
    EXPECT_EQ(DGListGetSelCount(notes, 5), 2);
    EXPECT_EQ((std::vector<short>{log[2].message, log[2].dialog_id, log[2].item}),
              (std::vector<short>{DG_MSG_CLICK, page, 1}));
    EXPECT_EQ((std::vector<short>{log[3].message, log[3].dialog_id}),
              (std::vector<short>{DG_MSG_DOUBLECLICK, page}))
        << "a page is found by its resource id too";
    EXPECT_EQ((std::vector<short>{log[4].message, log[4].dialog_id}),
              (std::vector<short>{DG_MSG_NULL, notes}));

    // A new session finds the same window still open, since the window belongs to the dialog
    // manager and not to the session.
    ASSERT_EQ(run("window-action Notes close\n"), 0) << err.str();
    EXPECT_EQ(DGIsDialogOpen(notes), 0) << "the close box's answer closes the window";
}

// Each queued line is echoed where it is used, naming what took it, and not where it was queued.
TEST_F(window_commands, a_dialog_the_window_opens_takes_the_queued_actions_and_shows_itself)
{
    // The answers come first because the click is what uses them: it does not return until the
    // question has closed, so a line after it would be too late.
    ASSERT_EQ(run("expect-dialog Question\n"
                  "show window\n"
                  "alert-answer 2\n"
                  "dialog click 1\n"
                  "window-action Notes click 1\n"),
              0)
        << err.str();
    // Although "alert-answer 2" was queued before "dialog click 1", it is echoed after it: the
    // click has to happen before there is an alert to answer. The last line shows 1, the
    // callback's answer, and not the 2 the alert got.
    EXPECT_EQ(out.str(), "> window-action Notes click 1\n"
                         "dialog 32652 \"Question\" opened (modal) 200x80\n"
                         "  item 1 type 1/1 \"OK\"\n"
                         "  item 2 type 13/0 \"Sure?\"\n"
                         "> expect-dialog Question  # met\n"
                         "> show window  # to dialog 32652 \"Question\"\n"
                         "window \"Question\" (modal) 200x80\n"
                         "  1 button \"OK\"\n"
                         "  2 text \"Sure?\"\n"
                         "> dialog click 1  # to dialog 32652 \"Question\"\n"
                         "alert (confirmation) \"Really?\"\n"
                         "  buttons: [Yes] [No] -> 2\n"
                         "> alert-answer 2  # to the alert \"Really?\"\n"
                         "dialog 32652 \"Question\" closed -> 1\n");
}

// Answers nothing took are echoed at the end (or at the command that should have used them), so
// the transcript shows every line of the script.
TEST_F(window_commands, answers_nothing_took_are_echoed_as_not_used)
{
    EXPECT_EQ(run("alert-answer 1 2\n"
                  "dialog click 1\n"
                  "input cancel\n"
                  "file-dialog cancel\n"
                  "idle\n"),
              1);
    EXPECT_EQ(out.str(), "> idle\n"
                         "> dialog click 1  # not used\n");
    EXPECT_EQ(err.str(), "windows:5: 1 dialog action queued from line 2 on was not used by this command (no "
                         "dialog it ran took it)\n");

    EXPECT_EQ(run("alert-answer 1 2\n"
                  "input cancel\n"
                  "file-dialog cancel\n"
                  "expect-alert Never\n"),
              1);
    // Without a dialog action in the queue the script gets to its end, where the unmet expectation
    // makes the result 1. An alert-answer with two values is echoed as two, and the order goes by
    // kind: the file dialog comes before the input, although it was queued after it.
    EXPECT_EQ(out.str(), "> expect-alert Never  # not met\n"
                         "> alert-answer 1  # not used\n"
                         "> alert-answer 2  # not used\n"
                         "> file-dialog cancel  # not used\n"
                         "> input cancel  # not used\n");
}

// A refill gives the tree items new ids: the rows show the ones `select` takes now.
TEST_F(window_commands, tree_rows_show_the_ids_that_select_takes)
{
    // Deleting the root empties the tree, but the numbering goes on after the four ids already
    // used, so the refill gets 5 to 8.
    DGTreeViewDeleteItem(notes, 7, DG_TVI_ROOT);
    for (const char* category : {"Doors", "Walls"})
    {
        const std::int32_t node = DGTreeViewInsertItem(notes, 7, DG_TVI_ROOT, DG_TVI_LAST);
        DGTreeViewSetItemText(notes, 7, node, category);
        DGTreeViewSetItemText(notes, 7, DGTreeViewInsertItem(notes, 7, node, DG_TVI_LAST),
                              category[0] == 'D' ? "D1" : "W1");
    }
    ASSERT_EQ(run("show window Notes\nwindow-action Notes select 7 8\nshow window Notes\n"), 0) << err.str();
    const std::string rows = "  7 tree view, 4 items\n"
                             "      + \"Doors\" id 5\n"
                             "          \"D1\" id 6\n"
                             "      + \"Walls\" id 7\n"
                             "          \"W1\" id 8\n";
    const std::size_t first = out.str().find(rows);
    EXPECT_NE(first, std::string::npos) << out.str();
    // The search starts behind the first listing, where W1 is not yet selected. Walls keeps its
    // "+": selecting an item inside a closed one does not open it.
    EXPECT_NE(out.str().find("      + \"Walls\" id 7\n"
                             "    >     \"W1\" id 8\n",
                             first + rows.size()),
              std::string::npos)
        << out.str();
}

TEST_F(window_commands, what_the_script_expects_and_does_not_happen_stops_the_run)
{
    struct case_
    {
        const char* script;
        const char* message;
    };
    const case_ cases[] = {
        {"window-action Palette click 1\n",
         "windows:1: no modeless window or palette \"Palette\" is open (open: \"Notes\")\n"},
        {"dialog click 1\ndialog click 2\nwindow-action Notes select 5 1\nshow window Notes\n",
         "windows:3: 2 dialog actions queued from line 1 on were not used by this command (no dialog it ran "
         "took them)\n"},
        {"expect-dialog Answer\ndialog click 1\nwindow-action Notes click 1\n",
         "windows:3: expected the dialog \"Answer\", the add-on opened \"Question\"\n"},
        {"expect-dialog Question\nshow window Notes\n",
         "windows:2: the expected dialog \"Question\" was not opened by this command\n"},
        {"window-page Notes 2 click 1\n", "windows:1: dialog manager: dialog "},
    };
    for (const case_& c : cases)
    {
        EXPECT_EQ(run(c.script), 1) << c.script;
        // rfind with position 0 can match only at the very start, so this tests that the errors
        // begin with the message.
        EXPECT_EQ(err.str().rfind(c.message, 0), 0U) << c.script << "\n" << err.str();
    }
}

TEST_F(window_commands, malformed_actions_are_refused_before_the_script_runs)
{
    // Pages are counted from 1, so page 0 is refused, and "close" is an action for a window but
    // not for a page. No session is made in this test, so the refusals come from check_script
    // alone.
    const char* const scripts[] = {
        "window-action Notes click\n",
        "window-action Notes close 1\n",
        "window-action Notes wave 1\n",
        "window-action Notes select 5 1,x\n",
        "window-page Notes 0 click 1\n",
        "window-page Notes 1 close 1\n",
        "dialog page 1 text 2\n",
        "dialog page 1 value 2 much\n",
        "window-action Notes resize 1 wide\n",
    };
    for (const char* script : scripts)
    {
        std::vector<hostprog::script_line> lines;
        hostprog::script_error error;
        ASSERT_TRUE(hostprog::parse_script(script, lines, error));
        EXPECT_FALSE(hostprog::check_script(lines, error)) << script;
        EXPECT_EQ(error.line, 1) << script;
    }
}
} // namespace
