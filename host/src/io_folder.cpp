// Folders of the file library over the sandbox.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "IO/folder.h"
#include "IO/sandbox.h"
#include "io_sandbox.h"

namespace IO
{
using vqhost::io::entry_kind;

namespace
{
// The disk path of the folder, checked again: entries may change while a Folder object lives.
GSErrCode folder_path(const Location& location, GSErrCode status, std::string* path)
{
    // A refusal kept from the constructor is answered before the disk is touched.
    if (status != NoError)
        return status;
    return vqhost::io::existing_entry(location, entry_kind::folder, path);
}

// The disk path of the entry `name` in the folder.
GSErrCode entry_path(const Location& location, GSErrCode status, const Name& name, std::string* entry)
{
    std::string folder;
    const GSErrCode err = folder_path(location, status, &folder);
    // child_path refuses links and devices, so a caller that goes on holds the path of a file, a
    // folder or nothing.
    return err != NoError ? err : vqhost::io::child_path(folder, name, entry);
}

// Copies in blocks of up to 64 KiB. The bytes go through write_all, so the simulated disk limit
// and a stop of writes apply here too. After a failure a partial target may remain, which the
// caller removes.
GSErrCode copy_content(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return vqhost::io::from_errno(errno);
    // O_EXCL makes the open fail if the name was taken since temporary_beside looked, so no
    // existing file is overwritten.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (out < 0)
    {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(in);
        return vqhost::io::from_errno(error);
    }
    GSErrCode err = NoError;
    char buffer[65536];
    while (err == NoError)
    {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        // A signal came before any byte was read, so the read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = vqhost::io::from_errno(errno);
        // Zero is the end of the file; a negative count has set err just above.
        if (n <= 0)
            break;
        err = vqhost::io::write_all(out, buffer, static_cast<std::uint64_t>(n));
    }
    // Flushed before the caller links the file to its final name, so that the name does not appear
    // ahead of its content.
    if (err == NoError && vqhost::io::flush_to_disk(out) != 0)
        err = vqhost::io::from_errno(errno);
    ::close(in);
    // Delayed write errors can surface at close. An earlier error takes precedence over this one.
    if (::close(out) != 0 && err == NoError)
        err = vqhost::io::from_errno(errno);
    return err;
}

// Gives `from` the name `to` unless `to` is taken: a hard link cannot replace, so it is the
// no-replace form of a rename.
GSErrCode rename_no_replace(const std::string& from, const std::string& to)
{
    // link fails with EEXIST when the target exists, which becomes ERR_EXISTS even if the entry
    // appeared after the caller's own check.
    if (::link(from.c_str(), to.c_str()) != 0)
        return vqhost::io::from_errno(errno);
    ::unlink(from.c_str());
    return NoError;
}
} // namespace

Folder::Folder(const Location& location, OnNotFound not_found) : location(location)
{
    std::string path;
    status = folder_path(location, NoError, &path);
    // With IgnoreWhenNotFound the object stays usable: its methods look again through folder_path
    // and answer ERR_NOT_FOUND until the folder exists.
    if (status == ERR_NOT_FOUND && not_found == IgnoreWhenNotFound)
        status = NoError;
}

// Takes a snapshot of the folder, closes the directory, then sorts and reports. The callback can
// therefore create or delete entries without disturbing readdir, but it may be told of an entry it
// has just removed.
GSErrCode Folder::Enumerate(EnumCallback callback, void* user_data) const
{
    if (callback == nullptr)
        return ERR_BAD_PARAM;
    std::string path;
    const GSErrCode err = folder_path(location, status, &path);
    if (err != NoError)
        return err;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr)
        return vqhost::io::from_errno(errno);
    std::vector<std::pair<Name, bool>> entries;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string disk_name = entry->d_name;
        if (disk_name == "." || disk_name == "..")
            continue;
        Name name;
        // Names that a Name cannot hold are left out of the listing, as links and devices are
        // below.
        if (!vqhost::io::from_disk_name(disk_name, &name))
            continue;
        const entry_kind kind = vqhost::io::kind_of(path + "/" + disk_name);
        if (kind == entry_kind::file || kind == entry_kind::folder)
            entries.emplace_back(name, kind == entry_kind::folder);
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A callback that returns false ends the walk; the result is still NoError.
    for (const auto& [name, is_folder] : entries)
        if (!callback(*this, name, is_folder, user_data))
            break;
    return NoError;
}

GSErrCode Folder::GetEntryType(const Name& name, EntryType* type) const
{
    if (type == nullptr)
        return ERR_BAD_PARAM;
    std::string entry;
    const GSErrCode err = entry_path(location, status, name, &entry);
    if (err != NoError)
        return err;
    switch (vqhost::io::kind_of(entry))
    {
    case entry_kind::file:
        *type = FileEntry;
        return NoError;
    case entry_kind::folder:
        *type = FolderEntry;
        return NoError;
    // entry_path has already refused links and devices, so what normally arrives here is a missing
    // entry.
    default:
        return ERR_NOT_FOUND;
    }
}

