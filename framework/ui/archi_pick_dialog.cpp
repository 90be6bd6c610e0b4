/*
 * Runs a modal dialog that turns list rows and button clicks into selected marks on the picks of
 * an Archi_select. The run passes this object's address as user data, and on_dialog_event uses it
 * to recognise its own events. The init event fills the list and prompt; a click on one of the
 * three buttons then writes marks back and sets the result. Row numbers start at 1 and pick
 * positions at 0, so row r always belongs to pick r - 1.
 */
#include "framework/ui/archi_pick_dialog.h"

#include "framework/model/archi_element.h"
#include "framework/model/archi_select.h"
#include "framework/ui/archi_control.h"
#include "framework/ui/archi_list_box.h"

namespace Archi_frame
{
namespace
{
constexpr std::int32_t dialog_item_kind = 11;
} // namespace

Archi_pick_dialog::Archi_pick_dialog(Archi_select* selection, std::int16_t resource_id)
    : Archi_dialog(resource_id, false), selection(selection)
{
}

Archi_pick_dialog::~Archi_pick_dialog() = default;

bool Archi_pick_dialog::run()
{
    run_as_task(reinterpret_cast<std::intptr_t>(this), true);
    return !cancelled;
}

bool Archi_pick_dialog::on_dialog_event(dialog_item_event& event)
{
    // Returning false leaves the event unhandled; events of another kind or carrying another
    // object's address end here.
    if (event.get_kind() != dialog_item_kind || event.user_data != reinterpret_cast<std::intptr_t>(this))
        return false;
    if (event.get_message() == DG_MSG_INIT)
    {
        // The id must be stored before the fill calls, because they build their controls with it.
        dialog_id = event.dialog_id;
        cancelled = false;
        fill_list();
        fill_prompt();
        return true;
    }
    if (event.get_message() == DG_MSG_CLICK)
    {
        const std::int16_t item = event.get_item();
        event.set_result(item);
        switch (item)
        {
        case choose_all_item:
            if (selection != nullptr)
                selection->set_all_selected(true);
            return true;
        // Cancelling also clears the marks the picks had before the dialog opened.
        case cancel_item:
            if (selection != nullptr)
                selection->set_all_selected(false);
            cancelled = true;
            return true;
        case take_choice_item:
            apply_list_selection();
            return true;
        default:
            event.set_result(0);
            break;
        }
    }
    event.set_result(dispatch_message(event));
    return true;
}

std::int16_t Archi_pick_dialog::on_item_click(std::int16_t item, std::intptr_t data)
{
    // The window's close box leaves the marks as they were but is not a choice.
    if (item == -1)
        cancelled = true;
    return Archi_dialog::on_item_click(item, data);
}

// Jumps from one selected row to the next and unmarks the picks between. With five rows and 2 and
// 4 selected: v = 1 finds 2, so pick 1 is cleared and 2 marked; v = 3 finds 4, so 3 is cleared and
// 4 marked; v = 5 finds nothing, n becomes 6 and 5 is cleared.
void Archi_pick_dialog::apply_list_selection()
{
    Archi_list_box* box = get_list_box();
    if (selection == nullptr || box == nullptr)
        return;
    const std::int32_t count = selection->get_count();
    std::int32_t v = 1;
    while (v <= count)
    {
        const std::int16_t found = box->get_selected(static_cast<std::int16_t>(v));
        const std::int32_t n = found < v ? count + 1 : found;
        for (std::int32_t row = v; row < n && row <= count; ++row)
            selection->pick_at(row - 1)->set_selected(false);
        if (n <= count)
            selection->pick_at(n - 1)->set_selected(true);
        v = n + 1;
    }
}

// Null until fill_list has registered the box, or when the control found is of another type.
Archi_list_box* Archi_pick_dialog::get_list_box() const
{
    return dynamic_cast<Archi_list_box*>(get_control(list_item));
}

void Archi_pick_dialog::set_prompt(const std::string& text)
{
    prompt = text;
    if (is_open())
        Archi_static_text(dialog_id, prompt_item).set_text(text, 1, 1);
}

void Archi_pick_dialog::fill_list()
{
    const std::int32_t count = selection == nullptr ? 0 : selection->get_count();
    // The constructor already brings the host list to count rows, so the loop below only sets
    // their text. A null selection gives no rows, and pick_at is then not reached.
    auto box = std::make_unique<Archi_list_box>(dialog_id, list_item, 1, static_cast<std::int16_t>(count));
    add_control(box.get(), false);
    list = std::move(box);
    for (std::int32_t position = 0; position < count; ++position)
    {
        const auto row = static_cast<std::int16_t>(position + 1);
        list->set_text(row_text(position), row, 1);
        if (selection->pick_at(position)->is_selected())
            list->select_item(row);
    }
}

void Archi_pick_dialog::fill_prompt()
{
    if (!prompt.empty())
        Archi_static_text(dialog_id, prompt_item).set_text(prompt, 1, 1);
}

// A pick without an element still gets a blank row, which keeps the later rows aligned with their
// picks. An element of type name "Wall" with no short string and index 7 reads "Wall 7".
std::string Archi_pick_dialog::row_text(std::int32_t position) const
{
    Archi_element* element = selection->pick_at(position)->element();
    if (element == nullptr)
        return "";
    std::string text;
    element->get_type_name(text);
    const std::string detail = element->get_short_string();
    // The host index tells rows of one type apart when the element has no text of its own.
    return text + " " + (detail.empty() ? std::to_string(element->get_index()) : detail);
}
} // namespace Archi_frame
