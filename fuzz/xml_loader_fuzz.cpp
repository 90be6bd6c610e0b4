// Arbitrary bytes into the XML loader. Whatever it accepts, the writer must turn into a document the
// loader accepts again with the same elements, attributes and leaf texts; whatever it rejects must come
// back as null with no leak, no crash and no hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/io/xml_node.h"
#include "framework/io/xml_parser.h"
#include "framework/io/xml_text.h"

using namespace Archi_frame;

namespace
{
// The reader's rejection line would flood the fuzzer's output.
const bool errors_silenced = (set_xml_error_sink(nullptr), true);

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Expat's name tables for Latin-1 input accept a few characters from U+0080 to U+00FF that its UTF-8
// tables refuse; names are written as they stand, so such a tree cannot be expected to come back.
bool has_latin1_name(const xml_node& node)
{
    const auto latin1 = [](const std::u16string& name)
    {
        for (const char16_t c : name)
            if (c >= 0x80 && c <= 0xFF)
                return true;
        return false;
    };
    if (latin1(node.get_name()))
        return true;
    for (std::int32_t i = 0; i < node.attribute_count(); ++i)
        if (latin1(node.get_attribute(i)->get_name()))
            return true;
    for (std::int32_t i = 0; i < node.child_count(); ++i)
        if (has_latin1_name(*node.get_child(i)))
            return true;
    return false;
}

void require_same(const xml_node& a, const xml_node& b)
{
    require(a.get_name() == b.get_name());
    require(a.attribute_count() == b.attribute_count());
    for (std::int32_t i = 0; i < a.attribute_count(); ++i)
    {
        require(a.get_attribute(i)->get_name() == b.get_attribute(i)->get_name());
        require(a.get_attribute(i)->get_value() == b.get_attribute(i)->get_value());
    }
    require(a.child_count() == b.child_count());
    // The text of an element with children is written after a line break and indentation, so only
    // leaf texts come back exactly.
    if (a.child_count() == 0)
        require(a.get_value() == b.get_value());
    for (std::int32_t i = 0; i < a.child_count(); ++i)
        require_same(*a.get_child(i), *b.get_child(i));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    xml_parser parser;
    const std::unique_ptr<xml_node> root(parser.parse_buffer(reinterpret_cast<const char*>(data), size));
    if (!root)
        return 0;
    std::u16string text;
    root->to_document_text(text);
    const std::string written = wide_to_utf8(text);
    xml_parser again;
    const std::unique_ptr<xml_node> back(again.parse_buffer(written.data(), written.size()));
    if (!back && has_latin1_name(*root))
        return 0;
    require(back != nullptr);
    require_same(*root, *back);
    return 0;
}
