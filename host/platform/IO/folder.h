#pragma once
// Folders of the host's file library: the entries of one folder and what can be done to them.
#include <cstdint>

#include "IO/file.h"
#include "IO/location.h"

namespace IO
{
class VQHOST_API Folder
{
  public:
    enum EntryType : std::int32_t
    {
        FileEntry = 0,
        FolderEntry = 1
    };
    // Called once per entry, in the order of the names (UTF-16 code units); answer false to stop.
    using EnumCallback = bool (*)(const Folder& folder, const Name& name, bool is_folder, void* user_data);

    // Status: NoError; ERR_NOT_FOUND (nothing there, with FailWhenNotFound); ERR_WRONG_TYPE (a
    // file); ERR_ACCESS_DENIED (a link or other entry); ERR_BAD_LOCATION.
    explicit Folder(const Location& location, OnNotFound not_found = FailWhenNotFound);

    GSErrCode GetStatus() const { return status; }
    const Location& GetLocation() const { return location; }

    // Entries that are neither files nor folders (links) and names that are not UTF-8 are left out.
    GSErrCode Enumerate(EnumCallback callback, void* user_data) const;
    GSErrCode GetEntryType(const Name& name, EntryType* type) const; // ERR_NOT_FOUND when nothing is there

    GSErrCode CreateFile(const Name& name);   // an empty file; ERR_EXISTS when the name is taken
    GSErrCode CreateFolder(const Name& name); // ERR_EXISTS when the name is taken
    // A file, or an empty folder (ERR_NOT_EMPTY otherwise). A write-protected file is not deleted
    // (ERR_ACCESS_DENIED). `data_safety` has no effect here.
    GSErrCode Delete(const Name& name, std::int32_t data_safety = 0,
                     AccessDeniedTreatment treatment = AccessDeniedFail);
    // Copies the file `source` into `destination` under `destination_name`, content and type
    // information; ERR_EXISTS when that name is taken there. A failed copy leaves nothing behind.
    GSErrCode Copy(const Name& source, Folder& destination, const Name& destination_name);
    // Gives the file `from` the name `to` in one step. With `replace_existing` a file of that name
    // is replaced (it keeps nothing of its own but its name); without it, ERR_EXISTS. A folder or a
    // write-protected file of the name `to` is never replaced.
    GSErrCode Rename(const Name& from, const Name& to, bool replace_existing);

  private:
    Location location;
    GSErrCode status = NoError;
};
} // namespace IO
