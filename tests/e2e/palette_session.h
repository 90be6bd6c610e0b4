#pragma once
// A labels session with the notes palette at hand: finding the palette's window and its pages in
// the dialog manager, playing user actions on them between host events, reading tree rows, list
// rows, menu check marks and the label tool's default parameters.
#include <string>
#include <vector>

#include "DG/dg.h"
#include "labels_session.h"

class palette_session : public labels_session
{
  protected:
    static constexpr std::int16_t submenu = 32401;
    static constexpr std::int16_t palette_menu = 32402;
    static constexpr std::int16_t favourites_menu = 32403;
    static constexpr std::int32_t palette_item = 16;
    static constexpr std::int32_t favourites_item = 17;

    // The last window opened from that dialog resource; 0 when none is open.
    static std::int16_t window_of(std::int16_t resource)
    {
        const auto& log = vqhost::dg_dialog_log();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->resource_id == resource)
                return it->moment == "opened" && DGIsDialogOpen(it->dialog_id) != 0 ? it->dialog_id : 0;
        return 0;
    }
    std::int16_t palette() { return window_of(32410); }
    std::int16_t favourites() { return window_of(32414); }
    // The panel of page n (1-based) of a palette: made right after the palette, in page order.
    static std::int16_t page_of(std::int16_t window, std::int16_t page)
    {
        return static_cast<std::int16_t>(window + page);
    }
    bool visible(std::int16_t window) { return window != 0 && DGIsModelessDialogVisible(window) == 1; }
    bool checked(std::int16_t menu_id, std::int32_t index)
    {
        return (item_flags(menu_id, index) & HOST_MENU_CHECKED) != 0;
    }
    bool enabled(std::int16_t menu_id, std::int32_t index)
    {
        return (item_flags(menu_id, index) & HOST_MENU_DISABLED) == 0;
    }

    // One user action on a window (page 0) or one of its pages, played at once.
    static void act(std::int16_t window, std::int16_t page, vqhost::dg_action::kind what, std::int16_t item,
                    std::vector<std::int32_t> rows = {}, std::int32_t value = 0)
    {
        vqhost::dg_action action;
        action.what = what;
        action.page = page;
        action.item = item;
        action.rows = std::move(rows);
        action.value = value;
        vqhost::dg_push_action(action);
        EXPECT_TRUE(vqhost::dg_run_modeless_action(window));
    }

    // The rows of a tree item as "depth:text", with a "+" after expanded ones.
    static std::vector<std::string> tree_rows(std::int16_t dialog, std::int16_t item)
    {
        std::vector<std::string> rows;
        for (const vqhost::dg_tree_record& r : vqhost::dg_get_item_state(dialog, item).tree)
            rows.push_back(std::to_string(r.depth) + ":" + r.text + (r.expanded ? "+" : ""));
        return rows;
    }
    // The tree item showing that text (the first in tree order); 0 when none does.
    static std::int32_t tree_item(std::int16_t dialog, std::int16_t item, const std::string& text,
                                  int occurrence = 1)
    {
        for (const vqhost::dg_tree_record& r : vqhost::dg_get_item_state(dialog, item).tree)
            if (r.text == text && --occurrence == 0)
                return r.id;
        ADD_FAILURE() << "no tree item " << text;
        return 0;
    }
    static std::vector<std::string> list_rows(std::int16_t dialog, std::int16_t item)
    {
        std::vector<std::string> rows;
        for (const vqhost::dg_row_record& r : vqhost::dg_get_item_state(dialog, item).rows)
            rows.push_back(r.texts.empty() ? std::string() : r.texts[0]);
        return rows;
    }
    static vqhost::dg_item_record item_record(std::int16_t dialog, std::int16_t item)
    {
        // The state the user sees now is not logged; read what matters through the calls.
        vqhost::dg_item_record r;
        r.number = item;
        r.visible = DGIsItemVisible(dialog, item) == 1;
        r.enabled = DGIsItemEnabled(dialog, item);
        char text[256] = {};
        DGGetItemText(dialog, item, text, sizeof text);
        r.text = text;
        r.value = DGGetItemValLong(dialog, item);
        return r;
    }

    // The label tool's default parameters.
    static std::vector<vqhost::stored_parameter> label_defaults()
    {
        const vqhost::tool_default& d = vqhost::elements().defaults[{HOST_TYPE_LABEL, 0}];
        host_element_memo memo{};
        EXPECT_EQ(vqhost::fill_memo(d.memo, memo), NoError);
        std::vector<vqhost::stored_parameter> params =
            vqhost::read_parameter_handle(memo.handles[HOST_MEMO_PARAMS]);
        vqhost::dispose_memo(memo);
        return params;
    }
    // The element's own attached-notes entries, as texts.
    static std::vector<std::string> entries_of(const host_element_head& head)
    {
        std::vector<std::string> out;
        const vqhost::element_entry* entry = vqhost::elements().find(head.guid);
        if (entry == nullptr || !entry->user_data)
            return out;
        const std::string& bytes = entry->user_data->bytes;
        for (std::size_t at = 0; at + 37 <= bytes.size(); at += 37)
            out.push_back(std::string(bytes.c_str() + at));
        return out;
    }
    void select_and_notify(const std::vector<host_element_head>& heads)
    {
        select(heads);
        host_neig neig{};
        if (!heads.empty())
            neig = vqhost::neig_of(heads.back());
        host().fire_selection_change(neig);
    }
};
