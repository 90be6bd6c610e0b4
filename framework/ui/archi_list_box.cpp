/*
 * Keeps a host list box in step with the row and column counts held by its text control base. The
 * constructor and later resizes go through set_size, which adjusts the column edges in tabs,
 * passes them on with send_tabs, then adds or removes host rows at the end. Moving a single edge
 * ends there too: set_tab_begin and set_tab_end change the stored edges, then call set_size with
 * -1 for both counts, which keeps the counts and sends the layout again. Texts, icons, selection
 * and user data are not stored here; they are read from and written to the host on each call.
 */
#include "framework/ui/archi_list_box.h"

#include "GS/memory.h"
#include "framework/ui/ui_text.h"

namespace Archi_frame
{
Archi_list_box::Archi_list_box(std::int16_t dialog_id, std::int16_t item, std::int16_t columns,
                               std::int16_t rows)
    : Archi_text_control(dialog_id, item, columns, rows)
{
    // With tabs still empty, this call creates one equal tab per column. Naming the class makes it
    // plain that an override in a derived class is not reached during construction.
    Archi_list_box::set_size(-1, -1);
}

Archi_list_box::Archi_list_box(const Archi_list_box& other) : Archi_text_control(other)
{
    for (const auto& tab : other.tabs)
        tabs.push_back(std::make_unique<Archi_column_tab>(*tab));
}

Archi_list_box& Archi_list_box::operator=(const Archi_list_box& other)
{
    // Without this test, assigning a list box to itself would clear the very tabs it is about to
    // copy.
    if (this != &other)
    {
        Archi_text_control::operator=(other);
        tabs.clear();
        for (const auto& tab : other.tabs)
            tabs.push_back(std::make_unique<Archi_column_tab>(*tab));
    }
    return *this;
}

std::int16_t Archi_list_box::create()
{
    return DGAppendDialogItem(dialog_id, DG_ITEM_LISTBOX, 2, 0, 0, 0, 0, 0);
}

// Compares with the counts kept by this object, not with the host's, so whatever adds or removes
// host rows must update rows as well.
bool Archi_list_box::is_valid_cell(std::int16_t row, std::int16_t column) const
{
    return row != 0 && column != 0 && row <= rows && column <= columns;
}

void Archi_list_box::send_tabs() const
{
    // An empty layout is handed over as well: the host must not keep the tabs of removed columns.
    const auto count = static_cast<std::int16_t>(tabs.size());
    // One 10-byte record per column, so three columns take 30 bytes. A null block is an error only
    // when there are columns to send; with none, the call below still goes out with a count of
    // zero.
    auto* array = reinterpret_cast<DGListTabData*>(BMAllocatePtr(count * 10, ALLOCATE_CLEAR, 0));
    if (array == nullptr && count > 0)
        return;
    for (std::int16_t i = 0; i < count; ++i)
        array[i] = tabs[static_cast<std::size_t>(i)]->get_record();
    DGListSetTabData(dialog_id, item, count, array);
    GSPtr block = reinterpret_cast<GSPtr>(array);
    if (block != nullptr)
        BMKillPtr(&block);
}

// Too few tabs: all columns are laid out afresh at equal width, which discards edges moved
// earlier. Too many: the last ones are dropped and the rest keep their edges. An equal number: the
// layout is sent only when new_columns is -1, the call made after an edge has moved.
void Archi_list_box::set_size(std::int16_t new_rows, std::int16_t new_columns)
{
    Archi_text_control::set_size(new_rows, new_columns);
    const auto n = static_cast<std::int32_t>(tabs.size());
    const std::int32_t c = columns;
    bool hand_over = true;
    if (n < c)
    {
        // The division is reached only with at least one column, as n cannot be negative. It
        // rounds down: a width of 100 over three columns gives 0-33, 33-66 and 66-99, leaving one
        // unit unused at the right.
        const auto width =
            static_cast<std::int16_t>(static_cast<std::int16_t>(DGListGetItemWidth(dialog_id, item)) / c);
        std::int16_t x = 0;
        for (std::int32_t i = 0; i < c; ++i)
        {
            if (i < n)
            {
                tabs[static_cast<std::size_t>(i)]->set_begin(x);
                tabs[static_cast<std::size_t>(i)]->set_width(width);
            }
            else
                tabs.push_back(std::make_unique<Archi_column_tab>(x, width));
            x = static_cast<std::int16_t>(x + width);
        }
    }
    else if (n > c)
        tabs.resize(static_cast<std::size_t>(std::max(c, 0)));
    else
        hand_over = new_columns == -1;
    if (hand_over)
        send_tabs();
    // Rows are matched against the host's own count, and position -1 adds or removes at the end,
    // so the rows that remain keep their numbers and contents.
    std::int16_t k = DGListGetItemCount(dialog_id, item);
    while (k < rows)
    {
        DGListInsertItem(dialog_id, item, -1);
        ++k;
    }
    while (k > rows)
    {
        DGListDeleteItem(dialog_id, item, -1);
        --k;
    }
}

void Archi_list_box::insert_item(std::int16_t position)
{
    ++rows;
    DGListInsertItem(dialog_id, item, position);
}

// Position 0 stands for all rows, so the count drops to zero instead of by one.
void Archi_list_box::delete_item(std::int16_t position)
{
    rows = position == 0 ? std::int16_t(0) : static_cast<std::int16_t>(rows - 1);
    DGListDeleteItem(dialog_id, item, position);
}

void Archi_list_box::set_icon(std::int16_t icon_id, std::int16_t row, std::int16_t column)
{
    DGListSetTabItemIconId(dialog_id, item, row, column, icon_id);
}

void Archi_list_box::set_text(std::string text, std::int16_t row, std::int16_t column)
{
    if (is_valid_cell(row, column))
        DGListSetTabItemText(dialog_id, item, row, column, text.c_str());
}

void Archi_list_box::get_icon(std::int16_t& icon_id, std::int16_t row, std::int16_t column) const
{
    icon_id = 0;
    if (is_valid_cell(row, column))
        icon_id = DGListGetTabItemIconId(dialog_id, item, row, column);
}

void Archi_list_box::get_text(std::string& text, std::int16_t row, std::int16_t column) const
{
    text.clear();
    if (!is_valid_cell(row, column))
        return;
    // The first call passes no buffer and serves to learn the length; a result of zero or less
    // leaves the text empty.
    const short n = DGListGetTabItemText(dialog_id, item, row, column, nullptr, 0);
    if (n <= 0)
        return;
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1, '\0');
    DGListGetTabItemText(dialog_id, item, row, column, buffer.data(), n);
    text = ui_text::bounded(buffer.data(), static_cast<std::size_t>(n));
}

