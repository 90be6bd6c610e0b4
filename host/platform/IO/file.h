#pragma once
// Files of the host's file library, over the stand-in's sandbox folder (IO/sandbox.h).
#include <cstdint>
#include <string>

#include "IO/location.h"

namespace IO
{
// What a file or folder object does when nothing exists at its location.
enum OnNotFound : std::int32_t
{
    FailWhenNotFound = 0,  // status ERR_NOT_FOUND
    IgnoreWhenNotFound = 1 // status NoError; opening it fails all the same
};

// What an operation does when access is denied. The stand-in has no user to ask: every
// treatment fails the operation with ERR_ACCESS_DENIED.
enum AccessDeniedTreatment : std::int32_t
{
    AccessDeniedFail = 0,
    AccessDeniedAsk = 1,
    AccessDeniedFailSilently = 2
};

// The two codes of a file's type information. The stand-in keeps them for the life of the process.
struct FileTypeInfo
{
    std::uint32_t extension_code = 0;
    std::uint32_t type_code = 0;
};

class VQHOST_API File
{
  public:
    using OnNotFound = IO::OnNotFound;
    enum OpenMode : std::uint32_t
    {
        ReadMode = 0,       // reading only
        WriteMode = 1,      // writing only, the content kept
        WriteEmptyMode = 2, // writing only, the content dropped on opening
        ReadWriteMode = 3,  // reading and writing, the content kept
        AppendMode = 4      // writing only, every write at the end
    };
    enum SeekOrigin : std::int32_t
    {
        FromStart = 0,
        FromCurrent = 1,
        FromEnd = 2
    };

    // Status: NoError; ERR_NOT_FOUND (nothing there, with FailWhenNotFound); ERR_WRONG_TYPE (a
    // folder); ERR_ACCESS_DENIED (a link or other entry); ERR_BAD_LOCATION.
    explicit File(const Location& location, OnNotFound not_found = FailWhenNotFound);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File(); // closes an open file

    GSErrCode GetStatus() const { return status; }
    const Location& GetLocation() const { return location; }
    bool IsOpen() const { return fd >= 0; }
    OpenMode GetOpenMode() const { return mode; }

    // Never creates the file (IO::Folder::CreateFile does): ERR_NOT_FOUND when it is missing,
    // ERR_ACCESS_DENIED for a writing mode on a write-protected file, ERR_BAD_PARAM for an unknown
    // mode. An open file is closed first.
    GSErrCode Open(OpenMode open_mode, AccessDeniedTreatment treatment = AccessDeniedFail);
    GSErrCode Close(); // ERR_NOT_OPEN when not open; data written are on the disk after it

    // Reads `count` bytes at the current position. Fewer bytes left: they are read, `bytes_read`
    // tells how many, and the answer is ERR_END_OF_FILE.
    GSErrCode ReadBin(char* buffer, std::uint32_t count, std::uint32_t* bytes_read = nullptr);
    GSErrCode WriteBin(const char* buffer, std::uint32_t count);
    GSErrCode GetDataLength(std::uint64_t* length) const;
    GSErrCode SetDataLength(std::uint64_t length); // a writing mode is needed
    GSErrCode Seek(SeekOrigin origin, std::int64_t offset);
    GSErrCode GetPosition(std::uint64_t* position) const;

    // Type information and write protection work on the file at the location, open or not.
    GSErrCode GetTypeInfo(FileTypeInfo* info) const;
    GSErrCode SetTypeInfo(const FileTypeInfo& info);
    GSErrCode IsWriteProtected(bool* is_protected) const;
    GSErrCode SetWriteProtection();
    GSErrCode ClearWriteProtection();

  private:
    bool allows_reading() const { return mode == ReadMode || mode == ReadWriteMode; }
    bool allows_writing() const { return mode != ReadMode; }

    Location location;
    GSErrCode status = NoError;
    int fd = -1;
    OpenMode mode = ReadMode;
};
} // namespace IO
