// Session commands that queue answers for the dialog manager: alert answers, expected alerts and
// the user's actions in the next dialog that runs.
#include <algorithm>
#include <string>

#include "GS/unistring.h"
#include "command_table.h"
#include "dialog_actions.h"
#include "host/project.h"
#include "session.h"

namespace hostprog
{
namespace
{
using kind = vqhost::dg_action::kind;

// One answer is queued for each word, in the order given: "alert-answer 1 3" queues 1, then 3.
bool alert_answer(session& s, const arguments& a)
{
    for (const std::string& word : a)
        s.queue_alert_answer(static_cast<std::int16_t>(number_of(word)));
    return true;
}

bool expect_alert(session& s, const arguments& a)
{
    s.expect_alert(a[0]);
    return true;
}

// Shared ending of the dialog commands. Its true means that the action is in the queue, not that a
// dialog has carried it out, so a command can succeed before a dialog runs.
bool queue(session& s, vqhost::dg_action action)
{
    s.queue_dialog_action(action);
    return true;
}

// Narrows to the 16-bit type that items and the resize distances are passed in. There is no range
// test at this point; for item numbers the table names item_first as the check.
std::int16_t short_of(const std::string& word)
{
    return static_cast<std::int16_t>(number_of(word));
}

// The item stays 0 for actions on the dialog as a whole, resize and close. Fields other than what
// and item keep the defaults of dg_action until the caller sets them.
vqhost::dg_action action_on(kind what, std::int16_t item = 0)
{
    vqhost::dg_action action;
    action.what = what;
    action.item = item;
    return action;
}

bool click(session& s, const arguments& a)
{
    return queue(s, action_on(kind::click, short_of(a[0])));
}

bool double_click(session& s, const arguments& a)
{
    return queue(s, action_on(kind::double_click, short_of(a[0])));
}

bool set_text(session& s, const arguments& a)
{
    vqhost::dg_action action = action_on(kind::set_text, short_of(a[0]));
    // The script's text arrives as UTF-8 and goes through UniString to be converted; a character
    // that the ANSI code page lacks cannot come through unchanged.
    action.text = GS::UniString(vqhost::from_utf8(a[1])).ToCStr(); // the dialog manager takes ANSI text
    return queue(s, action);
}

bool set_value(session& s, const arguments& a)
{
    vqhost::dg_action action = action_on(kind::set_value, short_of(a[0]));
    // Values are passed on in 32 bits, unlike item numbers, so short_of must not be used for them.
    action.value = static_cast<std::int32_t>(number_of(a[1]));
    return queue(s, action);
}

bool resize(session& s, const arguments& a)
{
    vqhost::dg_action action = action_on(kind::resize);
    // DX and DY are amounts to grow by, not a new size: 20 and 0 widen the dialog by 20 and leave
    // its height.
    action.dx = short_of(a[0]);
    action.dy = short_of(a[1]);
    return queue(s, action);
}

// "2,3": rows of a list or tree items of a tree view, or the entry of a pop-up.
bool select(session& s, const arguments& a)
{
    vqhost::dg_action action = action_on(kind::select, short_of(a[0]));
    // item_first looks at the item number only, so the rows are parsed when the command runs. The
    // test comes before queue: a malformed list fails the command and leaves no half-filled action
    // waiting.
    if (!rows_of(a[1], action.rows))
        return s.fail("dialog select: \"" + a[1] + "\" is not a list of numbers such as 2,3");
    return queue(s, action);
}

bool paint(session& s, const arguments& a)
{
    return queue(s, action_on(kind::paint, short_of(a[0])));
}

bool close(session& s, const arguments&)
{
    return queue(s, action_on(kind::close));
}

// Must stay above the command table: objects of one source file are initialised in the order they
// are written, and the table's entries take their value from this one while being built.
const argument item{"N", arg_kind::number};
// The item number comes first in each of these commands.
std::string item_first(const arguments& a)
{
    // Only the first word is looked at, so a command may name this check only if its item number
    // leads; further arguments need a check of their own.
    return item_number_check(a[0]);
}

// Commands whose first argument is an item number name item_first after the handler. The alert
// commands, resize and close take no item and leave the check out.
const command_registration commands({
    {"alert-answer",
     {{"1|2|3", arg_kind::choice}},
     {},
     repeat::one_or_more,
     "the buttons (1-3) pressed in the next alerts; without one an alert answers 1",
     &alert_answer},
    {"expect-alert",
     {{"TITLE"}},
     {},
     repeat::once,
     "the next alert must carry this title, shown by the next command that is not an answer",
     &expect_alert},
    {"dialog click", {item}, {}, repeat::once, "clicks item N of the dialog that runs", &click, &item_first},
    {"dialog double-click",
     {item},
     {},
     repeat::once,
     "double-clicks item N of the dialog that runs",
     &double_click,
     &item_first},
    {"dialog text", {item, {"TEXT"}}, {}, repeat::once, "sets item N's text", &set_text, &item_first},
    {"dialog value",
     {item, {"V", arg_kind::number}},
     {},
     repeat::once,
     "sets item N's value",
     &set_value,
     &item_first},
    {"dialog resize",
     {{"DX", arg_kind::number}, {"DY", arg_kind::number}},
     {},
     repeat::once,
     "grows the dialog",
     &resize},
    {"dialog select",
     {item, {"ROWS"}},
     {},
     repeat::once,
     "selects rows ROWS (such as 2,3) of list N, tree items of tree N, or entry ROWS of pop-up N",
     &select,
     &item_first},
    {"dialog paint", {item}, {}, repeat::once, "has user item N painted", &paint, &item_first},
    {"dialog close", {}, {}, repeat::once, "closes the dialog with its close box", &close},
});
} // namespace
} // namespace hostprog
