/*
 * Gives access to a file or folder through a host location and, while it is open, a host file
 * object. Lookups and creations go through the parent folder and the last name. The file pointer
 * is set only while the file is open, and open_mode then decides whether reading or writing is
 * allowed; reads and writes open the file themselves when needed. Replacing content goes to a
 * temporary file in the same folder, which takes the final name by a rename once it is complete,
 * whereas appending writes in place. Failures come back as false, -1 or an empty result, except
 * that read_line throws when it gets no memory.
 */
#include "framework/io/archi_file.h"

#include <limits>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "GS/unistring.h"
#include "IO/file_system.h"
#include "IO/folder.h"
#include "framework/core/string_utils.h"

namespace Archi_frame
{
const char* const path_separator = "\\";

namespace
{
// The host's code of an extension: the characters after its first ".", at most five, each
// shifted in as a signed byte.
std::uint32_t pack_extension(const std::string& extension)
{
    // The first dot counts, not the last, and a name without a dot gives 0.
    const std::size_t dot = extension.find('.');
    if (dot == std::string::npos)
        return 0;
    std::uint32_t code = 0;
    const std::string chars = extension.substr(dot + 1, 5);
    // For ".abc" the code is 97 * 65536 + 98 * 256 + 99 = 6382179. The arithmetic wraps at 32
    // bits, so a fifth character pushes the first one out entirely. A byte from 128 up enters as a
    // negative number and so also lowers the bytes above it: 0xE9 counts as -23.
    for (const char c : chars)
        code =
            code * 256u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return code;
}

// A free name in `folder` for a file that is to take the place of another. Short, so that it
// fits wherever the name it stands in for fits.
bool temporary_name(const IO::Folder& folder, IO::Name& temporary)
{
    for (int n = 0; n < 100; ++n)
    {
        const IO::Name candidate((".~vq" + std::to_string(n) + ".tmp").c_str());
        IO::Folder::EntryType type{};
        // Only a definite "not found" makes a name free; another error counts as taken and the
        // next number is tried. After 100 names the caller gets false and must give up before
        // touching its target.
        if (folder.GetEntryType(candidate, &type) == IO::ERR_NOT_FOUND)
        {
            temporary = candidate;
            return true;
        }
    }
    return false;
}

// A location and its parent folder's location with the last name.
bool split_location(const IO::Location& location, IO::Location& parent, IO::Name& name)
{
    // Both outputs may be changed even when this fails, so callers use them only after true.
    parent = location;
    return location.GetLastLocalName(&name) == NoError && parent.DeleteLastLocalName() == NoError;
}
} // namespace

Archi_file::Archi_file() = default;

Archi_file::Archi_file(const IO::Location& host_location)
    : location(std::make_unique<IO::Location>(host_location))
{
}

Archi_file::Archi_file(const std::string& path) : location(std::make_unique<IO::Location>(path.c_str())) {}

Archi_file::Archi_file(const std::u16string& path)
    : location(std::make_unique<IO::Location>(GS::UniString(path)))
{
}

// The extension is appended as it stands and must bring its own dot: "C:\a", "b" and ".txt" give
// "C:\a\b.txt".
Archi_file::Archi_file(const std::string& folder, const std::string& name, const std::string& extension,
                       bool no_extension)
    : Archi_file(folder + path_separator + name + (no_extension ? std::string() : extension))
{
}

Archi_file::Archi_file(std::int16_t, std::int32_t, const std::string&) {}

// The copy gets a location of its own and starts closed: the open file object stays with the
// original, and only the remembered mode is carried over.
Archi_file::Archi_file(const Archi_file& other)
    : location(other.location != nullptr ? std::make_unique<IO::Location>(*other.location) : nullptr),
      open_mode(other.open_mode)
{
}

Archi_file& Archi_file::operator=(const Archi_file& other)
{
    // Needed because the steps below close this object's file, which assigning an object to itself
    // must not do.
    if (this == &other)
        return *this;
    close();
    location = other.location != nullptr ? std::make_unique<IO::Location>(*other.location) : nullptr;
    open_mode = other.open_mode;
    return *this;
}

Archi_file::~Archi_file() = default;

// ---- names and paths

std::string Archi_file::get_path() const
{
    GS::UniString path;
    if (location == nullptr || location->ToPath(&path) != NoError)
        return {};
    return path.ToCStr();
}

bool Archi_file::get_path_with_separator(std::string& path) const
{
    GS::UniString text;
    if (location == nullptr || location->ToPath(&text) != NoError)
        return false;
    path = text.ToCStr();
    // A folder path that already ends in the separator, such as a drive root, is left as it is.
    // The caller's string is not written on failure.
    if (is_folder() && (path.empty() || path.back() != '\\'))
        path += path_separator;
    return true;
}

bool Archi_file::get_name(std::string& name) const
{
    IO::Name last;
    if (location == nullptr || location->GetLastLocalName(&last) != NoError)
        return false;
    name = last.GetText().ToCStr();
    return true;
}

bool Archi_file::get_name(std::u16string& name) const
{
    IO::Name last;
    if (location == nullptr || location->GetLastLocalName(&last) != NoError)
        return false;
    name = last.GetText().ToU16();
    return true;
}

std::string Archi_file::get_base_name() const
{
    std::string name;
    if (!get_name(name))
        return {};
    // Cuts at the first dot, so "plan.v2.txt" gives "plan"; without a dot find returns npos and
    // the whole name is kept. list_folder cuts at the last dot instead.
    return name.substr(0, name.find('.'));
}

Archi_file Archi_file::get_parent() const
{
    // Works on a copy, so this object keeps its location and its open file.
    Archi_file parent(*this);
    if (parent.location != nullptr)
        parent.location->DeleteLastLocalName();
    return parent;
}

std::string Archi_file::get_parent_path() const
{
    return get_parent().get_path();
}

// ---- existence and state

std::int32_t Archi_file::get_entry_type() const
{
    IO::Location parent;
    IO::Name name;
    // The parent folder is asked about the name, so the entry itself is not opened. The answer -1
    // covers a missing entry as well as a missing location or an unreadable parent; 0 is a file
    // and 1 another kind of entry.
    if (location == nullptr || !split_location(*location, parent, name))
        return -1;
    const IO::Folder folder(parent, IO::FailWhenNotFound);
    IO::Folder::EntryType type{};
    if (folder.GetStatus() != NoError || folder.GetEntryType(name, &type) != NoError)
        return -1;
    return type == IO::Folder::FileEntry ? 0 : 1;
}

// ---- file operations

bool Archi_file::open(std::uint32_t mode)
{
    if (file != nullptr)
    {
        // The same mode keeps the open file and its position. Another mode closes it first, and if
        // the reopening then fails the object is left closed.
        if (open_mode == mode)
            return true;
        file->Close();
        file.reset();
    }
    if (location != nullptr && exists())
    {
        file = std::make_unique<IO::File>(*location, IO::FailWhenNotFound);
        if (file->Open(static_cast<IO::File::OpenMode>(mode), IO::AccessDeniedFailSilently) == NoError)
        {
            open_mode = mode;
            return true;
        }
    }
    // A file object that did not open is dropped, because the other methods take a non-null
    // pointer to mean an open file.
    file.reset();
    return false;
}

bool Archi_file::create(std::uint32_t type_code, const std::string& extension, std::uint32_t mode)
{
    // Creates only when nothing has the name and no file is open here. Otherwise the existing file
    // is opened and just receives the new type information.
    if (location != nullptr && file == nullptr && get_entry_type() == -1)
    {
        IO::Location parent;
        IO::Name name;
        if (!split_location(*location, parent, name))
            return false;
        IO::Folder folder(parent, IO::FailWhenNotFound);
        if (folder.GetStatus() != NoError || folder.CreateFile(name) != NoError)
            return false;
    }
    if (!open(mode))
        return false;
    file->SetTypeInfo(IO::FileTypeInfo{pack_extension(extension), type_code});
    return true;
}

bool Archi_file::close()
{
    if (file == nullptr)
        return true;
    // The result is kept before the object is dropped, so the file counts as closed even when
    // closing failed. Closing an already closed file succeeds.
    const GSErrCode err = file->Close();
    file.reset();
    return err == NoError;
}

bool Archi_file::read(GSHandle handle, std::uint32_t count)
{
    if (file == nullptr && !open(read_write_mode))
        return false;
    // The block must hold the bytes: a read never goes past it.
    if (handle == nullptr || BMGetHandleSize(handle) < static_cast<std::int64_t>(count))
        return false;
    // The lock keeps the block in place while ReadBin uses the raw pointer behind the handle. It
    // is released whether or not the read took place.
    BMModifyHandleState(handle, BM_HANDLE_LOCKED);
    bool ok = false;
    // In other modes nothing is read and the result stays false.
    if (open_mode == 0 || open_mode == 3)
        ok = file->ReadBin(*handle, count) == NoError; // a short read at the end is a failure
    BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
    return ok;
}

bool Archi_file::get_size(std::uint32_t& size)
{
    std::uint64_t length = 0;
    // Does not open the file itself, unlike read. A length beyond 32 bits is refused, not cut off,
    // and size is then left unchanged.
    if (file == nullptr || file->GetDataLength(&length) != NoError ||
        length > std::numeric_limits<std::uint32_t>::max())
        return false;
    size = static_cast<std::uint32_t>(length);
    return true;
}

bool Archi_file::write_bytes(const void* data, std::int32_t count)
{
    // A count of 0 asks the host for the size of the block, so data must then be a pointer from
    // the host's memory manager. A negative count fails the size test below.
    std::int64_t size = count;
    if (size == 0)
        size = BMGetPtrSize(data);
    if (size < 1 || data == nullptr || size > std::numeric_limits<std::int32_t>::max())
        return false;
    if (file == nullptr && !open(read_write_mode))
        return false;
    if (!allows_writing())
        return false;
    // The bytes become the whole content of the file; they are not added at the current position.
    return replace_content(static_cast<const char*>(data), static_cast<std::uint32_t>(size));
}

// Needs a location and an open file, which write_bytes ensures. Until the new bytes are written
// and closed, the old file is not touched.
bool Archi_file::replace_content(const char* data, std::uint32_t count)
{
    IO::Location parent;
    IO::Name name, temporary;
    if (!split_location(*location, parent, name))
        return false;
    IO::Folder folder(parent, IO::FailWhenNotFound);
    if (folder.GetStatus() != NoError || !temporary_name(folder, temporary) ||
        folder.CreateFile(temporary) != NoError)
        return false;
    IO::Location temporary_location = parent;
    temporary_location.AppendToLocal(temporary);

    bool ok = false;
    {
        // The block makes sure the temporary file is finished with before it is renamed. A failed
        // close counts as a failed write, since the bytes may not have arrived.
        IO::File replacement(temporary_location, IO::FailWhenNotFound);
        IO::FileTypeInfo info;
        ok = replacement.Open(IO::File::WriteMode, IO::AccessDeniedFailSilently) == NoError &&
             replacement.WriteBin(data, count) == NoError;
        // The file keeps its type information through the replacement.
        if (ok && file->GetTypeInfo(&info) == NoError)
            replacement.SetTypeInfo(info);
        if (replacement.IsOpen() && replacement.Close() != NoError)
            ok = false;
    }
    if (ok)
    {
        // The old file is closed before the rename puts another in its place. The reopening that
        // follows runs whether or not the rename worked, and its own failure leaves the object
        // closed without changing the result.
        file->Close();
        ok = folder.Rename(temporary, name, true) == NoError;
        // The open file object went with the replaced file: open the new content in its place,
        // positioned after the bytes written. Emptying on open would lose them, so mode 2 reopens as 1.
        file = std::make_unique<IO::File>(*location, IO::FailWhenNotFound);
        const std::uint32_t reopen_mode =
            open_mode == IO::File::WriteEmptyMode ? IO::File::WriteMode : open_mode;
        if (file->Open(static_cast<IO::File::OpenMode>(reopen_mode), IO::AccessDeniedFailSilently) == NoError)
            file->Seek(IO::File::FromEnd, 0);
        else
            file.reset();
    }
    // Whatever step failed, no temporary file should stay behind in the folder.
    if (!ok)
        folder.Delete(temporary, 0, IO::AccessDeniedFailSilently);
    return ok;
}

bool Archi_file::save_whole(std::uint32_t type_code, const std::string& extension, const std::string& bytes)
{
    if (location == nullptr ||
        bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    if (get_entry_type() != -1)
    {
        // An existing file goes through write_text and so keeps its own type information;
        // type_code and extension serve only a new file.
        const bool written =
            (is_open() || open(read_write_mode)) && allows_writing() && (bytes.empty() || write_text(bytes));
        // close comes first so that it runs even after a failed write.
        return close() && written;
    }
    // A first creation: nothing takes the file's name until its bytes are whole.
    close();
    IO::Location parent;
    IO::Name name, temporary;
    if (!split_location(*location, parent, name))
        return false;
    IO::Folder folder(parent, IO::FailWhenNotFound);
    if (folder.GetStatus() != NoError || !temporary_name(folder, temporary) ||
        folder.CreateFile(temporary) != NoError)
        return false;
    IO::Location temporary_location = parent;
    temporary_location.AppendToLocal(temporary);
    bool ok = false;
    {
        IO::File replacement(temporary_location, IO::FailWhenNotFound);
        // The steps run in this order and stop at the first failure. Here the type information is
        // part of success, whereas replace_content carries it over without checking.
        ok = replacement.Open(IO::File::WriteMode, IO::AccessDeniedFailSilently) == NoError &&
             (bytes.empty() ||
              replacement.WriteBin(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == NoError) &&
             replacement.SetTypeInfo(IO::FileTypeInfo{pack_extension(extension), type_code}) == NoError;
        if (replacement.IsOpen() && replacement.Close() != NoError)
            ok = false;
    }
    // The file gets its real name only after writing, typing and closing have all succeeded, so a
    // failure before this point leaves no partial file under that name.
    ok = ok && folder.Rename(temporary, name, false) == NoError;
    if (!ok)
        folder.Delete(temporary, 0, IO::AccessDeniedFailSilently);
    return ok;
}

bool Archi_file::write_text(const std::string& text)
{
    // An empty text must not go on: write_bytes would read the count 0 as a request to look up the
    // block size, and a string's buffer is no host block.
    if (text.empty())
        return true;
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    return write_bytes(text.data(), static_cast<std::int32_t>(text.size()));
}

// Adds to the existing file directly, without a temporary copy, and leaves the object closed
// afterwards, even if it was open before the call.
bool Archi_file::append_text(const std::string& text)
{
    if (file == nullptr && !open(read_write_mode))
        return false;
    bool ok = file->Seek(IO::File::FromEnd, 0) == NoError && allows_writing() &&
              text.size() <= std::numeric_limits<std::uint32_t>::max();
    if (ok)
        ok = file->WriteBin(text.data(), static_cast<std::uint32_t>(text.size())) == NoError;
    // Closing puts the bytes on the disk: its failure is the append's failure.
    return close() && ok;
}

std::string Archi_file::read_line()
{
    std::string line;
    GSHandle byte = BMAllocateHandle(1, 0, 0);
    if (byte == nullptr)
        throw GS::OutOfMemoryException();
    // Reads one byte at a time, opening the file on the first read if needed. Either line
    // character ends the line and is consumed, so "a\r\nb" comes back as "a", "" and "b". An empty
    // result can therefore be an empty line or the end of the file.
    while (read(byte, 1))
    {
        const char c = (*byte)[0];
        if (c == '\r' || c == '\n')
            break;
        line += c;
    }
    BMKillHandle(&byte);
    return line;
}

bool Archi_file::get_type_info(std::uint32_t& extension_code, std::uint32_t& type_code)
{
    IO::FileTypeInfo info;
    // The file must already be open; on failure neither output is changed.
    if (file == nullptr || file->GetTypeInfo(&info) != NoError)
        return false;
    extension_code = info.extension_code;
    type_code = info.type_code;
    return true;
}

bool Archi_file::copy_to(const Archi_file& destination) const
{
    if (!exists())
        return false;
    const bool replacing = destination.exists();
    // The name is taken by something other than a file, such as a folder, which a copy must not
    // replace.
    if (!replacing && destination.get_entry_type() != -1)
        return false;
    IO::Location source_parent, target_parent;
    IO::Name source_name, target_name;
    if (destination.location == nullptr || !split_location(*location, source_parent, source_name) ||
        !split_location(*destination.location, target_parent, target_name))
        return false;
    IO::Folder source_folder(source_parent, IO::FailWhenNotFound);
    IO::Folder target_folder(target_parent, IO::FailWhenNotFound);
    if (source_folder.GetStatus() != NoError || target_folder.GetStatus() != NoError)
        return false;
    // With nothing at the target there is no old content to protect, so the copy goes straight to
    // its final name.
    if (!replacing)
        return source_folder.Copy(source_name, target_folder, target_name) == NoError;
    // A file there is replaced only once the copy is whole beside it.
    IO::Name temporary;
    if (!temporary_name(target_folder, temporary) ||
        source_folder.Copy(source_name, target_folder, temporary) != NoError)
        return false;
    if (target_folder.Rename(temporary, target_name, true) == NoError)
        return true;
    target_folder.Delete(temporary, 0, IO::AccessDeniedFailSilently);
    return false;
}

// ---- folders

namespace
{
// Carries the request through the host's untyped callback pointer. The names belong to
// list_folder, so this is valid only during its call to Enumerate.
struct listing
{
    std::vector<std::string>* names;
    std::string extension; // lower case, with its "."
    bool want_folders;
};

bool list_entry(const IO::Folder&, const IO::Name& entry, bool is_folder, void* user_data)
{
    listing& context = *static_cast<listing*>(user_data);
    const std::string name = entry.GetText().ToCStr();
    if (context.want_folders)
    {
        if (is_folder)
            context.names->push_back(name);
        return true;
    }
    if (is_folder)
        return true;
    const std::string lower = convert_to_lower(name);
    // The length test comes first because the subtraction would wrap for a name shorter than the
    // extension. The comparison uses the lower-case copy, but the original spelling is stored:
    // "Plan.V2.TXT" matches ".txt" and is listed as "Plan.V2".
    if (lower.size() >= context.extension.size() &&
        lower.compare(lower.size() - context.extension.size(), context.extension.size(), context.extension) ==
            0)
    {
        const std::size_t dot = name.rfind('.');
        context.names->push_back(name.substr(0, dot));
    }
    return true;
}
} // namespace

// An empty list can mean an empty folder, no match, or a folder that could not be reached.
std::vector<std::string> Archi_file::list_folder(bool want_folders, const std::string& extension) const
{
    std::vector<std::string> names;
    if (location == nullptr)
        return names;
    const IO::Folder folder(*location, IO::FailWhenNotFound);
    if (folder.GetStatus() != NoError)
        return names;
    // Brought to lower case with a leading dot, so "TXT" and ".txt" select the same files. When
    // folders are wanted the extension has no effect.
    listing context{&names, convert_to_lower(extension), want_folders};
    if (context.extension.empty() || context.extension[0] != '.')
        context.extension.insert(0, ".");
    folder.Enumerate(&list_entry, &context);
    return names;
}

Archi_file Archi_file::get_sub_folder(const std::string& name) const
{
    // The name must match a listed folder exactly, including case. Otherwise the result is an
    // object without a location, whose path is empty.
    if (is_folder())
        for (const std::string& sub_folder : list_folder(true, std::string()))
            if (sub_folder == name)
                return Archi_file(get_path() + path_separator + name);
    return Archi_file();
}

// ---- free functions

bool file_exists(const std::string& path)
{
    // Only an existing file answers true: a refused path or a folder is no file.
    const IO::File file(IO::Location(path.c_str()), IO::FailWhenNotFound);
    return file.GetStatus() == NoError;
}

bool create_folder(const IO::Location& location)
{
    return IO::fileSystem.CreateFolder(location) == NoError;
}

bool create_folder_tree(const IO::Location& location)
{
    return IO::fileSystem.CreateFolderTree(location) == NoError;
}
} // namespace Archi_frame
