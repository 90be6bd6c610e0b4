// Files of the file library over the sandbox.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "IO/file.h"
#include "IO/sandbox.h"
#include "io_sandbox.h"

namespace IO
{
using vqhost::io::entry_kind;

// Checks the location without opening it and keeps the verdict in status. A missing file passes
// with IgnoreWhenNotFound, but a folder or other entry is an error either way.
File::File(const Location& location, OnNotFound not_found) : location(location)
{
    std::string path;
    status = vqhost::io::disk_path(location, &path);
    if (status == ERR_NOT_FOUND && not_found == IgnoreWhenNotFound)
        status = NoError; // no such drive
    if (status != NoError)
        return;
    switch (vqhost::io::kind_of(path))
    {
    case entry_kind::file:
        break;
    case entry_kind::none:
        status = not_found == IgnoreWhenNotFound ? NoError : ERR_NOT_FOUND;
        break;
    case entry_kind::folder:
        status = ERR_WRONG_TYPE;
        break;
    case entry_kind::other:
        status = ERR_ACCESS_DENIED;
        break;
    }
}

File::~File()
{
    // Closes without the flush that Close does, and any error is lost; a writer that needs to know
    // the outcome calls Close first.
    if (fd >= 0)
        ::close(fd);
}

GSErrCode File::Open(OpenMode open_mode, AccessDeniedTreatment)
{
    // Reopening ends the earlier session first, and an error from that Close is not passed on.
    if (fd >= 0)
        Close();
    // An error found by the constructor is permanent for this object: Open keeps returning it even
    // if the file appears later.
    if (status != NoError)
        return status;
    // No mode adds O_CREAT, so Open never creates a file. O_NOFOLLOW makes the open fail if the
    // last path component is a symbolic link.
    int flags = O_CLOEXEC | O_NOFOLLOW;
    switch (open_mode)
    {
    case ReadMode:
        flags |= O_RDONLY;
        break;
    case WriteMode:
        flags |= O_WRONLY;
        break;
    case WriteEmptyMode:
        // O_TRUNC empties the file inside the open call itself, so the stop must be tested before
        // that.
        if (vqhost::file_writes_stopped())
            return ERR_DISK; // emptying is a write
        flags |= O_WRONLY | O_TRUNC;
        break;
    case ReadWriteMode:
        flags |= O_RDWR;
        break;
    case AppendMode:
        flags |= O_WRONLY | O_APPEND;
        break;
    default:
        return ERR_BAD_PARAM;
    }
    // The path is looked at again: the entry may have changed since the object was made.
    std::string path;
    const GSErrCode err = vqhost::io::disk_path(location, &path);
    if (err != NoError)
        return err;
    const entry_kind kind = vqhost::io::kind_of(path);
    if (kind == entry_kind::none)
        return ERR_NOT_FOUND;
    if (kind == entry_kind::folder)
        return ERR_WRONG_TYPE;
    if (kind != entry_kind::file)
        return ERR_ACCESS_DENIED;
    // Write protection holds for every user, also for one the disk would let through.
    if (open_mode != ReadMode && vqhost::io::is_write_protected(path))
        return ERR_ACCESS_DENIED;
    const int opened = ::open(path.c_str(), flags);
    if (opened < 0)
        return vqhost::io::from_errno(errno);
    // The members change only after a successful open, so after a failure the object stays closed.
    fd = opened;
    mode = open_mode;
    return NoError;
}

GSErrCode File::Close()
{
    if (fd < 0)
        return ERR_NOT_OPEN;
    // The descriptor is closed even when the flush fails, and the first error is the one returned.
    // Afterwards fd is -1 whatever happened, so a second Close answers ERR_NOT_OPEN instead of
    // closing a number that may belong to another file.
    GSErrCode err = NoError;
    if (allows_writing() && vqhost::io::flush_to_disk(fd) != 0)
        err = vqhost::io::from_errno(errno);
    if (::close(fd) != 0 && err == NoError)
        err = vqhost::io::from_errno(errno);
    fd = -1;
    return err;
}

GSErrCode File::ReadBin(char* buffer, std::uint32_t count, std::uint32_t* bytes_read)
{
    if (bytes_read != nullptr)
        *bytes_read = 0;
    if (fd < 0)
        return ERR_NOT_OPEN;
    if (!allows_reading())
        return ERR_WRONG_MODE;
    // A count of 0 succeeds even with a null buffer or at the end of the file.
    if (count == 0)
        return NoError;
    if (buffer == nullptr)
        return ERR_BAD_PARAM;
    std::uint32_t done = 0;
    // One read may return fewer bytes than asked, so the loop goes on until count is reached, the
    // file ends or an error occurs. A call interrupted by a signal is repeated.
    while (done < count)
    {
        const ssize_t n = ::read(fd, buffer + done, count - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            if (bytes_read != nullptr)
                *bytes_read = done;
            return vqhost::io::from_errno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<std::uint32_t>(n);
    }
    if (bytes_read != nullptr)
        *bytes_read = done;
    // A short read is reported as an error, but its bytes are valid: asking for 100 with 30 left
    // stores 30 in bytes_read and returns ERR_END_OF_FILE.
    return done == count ? NoError : ERR_END_OF_FILE;
}

GSErrCode File::WriteBin(const char* buffer, std::uint32_t count)
{
    if (fd < 0)
        return ERR_NOT_OPEN;
    // The mode is tested before the count, so even an empty write fails on a file opened for
    // reading.
    if (!allows_writing())
        return ERR_WRONG_MODE;
    if (count == 0)
        return NoError;
    if (buffer == nullptr)
        return ERR_BAD_PARAM;
    return vqhost::io::write_all(fd, buffer, count);
}

GSErrCode File::GetDataLength(std::uint64_t* length) const
{
    if (length == nullptr)
        return ERR_BAD_PARAM;
    if (fd < 0)
        return ERR_NOT_OPEN;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return vqhost::io::from_errno(errno);
    *length = static_cast<std::uint64_t>(info.st_size);
    return NoError;
}

GSErrCode File::SetDataLength(std::uint64_t length)
{
    if (fd < 0)
        return ERR_NOT_OPEN;
    if (!allows_writing())
        return ERR_WRONG_MODE;
    // off_t is signed, so a larger length would turn negative in the cast below.
    if (length > static_cast<std::uint64_t>(INT64_MAX))
        return ERR_BAD_PARAM;
    if (vqhost::file_writes_stopped())
        return ERR_DISK;
    // Growing the file fills the new part with zeros. The position does not move, so after
    // shrinking it can lie beyond the end.
    if (::ftruncate(fd, static_cast<off_t>(length)) != 0)
        return vqhost::io::from_errno(errno);
    return NoError;
}

GSErrCode File::Seek(SeekOrigin origin, std::int64_t offset)
{
    if (fd < 0)
        return ERR_NOT_OPEN;
    int whence = SEEK_SET;
    switch (origin)
    {
    case FromStart:
        whence = SEEK_SET;
        break;
    case FromCurrent:
        whence = SEEK_CUR;
        break;
    case FromEnd:
        whence = SEEK_END;
        break;
    default:
        return ERR_BAD_PARAM;
    }
    // EINVAL here means the target would lie before the start of the file, which is the caller's
    // mistake. A target past the end is accepted. In AppendMode writes still go to the end,
    // wherever Seek has moved.
    if (::lseek(fd, static_cast<off_t>(offset), whence) < 0)
        return errno == EINVAL ? ERR_BAD_PARAM : vqhost::io::from_errno(errno);
    return NoError;
}

GSErrCode File::GetPosition(std::uint64_t* position) const
{
    if (position == nullptr)
        return ERR_BAD_PARAM;
    if (fd < 0)
        return ERR_NOT_OPEN;
    // Moving by 0 from the current place changes nothing and returns the position.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0)
        return vqhost::io::from_errno(errno);
    *position = static_cast<std::uint64_t>(at);
    return NoError;
}

namespace
{
// The disk path of the existing file at `location`.
GSErrCode existing_file(const Location& location, std::string* path)
{
    return vqhost::io::existing_entry(location, entry_kind::file, path);
}

// Protecting removes the write bit for owner, group and others, while clearing gives it back to
// the owner alone. Mode 0664 becomes 0444 and then 0644, so the group's bit is not restored.
GSErrCode change_write_bits(const Location& location, bool protect)
{
    std::string path;
    const GSErrCode err = existing_file(location, &path);
    if (err != NoError)
        return err;
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return vqhost::io::from_errno(errno);
    const mode_t bits =
        protect ? info.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH) : info.st_mode | S_IWUSR;
    // st_mode also carries the file type; the mask keeps just the permission and special bits that
    // chmod takes.
    if (::chmod(path.c_str(), bits & 07777) != 0)
        return vqhost::io::from_errno(errno);
    return NoError;
}
} // namespace

GSErrCode File::GetTypeInfo(FileTypeInfo* info) const
{
    if (info == nullptr)
        return ERR_BAD_PARAM;
    std::string path;
    // Works from the location rather than the descriptor, so the file need not be open, and it is
    // looked up anew on each call.
    const GSErrCode err = existing_file(location, &path);
    if (err != NoError)
        return err;
    *info = vqhost::io::type_info_of(path);
    return NoError;
}

GSErrCode File::SetTypeInfo(const FileTypeInfo& info)
{
    std::string path;
    const GSErrCode err = existing_file(location, &path);
    if (err != NoError)
        return err;
    // Type information counts as part of the file, so a write-protected file refuses the change
    // just as Open refuses the writing modes.
    if (vqhost::io::is_write_protected(path))
        return ERR_ACCESS_DENIED;
    vqhost::io::set_type_info(path, info);
    return NoError;
}

GSErrCode File::IsWriteProtected(bool* is_protected) const
{
    if (is_protected == nullptr)
        return ERR_BAD_PARAM;
    std::string path;
    const GSErrCode err = existing_file(location, &path);
    if (err != NoError)
        return err;
    *is_protected = vqhost::io::is_write_protected(path);
    return NoError;
}

// Permissions are checked when a file is opened, so a descriptor already open for writing keeps
// working after this call.
GSErrCode File::SetWriteProtection()
{
    return change_write_bits(location, true);
}

GSErrCode File::ClearWriteProtection()
{
    return change_write_bits(location, false);
}
} // namespace IO