// The host answers with the first selected row from the given one onwards, so the answer must
// equal the row itself. With only row 4 selected, asking about row 2 yields 4 and is therefore
// false.
bool Archi_list_box::is_selected(std::int16_t row) const
{
    return is_valid_cell(row, 1) && DGListGetSelected(dialog_id, item, row) == row;
}

std::int16_t Archi_list_box::get_selected(std::int16_t start_row) const
{
    const short found = DGListGetSelected(dialog_id, item, start_row);
    return found == 0 ? std::int16_t(-1) : found;
}

void Archi_list_box::set_item_status(std::int16_t row, std::int16_t status)
{
    DGListSetItemStatus(dialog_id, item, row, status);
}

std::int16_t Archi_list_box::get_item_status(std::int16_t row) const
{
    return DGListGetItemStatus(dialog_id, item, row);
}

std::int16_t Archi_list_box::get_selection_count() const
{
    return DGListGetSelCount(dialog_id, item);
}

void Archi_list_box::select_item(std::int16_t row)
{
    if (is_valid_cell(row, 1))
        DGListSelectItem(dialog_id, item, row);
}

std::intptr_t Archi_list_box::get_user_data(std::int16_t row) const
{
    return DGListGetItemUserData(dialog_id, item, row);
}

void* Archi_list_box::get_user_data_pointer(std::int16_t row) const
{
    return reinterpret_cast<void*>(get_user_data(row));
}

