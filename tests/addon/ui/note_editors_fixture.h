/*
 * Runs the note editor windows without a user: a test queues actions, runs a window to its end and
 * then reads what the host logged and what became of the notes list. The action helpers only add
 * to the host's queue, which is played in order once a window runs, so they have to be called
 * first. SetUp() binds and resets the host, and TearDown() fails the test if an action was left
 * over or a handle was not given back. The note helpers build records with predictable texts and
 * GUIDs, so expected values can be written by hand.
 */
#pragma once
// The add-on's own resources and a fresh stand-in host for the note editor windows, scripted user
// actions and the working copies they edit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "GS/memory.h"
#include "addon/addon_resources.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_list.h"
#include "framework/core/host_binding.h"
#include "framework/core/string_utils.h"
#include "host/api.h"
#include "host/project.h"

class note_editors_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The host's functions are bound before anything else here uses them. A derived fixture
        // that has its own SetUp() calls this one first.
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::model().reset();
        vqhost::dg_reset();
        // Counted after the resets and after the resources member was constructed, so handles held
        // by that member do not show up as leaks.
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        // The offset outlives a single test, so a German test that left it at 100 would make the
        // next one open the wrong windows.
        language_offset = 0;
        // The checks come before the resets so that they see the state the test left behind.
        EXPECT_EQ(vqhost::dg_pending_actions(), 0u) << "a scripted action was not used";
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "a host handle leaked";
        vqhost::dg_reset();
        vqhost::model().reset();
    }

    using kind = vqhost::dg_action::kind;
    static void act(kind what, std::int16_t item, std::vector<std::int32_t> rows = {}, std::string text = {})
    {
        vqhost::dg_action action;
        action.what = what;
        action.item = item;
        action.rows = std::move(rows);
        action.text = std::move(text);
        vqhost::dg_push_action(action);
    }
    static void click(std::int16_t item) { act(kind::click, item); }
    static void type(std::int16_t item, const std::string& text) { act(kind::set_text, item, {}, text); }
    static void select(std::int16_t item, std::int32_t row) { act(kind::select, item, {row}); }
    static void resize(std::int16_t dx, std::int16_t dy)
    {
        vqhost::dg_action action;
        action.what = kind::resize;
        action.dx = dx;
        action.dy = dy;
        vqhost::dg_push_action(action);
    }

    // The last snapshot of the window with that resource at that moment ("opened" or "closed").
    static const vqhost::dg_dialog_record* snapshot(std::int16_t resource, const std::string& moment)
    {
        // The search runs on after a match, so the last one wins when a window was opened more
        // than once. The answer is null if there is none, and it points into the host's log, so it
        // is to be read before the next reset.
        const vqhost::dg_dialog_record* found = nullptr;
        for (const auto& record : vqhost::dg_dialog_log())
            if (record.resource_id == resource && record.moment == moment)
                found = &record;
        return found;
    }
    static const vqhost::dg_item_record& item_of(const vqhost::dg_dialog_record& record, std::int16_t number)
    {
        // Item numbers start at 1 and the records at 0. A number outside the window, 0 included,
        // makes at() throw.
        return record.items.at(static_cast<std::size_t>(number) - 1);
    }

    static note_record make(const std::u16string& key, const std::u16string& short_text,
                            const std::u16string& guid = u"", const std::u16string& category = u"C")
    {
        note_record r;
        r.key = key;
        r.short_description = short_text;
        // The other texts are derived from the arguments: key "A1" with "first" gives "first long"
        // and "R-A1".
        r.long_description = short_text + u" long";
        r.specification_ref = u"R-" + key;
        r.category = category;
        r.guid = guid;
        return r;
    }
    static std::u16string guid_of(int n)
    {
        std::u16string digits = u"000000000000";
        // The digits are filled from the right: 12 puts a 2 at index 11 and a 1 at index 10,
        // giving "000000000012". With the 24 characters in front this makes the usual 36.
        for (int i = 11; i >= 0 && n > 0; --i, n /= 10)
            digits[static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + n % 10);
        return u"aaaaaaaa-bbbb-cccc-dddd-" + digits;
    }
    // Every note as "key=short description@guid", in the list's order.
    static std::vector<std::string> contents(notes_list& list)
    {
        std::vector<std::string> out;
        // get_next() goes on from the list's own cursor, so without the reset notes already passed
        // would be missing.
        list.reset_cursor();
        note_record r;
        while (list.get_next(r))
            out.push_back(Archi_frame::to_narrow(r.key + u"=" + r.short_description + u"@" + r.guid));
        return out;
    }
    static note_record find_key(notes_list& list, const std::u16string& key)
    {
        note_record query;
        // Only the key is set for the search, and find() fills in the rest. A missing key is noted
        // as a failure but the test goes on, with a record that has little more than the key.
        query.key = key;
        EXPECT_TRUE(list.find(query)) << Archi_frame::to_narrow(key);
        return query;
    }

    own_addon_resources resources;
    std::int64_t handles_before = 0;
};
