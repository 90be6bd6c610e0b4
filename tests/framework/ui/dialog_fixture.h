/*
 * Gives the dialog tests a host with known dialogs and two records of what happened. The fixture
 * binds the host's function table, registers the embedded resource script as a module and makes it
 * the framework's own, so dialogs can be opened by the ids below. A test pushes user actions with
 * the static helpers and lets a recorder dialog or page handle them. The journal then tells which
 * handlers the framework called, and the call log filtered by calls() tells what was asked of the
 * dialog manager.
 */
#pragma once
// Dialog resources for the dialog tests, registered as the add-on's own module, and dialogs that
// record every handler call.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "DG/dg_control.h"
#include "GS/resources.h"
#include "framework/core/host_binding.h"
#include "framework/core/own_resources.h"
#include "framework/ui/archi_dialog.h"
#include "framework/ui/archi_tabpage.h"
#include "host/api.h"

namespace dialog_testing
{
// 32700: a plain dialog. 32701: a palette with a tab control (item 3) of three pages.
inline const char dialogs_rc[] = "STR# 32000 \"name\"\n"
                                 "1 \"Test Add-on\"\n"
                                 "END\n"
                                 "DLG 32700 \"Plain\" 400 300\n"
                                 "ITEM 1 1 10 10 70 20 \"OK\"\n"
                                 "ITEM 1 1 10 40 70 20 \"Cancel\"\n"
                                 "ITEM 12 0 100 50 120 22 \"start\"\n"
                                 "ITEM 7 0 100 80 120 22 \"\"\n"
                                 "ITEM 3 1 10 110 80 20 \"A\"\n"
                                 "ITEM 3 1 10 130 80 20 \"B\"\n"
                                 "END\n"
                                 "DLG 32701 \"Palette\" 160 190\n"
                                 "ITEM 1 1 0 0 50 20 \"One\"\n"
                                 "ITEM 1 1 55 0 50 20 \"Two\"\n"
                                 "ITEM 20 0 0 28 160 158 \"\"\n"
                                 "ITEM 21 32702 0 50 160 136 \"\"\n"
                                 "ITEM 21 32703 0 50 160 136 \"\"\n"
                                 "ITEM 21 0 0 50 160 136 \"\"\n"
                                 "END\n"
                                 "DLG 32702 \"Full List\" 160 136\n"
                                 "ITEM 1 1 5 5 60 20 \"Full\"\n"
                                 "END\n"
                                 "DLG 32703 \"Recently Used\" 160 136\n"
                                 "ITEM 1 1 5 5 60 20 \"Recent\"\n"
                                 "END\n"
                                 "DLG 32704 \"Lists\" 600 400\n"
                                 "ITEM 4 2 10 10 301 100 \"\"\n"    // 1 list box, multiple selection
                                 "ITEM 22 2 10 120 200 100 \"\"\n"  // 2 list view, multiple selection
                                 "ITEM 23 1 220 120 200 100 \"\"\n" // 3 tree view, multiple selection
                                 "ITEM 7 0 10 230 120 22 \"\"\n"    // 4 pop-up
                                 "ITEM 8 0 140 230 120 22 \"\"\n"   // 5 push menu
                                 "ITEM 17 0 10 260 300 24 \"\"\n"   // 6 user item (section header)
                                 "ITEM 14 0 320 260 100 100 \"\"\n" // 7 picture
                                 "ITEM 23 0 430 120 150 100 \"\"\n" // 8 tree view, single selection
                                 "ITEM 18 0 430 10 100 22 \"\"\n"   // 9 user control
                                 "END\n"
                                 "ICON 32720 \"icons/header.png\"\n";
inline const unsigned char header_icon[] = {0x89, 'P', 'N', 'G'};
// The script's size leaves out the literal's closing zero, while the icon is a plain byte array
// and counts in full. The icon path is the one named by the ICON line, under the script's own
// folder. SetUp passes the number of entries as 2, so a new file must change it there too.
inline const vq_embedded_file dialog_files[] = {
    {"en/dialogs.rc", reinterpret_cast<const unsigned char*>(dialogs_rc), sizeof(dialogs_rc) - 1},
    {"en/icons/header.png", header_icon, sizeof(header_icon)}};

constexpr std::int16_t plain_dialog = 32700;
constexpr std::int16_t palette_dialog = 32701;
constexpr std::int16_t lists_dialog = 32704;
// Items are numbered from 1 in the order of their ITEM lines, so a line put in before the tab
// control would change this number.
constexpr std::int16_t tab_control = 3;

class dialog_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::dg_reset();
        module = RSRegisterModule("dialog-test.apx", dialog_files, 2);
        saved = Archi_frame::get_own_resource_module();
        Archi_frame::set_own_resource_module(module);
    }
    void TearDown() override
    {
        // Restored before the unregister, so the framework is not left with a module that is gone.
        Archi_frame::set_own_resource_module(saved);
        RSUnregisterModule(module);
        vqhost::dg_reset();
    }
    static void click(std::int16_t item, std::int16_t page = 0)
    {
        // The kind of action stays at its default here; the two helpers below set theirs.
        vqhost::dg_action action;
        action.item = item;
        action.page = page;
        vqhost::dg_push_action(action);
    }
    static void close_box()
    {
        vqhost::dg_action action;
        action.what = vqhost::dg_action::kind::close;
        vqhost::dg_push_action(action);
    }
    static void resize(std::int16_t dx, std::int16_t dy)
    {
        vqhost::dg_action action;
        action.what = vqhost::dg_action::kind::resize;
        action.dx = dx;
        action.dy = dy;
        vqhost::dg_push_action(action);
    }
    // The journal entries of the dialog manager that start with `prefix`.
    static std::vector<std::string> calls(const std::string& prefix)
    {
        std::vector<std::string> found;
        // With position 0, rfind can match only at the start, so "SUCC" finds "SUCC(5, 1, 9)" but
        // not a call that has it further in. Order and repeats are kept.
        for (const std::string& call : vqhost::dg_call_log())
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }

    GSResModule module = InvalidResModule;
    GSResModule saved = InvalidResModule;
};

