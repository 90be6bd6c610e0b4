#pragma once
// The shared per-user tools settings file "VntTools.xml": the entries of the maker's add-ons under
// `Plugins`, and the shared settings `BaseHotspots` and `ZoneCategory`. The whole document is
// loaded into the XML document model, changed in memory and written back whole, always to the
// per-user folder. Used on the stack for one task: construct, load, get and set, save.
#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{
class xml_node;

class tools_settings_file
{
  public:
    tools_settings_file();
    tools_settings_file(const tools_settings_file&) = delete;
    tools_settings_file& operator=(const tools_settings_file&) = delete;
    ~tools_settings_file();

    // Reads the per-user file, else the file beside the add-ons, else starts a new document with
    // the root `Vantrel`. False (no document; an alert when `show_errors`) when the file found
    // cannot be read.
    [[nodiscard]] bool load(bool show_errors);
    // Writes the whole document to the per-user file. True without a document (nothing written);
    // false when writing failed (an alert when `show_errors`).
    [[nodiscard]] bool save(bool show_errors);

    // The add-on's entry under `Plugins`, named by `short_name`; false without a document. Names
    // that cannot stand as element names (the short name, a zone category key) are refused with
    // false, since a file holding them could never be read again.
    bool set_plugin(const std::u16string& short_name, const std::u16string& name, const std::u16string& mdid,
                    const std::u16string& mdid_base, const std::u16string& version,
                    const std::u16string& release_id);
    bool set_base_hotspots(std::int32_t value);
    // 1 when there is no document, no value or no integer text.
    std::int32_t get_base_hotspots() const;
    bool set_zone_category(const std::u16string& key, const std::u16string& value);
    // The value trimmed at both ends; false when there is none.
    bool get_zone_category(const std::string& key, std::string& value) const;

    // Narrow path texts. The per-user one creates its folders on the way.
    std::string user_file_path() const;
    std::string addon_file_path() const;

    const xml_node* get_document() const { return root.get(); }

  private:
    // The narrow worker of set_plugin: answers the entry element, or null without a document or for
    // a short name that is no element name.
    xml_node* set_plugin_entry(const std::string& short_name, const std::string& name,
                               const std::string& mdid, const std::string& mdid_base,
                               const std::string& version, const std::string& release_id);
    void show_alert(const std::string& text) const;

    std::unique_ptr<xml_node> root;
};
} // namespace Archi_frame
