#pragma once
// The parse state of the XML reader: Expat reports elements and text to the three callbacks, which
// build the xml_node tree. Expat hands over UTF-8; it is turned into UTF-16 directly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GS/types.h"
#include "framework/io/xml_node.h"

namespace Archi_frame
{
// Where the reader's rejection line goes: the standard error stream by default. A null sink
// silences it (the fuzz targets, which reject millions of inputs). Not thread-safe: set it once.
using xml_error_sink = void (*)(const std::string& line);
void set_xml_error_sink(xml_error_sink sink);
void report_xml_error(const std::string& line); // to the sink in use, if any

class xml_parser
{
  public:
    xml_parser() = default;
    xml_parser(const xml_parser&) = delete;
    xml_parser& operator=(const xml_parser&) = delete;
    ~xml_parser(); // releases a document left half read

    // The bytes of a document, in the encoding its declaration names (UTF-8 without one). Answers the
    // root, which the caller owns, or null when Expat rejects the text; then one line "<error> at line
    // <n>" goes to the error sink (report_xml_error) and nothing built so far survives. Allocation failures
    // pass to the caller. Each call starts afresh.
    xml_node* parse_buffer(const char* bytes, std::size_t length);
    // The same for a document already in UTF-16; an encoding named in its declaration is overridden.
    xml_node* parse_text(const std::u16string& text);
    // The line of the last parse's rejection ("<error> at line <n>"); empty after a parse Expat took.
    const std::string& get_rejection() const { return rejection; }

    // The longest element name, in UTF-16 units, that a parse takes: by default the longest a node
    // holds (xml_node::longest_name), and never more. A text with a longer one is rejected like
    // any text Expat refuses, "parsing aborted" at the line of the name.
    static constexpr std::size_t name_limit_default() { return xml_node::longest_name; }
    void limit_name_length(std::size_t units)
    {
        name_limit = units < xml_node::longest_name ? units : xml_node::longest_name;
    }
    std::size_t get_name_limit() const { return name_limit; }

    // The root element's name and attributes from the first 256 bytes of a file, without parsing the
    // rest: a lone node of kind 0, or null when the file cannot be read or holds no complete tag.
    xml_node* peek_root_element(const std::u16string& path);
    // The first `count` bytes of a file into `handle`, which must already hold that many bytes.
    bool read_file_prefix(const std::u16string& path, GSHandle handle, std::uint32_t count);

    // Expat's callbacks; `user_data` is the xml_parser.
    static void on_start_element(void* user_data, const char* name, const char** attributes);
    static void on_end_element(void* user_data, const char* name);
    static void on_character_data(void* user_data, const char* bytes, int length);

    xml_node* get_parent() const { return parent; }
    xml_node* get_current() const { return current; }

  private:
    xml_node* parse(const char* bytes, std::size_t length, const char* encoding);
    void start_element(const char* name, const char** attributes);
    void end_element();
    void add_text(const char* bytes, std::size_t length);
    void end_text_run();
    void append_run_to_text();
    void discard_open_elements();
    void fail();
    // False, with the parse stopped, for a name longer than the limit.
    bool name_fits(std::u16string_view name);
    void refuse();
    // A UTF-8 text of Expat's converted into the document's arena.
    std::u16string_view arena_text(const char* utf8, std::size_t length);
    // The element or attribute name for Expat's UTF-8 text, shared by every use in the document.
    std::u16string_view shared_name(const char* utf8);

    xml_node* parent = nullptr;
    xml_node* current = nullptr;
    // The document being read, which owns the arena its elements and texts go to, until it is handed
    // to the caller.
    xml_node* root = nullptr;
    xml_arena* arena = nullptr;
    // The elements closed so far whose parent is still open, in document order, and for each open
    // element where its own children begin in that list: an element gets its children in one array
    // of the exact size at its end tag.
    std::vector<xml_node*> closed_children;
    std::vector<std::size_t> first_child;
    // The character data since the last tag (Expat hands it over in many pieces: at line ends and
    // references), written at the end of the arena as it arrives and kept at the next tag; null
    // until it shows content. Whether it has shown content yet.
    char16_t* run_start = nullptr;
    char16_t* run_end = nullptr;
    bool text_has_content = false;
    std::string leading_blanks; // the stretch's blanks while it has shown no content
    void* expat = nullptr;
    std::size_t name_limit = xml_node::longest_name;
    bool refused = false; // the parse was stopped over a text the model cannot hold
    std::exception_ptr failure;
    std::string rejection;
    // The names met so far in this document (a document has few distinct ones), in the arena, and
    // a small open hash table of their indexes (-1 for a free slot).
    struct known_name
    {
        std::string utf8;
        std::u16string_view name;
        std::uint32_t hash;
        // The name looked up right after this one the last time: in a file of many like records
        // the names come in the same order each time, so one comparison mostly finds the next.
        std::int16_t successor;
    };
    static constexpr std::size_t most_shared = 64;
    std::vector<known_name> names;
    std::array<std::int16_t, 2 * most_shared> name_slots{};
    std::int16_t last_name = -1;
    void forget_names();
};
} // namespace Archi_frame
