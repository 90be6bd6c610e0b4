#pragma once
// The user actions of the session language as the dialog manager plays them: the action words
// shared by the dialog, tab page and window commands, and the print of what a window shows.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "command_table.h"

namespace hostprog
{
// "2,3": the rows of a list, tree items of a tree or the entry of a pop-up; false when the text
// is not a list of numbers.
[[nodiscard]] bool rows_of(const std::string& text, std::vector<std::int32_t>& rows);

// The empty text when `word` is an item number the dialog manager can hold (1 to 32767; 0 too
// where `off_items` allows it, as for the mouse), else the message.
std::string item_number_check(const std::string& word, bool off_items = false);

// The action that the words from `from` on name: ACTION [N [ARG]] (click N, double-click N, text N
// TEXT, value N V, select N ROWS, paint N, mouse N, and, unless `items_only`, close and resize DX
// DY). The empty text when they do, else what is wrong with them.
std::string action_of(const arguments& words, std::size_t from, bool items_only, vqhost::dg_action& action);

// What dialog `dialog_id` shows now: its title, then per visible item its number, kind and text or
// value, the rows of lists and trees, the chosen entry of pop-ups; then its tab pages the same way.
void print_window(std::ostream& out, std::int16_t dialog_id);
} // namespace hostprog
