#pragma once
// The notes of a list in the order of its copy sorted by category and key (natural order, letter
// case ignored, then GUID), worked out without copying the list: the notes are seen where the list
// keeps them and grouped by category text first, so a category's text is compared once per
// category rather than once per comparison of two of its notes. The trees of the notes windows are
// filled in this order, and the sorted copy made from it needs no sorting of its own.
#include <cstdint>
#include <memory>
#include <vector>

#include "addon/notes/notes_list.h"

class notes_in_tree_order
{
  public:
    // The views point into the list: the order holds while the list does not change.
    explicit notes_in_tree_order(const notes_list& list);
    // The same order, from the list's notes seen in another order: `notes` holds every note of the
    // list once (as add_staged answers them). Runs of them already in the tree's order,
    // as the notes of a sorted file come, are not sorted again.
    notes_in_tree_order(const notes_list& list, std::vector<notes_list::note_view> notes);
    notes_in_tree_order(const notes_in_tree_order&) = delete;
    notes_in_tree_order& operator=(const notes_in_tree_order&) = delete;

    const std::vector<notes_list::note_view>& notes() const { return ordered; }
    // What notes_list(list, 1) holds for the unchanged list this order was made of, its cursor at
    // its start: the notes go in already in order, so each one is placed at the end.
    std::unique_ptr<notes_list> sorted_copy(const notes_list& list) const;

  private:
    void arrange(const std::vector<notes_list::note_view>& entries);

    std::vector<notes_list::note_view> ordered;
};
