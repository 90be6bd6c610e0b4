#pragma once
// The host's file system object: special locations and folder creation.
#include <cstdint>

#include "IO/location.h"

namespace IO
{
class VQHOST_API FileSystem
{
  public:
    using SpecLocId = std::int32_t;
    static constexpr SpecLocId ApplicationFolder = 2; // "C:\Program Files\Host"; add-ons lie in its "Add-Ons"
    static constexpr SpecLocId UserConfigFolder = 16; // "C:\Users\User\AppData\Roaming"

    // The special location; the folder exists afterwards. ERR_BAD_PARAM for another id.
    GSErrCode GetSpecialLocation(SpecLocId id, Location* result) const;
    // ERR_EXISTS when something of that name is there, ERR_NOT_FOUND when its parent is missing.
    GSErrCode CreateFolder(const Location& location) const;
    // Creates the missing folders of the path; NoError when the folder exists already, ERR_WRONG_TYPE
    // when a file stands in the way.
    GSErrCode CreateFolderTree(const Location& location) const;
};

VQHOST_API extern FileSystem fileSystem;
} // namespace IO
