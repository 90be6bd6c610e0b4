#pragma once
// A plain key=value settings file, the older form of the tools settings. The file is held as its
// lines, comments and blank lines included; lookups parse the lines each time and saving writes them
// back. Keys compare without regard to letter case; there are no sections. Nothing here shows a
// message.
#include <cstdint>
#include <string>

#include "framework/io/string_list.h"

namespace IO
{
class Location;
}

namespace Archi_frame
{
class ini_file
{
  public:
    ini_file() = default;
    // The file of that name in the "Add-Ons" folder of the host's folder (special location 2).
    explicit ini_file(const std::string& file_name);
    explicit ini_file(const IO::Location& location);
    ini_file(const ini_file& other) = default;
    ini_file& operator=(const ini_file& other) = default;
    ~ini_file() = default;

    // The path of the file that was read; empty when none could be opened.
    std::string get_path() const { return path; }

    bool has_key(const std::string& key) const;
    std::string get_string(const std::string& key, const std::string& default_value) const;
    // From line `cursor` on; the cursor is left at the matching line (a second call finds it
    // again), or at the number of lines when there is none.
    void get_string(std::string& value, std::int32_t& cursor, const std::string& key,
                    const std::string& default_value) const;
    // The default unless the value is an integer text (digits, an optional leading '-').
    std::int32_t get_int(std::int32_t& cursor, const std::string& key, std::int32_t default_value) const;
    // The default unless the value is a numeric text (digits, '.', an optional leading '-').
    double get_real(std::int32_t& cursor, const std::string& key, double default_value) const;

    // Value lines: not empty after trimming and not begun by ';'.
    std::int32_t value_line_count() const;
    // Key and value of the value line numbered n from 0; false (both untouched) when there is none.
    bool get_entry(std::int32_t n, std::string& key, std::string& value) const;
    // Replaces the first value line of the key in its place, or appends one: "key=value".
    void set_value(const std::string& key, const std::string& value);
    // Writes every line followed by CR LF, replacing the file's content; false when the file
    // cannot be opened or written (its former content then stays whole).
    [[nodiscard]] bool save();

    const string_list& get_lines() const { return lines; }

  private:
    void read(const IO::Location& location);

    string_list lines;
    std::string path;
};
} // namespace Archi_frame
