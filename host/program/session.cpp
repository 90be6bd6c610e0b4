/*
 * Runs a parsed script command by command against the host model and writes a transcript of what
 * happened. It registers itself as the dialog manager's observer, so alerts, dialogs and file
 * dialogs are reported while a command is still running. Scripted answers are held in queues of
 * echoes that run beside the host's own queues; an echo is printed when its answer is used, naming
 * the taker, so both sides must advance in step. After each command the session reports new undo
 * steps and host errors and checks that expectations and dialog actions were used up. Failures set
 * flags that end the run or decide its exit code.
 */
#include "session.h"

#include "host/quillmark_parts.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "DG/file_dialog.h"
#include "GS/unistring.h"
#include "command_table.h"
#include "dialog_actions.h"
#include "host/project.h"
#include "local_file.h"
#include "temporary_sandbox.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::model;

std::string alert_kind(std::int16_t kind)
{
    switch (kind)
    {
    case -1:
        return "error";
    case -2:
        return "confirmation";
    case -3:
        return "information";
    default:
        return "kind " + std::to_string(kind);
    }
}

std::string count_text(std::size_t n, const char* one, const char* many)
{
    // The caller gives both forms: 1 gives "1 item", while 0 and 2 give "0 items" and "2 items".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Commands that only queue answers for what a later command shows.
bool queues_answers(const command& c, const arguments& a)
{
    // The trailing blank in each prefix matters: it matches commands of the family with a further
    // word and leaves out a longer first word that merely begins the same way.
    for (const char* family : {"dialog ", "input ", "file-dialog "})
        if (c.name.rfind(family, 0) == 0)
            return true;
    // "show window" counts only without arguments; with arguments it is an ordinary command,
    // echoed at once and subject to the checks after it.
    return c.name == "alert-answer" || c.name == "expect-alert" || c.name == "expect-dialog" ||
           c.name == "objects-dialog" || (c.name == "show window" && a.empty());
}
} // namespace

session::session(std::string script_name, std::string script_folder, std::string default_lib_dir,
                 std::ostream& out, std::ostream& err)
    : script_name(std::move(script_name)), script_folder(std::move(script_folder)),
      lib_dir(std::move(default_lib_dir)), out_(out), err(err)
{
    // The user's notes library is loaded, as it is for anyone who works with the add-on; a session
    // takes it out with `library quillmarks off`.
    vqhost::load_quillmark_parts();
}

bool session::fail(const std::string& message)
{
    // The transcript is flushed before the message goes to the error stream, so the two keep their
    // order when both go to one terminal. The result is always false, which lets callers write
    // return fail(...).
    out_.flush();
    err << script_name << ":" << current_line << ": " << message << "\n";
    err.flush();
    failed = true;
    return false;
}

bool session::read_local_file(const std::string& name, std::string& bytes)
{
    std::filesystem::path path(name);
    // Relative names are taken from the script's folder, not the working directory, so a script
    // finds its data wherever it is started from.
    if (path.is_relative())
        path = std::filesystem::path(script_folder) / path;
    std::string message;
    // A message that begins with "is " already completes the sentence after "it"; any other is put
    // in brackets after "cannot be opened".
    if (!hostprog::read_local_file(path.string(), DATA_FILE_LIMIT_BYTES, bytes, message))
        return fail("cannot read the file " + shown(name) + ": it " +
                    (message.rfind("is ", 0) == 0 ? message : "cannot be opened (" + message + ")"));
    return true;
}

std::string session::picture_path(const std::string& name) const
{
    const std::filesystem::path path(name);
    // Only a relative, non-empty name is moved into the picture folder, and only when one other
    // than "." is set; absolute names pass unchanged.
    return !name.empty() && path.is_relative() && !picture_dir.empty() && picture_dir != "."
               ? (std::filesystem::path(picture_dir) / path).string()
               : name;
}

void session::queued_answer(answers kind)
{
    // Keeps the echo and line of the command now running, because the transcript shows them only
    // later, when something takes the answer or it turns out unused.
    queue_of(kind).push_back({current_echo, current_line});
}

