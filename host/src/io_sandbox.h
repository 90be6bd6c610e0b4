#pragma once
// Internal helpers of the file library: from locations to files on disk inside the sandbox.
#include <cstdint>
#include <string>

#include "IO/file.h"
#include "IO/location.h"

namespace vqhost::io
{
enum class entry_kind
{
    none,
    file,
    folder,
    other // links, devices, pipes: never used
};

// The disk path of `location`: NoError, ERR_BAD_LOCATION, ERR_NOT_FOUND (no such drive) or
// ERR_ACCESS_DENIED (a link on the way). Names below a missing folder are not checked.
GSErrCode disk_path(const IO::Location& location, std::string* path);
// The disk path of `name` inside the folder `folder_path`; ERR_BAD_LOCATION for an invalid name,
// ERR_ACCESS_DENIED when the entry is a link.
GSErrCode child_path(const std::string& folder_path, const IO::Name& name, std::string* path);
entry_kind kind_of(const std::string& path);
// The disk path of `location` when an entry of kind `wanted` (a file or a folder) stands there:
// ERR_NOT_FOUND without one, ERR_WRONG_TYPE for the other kind, ERR_ACCESS_DENIED for anything else.
GSErrCode existing_entry(const IO::Location& location, entry_kind wanted, std::string* path);
GSErrCode from_errno(int error);
std::string to_disk_name(const IO::Name& name);
// False for names that are not UTF-8 or not valid local names.
bool from_disk_name(const std::string& disk_name, IO::Name* name);

bool is_write_protected(const std::string& path);
// A name beside `path` that is free now, for a file written before it takes the place of another.
std::string temporary_beside(const std::string& path);

// Writes of the file library go through here, so that a full disk can be simulated.
GSErrCode write_all(int fd, const char* data, std::uint64_t size);
// fsync, its time added to what flush_seconds answers.
int flush_to_disk(int fd);

// Type information, kept for the life of the process by disk path.
IO::FileTypeInfo type_info_of(const std::string& path);
void set_type_info(const std::string& path, const IO::FileTypeInfo& info);
void forget_type_info(const std::string& path);
void copy_type_info(const std::string& from, const std::string& to);
void move_type_info(const std::string& from, const std::string& to);
} // namespace vqhost::io
