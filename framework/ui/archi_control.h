#pragma once
// Control wrappers: one item of an open host dialog as an object of its own. A wrapper holds the
// dialog id and the item number and forwards each operation to the host; it never checks that the
// dialog is open. Rows, columns and list positions count from 1.
#include <cstdint>
#include <string>

#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_rect.h"

namespace Archi_frame
{
class Archi_control
{
  public:
    // A default or copied control names no item of its own until it is assigned one.
    Archi_control() = default;
    Archi_control(std::int16_t dialog_id, std::int16_t item) : dialog_id(dialog_id), item(item) {}
    Archi_control(const Archi_control&) = default;
    Archi_control& operator=(const Archi_control&) = default;
    virtual ~Archi_control() = default;

    virtual std::int16_t get_item() const { return item; }
    // Appends a new item of the control's kind to the dialog; answers its number.
    virtual std::int16_t create() = 0;
    virtual void show();
    virtual void hide();
    virtual void disable();
    virtual void enable();
    // Places and sizes the item: the rectangle's first corner is the left and top edge.
    virtual void set_rect(Archi_rect rect);
    virtual Archi_rect get_rect() const;
    // Relative: the vector is added to the item's position or size (truncated toward zero).
    virtual void move(Archi_point vector);
    virtual void grow(Archi_point vector);
    virtual bool is_enabled() const;

    std::int16_t get_dialog_id() const { return dialog_id; }

  protected:
    std::int16_t dialog_id = 0;
    std::int16_t item = 0;
};

// An item with texts and icons in a grid of rows and columns.
class Archi_text_control : public Archi_control
{
  public:
    Archi_text_control() = default;
    // Columns before rows.
    Archi_text_control(std::int16_t dialog_id, std::int16_t item, std::int16_t columns, std::int16_t rows)
        : Archi_control(dialog_id, item), columns(columns), rows(rows)
    {
    }
    Archi_text_control(const Archi_text_control&) = default;
    Archi_text_control& operator=(const Archi_text_control&) = default;

    virtual bool is_valid_cell(std::int16_t row, std::int16_t column) const;
    // Rows before columns; a negative value keeps that count.
    virtual void set_size(std::int16_t new_rows, std::int16_t new_columns);
    virtual void insert_item(std::int16_t position);
    // Position 0 removes all rows.
    virtual void delete_item(std::int16_t position);
    virtual void set_icon(std::int16_t icon_id, std::int16_t row, std::int16_t column);
    virtual void set_text(std::string text, std::int16_t row, std::int16_t column);
    virtual void get_icon(std::int16_t& icon_id, std::int16_t row, std::int16_t column) const;
    virtual void get_text(std::string& text, std::int16_t row, std::int16_t column) const;
    virtual bool is_selected(std::int16_t row) const = 0;
    virtual std::int16_t get_selected(std::int16_t start_row) const = 0;

    std::int16_t get_row_count() const { return rows; }
    std::int16_t get_column_count() const { return columns; }

  protected:
    std::int16_t columns = 0;
    std::int16_t rows = 0;
};

// A plain text item: one cell.
class Archi_static_text : public Archi_text_control
{
  public:
    Archi_static_text(std::int16_t dialog_id, std::int16_t item) : Archi_text_control(dialog_id, item, 1, 1)
    {
    }

    std::int16_t create() override;
    bool is_selected(std::int16_t) const override { return false; }
    std::int16_t get_selected(std::int16_t) const override { return -1; }
};

// A pop-up: its entries are the rows, its value is the selected entry.
class Archi_popup : public Archi_text_control
{
  public:
    Archi_popup(std::int16_t dialog_id, std::int16_t item) : Archi_text_control(dialog_id, item, 1, 1) {}

    std::int16_t create() override;
    void set_text(std::string text, std::int16_t index, std::int16_t column) override;
    void get_text(std::string& text, std::int16_t index, std::int16_t column) const override;
    void set_icon(std::int16_t icon_id, std::int16_t index, std::int16_t column) override;
    void get_icon(std::int16_t& icon_id, std::int16_t index, std::int16_t column) const override;
    std::int16_t get_selected(std::int16_t start_index) const override;
    bool is_selected(std::int16_t index) const override;
    void select(std::int16_t index);
};
} // namespace Archi_frame