void session::queue_alert_answer(std::int16_t answer)
{
    // The dialog manager's queue and the echo queue each grow by one here; if they drifted apart,
    // later echoes would name the wrong alert.
    vqhost::dg_push_alert_answer(answer);
    // One echo per answer: a line may queue several, each taken by another alert.
    queue_of(answers::alert).push_back({"> alert-answer " + std::to_string(answer), current_line});
}

void session::queue_dialog_action(const vqhost::dg_action& action)
{
    vqhost::dg_push_action(action);
    queued_answer(answers::dialog);
}

void session::expect_alert(const std::string& title)
{
    // The line and echo are kept with the title so that a miss can be reported at the line that
    // stated the expectation.
    expected_alerts.push_back({title, current_line, current_echo});
}

void session::expect_dialog(const std::string& title)
{
    expected_dialogs.push_back({title, current_line, current_echo});
}

std::string session::echo_of(const queued_line& q, const std::string& note)
{
    return q.echo + "  # " + note + "\n";
}

bool session::echo_used(answers kind, const std::string& taker)
{
    // Echoes leave in the order they were queued. False means there was none to print, which
    // callers use to keep their counts right.
    std::deque<queued_line>& q = queue_of(kind);
    if (q.empty())
        return false;
    out_ << echo_of(q.front(), taker);
    q.pop_front();
    return true;
}

void session::echo_unused(answers kind)
{
    for (const queued_line& q : queue_of(kind))
        out_ << echo_of(q, "not used");
}

void session::echo_host_answers()
{
    // What the host took is what its queues no longer hold; the requests that took them are the
    // first of those logged since (a request that found the queue empty leaves it empty).
    const auto& requests = model().input.requests;
    // With three echoes queued and one answer left in the host's queue, two were taken, and the
    // first two new requests get them. The minimum keeps the unsigned subtraction from wrapping
    // when the host holds more answers than there are echoes.
    std::size_t taken = queue_of(answers::input).size() -
                        std::min(queue_of(answers::input).size(), model().input.answers.size());
    for (; input_requests_seen < requests.size(); ++input_requests_seen)
        if (taken > 0 &&
            echo_used(answers::input, "to the input " + quoted(ansi(requests[input_requests_seen].prompt))))
            --taken;
    // Answers that left the host's queue without a logged request to match are still echoed, so
    // the two queues have equal lengths again afterwards.
    while (taken-- > 0)
        echo_used(answers::input, "dropped");

    const auto& openings = model().library.object_settings_openings;
    taken = queue_of(answers::object_dialog).size() -
            std::min(queue_of(answers::object_dialog).size(), model().library.object_settings_answers.size());
    for (; object_dialogs_seen < openings.size(); ++object_dialogs_seen)
    {
        if (taken == 0)
            continue;
        // The part is looked up only to name it; when the library has none at that index, the echo
        // leaves the name out.
        const vqhost::library_part* part = model().library.at(openings[object_dialogs_seen].library_index);
        if (echo_used(answers::object_dialog,
                      "to the object settings dialog" +
                          (part != nullptr ? " of " + quoted(vqhost::to_utf8(GS::UniString(part->name)))
                                           : std::string())))
            --taken;
    }
    while (taken-- > 0)
        echo_used(answers::object_dialog, "dropped");
}

