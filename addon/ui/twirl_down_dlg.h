#pragma once
// A dialog whose items are grouped in sections that fold open and shut under a header item: the
// closed sections start collapsed, a click on a header toggles its section, a section that grows
// the dialog past its monitor folds the others, and the header under the mouse is highlighted.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/archi_dialog.h"

class twirldown_dialog : public Archi_frame::Archi_dialog
{
  public:
    // Large headers have an icon item numbered one above the header; small ones have none.
    twirldown_dialog(std::int16_t resource_id, bool small_headers);
    ~twirldown_dialog() override;

    // Appends a section; subclasses call it from their constructor. The section's items are
    // numbered below its header.
    void add_section(std::int16_t header, bool open, std::int32_t height, std::int32_t icon,
                     const std::string& title);

    void on_init(std::intptr_t data) override;
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    std::int16_t on_idle() override;
    // Headers are owner-drawn: the draw message of a header item paints it.
    std::int16_t on_item_draw(std::int16_t item, std::intptr_t data) override;
    virtual void draw_section_header(std::int16_t header, std::intptr_t draw_data);

    std::int16_t get_height_change() const { return height_change; }
    std::int32_t get_hot_header() const { return hot_header; }
    // Whether the section under `header` counts as open (false for an unknown header).
    bool is_section_open(std::int16_t header) const;

  private:
    struct section
    {
        bool open = false;
        std::int16_t header = 0;
        std::int32_t height = 0;
        std::int32_t icon = 0;
        std::string title;
    };
    // The items a toggle shows or hides: the header's neighbour below it.
    static constexpr std::int16_t items_per_toggle = 2;

    section* find_section(std::int32_t header);
    std::int16_t toggle(section& s);
    bool expanded(const section& s) const;

    bool small_headers;
    std::int32_t hot_header = 0;
    std::int16_t height_change = 0;
    std::vector<section> sections;
};
