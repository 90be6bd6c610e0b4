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

  private:
    // Answers queuing commands do not use the expected alerts up; any other command must show them.
    bool check_expected_alerts(bool answer_command);
    // A command that is not an answer command must use the dialog actions queued before it.
    bool check_used_actions();
    void report_unused_answers();
    void report_model_changes();

    struct expected_alert
    {
        std::string title;
        int line = 0;
    };

    std::string script_name;
    std::string script_folder;
    std::string lib_dir;
    std::ostream& out_;
    std::ostream& err;
    vqhost::addon_loader loader_;
    std::deque<expected_alert> expected_alerts;
    std::deque<expected_alert> expected_dialogs;
    std::vector<int> alert_answer_lines;  // per queued answer
    std::vector<int> dialog_action_lines; // per queued action
    std::size_t scripted_alerts_seen = 0;
    int current_line = 0;
    std::size_t undo_reported = 0;
    std::vector<std::size_t> nested_reported; // per undo step
    std::size_t errors_reported = 0;
    bool failed = false;                // a command failed: the run stops
    bool dialog_manager_failed = false; // the run goes on, the exit code says it
};
} // namespace hostprog