// Makes an empty file. O_EXCL turns an existing entry of that name into ERR_EXISTS instead of
// opening it.
GSErrCode Folder::CreateFile(const Name& name)
{
    if (vqhost::file_writes_stopped())
        return ERR_DISK;
    std::string entry;
    const GSErrCode err = entry_path(location, status, name, &entry);
    if (err != NoError)
        return err;
    const int fd = ::open(entry.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return vqhost::io::from_errno(errno);
    ::close(fd);
    // Type information is keyed by path, so a record left by an earlier file of this name must not
    // pass to the new one.
    vqhost::io::forget_type_info(entry);
    return NoError;
}

GSErrCode Folder::CreateFolder(const Name& name)
{
    if (vqhost::file_writes_stopped())
        return ERR_DISK;
    std::string entry;
    const GSErrCode err = entry_path(location, status, name, &entry);
    if (err != NoError)
        return err;
    if (::mkdir(entry.c_str(), 0777) != 0)
        return vqhost::io::from_errno(errno);
    return NoError;
}

// Removes a file or an empty folder. The two unnamed parameters have no effect.
GSErrCode Folder::Delete(const Name& name, std::int32_t, AccessDeniedTreatment)
{
    std::string entry;
    const GSErrCode err = entry_path(location, status, name, &entry);
    if (err != NoError)
        return err;
    switch (vqhost::io::kind_of(entry))
    {
    case entry_kind::file:
        // unlink needs write permission on the folder, not on the file, so without this check a
        // read-only file could be deleted.
        if (vqhost::io::is_write_protected(entry))
            return ERR_ACCESS_DENIED;
        if (::unlink(entry.c_str()) != 0)
            return vqhost::io::from_errno(errno);
        vqhost::io::forget_type_info(entry);
        return NoError;
    case entry_kind::folder:
        // POSIX lets rmdir report a folder with content as EEXIST or ENOTEMPTY; both end as
        // ERR_NOT_EMPTY.
        if (::rmdir(entry.c_str()) != 0)
            return vqhost::io::from_errno(errno == EEXIST ? ENOTEMPTY : errno);
        return NoError;
    default:
        return ERR_NOT_FOUND;
    }
}

// Copies one file, within this folder or to another, and takes its type information along. An
// existing target is refused, so copying a file onto itself gives ERR_EXISTS.
GSErrCode Folder::Copy(const Name& source, Folder& destination, const Name& destination_name)
{
    if (vqhost::file_writes_stopped())
        return ERR_DISK;
    std::string from, to;
    GSErrCode err = entry_path(location, status, source, &from);
    if (err == NoError)
        err = entry_path(destination.location, destination.status, destination_name, &to);
    if (err != NoError)
        return err;
    const entry_kind kind = vqhost::io::kind_of(from);
    if (kind != entry_kind::file)
        return kind == entry_kind::folder ? ERR_WRONG_TYPE : ERR_NOT_FOUND;
    // An early answer that saves the copying; rename_no_replace settles the matter when the name
    // is really taken.
    if (vqhost::io::kind_of(to) != entry_kind::none)
        return ERR_EXISTS;
    // Copied beside the target first, so that a failed copy leaves no half file of that name.
    const std::string temporary = vqhost::io::temporary_beside(to);
    err = copy_content(from, temporary);
    if (err == NoError)
        err = rename_no_replace(temporary, to);
    if (err != NoError)
    {
        ::unlink(temporary.c_str());
        return err;
    }
    vqhost::io::copy_type_info(from, to);
    return NoError;
}

GSErrCode Folder::Rename(const Name& from, const Name& to, bool replace_existing)
{
    std::string path, old_path, new_path;
    GSErrCode err = folder_path(location, status, &path);
    if (err == NoError)
        err = vqhost::io::child_path(path, from, &old_path);
    if (err == NoError)
        err = vqhost::io::child_path(path, to, &new_path);
    if (err != NoError)
        return err;
    const entry_kind kind = vqhost::io::kind_of(old_path);
    if (kind != entry_kind::file)
        return kind == entry_kind::folder ? ERR_WRONG_TYPE : ERR_NOT_FOUND;
    // Placed after the kind check, so renaming a missing file to itself is still ERR_NOT_FOUND. It
    // also keeps equal paths away from move_type_info, which would erase the record.
    if (from == to)
        return NoError;
    switch (vqhost::io::kind_of(new_path))
    {
    case entry_kind::none:
        err = rename_no_replace(old_path, new_path);
        break;
    case entry_kind::file:
        if (!replace_existing)
            return ERR_EXISTS;
        // rename does not look at the mode of the file it replaces, so the protection is checked
        // here.
        if (vqhost::io::is_write_protected(new_path))
            return ERR_ACCESS_DENIED;
        // rename swaps the target in one step, with no moment at which the name is missing.
        err = ::rename(old_path.c_str(), new_path.c_str()) == 0 ? NoError : vqhost::io::from_errno(errno);
        break;
    default:
        return ERR_WRONG_TYPE;
    }
    if (err != NoError)
        return err;
    // The target's old record goes as well: a source without type information leaves the target
    // without any.
    vqhost::io::move_type_info(old_path, new_path);
    return NoError;
}
} // namespace IO