int session::run(const std::vector<script_line>& lines)
{
    vqhost::dg_set_observer(this);
    // Requests logged before this run are skipped, otherwise they would be taken for the users of
    // this script's first answers.
    input_requests_seen = model().input.requests.size();
    object_dialogs_seen = model().library.object_settings_openings.size();
    for (const script_line& line : lines)
    {
        // Looked at between commands only: a signal does not interrupt a running command, but the
        // next one is not started.
        if (termination_signal() != 0)
            break;
        current_line = line.number;
        current_echo = echo(line.words);
        std::size_t name_words = 0;
        std::string message;
        const command* c = find_command(line.words, name_words, message);
        const arguments args = c != nullptr ? arguments_of(line.words, name_words) : arguments();
        // An answer is echoed where it is used, naming what took it; other lines as they run.
        const bool answer = c != nullptr && queues_answers(*c, args);
        if (!answer)
            out_ << current_echo << "\n";
        bool ok = false;
        try
        {
            // An unknown command fails with the message from the lookup, through the same path as
            // a command that fails by itself.
            ok = c != nullptr ? c->run(*this, args) : fail(message);
        }
        catch (const std::exception& e)
        {
            ok = fail(std::string("the host program failed: ") + e.what());
        }
        // A queuing command that failed has left no echo to appear later, so its line is shown
        // now, to give the error its context.
        if (answer && !ok)
            out_ << current_echo << "\n";
        echo_host_answers();
        report_model_changes();
        // Lines that queue answers or state expectations may follow one another; the first other
        // command after them has to use them up. The checks are skipped after a failure, where
        // leftovers are only a consequence. The outcome of the last check reaches the loop through
        // the failed flag, not through a return value.
        if (ok && !failed && c != nullptr && check_expected_alerts(queues_answers(*c, args)) &&
            !queues_answers(*c, args))
            check_used_actions();
        out_.flush();
        if (!ok || failed)
            break;
    }
    if (const int signal_number = termination_signal(); signal_number != 0)
        return stopped(signal_number); // nothing more runs, not even the add-on's unload
    // Runs after a failed script as well, so an add-on still loaded gets its unload, and what it
    // does there is reported like the effects of a command.
    if (loader_.is_loaded())
    {
        out_ << "> unload (end of script)\n";
        if (!loader_.unload())
            fail(loader_.error());
        echo_host_answers();
        report_model_changes();
    }
    // What was left over is reported only when nothing else went wrong, as an earlier failure
    // would itself leave answers unused.
    if (!failed && !dialog_manager_failed)
    {
        for (const expected_alert& e : expected_alerts)
        {
            out_ << e.echo << "  # not met\n";
            // Moves the current line back to the one that stated the expectation, since fail puts
            // that number in its message.
            current_line = e.line;
            fail("the expected alert " + quoted(e.title) + " was not shown");
        }
        for (const expected_alert& e : expected_dialogs)
        {
            out_ << e.echo << "  # not met\n";
            current_line = e.line;
            fail("the expected dialog " + quoted(e.title) + " was not opened");
        }
        report_unused_answers();
    }
    vqhost::dg_set_observer(nullptr);
    out_.flush();
    // Asked again because a signal may have come during the unload or the final reports; it then
    // decides the exit code instead of the script's result.
    if (const int signal_number = termination_signal(); signal_number != 0)
        return stopped(signal_number);
    return failed || dialog_manager_failed ? 1 : 0;
}

int session::stopped(int signal_number)
{
    out_.flush();
    // Line numbers start at 1, so 0 means that no command had begun.
    if (current_line == 0)
        err << script_name << ": the run was stopped by " << signal_name(signal_number)
            << " before its first line\n";
    else
        err << script_name << ":" << current_line << ": the run was stopped by " << signal_name(signal_number)
            << " (the lines after this one did not run)\n";
    err.flush();
    vqhost::dg_set_observer(nullptr);
    // Follows the shell convention for a process ended by a signal: signal 15 gives 143.
    return 128 + signal_number;
}

bool session::check_expected_alerts(bool answer_command)
{
    if (answer_command)
        return true;
    if (!expected_alerts.empty())
    {
        // Only the first unmet expectation is reported. It is copied before the list is cleared,
        // because the message still needs its title.
        const expected_alert e = expected_alerts.front();
        expected_alerts.clear();
        out_ << e.echo << "  # not met\n";
        return fail("the expected alert " + quoted(e.title) + " was not shown by this command");
    }
    if (!expected_dialogs.empty())
    {
        const expected_alert e = expected_dialogs.front();
        expected_dialogs.clear();
        out_ << e.echo << "  # not met\n";
        return fail("the expected dialog " + quoted(e.title) + " was not opened by this command");
    }
    return true;
}

bool session::check_used_actions()
{
    const std::size_t left = vqhost::dg_pending_actions();
    if (left == 0)
        return true;
    // Said at the command that should have used them, naming the line that queued the first of them.
    const std::deque<queued_line>& actions = queue_of(answers::dialog);
    // The oldest echo belongs to the first action not taken, as used ones have already been
    // removed from the front. The current line stands in when there is no echo.
    const int queued = actions.empty() ? current_line : actions.front().line;
    echo_unused(answers::dialog);
    fail(count_text(left, "dialog action", "dialog actions") + " queued from line " + std::to_string(queued) +
         " on " + (left == 1 ? "was" : "were") + " not used by this command (no dialog it ran took " +
         (left == 1 ? "it" : "them") + ")");
    return false;
}

