#pragma once
// One run of a checked session script against the loaded add-on: the dispatch of each line through
// the command table, the transcript, and the services the commands' handlers use.
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "host/addon_loader.h"
#include "script.h"

namespace hostprog
{
class session : public vqhost::dg_observer
{
  public:
    // `script_folder` is where relative local file names are looked up.
    session(std::string script_name, std::string script_folder, std::string default_lib_dir,
            std::ostream& out, std::ostream& err);
    // Runs the checked lines; answers the program's exit code (0: the script ran through cleanly).
    int run(const std::vector<script_line>& lines);

    // ---- for the handlers of the commands
    std::ostream& out() { return out_; }
    // Reports a runtime error at the current line; answers false, so a handler can `return fail(...)`.
    bool fail(const std::string& message);
    int line() const { return current_line; }
    vqhost::addon_loader& loader() { return loader_; }
    const std::string& default_lib_dir() const { return lib_dir; }
    // The bytes of a local file named relative to the script's folder (or absolute); a file that
    // cannot be read, is not a regular file or is larger than `limit` is reported, answering false.
    [[nodiscard]] bool read_local_file(const std::string& name, std::string& bytes);
    // Where the pictures of `draw svg` go: a relative name below the picture folder (the program's
    // --picture-dir, else the current folder), an absolute one as it is.
    void set_picture_dir(std::string dir) { picture_dir = std::move(dir); }
    std::string picture_path(const std::string& name) const;
    // The kinds of scripted answers, each consumed in order by what the next commands show.
    enum class answers
    {
        dialog,       // dialog actions, for the dialog manager's runs
        alert,        // alert answers
        file_dialog,  // file dialog choices
        input,        // interactive input
        object_dialog // object settings dialogs
    };
    // The current line queued an answer of that kind: its echo waits for the answer to be used.
    void queued_answer(answers kind);
    // Scripted answers for the dialog manager, remembered with the line that queued them.
    void queue_alert_answer(std::int16_t answer);
    void queue_dialog_action(const vqhost::dg_action& action);
    void expect_alert(const std::string& title);
    // The next dialog opened must carry `title` (ANSI compared), opened by the next command that is
    // not an answer command.
    void expect_dialog(const std::string& title);
    void print_menus();

    // dg_observer
    void on_alert(const vqhost::dg_alert_record& alert) override;
    void on_dialog(const vqhost::dg_dialog_record& dialog) override;
    void on_error(const std::string& message) override;
    void on_look(std::int16_t dialog_id) override;
    void on_action(std::int16_t dialog_id, const vqhost::dg_action& action) override;
    void on_file_dialog(const vqhost::dg_file_dialog_record& dialog) override;

  private:
    // Answers queuing commands do not use the expected alerts up; any other command must show them.
    bool check_expected_alerts(bool answer_command);
    // A command that is not an answer command must use the dialog actions queued before it.
    bool check_used_actions();
    void report_unused_answers();
    // The run was stopped by the termination signal: says so; answers the exit code.
    int stopped(int signal_number);
    void report_model_changes();

    // A line that queued an answer or an expectation, echoed where it is used.
    struct queued_line
    {
        std::string echo; // "> dialog click 12"
        int line = 0;
    };
    std::deque<queued_line>& queue_of(answers kind) { return queued[static_cast<std::size_t>(kind)]; }
    // The echo of the first queued line of that kind, with what took it; false when none is queued.
    bool echo_used(answers kind, const std::string& taker);
    static std::string echo_of(const queued_line& q, const std::string& note);
    // Answers the host itself (not the dialog manager) took since the last call: interactive input
    // and object settings dialogs, found from the host's logs. Called before anything else is
    // printed, so their echoes stand before what followed them.
    void echo_host_answers();
    void echo_unused(answers kind);

    struct expected_alert
    {
        std::string title;
        int line = 0;
        std::string echo;
    };

    std::string script_name;
    std::string script_folder;
    std::string lib_dir;
    std::string picture_dir = ".";
    std::ostream& out_;
    std::ostream& err;
    vqhost::addon_loader loader_;
    std::deque<expected_alert> expected_alerts;
    std::deque<expected_alert> expected_dialogs;
    std::deque<queued_line> queued[5]; // per kind of answer, not used yet
    std::size_t input_requests_seen = 0;
    std::size_t object_dialogs_seen = 0;
    int current_line = 0;
    std::string current_echo;
    std::size_t undo_reported = 0;
    std::vector<std::size_t> nested_reported; // per undo step
    std::size_t errors_reported = 0;
    bool failed = false;                // a command failed: the run stops
    bool dialog_manager_failed = false; // the run goes on, the exit code says it
};
} // namespace hostprog
