/*
 * Moves whole documents between disk and the node tree. Loading pulls the file into one memory
 * handle and gives its raw bytes to the parser; saving builds the complete UTF-16 text, converts
 * it to UTF-8 and hands that over for one whole-file write. Nothing is streamed, so memory use
 * grows with the document.
 */
#include "framework/io/xml_document.h"

#include <memory>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "framework/core/string_utils.h"
#include "framework/io/archi_file.h"
#include "framework/io/xml_text.h"

namespace Archi_frame
{
namespace
{
struct handle_release
{
    void operator()(char** handle) const { BMKillHandle(&handle); }
};
using owned_handle = std::unique_ptr<char*, handle_release>;

owned_handle allocate_handle(std::uint32_t size)
{
    // Asks for one byte when the file is empty, so that a null handle can be treated as lack of
    // memory.
    owned_handle handle(BMAllocateHandle(size > 0 ? size : 1, 0, 0));
    if (!handle)
        throw GS::OutOfMemoryException();
    return handle;
}
} // namespace

xml_node* load_xml_document(xml_parser& parser, const std::u16string& path)
{
    if (path.empty())
        return nullptr;
    Archi_file file(path);
    std::uint32_t length = 0;
    if (!file.open(Archi_file::read_mode) || !file.get_size(length))
        return nullptr;
    const owned_handle buffer = allocate_handle(length);
    // An empty file skips the read but still reaches the parser, with length 0.
    const bool read = length == 0 || file.read(buffer.get(), length);
    file.close();
    if (!read)
        return nullptr;
    return parser.parse_buffer(*buffer, length);
}

bool save_xml_document(const xml_node& root, const std::u16string& path)
{
    Archi_file file(path);
    const std::size_t dot = path.rfind(u'.');
    const std::string extension =
        dot != std::u16string::npos ? to_narrow(path.substr(dot + 1)) : std::string();
    std::u16string text;
    root.to_document_text(text);
    // A first creation, too, goes through a file beside it: a failed write leaves no file at all.
    return file.save_whole(0, extension, wide_to_utf8(text));
}
} // namespace Archi_frame
