#pragma once
// The per-user language file "Vantrel_Language.xml": the languages on offer, the default and the
// current language of the user interface, and a show-on-startup flag. Read from the per-user folder
// or, when there is none there, from beside the add-on; written by hand, always to the per-user
// folder. When it cannot be read the language falls back to English.
#include <string>
#include <vector>

namespace Archi_frame
{
class xml_node;

class language_file
{
  public:
    // Starts unloaded and loads at once.
    language_file();
    language_file(const language_file&) = delete;
    language_file& operator=(const language_file&) = delete;
    ~language_file() = default;

    // True once the file has been read; after that it answers at once and never reads again.
    bool load();
    bool read();
    // Takes the four known elements at any depth, by their exact names.
    bool read_element(const xml_node& node);
    // Writes the fields to the per-user file; false when it cannot be created or written.
    [[nodiscard]] bool save();
    // English throughout (appended to the list as it is), then saved.
    void set_defaults();
    // Makes `language` current when it is on offer (compared trimmed, with case) and saves.
    [[nodiscard]] bool change_language(const std::u16string& language);

    // Full paths of the file; the empty text when the host cannot give them. The per-user folders
    // are created on the way.
    std::u16string user_folder_path() const;
    std::u16string addon_folder_path() const;

    void show_error(const std::string& message) const;

    // Each appends its lines of the file's layout to `out`.
    void write_header(std::u16string& out) const;
    void write_available_languages(std::u16string& out) const;
    void write_available_language(std::u16string& out, const std::u16string& language) const;
    void write_default_language(std::u16string& out) const;
    void write_current_language(std::u16string& out) const;
    void write_show_on_startup(std::u16string& out) const;
    void write_footer(std::u16string& out) const;

    // The current language after a successful load, else the empty text (English resources).
    std::u16string get_ui_language() { return load() ? current_language : std::u16string(); }

    const std::vector<std::u16string>& get_available_languages() const { return available_languages; }
    const std::u16string& get_current_language() const { return current_language; }
    const std::u16string& get_default_language() const { return default_language; }
    bool get_show_on_startup() const { return show_on_startup; }
    bool is_loaded() const { return loaded; }

  private:
    std::vector<std::u16string> available_languages;
    std::u16string current_language;
    std::u16string default_language;
    std::u16string user_path;
    std::u16string addon_path;
    bool show_on_startup = true;
    bool loaded = false;
};

// The file's name.
extern const char* const language_file_name;
} // namespace Archi_frame
