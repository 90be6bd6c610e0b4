#pragma once
// An ordered list of narrow texts whose accessors tolerate bad indexes.
#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{
class string_list
{
  public:
    string_list() = default;

    // Appends `text`; with `unique`, nothing happens when an equal text is listed already.
    void add(const std::string& text, bool unique = false);
    // Index of the first element equal to `text` (case-sensitive), or -1.
    std::int32_t find(const std::string& text) const;
    std::int32_t count() const;
    // The element at `index`; the empty text outside 0 to count()-1.
    std::string get_item(std::int32_t index) const;
    // Replaces the element at `index`; nothing happens outside 0 to count()-1.
    void set_item(const std::string& text, std::int32_t index);
    // Inserts before the element at `index`, clamped to 0 and count().
    void insert(const std::string& text, std::int32_t index);
    // Every element followed by CR LF, the last one too.
    std::string join_lines() const;

  private:
    std::vector<std::string> items;
};
} // namespace Archi_frame