void session::report_unused_answers()
{
    // One rule for every kind: a scripted answer that nothing took fails the run, named at the line
    // that queued it.
    std::vector<queued_line> unused;
    for (answers kind :
         {answers::alert, answers::dialog, answers::file_dialog, answers::input, answers::object_dialog})
    {
        echo_unused(kind);
        unused.insert(unused.end(), queue_of(kind).begin(), queue_of(kind).end());
    }
    // Brings answers of different kinds queued by one line together for the grouping below; being
    // stable, the sort keeps the order within each kind.
    std::stable_sort(unused.begin(), unused.end(),
                     [](const queued_line& a, const queued_line& b) { return a.line < b.line; });
    for (std::size_t i = 0; i < unused.size();)
    {
        std::size_t j = i;
        std::string names;
        for (; j < unused.size() && unused[j].line == unused[i].line; ++j)
            names += (j > i ? ", " : "") +
                     quoted(unused[j].echo.substr(unused[j].echo.rfind("> ", 0) == 0 ? 2 : 0));
        current_line = unused[i].line;
        fail(std::string(j - i == 1 ? "the answer " : "the answers ") + names + " queued here " +
             (j - i == 1 ? "was" : "were") + " not used (nothing took " + (j - i == 1 ? "it" : "them") + ")");
        // Continues at the first answer of the next line; j is at least one past i, so the loop
        // always advances.
        i = j;
    }
}

void session::report_model_changes()
{
    const auto& undo = model().undo;
    // Keeps one counter per undo step, starting at 0 for new ones, so an operation added inside an
    // already reported step is still printed, once.
    nested_reported.resize(undo.size(), 0);
    for (std::size_t i = 0; i < undo.size(); ++i)
    {
        // A step's own title is printed only the first time it is seen, with its open or closed
        // state at that moment.
        if (i >= undo_reported)
            out_ << "undo: " << quoted(vqhost::to_utf8(undo[i].title))
                 << (undo[i].closed ? "" : " (still open)") << "\n";
        // Operations begun inside a step, under it.
        for (; nested_reported[i] < undo[i].nested.size(); ++nested_reported[i])
            out_ << "undo:   within it " << quoted(vqhost::to_utf8(undo[i].nested[nested_reported[i]]))
                 << "\n";
    }
    undo_reported = undo.size();
    const auto& errors = model().errors;
    // Each new host error fails the run, even when the command itself reported success.
    for (; errors_reported < errors.size(); ++errors_reported)
        fail("host: " + errors[errors_reported]);
}

void session::on_alert(const vqhost::dg_alert_record& alert)
{
    // Answers taken since the last report come first, so the transcript keeps the order in which
    // things happened.
    echo_host_answers();
    out_ << "alert (" << alert_kind(alert.kind) << ") " << quoted(ansi(alert.title)) << "\n";
    if (!alert.large_text.empty())
        out_ << "  " << quoted(ansi(alert.large_text)) << "\n";
    if (!alert.small_text.empty())
        out_ << "  " << quoted(ansi(alert.small_text)) << "\n";
    out_ << "  buttons:";
    for (const std::string& caption : alert.buttons)
        if (!caption.empty())
            out_ << " [" << ansi(caption) << "]";
    out_ << " -> " << alert.answer << (alert.scripted ? "" : " (default)") << "\n";
    if (!expected_alerts.empty())
    {
        // One alert uses up one expectation, whether the title matches or not, so the alerts must
        // come in the order they were announced. An alert that nobody announced is no failure.
        const expected_alert wanted = expected_alerts.front();
        expected_alerts.pop_front();
        const bool met = ansi(alert.title) == wanted.title;
        out_ << wanted.echo << "  # " << (met ? "met" : "not met") << "\n";
        if (!met)
            fail("expected the alert " + quoted(wanted.title) + ", the add-on showed " +
                 quoted(ansi(alert.title)));
    }
    // A default answer took nothing from the queue, so no echo may be removed for it.
    if (alert.scripted)
        echo_used(answers::alert, "to the alert " + quoted(ansi(alert.title)));
    out_.flush();
}

