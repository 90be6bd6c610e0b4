// List boxes, list views, pop-up user data and push menus of the headless dialog manager. Calls
// change the state only; no message is sent.
#include <algorithm>
#include <cstring>

#include "dg_state.h"

using namespace vqhost::dg;

namespace
{
// Row `row` (1-based; DG_LIST_BOTTOM the last) of a list; null when there is none.
list_row* find_row(short dialog_id, short item_number, short row)
{
    item* it = find_item(dialog_id, item_number);
    // This test has to come before the DG_LIST_BOTTOM case, because back() on an empty vector is
    // undefined. An unknown item and an empty list both end here as null.
    if (it == nullptr || it->rows.empty())
        return nullptr;
    if (row == DG_LIST_BOTTOM)
        return &it->rows.back();
    // Row 0 must be stopped here: it would pass the size comparison, and row - 1 would then index
    // far outside the vector. With 3 rows, 1 to 3 pass and 4 gives null.
    if (row < 1 || static_cast<std::size_t>(row) > it->rows.size())
        return nullptr;
    // The pointer leads into the vector itself, so it holds only until rows are inserted or
    // deleted. The callers use it at once and do not keep it.
    return &it->rows[static_cast<std::size_t>(row - 1)];
}

// Inserts an empty row before row `row`, moving that row and the later ones down by one. With 3
// rows, row 3 puts the new row before the old third, while row 4 or 10 appends it as the fourth.
// Numbers below 1 other than DG_LIST_BOTTOM change nothing.
void insert_row(short dialog_id, short item_number, short row)
{
    item* it = find_item(dialog_id, item_number);
    if (it == nullptr)
        return;
    // The size comparison stands behind row >= 1 because a negative short cast to size_t turns
    // into a huge number, which would count as past the end and append.
    if (row == DG_LIST_BOTTOM || (row >= 1 && static_cast<std::size_t>(row) > it->rows.size()))
        it->rows.emplace_back();
    else if (row >= 1)
        it->rows.insert(it->rows.begin() + (row - 1), list_row());
}

// Deletes one row, the last row or the whole list. The rows behind a deleted one move up, so row
// numbers held by a caller shift: after deleting row 2 of 4, the old row 3 is row 2. A row number
// out of range leaves the list as it was.
void delete_row(short dialog_id, short item_number, short row)
{
    item* it = find_item(dialog_id, item_number);
    if (it == nullptr || it->rows.empty())
        return;
    // The two markers are compared before the range test, since they stand for a request and not
    // for a row number.
    if (row == DG_LIST_ALL)
        it->rows.clear();
    else if (row == DG_LIST_BOTTOM)
        it->rows.pop_back();
    else if (row >= 1 && static_cast<std::size_t>(row) <= it->rows.size())
        it->rows.erase(it->rows.begin() + (row - 1));
}

// Searches upwards from `start`, that row included, and gives the 1-based number of the first
// selected row, or 0 when there is none. To walk through a multiple selection, a caller passes the
// last answer plus 1: with rows 2 and 5 selected, starts of 1, 3 and 6 give 2, 5 and 0.
short first_selected(short dialog_id, short item_number, short start)
{
    const item* it = find_item(dialog_id, item_number);
    if (it == nullptr)
        return 0;
    // A start below 1 counts as 1, which also keeps i - 1 from going below the first index. A
    // start past the last row skips the loop and gives 0.
    for (std::size_t i = static_cast<std::size_t>(std::max<short>(start, 1)); i <= it->rows.size(); ++i)
        if (it->rows[i - 1].selected)
            return static_cast<short>(i);
    return 0;
}

// Selects a row, after clearing the rest of the selection unless the item's subtype is 2, where
// selections add up.
void select_row(short dialog_id, short item_number, short row)
{
    item* it = find_item(dialog_id, item_number);
    // The row is looked up before anything is cleared, so a call with a row that does not exist
    // leaves the present selection alone. A row found here also proves that `it` is not null,
    // which is why it is not tested again.
    list_row* chosen = find_row(dialog_id, item_number, row);
    if (chosen == nullptr)
        return;
    if (it->subtype != 2)
        for (list_row& other : it->rows)
            other.selected = false;
    // This comes after the clearing loop, because that loop runs over the chosen row as well and
    // would undo it.
    chosen->selected = true;
}

// Entry text contract: the length without a buffer; else at most `size` characters, terminated
// only when fewer were copied.
short copy_entry_text(const std::string* text, char* buffer, short size)
{
    // The length query answers in a short, so a longer text is reported as 32767. An unknown row
    // and an empty text both give 0 here, unlike in copy_item_text.
    if (buffer == nullptr || size <= 0)
        return text != nullptr ? static_cast<short>(std::min<std::size_t>(text->size(), 32767)) : short(0);
    if (text == nullptr)
    {
        buffer[0] = '\0';
        return 0;
    }
    // With "abcdef" and a size of 4 the buffer gets "abcd" without a zero and the answer is 4;
    // with "abc" it gets "abc" and a zero and the answer is 3. A caller must therefore go by the
    // returned count when it equals the size.
    const std::size_t count = std::min(text->size(), static_cast<std::size_t>(size));
    text->copy(buffer, count);
    // std::string::copy writes no terminator of its own. When the text fills the buffer, index
    // `count` would lie one past its end, hence the test.
    if (count < static_cast<std::size_t>(size))
        buffer[count] = '\0';
    return static_cast<short>(count);
}
} // namespace

