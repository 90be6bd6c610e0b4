#pragma once
// Fixture for the settings files: a fresh sandbox for the host's disks, the host's function table
// bound and the dialog manager's alert log cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "framework/core/host_binding.h"
#include "host/api.h"
#include "host/project.h"
#include "support/file_sandbox.h"

class settings_test : public file_sandbox_test
{
  protected:
    void SetUp() override
    {
        file_sandbox_test::SetUp();
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::model().reset();
        vqhost::dg_reset();
    }
    void TearDown() override
    {
        vqhost::dg_reset();
        file_sandbox_test::TearDown();
    }

    // The per-user folder and the folder that holds the add-on file, as virtual paths.
    static constexpr const char* user_folder =
        "C:\\Users\\User\\AppData\\Roaming\\Graphisoft\\VantrelTools\\ArchiCAD 14\\";
    static constexpr const char* addon_folder = "C:\\Program Files\\Host\\Add-Ons\\VantrelTools\\";

    static const std::vector<vqhost::dg_alert_record>& alerts() { return vqhost::dg_alert_log(); }
    // "title: text" of every alert so far.
    static std::vector<std::string> alert_texts()
    {
        std::vector<std::string> texts;
        for (const vqhost::dg_alert_record& a : alerts())
            texts.push_back(a.title + ": " + a.large_text);
        return texts;
    }
};
