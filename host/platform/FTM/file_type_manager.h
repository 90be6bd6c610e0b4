#pragma once
// The host's file-type manager: named groups of file types that file dialogs offer as filters.
// Groups and types are registered with the host for the life of the process; a manager object is
// only the name under which they are registered, and destroying it takes nothing away.
#include <string>

#include "FTM/file_type.h"
#include "host/export.h"

namespace FTM
{
class VQHOST_API FileTypeManager
{
  public:
    explicit FileTypeManager(const char* name); // null gives the empty name
    FileTypeManager(const FileTypeManager&) = delete;
    FileTypeManager& operator=(const FileTypeManager&) = delete;
    ~FileTypeManager() = default;

    const std::string& GetName() const { return name; }

    // A group of that name under `parent`. Adding a group that this manager's name already holds
    // under the same parent answers that group's identifier. InvalidID for an unknown parent.
    GroupID AddGroup(const char* group_name, GroupID parent = RootGroup, const char* further_text = nullptr);
    // The type added to `group`. A type equal in every field to one already in that group of this
    // manager's name answers that type's identifier. InvalidID for an unknown group.
    TypeID AddType(const FileType& type, GroupID group = RootGroup);

  private:
    std::string name;
};
} // namespace FTM