namespace vqhost::dg
{
// Item text contract: length + 1 without a buffer; else at most size - 1 characters and a zero.
std::int32_t copy_item_text(const std::string* text, char* buffer, std::int32_t size)
{
    // The extra 1 lets a caller tell the two cases apart: an existing but empty text answers 1, an
    // unknown entry 0. The sum is also the buffer size that holds the whole text with its zero.
    if (buffer == nullptr || size <= 0)
        return text != nullptr ? static_cast<std::int32_t>(text->size() + 1) : 0;
    // Written before the null test, so that an unknown entry leaves an empty string in the
    // caller's buffer. The size is at least 1 at this point.
    buffer[0] = '\0';
    if (text == nullptr)
        return 0;
    // One place is kept for the zero: "abcdef" with a size of 4 gives "abc" and the answer 3. A
    // size of 1 copies nothing and leaves just the zero.
    const std::size_t count = std::min(text->size(), static_cast<std::size_t>(size - 1));
    text->copy(buffer, count);
    buffer[count] = '\0';
    return static_cast<std::int32_t>(count);
}
} // namespace vqhost::dg

// ---- list boxes

void DGListInsertItem(short dialog_id, short item_number, short row)
{
    // The call is journaled before the item is looked up, so calls for unknown items or rows
    // appear in the journal too. The other functions below keep the same order.
    journal("DGListInsertItem", dialog_id, item_number, row);
    insert_row(dialog_id, item_number, row);
}

void DGListDeleteItem(short dialog_id, short item_number, short row)
{
    journal("DGListDeleteItem", dialog_id, item_number, row);
    delete_row(dialog_id, item_number, row);
}

