// The sandbox of the file library: the mapping of locations to disk paths, links refused, the
// type-information registry and the add-on's own location.
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

#include "IO/file_system.h"
#include "IO/sandbox.h"
#include "host/addon_loader.h"
#include "host/api.h"
#include "host/project.h"
#include "io_sandbox.h"

namespace vqhost
{
namespace
{
// Maps locations to paths under one root folder, keeps type information by disk path, and offers
// the checked disk operations that the file and folder classes build on. The root is the one given
// to set_file_sandbox or, at first use, a temporary folder removed at exit. The shared state sits
// in one object behind one lock that is not recursive, so a function must let go of it before it
// calls another that locks, as disk_path does. The flag that stops writes and the flush time are
// atomics outside that lock.
struct sandbox_state
{
    std::mutex lock;
    std::string root;           // absolute, no links; empty until set or first used
    std::string temporary_root; // the folder made for a process that set none; removed at exit
    std::map<std::string, IO::FileTypeInfo> type_infos;
    // Bytes that write_all may still write; -1 means no limit.
    std::int64_t disk_left = -1;
    // Kept apart from own_location, so that a bad location set on purpose is reported and not
    // replaced by the default.
    bool own_location_set = false;
    IO::Location own_location;
};

// Outside the locked state: the thread that sees a termination signal sets it while another may
// hold the lock.
std::atomic<bool> writes_stopped{false};

sandbox_state& state()
{
    static sandbox_state s;
    return s;
}

// The zero tells nftw to go on, so an entry that cannot be removed does not end the clean-up.
int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    ::remove(path);
    return 0;
}

// Registered with atexit from code that already holds the state object. The handler was thus
// registered after that object was constructed, and it runs before the object is destroyed.
void remove_temporary_root()
{
    sandbox_state& s = state();
    // FTW_DEPTH visits the content before its folder, so that remove finds the folder empty.
    // FTW_PHYS reports links themselves and does not walk into their targets. At most 16
    // directories are held open.
    if (!s.temporary_root.empty())
        nftw(s.temporary_root.c_str(), &remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// Creates the folders of a path from the top down: "/a/b" gives the partial paths "", "/a" and
// "/a/b", and the empty one is skipped.
bool make_folders(const std::string& path)
{
    std::string partial;
    std::size_t start = 0;
    while (start <= path.size())
    {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        partial = path.substr(0, end);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    struct stat info
    {
    };
    // EEXIST above is also what a plain file gives, so the end result is checked to be a folder.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the root and its drive C; answers the absolute path, or the empty text.
std::string prepare_root(const std::string& root)
{
    if (root.empty() || !make_folders(root))
        return {};
    char resolved[PATH_MAX];
    // Links in the root are resolved here once. disk_path checks the drive folder and the names
    // below it, not the root itself.
    if (::realpath(root.c_str(), resolved) == nullptr)
        return {};
    const std::string absolute = resolved;
    const std::string drive = absolute + "/C";
    if (::mkdir(drive.c_str(), 0777) != 0 && errno != EEXIST)
        return {};
    return absolute;
}

// The root in use; the caller holds the lock.
const std::string& root_locked(sandbox_state& s)
{
    // After the root was reset by an empty set_file_sandbox, the temporary folder made earlier is
    // used again.
    if (s.root.empty() && !s.temporary_root.empty())
        s.root = prepare_root(s.temporary_root);
    if (s.root.empty())
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vqhost-files-XXXXXX";
        // mkdtemp replaces the X characters inside the string's own buffer, so pattern holds the
        // real name afterwards.
        if (::mkdtemp(pattern.data()) != nullptr)
        {
            const bool first = s.temporary_root.empty();
            s.temporary_root = pattern;
            s.root = prepare_root(pattern);
            if (first)
                std::atexit(&remove_temporary_root);
        }
    }
    // May still be empty when no folder could be made; disk_path turns that into ERR_DISK.
    return s.root;
}
} // namespace

bool set_file_sandbox(const std::string& root)
{
    if (root.empty())
    {
        sandbox_state& s = state();
        std::lock_guard<std::mutex> guard(s.lock);
        // The next call that needs a root goes through root_locked and gets the temporary one.
        // Type information is dropped with the root, as its keys are paths under it.
        s.root.clear();
        s.type_infos.clear();
        return true;
    }
    // Done before the lock is taken, and a failure leaves the old root and its type information in
    // place.
    const std::string absolute = prepare_root(root);
    if (absolute.empty())
        return false;
    sandbox_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.root = absolute;
    s.type_infos.clear();
    return true;
}

std::string file_sandbox()
{
    sandbox_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return root_locked(s);
}

bool sandbox_path(const IO::Location& location, std::string* path)
{
    return path != nullptr && io::disk_path(location, path) == NoError;
}

void set_disk_full_after(std::int64_t bytes)
{
    sandbox_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Any negative number is stored as -1, the value for no limit; 0 makes the next write of at
    // least one byte fail.
    s.disk_left = bytes < 0 ? -1 : bytes;
}

void set_file_writes_stopped(bool stopped)
{
    writes_stopped.store(stopped);
}

bool file_writes_stopped()
{
    return writes_stopped.load();
}

void set_own_location(const IO::Location& location)
{
    sandbox_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.own_location_set = true;
    s.own_location = location;
}

void reset_own_location()
{
    sandbox_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.own_location_set = false;
    s.own_location = IO::Location();
}

// Answers the location that was set, or a default three names below ApplicationFolder, and creates
// the folder around it. The output is written at the end, so it stays untouched after an error.
GSErrCode get_own_location(IO::Location* location)
{
    if (location == nullptr)
        return HOST_ERR_BADPARS;
    IO::Location own;
    bool is_set = false;
    {
        // Copied under the lock, which is then released: GetSpecialLocation and CreateFolderTree
        // below reach disk_path, which takes the same lock and would block on it.
        sandbox_state& s = state();
        std::lock_guard<std::mutex> guard(s.lock);
        own = s.own_location;
        is_set = s.own_location_set;
    }
    if (!is_set)
    {
        IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &own);
        own.AppendToLocal(IO::Name("Add-Ons"));
        own.AppendToLocal(IO::Name("VantrelTools"));
        own.AppendToLocal(IO::Name(ADDON_FILE_NAME));
    }
    // A drive root has no last name to take off, so it cannot be the place of a file.
    if (own.GetStatus() != NoError || own.IsDriveRoot())
        return HOST_ERR_GENERAL;
    // The add-on's folder exists, as it does beside a real add-on file.
    IO::Location folder = own;
    folder.DeleteLastLocalName();
    IO::fileSystem.CreateFolderTree(folder);
    *location = own;
    return NoError;
}

namespace io
{
// Error numbers not listed, such as ENOSPC and EIO, become ERR_DISK.
GSErrCode from_errno(int error)
{
    switch (error)
    {
    case ENOENT:
    case ENOTDIR:
        return IO::ERR_NOT_FOUND;
    case EEXIST:
        return IO::ERR_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
    // Opening a link with O_NOFOLLOW gives ELOOP, which gets the same answer as a link found by
    // disk_path.
    case ELOOP:
        return IO::ERR_ACCESS_DENIED;
    case ENAMETOOLONG:
        return IO::ERR_TOO_LONG;
    case ENOTEMPTY:
        return IO::ERR_NOT_EMPTY;
    case EISDIR:
        return IO::ERR_WRONG_TYPE;
    default:
        return IO::ERR_DISK;
    }
}

entry_kind kind_of(const std::string& path)
{
    struct stat info
    {
    };
    // lstat looks at a link itself, so links come out as other. Any failure counts as none, not
    // just a missing entry.
    if (::lstat(path.c_str(), &info) != 0)
        return entry_kind::none;
    if (S_ISREG(info.st_mode))
        return entry_kind::file;
    if (S_ISDIR(info.st_mode))
        return entry_kind::folder;
    return entry_kind::other;
}

GSErrCode existing_entry(const IO::Location& location, entry_kind wanted, std::string* path)
{
    const GSErrCode err = disk_path(location, path);
    if (err != NoError)
        return err;
    // From here on *path is filled, even when the kind turns out wrong and an error is returned.
    const entry_kind kind = kind_of(*path);
    if (kind == wanted)
        return NoError;
    if (kind == entry_kind::none)
        return IO::ERR_NOT_FOUND;
    return kind == entry_kind::other ? IO::ERR_ACCESS_DENIED : IO::ERR_WRONG_TYPE;
}

std::string to_disk_name(const IO::Name& name)
{
    return to_utf8(name.GetText());
}

bool from_disk_name(const std::string& disk_name, IO::Name* name)
{
    const GS::UniString text = from_utf8(disk_name);
    if (to_utf8(text) != disk_name)
        return false; // not UTF-8: the host cannot name it
    *name = IO::Name(text);
    return name->IsValid();
}

// Joins root, drive letter and names, and looks for links on the way. "C:\a\b" becomes root +
// "/C/a/b". The final entry need not exist, so callers can use the path to create it.
GSErrCode disk_path(const IO::Location& location, std::string* path)
{
    if (location.GetStatus() != NoError)
        return location.GetStatus();
    std::string root;
    {
        sandbox_state& s = state();
        std::lock_guard<std::mutex> guard(s.lock);
        root = root_locked(s);
    }
    if (root.empty())
        return IO::ERR_DISK;
    std::string result = root + "/" + static_cast<char>(location.GetDrive());
    if (kind_of(result) != entry_kind::folder)
        return IO::ERR_NOT_FOUND; // no such drive (or something that is not one)
    bool checking = true;
    for (std::size_t i = 0; i < location.GetLocalNameCount(); ++i)
    {
        result += "/" + to_disk_name(location.GetLocalName(i));
        if (checking)
        {
            const entry_kind kind = kind_of(result);
            if (kind == entry_kind::other)
                return IO::ERR_ACCESS_DENIED; // a link could lead out of the sandbox
            // Nothing can stand below a missing entry or a plain file, so the remaining names are
            // appended without a look at the disk.
            checking = kind == entry_kind::folder;
        }
    }
    *path = result;
    return NoError;
}

GSErrCode child_path(const std::string& folder_path, const IO::Name& name, std::string* path)
{
    if (!name.IsValid())
        return IO::ERR_BAD_LOCATION;
    std::string result = folder_path + "/" + to_disk_name(name);
    if (kind_of(result) == entry_kind::other)
        return IO::ERR_ACCESS_DENIED;
    *path = result;
    return NoError;
}

// Looks at the owner's write bit and not at what the process may do, so the answer is the same for
// a privileged user. A missing file is not protected.
bool is_write_protected(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

std::string temporary_beside(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Same folder as the target, so that the later link stays within one directory. For
    // "/r/C/a.txt" and process 42 the first candidate is "/r/C/~a.txt.42.0.tmp". The name is not
    // reserved; copy_content opens it with O_EXCL.
    const std::string folder = path.substr(0, slash + 1);
    const std::string base = path.substr(slash + 1);
    for (unsigned n = 0;; ++n)
    {
        std::string candidate =
            folder + "~" + base + "." + std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp";
        // 255 bytes is the usual limit for one file name, so a long base name is replaced by a
        // short fixed one.
        if (candidate.size() - folder.size() > 255)
            candidate = folder + "~vqhost." + std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp";
        if (kind_of(candidate) == entry_kind::none)
            return candidate;
    }
}

GSErrCode write_all(int fd, const char* data, std::uint64_t size)
{
    if (file_writes_stopped())
        return IO::ERR_DISK;
    // The allowance is taken under the lock before the writing starts, so parallel writers cannot
    // spend the same bytes. With 100 left and 250 asked, 100 are written, the limit falls to 0 and
    // the answer is ERR_DISK.
    std::uint64_t allowed = size;
    {
        sandbox_state& s = state();
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.disk_left >= 0)
        {
            allowed = std::min<std::uint64_t>(size, static_cast<std::uint64_t>(s.disk_left));
            s.disk_left -= static_cast<std::int64_t>(allowed);
        }
    }
    // In pieces, so that a stop of the process is heeded within a large write.
    constexpr std::uint64_t piece = 1 << 20;
    std::uint64_t done = 0;
    while (done < allowed)
    {
        if (file_writes_stopped())
            return IO::ERR_DISK;
        // write may take fewer bytes than offered; the loop continues from done.
        const ssize_t n = ::write(fd, data + done, static_cast<std::size_t>(std::min(piece, allowed - done)));
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return from_errno(errno);
        }
        done += static_cast<std::uint64_t>(n);
    }
    return done == size ? NoError : IO::ERR_DISK;
}

namespace
{
std::atomic<std::int64_t> flush_nanoseconds{0};
}

int flush_to_disk(int fd)
{
    const auto start = std::chrono::steady_clock::now();
    const int result = ::fsync(fd);
    flush_nanoseconds +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return result;
}

IO::FileTypeInfo type_info_of(const std::string& path)
{
    sandbox_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const auto it = s.type_infos.find(path);
    // A path without a record gives a default FileTypeInfo, not an error.
    return it == s.type_infos.end() ? IO::FileTypeInfo{} : it->second;
}

void set_type_info(const std::string& path, const IO::FileTypeInfo& info)
{
    sandbox_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.type_infos[path] = info;
}

void forget_type_info(const std::string& path)
{
    sandbox_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.type_infos.erase(path);
}

void copy_type_info(const std::string& from, const std::string& to)
{
    sandbox_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const auto it = s.type_infos.find(from);
    // A source without a record clears the target's, so that stale information does not stay on
    // the copy.
    if (it == s.type_infos.end())
        s.type_infos.erase(to);
    else
        s.type_infos[to] = it->second;
}

void move_type_info(const std::string& from, const std::string& to)
{
    // The lock is taken twice, once in each call. Equal paths would lose their record, so callers
    // must not pass them.
    copy_type_info(from, to);
    forget_type_info(from);
}
} // namespace io

double flush_seconds()
{
    return static_cast<double>(io::flush_nanoseconds.load()) * 1e-9;
}
} // namespace vqhost
