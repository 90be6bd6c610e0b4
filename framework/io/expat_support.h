#pragma once
// What both XML readers (the document model and the event stream) need of Expat: its parser held
// by a smart pointer, the size of the pieces it is fed, and the one form of a rejection line.
#include <climits>
#include <cstddef>
#include <memory>
#include <string>

#include <expat.h>

namespace Archi_frame
{
// Expat copies what it is given into a buffer of its own before parsing it: a document goes in
// pieces of this size (the last one marked final), so that copy stays small whatever the file.
inline constexpr std::size_t expat_piece_size = 256u * 1024u;

struct expat_release
{
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};
using expat_parser = std::unique_ptr<XML_ParserStruct, expat_release>;

// "<error> at line <n>" for the parser's last error.
inline std::string expat_rejection(XML_Parser p)
{
    const XML_Size line = XML_GetCurrentLineNumber(p);
    return std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at line " +
           std::to_string(line > static_cast<XML_Size>(INT_MAX) ? INT_MAX : static_cast<int>(line));
}
} // namespace Archi_frame
