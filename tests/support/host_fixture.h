#pragma once
// End-to-end fixture: a fresh host model, dialog manager and sandbox folder for the host's disks
// (holding an English per-user language file), the real add-on loaded from the build folder through
// the host's loader, and the host's firing functions and journals for assertions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "host/addon_loader.h"
#include "host/project.h"
#include "support/file_sandbox.h"

class host_session : public file_sandbox_test
{
  protected:
    // Resets the model and the DG logs, makes a fresh sandbox with an English language file, calls
    // before_load(), then loads the add-on when load_in_setup() says so (the default); a failed load
    // fails the test.
    void SetUp() override;
    // Unloads the add-on when it is still loaded (a failing FreeData fails the test), then removes
    // the sandbox.
    void TearDown() override;

    // The per-user files the add-on reads and writes, as virtual paths.
    static const std::string language_file_path;
    static const std::string tools_settings_path;
    // Writes the per-user language file as the add-on itself writes it, with English and German on
    // offer and `current` as the current language.
    void write_language_file(const std::string& current) const;
    void remove_language_file() const;

    // Hooks for derived fixtures: settings that must be in place before the add-on loads
    // (language, server flag, toolbox), and whether SetUp loads at all.
    virtual void before_load() {}
    virtual bool load_in_setup() const { return true; }

    vqhost::host_model& host() { return vqhost::model(); }
    vqhost::addon_loader& loader() { return the_loader; }
    vqhost::addon_loader::outcome load(); // from VQ_BIN_DIR
    bool unload() { return the_loader.unload(); }

    // ---- firing, as the user or the host would
    GSErrCode pick_menu(const std::string& path, const std::string& item)
    {
        return host().fire_menu_command(path, item);
    }
    GSErrCode pick_menu(std::int16_t menu_id, std::int32_t item_index)
    {
        return host().fire_menu_command(menu_id, item_index);
    }
    GSErrCode project_event(std::uint32_t event_id, std::int32_t parameter = 0)
    {
        return host().fire_project_event(event_id, parameter);
    }
    // Opens a project as the host does: a project event 0x4, then 0x400000 once all input is done.
    void open_project(const std::string& name);
    // Closes the current project: event 0x20.
    void close_project();
    GSErrCode select_element(const GS::Guid& guid, std::int32_t neig_id = 0);

    // ---- what happened
    const std::vector<std::string>& journal() { return host().journal; }
    bool journal_has(const std::string& line);
    // The journal lines that start with `prefix`, in order.
    std::vector<std::string> journal_lines(const std::string& prefix);
    const vqhost::menu_record* menu(std::int16_t id) { return host().find_menu(id); }
    const vqhost::menu_record* menu(const std::string& path);
    // Display names (UTF-8) of a menu's items.
    std::vector<std::string> menu_items(std::int16_t id);
    std::int32_t item_flags(std::int16_t id, std::int32_t index);
    const std::vector<vqhost::dg_alert_record>& alerts() { return vqhost::dg_alert_log(); }
    const std::vector<vqhost::dg_dialog_record>& dialogs() { return vqhost::dg_dialog_log(); }
    const std::vector<std::string>& dg_errors() { return vqhost::dg_errors(); }
    const std::vector<vqhost::undo_record>& undo() { return host().undo; }
    std::vector<std::string> undo_titles();

  private:
    vqhost::addon_loader the_loader;
};
