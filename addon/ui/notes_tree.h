#pragma once
// The tree of notes grouped by category that the palette's pages show: category chains split at
// each backslash, note items reading "key - short description". The tree remembers what each of
// its items stands for, so items are told apart by what they are, never by their text.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Archi_frame
{
class Archi_dialog;
}
class notes_list;

class notes_tree
{
  public:
    static constexpr std::int16_t category_icon = 32413;
    static constexpr std::int16_t note_icon = 32415;

    enum class kind
    {
        none,
        all,      // the "All" item of the element notes page
        category, // one part of a category chain
        note,
    };
    struct entry
    {
        kind what = kind::none;
        std::u16string category; // the whole category path up to this part (of a note: its category)
        std::u16string key;      // of a note
    };

    notes_tree(Archi_frame::Archi_dialog& dialog, std::int16_t item) : dialog(dialog), item(item) {}

    // Deletes every tree item.
    void clear();
    // Rebuilds the tree from the list in its order. With `all_text`, a first top-level item of
    // that text holds the notes without category that come before any category. `reopen`: each
    // finished chain's last item is expanded when its whole category text is one of them; without
    // it every chain that received notes is expanded.
    void fill(notes_list& notes, const std::string* all_text, const std::vector<std::string>* reopen);
    // The texts of the top-level items now expanded (each read at most 256 characters long).
    std::vector<std::string> expanded_top_level() const;
    // Expands (true) every collapsed, or collapses every expanded top-level item, drawing suspended.
    void set_top_level_expanded(bool expanded);

    const entry& at(std::int32_t tree_item) const;
    // The selected tree items in tree order.
    std::vector<std::int32_t> selected() const;

    // The text an item shows for a note, and the key a note item's text starts with.
    static std::string note_text(const std::u16string& key, const std::u16string& short_description);
    static std::u16string key_of_text(const std::string& text);

  private:
    std::int32_t insert(std::int32_t parent, const std::string& text, std::int16_t icon, const entry& what);

    Archi_frame::Archi_dialog& dialog;
    std::int16_t item;
    std::map<std::int32_t, entry> entries;
};
