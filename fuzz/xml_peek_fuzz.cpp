// Arbitrary bytes as the start of an XML file, as the file-type check peeks at its root element:
// a lone element of kind 0, or null; never a read past the bytes.
#include <memory>

#include "framework/io/xml_node.h"
#include "framework/io/xml_parser.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::fresh_host();
    const char* path = "C:\\Data\\peek.xml";
    fuzz_support::put_file(path, data, size);
    Archi_frame::xml_parser parser;
    const std::unique_ptr<Archi_frame::xml_node> root(parser.peek_root_element(u"C:\\Data\\peek.xml"));
    if (root)
        fuzz_support::check(root->child_count() == 0);
    fuzz_support::remove_file(path);
    return 0;
}
