#pragma once
// One file type of the host's file-type manager: what dialogs show and filter by, and how the host
// tells a file of that type.
#include <cstdint>
#include <string>

#include "GS/channel.h"
#include "host/export.h"

namespace FTM
{
using TypeID = std::int32_t;
using GroupID = std::int32_t;

// The group every manager has; groups added to a manager count from 1.
constexpr GroupID RootGroup = 0;
// Answered for a group or type that could not be added.
constexpr std::int32_t InvalidID = -1;

// Tells whether the bytes of `channel` (read from the file's start) are of the type; `user_value`
// is the type's identifier.
using Recogniser = bool (*)(GS::IChannel& channel, std::intptr_t user_value);

class VQHOST_API FileType
{
  public:
    // Texts are narrow (ANSI) and copied; null gives the empty text. The extension has no dot. The
    // two four-character codes hold their first character in the most significant byte. `flag` is
    // kept and reported; the stand-in gives it no meaning.
    FileType(const char* description, const char* extension, std::uint32_t creator_code,
             std::uint32_t type_code, std::int32_t icon, Recogniser recogniser = nullptr,
             const char* further_text = nullptr, bool flag = false);

    const std::string& GetDescription() const { return description; }
    const std::string& GetExtension() const { return extension; }
    std::uint32_t GetCreatorCode() const { return creator_code; }
    std::uint32_t GetTypeCode() const { return type_code; }
    std::int32_t GetIcon() const { return icon; }
    Recogniser GetRecogniser() const { return recogniser; }
    const std::string& GetFurtherText() const { return further_text; }
    bool GetFlag() const { return flag; }

    bool operator==(const FileType& other) const = default;

  private:
    std::string description;
    std::string extension;
    std::uint32_t creator_code = 0;
    std::uint32_t type_code = 0;
    std::int32_t icon = 0;
    Recogniser recogniser = nullptr;
    std::string further_text;
    bool flag = false;
};
} // namespace FTM