using journal = std::vector<std::string>;

// A dialog or page that writes "name.handler(arguments)" for every handler call. Handlers with a
// result answer `answer` when it is set, else what the framework's default answers.
template <class Base> class recorder : public Base
{
  public:
    // The arguments are passed on to Base as copies. Base is built before name is set, and a
    // virtual call from its constructor would not reach the handlers here, so nothing is written
    // to the journal during construction.
    template <class... Args>
    recorder(journal& log, std::string name, Args... args) : Base(args...), log(log), name(std::move(name))
    {
    }
    std::string get_name() override { return name; }

    // Handlers without a result only write their line; the Base version is not called, so whatever
    // it would do does not happen in a recorder.
    void on_top_status(bool on_top) override { note("top_status", on_top); }
    void on_item_change(std::int16_t item, std::intptr_t data) override { note("item_change", item, data); }
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override
    {
        note("item_click", item, data);
        // The call is noted before the answer is chosen, so the journal has it either way. Base is
        // asked only when no answer is set.
        return answer ? *answer : Base::on_item_click(item, data);
    }
    void on_close(std::int16_t item) override { note("close", item); }
    void on_item_double_click(std::int16_t item, std::intptr_t data) override
    {
        note("item_double_click", item, data);
    }
    std::int16_t on_context_menu(std::int16_t item, std::intptr_t data) override
    {
        note("context_menu", item, data);
        return answer ? *answer : Base::on_context_menu(item, data);
    }
    std::int16_t on_filter_char(std::int16_t item, std::intptr_t data) override
    {
        note("filter_char", item, data);
        return answer ? *answer : Base::on_filter_char(item, data);
    }
    // A bool is written as a number: for a recorder named "attributes", item 5 gaining the focus
    // gives "attributes.focus(5,1)".
    void on_focus(std::int16_t item, bool gained) override { note("focus", item, gained); }
    void on_resize(std::int16_t dx, std::int16_t dy) override { note("resize", dx, dy); }
    bool on_hotkey(std::intptr_t data) override
    {
        note("hotkey", data);
        // Here an answer of 0 means false and another number true.
        return answer ? *answer != 0 : Base::on_hotkey(data);
    }
    void on_init(std::intptr_t data) override
    {
        note("init", data);
        // Lets a test check that the dialog already has its id when on_init runs.
        id_at_init = this->get_dialog_id();
    }
    std::int16_t on_item_draw(std::int16_t item, std::intptr_t data) override
    {
        note("item_draw", item, data);
        return answer ? *answer : Base::on_item_draw(item, data);
    }
    void on_before_init(std::intptr_t data) override { note("before_init", data); }
    std::int16_t on_mouse_move(std::int16_t item, std::intptr_t data) override
    {
        note("mouse_move", item, data);
        return answer ? *answer : Base::on_mouse_move(item, data);
    }
    std::int16_t on_idle() override
    {
        note("idle");
        return answer ? *answer : Base::on_idle();
    }
    void on_message_27(std::int16_t item, std::intptr_t data) override { note("message_27", item, data); }
    void on_update(std::intptr_t data) override { note("update", data); }
    void on_item_track(std::int16_t item) override { note("item_track", item); }
    void on_drag_drop(std::int16_t item, std::intptr_t data) override { note("drag_drop", item, data); }
    std::int16_t on_message_16383(std::int16_t item, std::intptr_t data) override
    {
        note("message_16383", item, data);
        return answer ? *answer : Base::on_message_16383(item, data);
    }

    // Unset and 0 are different: a set 0 is returned as the answer, while unset leaves the choice
    // to Base.
    std::optional<std::int16_t> answer;
    std::int16_t id_at_init = 0;

  protected:
    template <class... Values> void note(const char* handler, Values... values)
    {
        // The fold expression takes the values left to right and puts a comma before each but the
        // first: resize with 30 and 10 on "palette" gives "palette.resize(30,10)", and idle gives
        // "palette.idle()".
        std::string line = name + "." + handler + "(";
        bool first = true;
        ((line += (first ? "" : ",") + std::to_string(values), first = false), ...);
        log.push_back(line + ")");
    }

    // A reference, so the journal must outlive the recorder. Several recorders can share one
    // journal, which then shows the order of calls across a dialog and its pages.
    journal& log;
    std::string name;
};

using recording_dialog = recorder<Archi_frame::Archi_dialog>;
using recording_page = recorder<Archi_frame::Archi_tabpage>;
} // namespace dialog_testing
