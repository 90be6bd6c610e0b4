#pragma once
// Reading an XML file into the document model and writing a tree back as a file.
#include <string>

#include "framework/io/xml_node.h"
#include "framework/io/xml_parser.h"

namespace Archi_frame
{
// The file's root element, which the caller owns, or null when the path is empty, the file cannot
// be opened or read, or Expat rejects its text (that one reports on the standard error stream, see
// xml_parser::parse_buffer). The bytes go to Expat as they are, so the document's own declaration
// (or UTF-8) decides their encoding.
xml_node* load_xml_document(xml_parser& parser, const std::u16string& path);
// Writes the declaration and the tree as UTF-8, replacing the file's content as one step; false when
// the file cannot be created or written.
[[nodiscard]] bool save_xml_document(const xml_node& root, const std::u16string& path);
} // namespace Archi_frame
