#pragma once
// A host list box: rows divided into columns (tab fields), cells addressed by (row, column) from 1.
// The list box keeps the column layout, one tab entry per column, and hands it to the host whole
// whenever it changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "framework/ui/archi_control.h"

namespace Archi_frame
{
// One column's layout, laid out as the host's 10-byte tab record.
class Archi_column_tab
{
  public:
    Archi_column_tab(std::int16_t begin, std::int16_t width)
    {
        record.begin = begin;
        record.end = static_cast<std::int16_t>(begin + width);
        record.first_code = 0;
        record.second_code = 4096;
    }
    std::int16_t get_begin() const { return record.begin; }
    void set_begin(std::int16_t x) { record.begin = x; }
    std::int16_t get_end() const { return record.end; }
    void set_end(std::int16_t x) { record.end = x; }
    void set_width(std::int16_t width) { record.end = static_cast<std::int16_t>(record.begin + width); }
    DGListTabData get_record() const { return record; }

  private:
    DGListTabData record;
};

class Archi_list_box : public Archi_text_control
{
  public:
    // Lays out `columns` equal columns over the list's width and brings the host list to `rows` rows.
    Archi_list_box(std::int16_t dialog_id, std::int16_t item, std::int16_t columns, std::int16_t rows);
    // A copy names the same item and owns copies of the tab entries.
    Archi_list_box(const Archi_list_box& other);
    Archi_list_box& operator=(const Archi_list_box& other);
    ~Archi_list_box() override = default;

    std::int16_t create() override;
    bool is_valid_cell(std::int16_t row, std::int16_t column) const override;
    void set_size(std::int16_t new_rows, std::int16_t new_columns) override;
    void insert_item(std::int16_t position) override;
    void delete_item(std::int16_t position) override;
    void set_icon(std::int16_t icon_id, std::int16_t row, std::int16_t column) override;
    void set_text(std::string text, std::int16_t row, std::int16_t column) override;
    void get_icon(std::int16_t& icon_id, std::int16_t row, std::int16_t column) const override;
    void get_text(std::string& text, std::int16_t row, std::int16_t column) const override;
    bool is_selected(std::int16_t row) const override;
    // The first selected row at or after the start; -1 when none.
    std::int16_t get_selected(std::int16_t start_row) const override;
    virtual void set_item_status(std::int16_t row, std::int16_t status);
    virtual std::int16_t get_item_status(std::int16_t row) const;
    virtual std::int16_t get_selection_count() const;
    virtual void select_item(std::int16_t row);

    std::intptr_t get_user_data(std::int16_t row) const;
    void* get_user_data_pointer(std::int16_t row) const;
    void set_user_data(std::int16_t row, std::int32_t value);
    void set_user_data(std::int16_t row, void* value);
    // The tab entry of a 0-based column; null when there is none.
    const Archi_column_tab* get_tab(std::int32_t index) const;
    // Move one edge of a column; answer the edge set, or -1 when there is no such column.
    std::int16_t set_tab_begin(std::int32_t index, std::int16_t x);
    std::int16_t set_tab_end(std::int32_t index, std::int16_t x);
    void set_item_background(std::int16_t row, std::uint16_t red, std::uint16_t green, std::uint16_t blue);
    void set_cell_icon(std::int16_t row, std::int16_t column, std::int16_t icon_id);
    void set_item_style(std::int16_t row, std::int16_t style);
    // Empties the host list and its layout; the row and column counts stay.
    void clear();

  private:
    void send_tabs() const;

    std::vector<std::unique_ptr<Archi_column_tab>> tabs;
};
} // namespace Archi_frame
