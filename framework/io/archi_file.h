#pragma once
// The framework's handle on one file or folder of the host's file system: a host location and,
// while the file is open, a host file object. Every operation answers its success (true/false,
// an empty text, -1) and raises nothing but the host's out-of-memory exception.
//
// Path texts are narrow ANSI text with the backslash as separator ("C:\Users\User\file.xml").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GS/types.h"
#include "IO/file.h"
#include "IO/location.h"

namespace Archi_frame
{
// The separator of path texts.
extern const char* const path_separator;

class Archi_file
{
  public:
    // Host open modes (IO::File::OpenMode): reading in 0 and 3, writing in 1 to 4.
    static constexpr std::uint32_t read_mode = 0;
    static constexpr std::uint32_t read_write_mode = 3;

    Archi_file(); // no location
    explicit Archi_file(const IO::Location& location);
    explicit Archi_file(const std::string& path);
    explicit Archi_file(const std::u16string& path);
    // folder, a backslash, name and, unless `no_extension`, the extension as it is given.
    Archi_file(const std::string& folder, const std::string& name, const std::string& extension,
               bool no_extension);
    // Volume references and folder ids name nothing on this platform: an empty Archi_file.
    Archi_file(std::int16_t volume, std::int32_t folder_id, const std::string& name);
    // A copy has its own location and open_mode, and no open file.
    Archi_file(const Archi_file& other);
    Archi_file& operator=(const Archi_file& other);
    virtual ~Archi_file();

    // ---- names and paths
    std::string get_path() const; // empty without location
    // The path, with a backslash appended when the location is a folder.
    bool get_path_with_separator(std::string& path) const;
    bool get_name(std::string& name) const;
    bool get_name(std::u16string& name) const;
    std::string get_base_name() const; // the last name up to its first "."
    Archi_file get_parent() const;     // without the last name (unchanged when empty)
    std::string get_parent_path() const;
    const IO::Location* get_location() const { return location.get(); }

    // ---- existence and state
    std::int32_t get_entry_type() const; // 0 file, 1 folder, -1 nothing there or unknown
    bool exists() const { return get_entry_type() == 0; }
    bool is_folder() const { return get_entry_type() == 1; }
    bool is_open() const { return file != nullptr; }

    // ---- file operations
    [[nodiscard]] bool open(std::uint32_t mode = read_write_mode); // never creates the file
    // Creates the file when nothing is there (an existing file is opened unchanged), opens it and
    // sets its type information: the code packed from the extension's text after its first ".",
    // then `type_code`.
    [[nodiscard]] bool create(std::uint32_t type_code, const std::string& extension, std::uint32_t mode = read_write_mode);
    bool close();
    // Reads `count` bytes at the current position into the handle's block, which must hold them.
    [[nodiscard]] bool read(GSHandle handle, std::uint32_t count);
    [[nodiscard]] bool get_size(std::uint32_t& size);
    // Replaces the whole content of the file with the bytes (count 0: the size of the host
    // pointer block `data`). The bytes are written to a file beside it that then takes its place,
    // so a failed write leaves the former content whole.
    [[nodiscard]] bool write_bytes(const void* data, std::int32_t count);
    [[nodiscard]] bool write_text(const std::string& text); // an empty text writes nothing and succeeds
    // Makes the bytes the whole file, written to a file beside it that then takes its place: a
    // failed write leaves the former file whole, or, where there was none, no file at all. A new
    // file gets the type information as create() sets it; the file is closed afterwards.
    [[nodiscard]] bool save_whole(std::uint32_t type_code, const std::string& extension,
                                  const std::string& bytes);
    [[nodiscard]] bool append_text(const std::string& text); // closes the file afterwards
    // One line without its end (CR or LF; after CR LF the next call gives the empty line).
    std::string read_line();
    bool get_type_info(std::uint32_t& extension_code, std::uint32_t& type_code);
    // Copies this file onto the destination's location, replacing a file there in one step.
    [[nodiscard]] bool copy_to(const Archi_file& destination) const;

    // ---- folders
    // The names of the entries: with `want_folders` every sub-folder; otherwise the files whose
    // names end with the extension (letter case ignored, a "." put in front unless it has one),
    // without their last extension. In the host's order (by name).
    std::vector<std::string> list_folder(bool want_folders, const std::string& extension) const;
    // The sub-folder of exactly that name, or an empty Archi_file.
    Archi_file get_sub_folder(const std::string& name) const;

  private:
    bool allows_writing() const { return open_mode >= 1 && open_mode <= 4; }
    bool replace_content(const char* data, std::uint32_t count);

    std::unique_ptr<IO::Location> location;
    std::unique_ptr<IO::File> file;
    std::uint32_t open_mode = read_write_mode;
};

// True unless the host reports "not found" (0x81010100) for a file object on the path.
bool file_exists(const std::string& path);
bool create_folder(const IO::Location& location);
bool create_folder_tree(const IO::Location& location);
} // namespace Archi_frame
