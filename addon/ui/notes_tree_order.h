#pragma once
// The notes of a list in the order of its copy sorted by category and key (natural order, letter
// case ignored, then GUID), built without copying the list: the notes are grouped by category text
// first, so a category's text is compared once per category rather than once per comparison of
// two of its notes. The trees of the notes windows are filled in this order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class notes_list;

struct tree_note
{
    std::u16string_view category, key, short_description;
};

class notes_in_tree_order
{
  public:
    // Walks the list from its start (its cursor ends at its end).
    explicit notes_in_tree_order(notes_list& list);
    notes_in_tree_order(const notes_in_tree_order&) = delete;
    notes_in_tree_order& operator=(const notes_in_tree_order&) = delete;

    const std::vector<tree_note>& notes() const { return ordered; }

  private:
    // The texts of every note one after another, each followed by a NUL (the natural comparison
    // reads up to it).
    std::u16string texts;
    std::vector<tree_note> ordered;
};