void session::on_look(std::int16_t dialog_id)
{
    print_window(out_, dialog_id);
}

void session::on_action(std::int16_t dialog_id, const vqhost::dg_action&)
{
    echo_host_answers();
    // The dialog is looked up at the time of the action, as the callback brings only its id while
    // the echo shows the resource id and title.
    const vqhost::dg_dialog_record taker = vqhost::dg_dialog_now(dialog_id);
    echo_used(answers::dialog,
              "to dialog " + std::to_string(taker.resource_id) + " " + quoted(ansi(taker.title)));
    out_.flush();
}

void session::on_file_dialog(const vqhost::dg_file_dialog_record& dialog)
{
    echo_host_answers();
    // As with alerts, only a scripted answer removes an echo; a file dialog without a title is
    // named by its type alone.
    if (dialog.scripted)
        echo_used(answers::file_dialog,
                  std::string("to the ") + (dialog.type == DG::FileDialog::Save ? "save" : "open") +
                      " file dialog" +
                      (dialog.title.empty() ? std::string() : " " + quoted(ansi(dialog.title))));
    out_.flush();
}

void session::on_dialog(const vqhost::dg_dialog_record& dialog)
{
    echo_host_answers();

    out_ << "dialog " << dialog.resource_id << " " << quoted(ansi(dialog.title)) << " " << dialog.moment;
    // A closed dialog shows only its result; at other moments its size and items are listed, with
    // value, disabled and hidden printed only where they differ from the plain case.
    if (dialog.moment == "closed")
        out_ << " -> " << dialog.result << "\n";
    else
    {
        out_ << (dialog.modal ? " (modal)" : " (modeless)") << " " << dialog.width << "x" << dialog.height
             << "\n";
        for (const vqhost::dg_item_record& item : dialog.items)
        {
            out_ << "  item " << item.number << " type " << item.type << "/" << item.subtype << " "
                 << quoted(ansi(item.text));
            if (item.value != 0)
                out_ << " value " << item.value;
            if (!item.enabled)
                out_ << " disabled";
            if (!item.visible)
                out_ << " hidden";
            out_ << "\n";
        }
    }
    out_.flush();
    // Only the opening counts for an expected dialog; reports at later moments of the same dialog
    // would otherwise use up the expectations meant for the next ones.
    if (dialog.moment == "opened" && !expected_dialogs.empty())
    {
        const expected_alert wanted = expected_dialogs.front();
        expected_dialogs.pop_front();
        const bool met = ansi(dialog.title) == wanted.title;
        out_ << wanted.echo << "  # " << (met ? "met" : "not met") << "\n";
        out_.flush();
        if (!met)
            fail("expected the dialog " + quoted(wanted.title) + ", the add-on opened " +
                 quoted(ansi(dialog.title)));
    }
}

void session::on_error(const std::string& message)
{
    // Reported, and the run goes on: the transcript shows what followed.
    out_.flush();
    err << script_name << ":" << current_line << ": dialog manager: " << message << "\n";
    err.flush();
    // A flag apart from failed: the loop does not stop for it, but the exit code becomes 1 and the
    // final reports on unmet expectations and unused answers are left out.
    dialog_manager_failed = true;
}

void session::print_menus()
{
    for (const vqhost::menu_record& menu : model().menus)
    {
        out_ << "menu " << menu.id << " " << quoted(menu.path_text()) << " ("
             << count_text(menu.items.size(), "item", "items") << ")\n";
        for (std::size_t i = 0; i < menu.items.size(); ++i)
        {
            const vqhost::menu_item& item = menu.items[i];
            char index[24];
            // Positions count from 1 and include separators, so the item after a separator in
            // place 3 is number 4. The buffer holds the 20 digits of the largest 64-bit value and
            // the closing zero.
            std::snprintf(index, sizeof index, "%3zu", i + 1);
            out_ << " " << index << "  ";
            if (item.is_separator())
            {
                out_ << "--------\n";
                continue;
            }
            out_ << ((item.flags & HOST_MENU_CHECKED) ? "[x] " : "[ ] ")
                 << vqhost::to_utf8(item.display_name())
                 << ((item.flags & HOST_MENU_DISABLED) ? "  (disabled)" : "") << "\n";
        }
    }
}
} // namespace hostprog