// Both overloads write the same value of the row, so a number replaces a pointer stored earlier
// and the other way round.
void Archi_list_box::set_user_data(std::int16_t row, std::int32_t value)
{
    DGListSetItemUserData(dialog_id, item, row, static_cast<std::intptr_t>(value));
}

void Archi_list_box::set_user_data(std::int16_t row, void* value)
{
    DGListSetItemUserData(dialog_id, item, row, reinterpret_cast<std::intptr_t>(value));
}

const Archi_column_tab* Archi_list_box::get_tab(std::int32_t index) const
{
    if (index < 0 || index >= static_cast<std::int32_t>(tabs.size()))
        return nullptr;
    return tabs[static_cast<std::size_t>(index)].get();
}

// Moving right stops one unit before the column's own end and leaves the previous column alone.
// Moving left stops one unit after the previous column's begin and pulls that column's end back if
// they would overlap: with columns 0-100 and 100-200, setting the second begin to 60 gives 0-60
// and 60-200.
std::int16_t Archi_list_box::set_tab_begin(std::int32_t index, std::int16_t x)
{
    if (get_tab(index) == nullptr)
        return -1;
    Archi_column_tab& tab = *tabs[static_cast<std::size_t>(index)];
    if (x >= tab.get_begin())
        x = std::min<std::int16_t>(x, static_cast<std::int16_t>(tab.get_end() - 1));
    else if (index >= 1)
    {
        Archi_column_tab& previous = *tabs[static_cast<std::size_t>(index - 1)];
        if (x <= previous.get_begin())
            x = static_cast<std::int16_t>(previous.get_begin() + 1);
        if (previous.get_end() > x)
            previous.set_end(x);
    }
    else if (x < 0)
        x = 0;
    tab.set_begin(x);
    set_size(-1, -1);
    return x;
}

// Mirrors set_tab_begin. Growing stops one unit before the next column's end and pushes its begin
// along: with 0-100 and 100-200, asking for 250 on the first gives 0-199 and 199-200. The last
// column has no upper limit.
std::int16_t Archi_list_box::set_tab_end(std::int32_t index, std::int16_t x)
{
    if (get_tab(index) == nullptr)
        return -1;
    Archi_column_tab& tab = *tabs[static_cast<std::size_t>(index)];
    if (x <= tab.get_end())
    {
        if (x <= tab.get_begin())
            x = static_cast<std::int16_t>(tab.get_begin() + 1);
    }
    else if (index + 1 < static_cast<std::int32_t>(tabs.size()))
    {
        Archi_column_tab& next = *tabs[static_cast<std::size_t>(index + 1)];
        x = std::min<std::int16_t>(x, static_cast<std::int16_t>(next.get_end() - 1));
        if (next.get_begin() < x)
            next.set_begin(x);
    }
    tab.set_end(x);
    set_size(-1, -1);
    return x;
}

void Archi_list_box::set_item_background(std::int16_t row, std::uint16_t red, std::uint16_t green,
                                         std::uint16_t blue)
{
    DGListSetItemBackgroundColor(dialog_id, item, row, red, green, blue);
}

void Archi_list_box::set_cell_icon(std::int16_t row, std::int16_t column, std::int16_t icon_id)
{
    DGListSetTabItemIconId(dialog_id, item, row, column, icon_id);
}

void Archi_list_box::set_item_style(std::int16_t row, std::int16_t style)
{
    DGListSetItemStyle(dialog_id, item, row, style);
}

// Calls the base set_size, since this class's own would at once rebuild the tabs and rows just
// removed. As the counts stay, the next set_size of this class finds no tabs, lays out equal
// columns again and refills the host list with blank rows.
void Archi_list_box::clear()
{
    DGListDeleteItem(dialog_id, item, 0);
    DGListSetTabFieldCount(dialog_id, item, 1);
    tabs.clear();
    Archi_text_control::set_size(-1, -1);
}
} // namespace Archi_frame
