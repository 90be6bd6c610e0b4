#pragma once
// One run of a session script against the loaded add-on, with the transcript of what it did.
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "host/addon_loader.h"
#include "host/script.h"

class session : public vqhost::dg_observer
{
  public:
    session(std::string script_name, std::string default_lib_dir, std::ostream& out, std::ostream& err);
    // Runs the checked lines; answers the program's exit code (0: the script ran through cleanly).
    int run(const std::vector<vqhost::script_line>& lines);

    void on_alert(const vqhost::dg_alert_record& alert) override;
    void on_dialog(const vqhost::dg_dialog_record& dialog) override;
    void on_error(const std::string& message) override;

  private:
    bool execute(const std::vector<std::string>& words); // false after a runtime error
    bool fail(const std::string& message);               // reports at the current line, answers false
    bool fire_project_event(std::uint32_t event_id, std::int32_t parameter);
    bool project_command(const std::vector<std::string>& words);
    bool menu_command(const std::vector<std::string>& words);
    bool show(const std::string& what);
    bool module_data_command(const std::vector<std::string>& words);
    bool save_old_format(const std::vector<std::string>& words);
    bool merge_command(const std::vector<std::string>& words);
    // The bytes of a file named relative to the script's folder (or absolute); false when unreadable.
    bool read_block_file(const std::string& name, std::string& bytes);
    bool put_file(const std::string& virtual_path, const std::string& local_name);
    void print_menus();
    void report_model_changes();

    std::string script_name;
    std::string default_lib_dir;
    std::ostream& out;
    std::ostream& err;
    vqhost::addon_loader loader;
    std::deque<std::string> expected_alerts;
    int current_line = 0;
    std::size_t undo_reported = 0;
    bool undo_open_reported = false;
    std::size_t errors_reported = 0;
    bool failed = false;
};