short DGListGetItemCount(short dialog_id, short item_number)
{
    journal("DGListGetItemCount", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr ? static_cast<short>(it->rows.size()) : short(0);
}

short DGListGetItemWidth(short dialog_id, short item_number)
{
    journal("DGListGetItemWidth", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr ? it->width : short(0);
}

void DGListSetTabFieldCount(short dialog_id, short item_number, short count)
{
    journal("DGListSetTabFieldCount", dialog_id, item_number, count);
    // A count below 1 is ignored, so a list keeps at least one field.
    if (item* it = find_item(dialog_id, item_number); it != nullptr && count >= 1)
    {
        it->tab_fields = count;
        // Tab positions beyond the new count are dropped; a larger count adds none, so there can
        // be fewer positions than fields. Texts and icons already stored in the rows are not cut
        // and stay readable by their field number.
        if (it->tabs.size() > static_cast<std::size_t>(count))
            it->tabs.resize(static_cast<std::size_t>(count));
    }
}

short DGListGetTabFieldCount(short dialog_id, short item_number)
{
    journal("DGListGetTabFieldCount", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr ? it->tab_fields : short(0);
}

void DGListSetTabData(short dialog_id, short item_number, short count, const DGListTabData* tabs)
{
    // The tab positions are put into one text for the journal: two tabs from 0 to 100 and from 100
    // to 200 read "0-100 100-200". A null array gives an empty text, and a negative count does not
    // enter the loop.
    std::ostringstream layout;
    for (short i = 0; tabs != nullptr && i < count; ++i)
        layout << (i == 0 ? "" : " ") << tabs[i].begin << '-' << tabs[i].end;
    journal("DGListSetTabData", dialog_id, item_number, count, layout.str());
    item* it = find_item(dialog_id, item_number);
    // The layout is either taken whole or left untouched. A null array is accepted only with a
    // count of 0, where assign gets an empty range and clears the positions.
    if (it == nullptr || it->type != DG_ITEM_LISTBOX || count < 0 || (count > 0 && tabs == nullptr))
        return;
    // The layout is replaced as a whole; an empty one leaves the list a single untabbed field.
    it->tabs.assign(tabs, tabs + count);
    it->tab_fields = count > 0 ? count : short(1);
}

void DGListSetTabItemText(short dialog_id, short item_number, short row, short tab, const char* text)
{
    journal("DGListSetTabItemText", dialog_id, item_number, row, tab, text);
    // The tab must be at least 1 because list_row::text indexes with tab - 1 and does not check
    // it. There is no upper check against tab_fields: text() lengthens the row's list of texts as
    // needed, so setting tab 3 on a fresh row also creates empty texts for tabs 1 and 2.
    if (list_row* r = find_row(dialog_id, item_number, row); r != nullptr && tab >= 1)
        r->text(tab) = text != nullptr ? text : "";
}

short DGListGetTabItemText(short dialog_id, short item_number, short row, short tab, char* buffer, short size)
{
    // The buffer is left out of the journal on purpose of safety in reading: journal_argument
    // would take a char pointer for a zero-terminated text, and the buffer is still to be filled.
    journal("DGListGetTabItemText", dialog_id, item_number, row, tab, size);
    // Not const, because text() may lengthen the row's list even on a read. A field that was not
    // set yet thus reads as an empty text.
    list_row* r = find_row(dialog_id, item_number, row);
    return copy_entry_text(r != nullptr && tab >= 1 ? &r->text(tab) : nullptr, buffer, size);
}

void DGListSetTabItemIconId(short dialog_id, short item_number, short row, short tab, short icon_id)
{
    journal("DGListSetTabItemIconId", dialog_id, item_number, row, tab, icon_id);
    if (list_row* r = find_row(dialog_id, item_number, row); r != nullptr && tab >= 1)
        r->icon(tab) = icon_id;
}

short DGListGetTabItemIconId(short dialog_id, short item_number, short row, short tab)
{
    journal("DGListGetTabItemIconId", dialog_id, item_number, row, tab);
    list_row* r = find_row(dialog_id, item_number, row);
    // As with texts, icon() creates missing fields on a read, filled with 0, so an unset icon and
    // an unknown row give the same answer.
    return r != nullptr && tab >= 1 ? r->icon(tab) : short(0);
}

short DGListGetSelected(short dialog_id, short item_number, short start)
{
    journal("DGListGetSelected", dialog_id, item_number, start);
    return first_selected(dialog_id, item_number, start);
}

short DGListGetSelCount(short dialog_id, short item_number)
{
    journal("DGListGetSelCount", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    if (it == nullptr)
        return 0;
    return static_cast<short>(
        std::count_if(it->rows.begin(), it->rows.end(), [](const list_row& r) { return r.selected; }));
}

void DGListSelectItem(short dialog_id, short item_number, short row)
{
    journal("DGListSelectItem", dialog_id, item_number, row);
    select_row(dialog_id, item_number, row);
}

void DGListSetItemStatus(short dialog_id, short item_number, short row, short status)
{
    journal("DGListSetItemStatus", dialog_id, item_number, row, status);
    if (list_row* r = find_row(dialog_id, item_number, row))
        r->status = status;
}

short DGListGetItemStatus(short dialog_id, short item_number, short row)
{
    journal("DGListGetItemStatus", dialog_id, item_number, row);
    const list_row* r = find_row(dialog_id, item_number, row);
    return r != nullptr ? r->status : short(0);
}

std::intptr_t DGListGetItemUserData(short dialog_id, short item_number, short row)
{
    journal("DGListGetItemUserData", dialog_id, item_number, row);
    const list_row* r = find_row(dialog_id, item_number, row);
    return r != nullptr ? r->user_data : 0;
}

void DGListSetItemUserData(short dialog_id, short item_number, short row, std::intptr_t value)
{
    journal("DGListSetItemUserData", dialog_id, item_number, row, value);
    if (list_row* r = find_row(dialog_id, item_number, row))
        r->user_data = value;
}

void DGListSetItemBackgroundColor(short dialog_id, short item_number, short row, std::uint16_t red,
                                  std::uint16_t green, std::uint16_t blue)
{
    journal("DGListSetItemBackgroundColor", dialog_id, item_number, row, red, green, blue);
    if (list_row* r = find_row(dialog_id, item_number, row))
    {
        // The flag tells a row coloured black (0, 0, 0) from one that was given no colour, since
        // the colour array starts out as zeros.
        r->coloured = true;
        r->colour[0] = red;
        r->colour[1] = green;
        r->colour[2] = blue;
    }
}

void DGListSetItemStyle(short dialog_id, short item_number, short row, short style)
{
    journal("DGListSetItemStyle", dialog_id, item_number, row, style);
    if (list_row* r = find_row(dialog_id, item_number, row))
        r->style = style;
}

// ---- list views

void DGListViewInsertItem(short dialog_id, short item_number, short row)
{
    journal("DGListViewInsertItem", dialog_id, item_number, row);
    // List views share the row store and the helpers of the list boxes, so the row numbers follow
    // the same rules.
    insert_row(dialog_id, item_number, row);
}

void DGListViewDeleteItem(short dialog_id, short item_number, short row)
{
    journal("DGListViewDeleteItem", dialog_id, item_number, row);
    delete_row(dialog_id, item_number, row);
}

short DGListViewGetItemCount(short dialog_id, short item_number)
{
    journal("DGListViewGetItemCount", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr ? static_cast<short>(it->rows.size()) : short(0);
}

short DGListViewGetSelected(short dialog_id, short item_number, short start)
{
    journal("DGListViewGetSelected", dialog_id, item_number, start);
    return first_selected(dialog_id, item_number, start);
}

void DGListViewSelectItem(short dialog_id, short item_number, short row)
{
    journal("DGListViewSelectItem", dialog_id, item_number, row);
    select_row(dialog_id, item_number, row);
}

void DGListViewDeselectItem(short dialog_id, short item_number, short row)
{
    journal("DGListViewDeselectItem", dialog_id, item_number, row);
    item* it = find_item(dialog_id, item_number);
    if (it == nullptr)
        return;
    // DG_LIST_ALL has to be handled here, as find_row gives that marker no meaning of its own.
    // Unlike selecting, deselecting a single row leaves the other rows alone, whatever the
    // subtype.
    if (row == DG_LIST_ALL)
        for (list_row& r : it->rows)
            r.selected = false;
    else if (list_row* r = find_row(dialog_id, item_number, row))
        r->selected = false;
}

void DGListViewSetItemText(short dialog_id, short item_number, short row, const char* text)
{
    journal("DGListViewSetItemText", dialog_id, item_number, row, text);
    // A list view keeps its one text in field 1, the same place as the first tab of a list box
    // row. A null text is stored as an empty one.
    if (list_row* r = find_row(dialog_id, item_number, row))
        r->text(1) = text != nullptr ? text : "";
}

std::int32_t DGListViewGetItemText(short dialog_id, short item_number, short row, char* buffer,
                                   std::int32_t size)
{
    journal("DGListViewGetItemText", dialog_id, item_number, row, size);
    list_row* r = find_row(dialog_id, item_number, row);
    // List views read by the item text contract, not by the entry text contract of the list boxes:
    // the buffer ends with a zero and the length query counts it.
    return copy_item_text(r != nullptr ? &r->text(1) : nullptr, buffer, size);
}

std::intptr_t DGListViewGetItemUserData(short dialog_id, short item_number, short row)
{
    journal("DGListViewGetItemUserData", dialog_id, item_number, row);
    const list_row* r = find_row(dialog_id, item_number, row);
    return r != nullptr ? r->user_data : 0;
}

void DGListViewSetItemUserData(short dialog_id, short item_number, short row, std::intptr_t value)
{
    // The journal gets only "set" or "null", so the entry does not depend on the actual value,
    // while DGListSetItemUserData writes the number itself.
    journal("DGListViewSetItemUserData", dialog_id, item_number, row, value != 0 ? "set" : "null");
    if (list_row* r = find_row(dialog_id, item_number, row))
        r->user_data = value;
}

void DGListViewSetImage(short dialog_id, short item_number, short type, std::intptr_t value,
                        short image_count, short row_count)
{
    journal("DGListViewSetImage", dialog_id, item_number, type, image_count, row_count);
    // This picture strip belongs to the list as a whole, apart from the pictures of single rows.
    // The value is stored as a plain number and is not written to the journal; the four fields are
    // replaced together.
    if (item* it = find_item(dialog_id, item_number))
    {
        it->strip_type = type;
        it->strip_value = value;
        it->strip_images = image_count;
        it->strip_rows = row_count;
    }
}

std::intptr_t DGListViewGetImage(short dialog_id, short item_number)
{
    journal("DGListViewGetImage", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr ? it->strip_value : 0;
}

void DGListViewGetImageLayout(short dialog_id, short item_number, short* image_count, short* row_count)
{
    journal("DGListViewGetImageLayout", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    // Both out parameters are optional. Those given are written even for an unknown item, which
    // yields 0, so a caller does not read stale values.
    if (image_count != nullptr)
        *image_count = it != nullptr ? it->strip_images : short(0);
    if (row_count != nullptr)
        *row_count = it != nullptr ? it->strip_rows : short(0);
}

void DGListViewSetItemImage(short dialog_id, short item_number, short row, short type, std::intptr_t value)
{
    journal("DGListViewSetItemImage", dialog_id, item_number, row, type);
    // The type is shared with DGListViewSetItemImageId, so the later of the two calls decides it.
    // The value and the id have separate fields: setting an id afterwards leaves the old value in
    // place, and DGListViewGetItemImage still returns it.
    if (list_row* r = find_row(dialog_id, item_number, row))
    {
        r->image_type = type;
        r->image_value = value;
    }
}

void DGListViewSetItemImageId(short dialog_id, short item_number, short row, short type, short image_id)
{
    journal("DGListViewSetItemImageId", dialog_id, item_number, row, type, image_id);
    if (list_row* r = find_row(dialog_id, item_number, row))
    {
        r->image_type = type;
        r->image_id = image_id;
    }
}

void DGListViewSetItemImageIndex(short dialog_id, short item_number, short row, std::intptr_t index)
{
    journal("DGListViewSetItemImageIndex", dialog_id, item_number, row, index);
    // The index has its own field, which is -1 until set, and the image type is not touched.
    if (list_row* r = find_row(dialog_id, item_number, row))
        r->image_index = index;
}

void DGListViewSetItemOwnerDrawFlag(short dialog_id, short item_number, short row)
{
    journal("DGListViewSetItemOwnerDrawFlag", dialog_id, item_number, row);
    // This call can only turn the flag on; a row made by insert_row starts with it off.
    if (list_row* r = find_row(dialog_id, item_number, row))
        r->owner_draw = true;
}

std::intptr_t DGListViewGetItemImage(short dialog_id, short item_number, short row)
{
    journal("DGListViewGetItemImage", dialog_id, item_number, row);
    const list_row* r = find_row(dialog_id, item_number, row);
    return r != nullptr ? r->image_value : 0;
}

short DGListViewGetItemImageId(short dialog_id, short item_number, short row)
{
    journal("DGListViewGetItemImageId", dialog_id, item_number, row);
    const list_row* r = find_row(dialog_id, item_number, row);
    return r != nullptr ? r->image_id : short(0);
}

void DGListViewSetItemStyle(short dialog_id, short item_number, short row, short style)
{
    journal("DGListViewSetItemStyle", dialog_id, item_number, row, style);
    if (list_row* r = find_row(dialog_id, item_number, row))
        r->style = style;
}

void DGListViewSetItemColor(short dialog_id, short item_number, short row, std::uint16_t red,
                            std::uint16_t green, std::uint16_t blue)
{
    journal("DGListViewSetItemColor", dialog_id, item_number, row, red, green, blue);
    if (list_row* r = find_row(dialog_id, item_number, row))
    {
        r->coloured = true;
        r->colour[0] = red;
        r->colour[1] = green;
        r->colour[2] = blue;
    }
}

void DGListViewSetItemSize(short dialog_id, short item_number, short width, short height)
{
    journal("DGListViewSetItemSize", dialog_id, item_number, width, height);
    if (item* it = find_item(dialog_id, item_number))
    {
        // The size applies to the rows of the whole list and is kept apart from width and height,
        // the item's own measures.
        it->row_width = width;
        it->row_height = height;
    }
}

void DGListViewGetItemSize(short dialog_id, short item_number, short* width, short* height)
{
    journal("DGListViewGetItemSize", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    if (width != nullptr)
        *width = it != nullptr ? it->row_width : short(0);
    if (height != nullptr)
        *height = it != nullptr ? it->row_height : short(0);
}

void DGListViewDisableDraw(short dialog_id, short item_number)
{
    journal("DGListViewDisableDraw", dialog_id, item_number);
    if (item* it = find_item(dialog_id, item_number))
        it->draw_disabled = true;
}

void DGListViewEnableDraw(short dialog_id, short item_number)
{
    journal("DGListViewEnableDraw", dialog_id, item_number);
    if (item* it = find_item(dialog_id, item_number))
        it->draw_disabled = false;
}

// ---- pop-ups and push menus

namespace
{
// The counterpart of find_row for menu entries: 1-based, DG_POPUP_BOTTOM for the last, null when
// there is none. The pointer holds only until an entry is inserted.
popup_entry* entry_at(short dialog_id, short item_number, short index)
{
    item* it = find_item(dialog_id, item_number);
    if (it == nullptr || it->entries.empty())
        return nullptr;
    if (index == DG_POPUP_BOTTOM)
        return &it->entries.back();
    if (index < 1 || static_cast<std::size_t>(index) > it->entries.size())
        return nullptr;
    return &it->entries[static_cast<std::size_t>(index - 1)];
}

// Stores the selection as the 1-based entry number in the item's `value`, not as a flag on the
// entry, so one entry at most is selected. An index out of range keeps the earlier selection.
void select_entry(short dialog_id, short item_number, short index)
{
    item* it = find_item(dialog_id, item_number);
    if (it == nullptr || it->entries.empty())
        return;
    // The marker is turned into the real number before it is stored: with 4 entries, `value`
    // becomes 4. Entries added later do not change that number.
    if (index == DG_POPUP_BOTTOM)
        index = static_cast<short>(it->entries.size());
    if (index >= 1 && static_cast<std::size_t>(index) <= it->entries.size())
        it->value = index;
}
} // namespace

void DGPopUpSetItemUserData(short dialog_id, short item_number, short index, std::int64_t value)
{
    journal("DGPopUpSetItemUserData", dialog_id, item_number, index, static_cast<long long>(value));
    if (popup_entry* entry = entry_at(dialog_id, item_number, index))
        entry->user_data = value;
}

std::int64_t DGPopUpGetItemUserData(short dialog_id, short item_number, short index)
{
    journal("DGPopUpGetItemUserData", dialog_id, item_number, index);
    const popup_entry* entry = entry_at(dialog_id, item_number, index);
    return entry != nullptr ? entry->user_data : 0;
}

short DGPopUpGetSelected(short dialog_id, short item_number)
{
    journal("DGPopUpGetSelected", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    // Without entries the answer is 0 whatever `value` holds. DGPushMenuGetSelected makes no such
    // test and gives `value` as it is.
    return it != nullptr && !it->entries.empty() ? static_cast<short>(it->value) : short(0);
}

void DGPopUpSelectItem(short dialog_id, short item_number, short index)
{
    journal("DGPopUpSelectItem", dialog_id, item_number, index);
    select_entry(dialog_id, item_number, index);
}

void DGPushMenuInsertItem(short dialog_id, short item_number, short index, const char* text)
{
    journal("DGPushMenuInsertItem", dialog_id, item_number, index, text);
    item* it = find_item(dialog_id, item_number);
    if (it == nullptr)
        return;
    popup_entry entry;
    entry.text = text != nullptr ? text : "";
    // An index below 1 appends here, whereas insert_row ignores it. With 3 entries, index 2
    // inserts before the second, and 0, 4 or DG_POPUP_BOTTOM add a fourth at the end.
    if (index == DG_POPUP_BOTTOM || index < 1 || static_cast<std::size_t>(index) > it->entries.size())
        it->entries.push_back(entry);
    else
        it->entries.insert(it->entries.begin() + (index - 1), entry);
}

short DGPushMenuGetItemCount(short dialog_id, short item_number)
{
    journal("DGPushMenuGetItemCount", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr ? static_cast<short>(it->entries.size()) : short(0);
}

void DGPushMenuSelectItem(short dialog_id, short item_number, short index)
{
    journal("DGPushMenuSelectItem", dialog_id, item_number, index);
    select_entry(dialog_id, item_number, index);
}

short DGPushMenuGetSelected(short dialog_id, short item_number)
{
    journal("DGPushMenuGetSelected", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr ? static_cast<short>(it->value) : short(0);
}
