#pragma once
// Locations of the host's file library: a drive letter and a sequence of local names, written as a
// Windows path ("C:\Users\User\AppData\Roaming"). The stand-in keeps every location inside a
// sandbox folder on disk (IO/sandbox.h); a path text that is not an absolute drive path, that
// climbs above its drive with "..", or that holds a name Windows would refuse, gives a location
// whose status is ERR_BAD_LOCATION, and every operation on it fails with that code.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "GS/types.h"
#include "GS/unistring.h"

namespace IO
{
// ---- result codes of the file library ---------------------------------------------------------
constexpr GSErrCode ERR_NOT_FOUND = static_cast<GSErrCode>(0x81010100u);     // nothing of that name
constexpr GSErrCode ERR_BAD_LOCATION = static_cast<GSErrCode>(0x81010101u);  // malformed or refused path
constexpr GSErrCode ERR_ACCESS_DENIED = static_cast<GSErrCode>(0x81010102u); // write-protected, or a link
constexpr GSErrCode ERR_NOT_OPEN = static_cast<GSErrCode>(0x81010103u);      // the file is not open
constexpr GSErrCode ERR_WRONG_MODE = static_cast<GSErrCode>(0x81010104u);    // not allowed in the open mode
constexpr GSErrCode ERR_END_OF_FILE = static_cast<GSErrCode>(0x81010105u);   // fewer bytes than asked for
constexpr GSErrCode ERR_WRONG_TYPE =
    static_cast<GSErrCode>(0x81010106u); // a folder where a file is expected, or back
constexpr GSErrCode ERR_DISK = static_cast<GSErrCode>(0x81010107u);      // the disk refused the operation
constexpr GSErrCode ERR_BAD_PARAM = static_cast<GSErrCode>(0x81010108u); // null or out-of-range argument
constexpr GSErrCode ERR_TOO_LONG = static_cast<GSErrCode>(0x81010109u);  // the path text does not fit
constexpr GSErrCode ERR_NOT_EMPTY = static_cast<GSErrCode>(0x8101010Au); // a folder to delete holds entries
constexpr GSErrCode ERR_EXISTS = static_cast<GSErrCode>(0x81010206u); // an entry of that name exists already

// Fixed-size narrow path text (ANSI), the form in which the framework takes paths.
template <std::size_t N> class CString
{
  public:
    CString() { text[0] = '\0'; }
    const char* Get() const { return text; }
    std::size_t GetLength() const { return std::strlen(text); }
    char* GetBuffer() { return text; }
    static constexpr std::size_t Capacity() { return N; }

  private:
    char text[N];
};

// One local name (a file or folder name). Valid names are not empty, not "." or "..", hold no
// separator, no control character, none of : * ? " < > | and no unpaired UTF-16 surrogate.
class VQHOST_API Name
{
  public:
    Name() = default;
    explicit Name(const GS::UniString& text) : text(text) {}
    explicit Name(const char* ansi_text) : text(ansi_text) {}

    const GS::UniString& GetText() const { return text; }
    bool IsEmpty() const { return text.IsEmpty(); }
    bool IsValid() const;
    bool operator==(const Name& other) const { return text == other.text; }
    bool operator!=(const Name& other) const { return text != other.text; }
    bool operator<(const Name& other) const { return text < other.text; }

  private:
    GS::UniString text;
};

// Location objects alive; locations the host hands out are the receiver's to delete, and tests
// check that none is left.
VQHOST_API std::int64_t live_location_count();

class VQHOST_API Location
{
  public:
    Location(); // empty: status ERR_BAD_LOCATION
    Location(const Location& other);
    Location(Location&& other) noexcept;
    Location& operator=(const Location& other) = default;
    Location& operator=(Location&& other) noexcept = default;
    ~Location();
    // From a path text; '\' and '/' both separate names, "." is dropped and ".." removes the name
    // before it. The drive letter is kept in upper case.
    explicit Location(const char* ansi_path);
    explicit Location(const GS::UniString& path);

    GSErrCode GetStatus() const { return status; }
    bool IsEmpty() const { return drive == 0; }
    bool IsDriveRoot() const { return status == NoError && names.empty(); }
    char16_t GetDrive() const { return drive; }
    std::size_t GetLocalNameCount() const { return names.size(); }
    const Name& GetLocalName(std::size_t index) const { return names[index]; }

    // "C:\a\b"; the drive root is "C:\".
    GSErrCode ToPath(GS::UniString* path) const;
    // The same in ANSI; ERR_TOO_LONG when it does not fit with its terminator.
    GSErrCode ToPath(char* buffer, std::size_t capacity) const;
    template <std::size_t N> GSErrCode ToPath(CString<N>* path) const
    {
        return path == nullptr ? ERR_BAD_PARAM : ToPath(path->GetBuffer(), N);
    }

    GSErrCode GetLastLocalName(Name* name) const; // ERR_NOT_FOUND at a drive root
    GSErrCode DeleteLastLocalName();              // ERR_NOT_FOUND at a drive root
    GSErrCode AppendToLocal(const Name& name);    // ERR_BAD_LOCATION for a name that is not valid

    bool operator==(const Location& other) const;
    bool operator!=(const Location& other) const { return !(*this == other); }

  private:
    void parse(const std::u16string& path);

    GSErrCode status = ERR_BAD_LOCATION;
    char16_t drive = 0;
    std::vector<Name> names;
};
} // namespace IO
