#pragma once
// The project's font names grouped into families and variants, as the font pop-ups list them, and
// the split of a font name into its base name and character set.
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace Archi_frame
{
// The font families (by name, byte by byte) and the enumeration state.
class font_name_list
{
  public:
    // Files the name under the leading words it shares with its neighbours; answers how many
    // words it shares with `next_name`.
    std::int32_t file_by_words(const std::string& name, const std::string& next_name,
                               std::int32_t previous_shared);
    // Files the name under its base name, with its character set as the variant.
    void add_font_with_charset(const std::string& name);
    void to_start();
    bool next_name(std::string& name, bool full);
    std::set<std::string> variants_of(const std::string& family) const;
    const std::map<std::string, std::set<std::string>>& get_families() const { return families; }

  private:
    void add(const std::string& family, const std::string& variant) { families[family].insert(variant); }

    std::map<std::string, std::set<std::string>> families;
    std::set<std::string> variants;
    std::map<std::string, std::set<std::string>>::const_iterator family_cursor = families.end();
    std::set<std::string>::const_iterator variant_cursor = variants.end();
};

// Cuts a trailing character-set name (and its separator) off the font name; "Other" when there is
// none. Always true.
bool split_charset(std::string& font_name, std::string& charset);

} // namespace Archi_frame
