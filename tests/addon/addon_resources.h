/*
 * Reads the .rc and .png files below the source tree's resources folder into memory and registers
 * them as one module that lasts as long as the loading object. A second class owns such a loader,
 * makes its module the framework's own and puts the earlier one back at its end. The module refers
 * to bytes held in the loader's vectors, so these must stay unchanged until it is unregistered.
 */
#pragma once
// The add-on's resources/ folder registered with the stand-in's resource manager as one module, as
// the built add-on registers it, for tests that show the add-on's own texts.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GS/resources.h"
#include "framework/core/own_resources.h"

class addon_resources
{
  public:
    addon_resources()
    {
        namespace fs = std::filesystem;
        const fs::path root = fs::path(VQ_SOURCE_DIR) / "resources";
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() &&
                (entry.path().extension() == ".rc" || entry.path().extension() == ".png"))
            {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                names.push_back(fs::relative(entry.path(), root).generic_string());
                contents.push_back(bytes.str());
            }
        // The pointers are taken after both vectors have stopped growing; a later push_back could
        // move the strings and leave earlier pointers dangling.
        for (std::size_t i = 0; i < names.size(); ++i)
            files.push_back({names[i].c_str(), reinterpret_cast<const unsigned char*>(contents[i].c_str()),
                             contents[i].size()});
        module = RSRegisterModule("resource-strings-test.apx", files.data(), files.size());
    }
    // The body runs before the members are destroyed, so the bytes outlive the registration.
    ~addon_resources() { RSUnregisterModule(module); }
    addon_resources(const addon_resources&) = delete;
    addon_resources& operator=(const addon_resources&) = delete;
    GSResModule module;

  private:
    std::vector<std::string> names, contents;
    std::vector<vq_embedded_file> files;
};

// Makes the add-on's resources its own module while it lives.
class own_addon_resources
{
  public:
    own_addon_resources() : saved(Archi_frame::get_own_resource_module())
    {
        Archi_frame::set_own_resource_module(resources.module);
    }
    // The earlier module is back in place before the member below unregisters the current one.
    ~own_addon_resources() { Archi_frame::set_own_resource_module(saved); }
    own_addon_resources(const own_addon_resources&) = delete;
    own_addon_resources& operator=(const own_addon_resources&) = delete;

  private:
    addon_resources resources;
    GSResModule saved;
};
