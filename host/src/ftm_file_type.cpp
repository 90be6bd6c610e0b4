// File types of the stand-in's file-type manager: plain values.
#include "FTM/file_type.h"

namespace FTM
{
namespace
{
// Constructing a std::string from a null pointer is undefined, so null becomes an empty text.
std::string text_or_empty(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

// Each initialiser names the member outside its brackets and the parameter of the same name
// inside. Null texts are accepted.
FileType::FileType(const char* description, const char* extension, std::uint32_t creator_code,
                   std::uint32_t type_code, std::int32_t icon, Recogniser recogniser,
                   const char* further_text, bool flag)
    : description(text_or_empty(description)), extension(text_or_empty(extension)),
      creator_code(creator_code), type_code(type_code), icon(icon), recogniser(recogniser),
      further_text(text_or_empty(further_text)), flag(flag)
{
}
} // namespace FTM
