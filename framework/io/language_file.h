#pragma once
// The user's interface language. Until the per-user language file is read, the language is the
// host's own UI language setting.
#include <string>

namespace Archi_frame
{
class language_file
{
  public:
    language_file() = default;
    // Loads the language; false when it cannot be had (the language then stays empty: English).
    bool load();
    const std::u16string& get_ui_language() const { return ui_language; }

  private:
    std::u16string ui_language;
};
} // namespace Archi_frame
