#pragma once
// Reading an XML document without building the document model: Expat's events go straight to a
// handler, for readers that take what they need as the parser goes (a notes file of 100,000 notes
// need not become a tree first). What the handler is given is what the document model would hold:
// the same elements, attributes and element texts, and the same rejection of a damaged document.
#include <cstddef>
#include <exception>
#include <string>

namespace Archi_frame
{
class xml_stream_handler
{
  public:
    virtual ~xml_stream_handler() = default;
    // An element's start tag: its name and its attributes (name, value, name, value, ..., then a
    // null), all in UTF-8, valid during the call only.
    virtual void start_element(const char* name, const char** attributes) = 0;
    // The end tag of the element that was started last and has not yet ended.
    virtual void end_element() = 0;
    // Text of the element open now, in UTF-8, in one or more pieces. A stretch of text between two
    // tags that is all blanks (layout) never comes; any other stretch comes whole, its blanks
    // included: the pieces of an element, one after another, are the document model's element text.
    virtual void text(const char* bytes, std::size_t length) = 0;
};

class xml_stream_parser
{
  public:
    enum class outcome
    {
        read,     // the whole document went to the handler
        rejected, // Expat refused the text; see get_rejection
        not_read, // the file could not be opened or read
    };

    xml_stream_parser() = default;
    xml_stream_parser(const xml_stream_parser&) = delete;
    xml_stream_parser& operator=(const xml_stream_parser&) = delete;

    // The bytes of a document, in the encoding its declaration names (UTF-8 without one), as
    // xml_parser::parse_buffer takes them; false when Expat rejects them. Then, as there, one line
    // "<error> at line <n>" goes to the error sink and is kept as the rejection. What the handler
    // was given before the rejection stands: a caller that builds from the events discards it.
    // Exceptions of the handler pass to the caller once Expat has stopped.
    bool parse_buffer(xml_stream_handler& handler, const char* bytes, std::size_t length);
    // The file's bytes the same way, read in pieces (never whole in memory). A file that cannot be
    // opened, measured or read to its end is not_read, even when its first pieces were rejected: as
    // load_xml_document, which reads before it parses.
    outcome parse_file(xml_stream_handler& handler, const std::u16string& path);
    // The line of the last rejection; empty after a parse Expat took.
    const std::string& get_rejection() const { return rejection; }

  private:
    struct session;
    std::string rejection;
};
} // namespace Archi_frame
