// Session commands that answer the add-on's interactive input: the points the user clicks, or Esc,
// queued before the command that asks; and what the add-on asked for.
#include <cmath>
#include <cstdlib>

#include "command_table.h"
#include "host/project.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::model;

// Every argument must be a decimal number.
std::string all_numbers(const arguments& a)
{
    // The values are parsed only to test them and then dropped; the handlers parse the words again
    // through real. The first bad word is the one named, and an empty answer means that all are
    // numbers.
    double ignored = 0;
    for (const std::string& word : a)
        if (!real_of(word, ignored))
            return "not a number: " + shown(word);
    return {};
}

// Ignores whether the parsing worked, because all_numbers is registered as the check of both
// commands that call this. A new command using it needs that check too.
double real(const std::string& word)
{
    double value = 0;
    real_of(word, value);
    return value;
}

bool click_point(session& s, const arguments& a)
{
    vqhost::input_answer answer;
    // Z is the optional third number and is 0 when left out.
    answer.points.push_back(host_coord_3d{real(a[0]), real(a[1]), a.size() > 2 ? real(a[2]) : 0.0});
    model().input.answers.push_back(answer);
    s.queued_answer(session::answers::input);
    return true;
}

bool click_polygon(session& s, const arguments& a)
{
    vqhost::input_answer answer;
    // Takes the numbers in pairs, each a corner at height 0: "0 0 5 0 5 3" gives (0,0), (5,0) and
    // (5,3). All corners go into one answer, as they belong to one polygon input.
    for (std::size_t i = 0; i + 1 < a.size(); i += 2)
        answer.points.push_back(host_coord_3d{real(a[i]), real(a[i + 1]), 0.0});
    model().input.answers.push_back(answer);
    s.queued_answer(session::answers::input);
    return true;
}

bool cancel(session& s, const arguments&)
{
    vqhost::input_answer answer;
    // A cancelled input is an answer with the flag set and no points. It takes its place in the
    // same queue as the clicks.
    answer.cancel = true;
    model().input.answers.push_back(answer);
    s.queued_answer(session::answers::input);
    return true;
}

bool show_input(session& s, const arguments&)
{
    // Reading the requests does not clear them, so asking twice prints the same list again.
    if (model().input.requests.empty())
    {
        s.out() << "  (none)\n";
        return true;
    }
    for (const vqhost::input_request& r : model().input.requests)
        s.out() << "  " << vqhost::fourcc_text(r.selector) << " " << quoted(r.prompt)
                << (r.answered ? "" : " (cancelled)") << "\n";
    return true;
}

const command_registration commands({
    {"input point",
     {{"X"}, {"Y"}},
     {{"Z"}},
     repeat::once,
     "the user clicks the point (X, Y, Z; Z 0 when left out) at the next input of a point or an end",
     &click_point,
     &all_numbers},
    {"input polygon",
     {{"X"}, {"Y"}},
     {},
     repeat::one_or_more,
     "the user clicks these corners after the first at the next polygon input",
     &click_polygon,
     &all_numbers},
    {"input cancel", {}, {}, repeat::once, "the user presses Esc at the next input", &cancel},
    {"show prompts",
     {},
     {},
     repeat::once,
     "the inputs the add-on asked for, with their prompts",
     &show_input},
});
} // namespace
} // namespace hostprog
