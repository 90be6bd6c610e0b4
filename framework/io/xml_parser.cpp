#include "framework/io/xml_parser.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include <expat.h>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "framework/io/archi_file.h"
#include "framework/io/expat_support.h"
#include "framework/io/xml_text.h"

namespace Archi_frame
{
static_assert(std::is_same_v<XML_Char, char>, "the reader expects Expat to deliver UTF-8");

namespace
{
xml_parser& state_of(void* user_data)
{
    return *static_cast<xml_parser*>(user_data);
}

// The first bytes of a file are enough to tell its root element.
constexpr std::uint32_t prefix_length = 256;

// The text of `rest` after the first `mark`; the empty text when there is none.
std::string after(const std::string& rest, char mark)
{
    const std::size_t at = rest.find(mark);
    return at == std::string::npos ? std::string() : rest.substr(at + 1);
}

std::string up_to(const std::string& rest, char mark)
{
    return rest.substr(0, rest.find(mark));
}

// Widens `length` bytes of UTF-8 to `out` and answers the end. Most pieces Expat hands over are
// short and ASCII (a line end, a reference, a short value): those are widened here; any other goes
// through the general conversion.
char16_t* widen_piece(char16_t* out, const char* bytes, std::size_t length)
{
    if (length > 16)
        return write_utf8_as_wide(out, bytes, length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80)
            return write_utf8_as_wide(out + i, bytes + i, length - i);
        out[i] = byte;
    }
    return out + length;
}

// Whether the zero-terminated `utf8` is `known`; compared here rather than by a library call, as
// names are short and this runs for nearly every name of a document.
bool same_name(const std::string& known, const char* utf8)
{
    // Held apart from `known`: stores through a char pointer could otherwise change it.
    const char* const name = known.data();
    const std::size_t length = known.size();
    std::size_t i = 0;
    while (i < length && name[i] == utf8[i])
        ++i;
    return i == length && utf8[i] == '\0';
}

} // namespace

xml_parser::~xml_parser()
{
    discard_open_elements();
}

xml_node* xml_parser::parse_buffer(const char* bytes, std::size_t length)
{
    return parse(bytes != nullptr ? bytes : "", bytes != nullptr ? length : 0, nullptr);
}

xml_node* xml_parser::parse_text(const std::u16string& text)
{
    const std::string bytes = wide_to_utf8(text);
    return parse(bytes.data(), bytes.size(), "UTF-8");
}

xml_node* xml_parser::parse(const char* bytes, std::size_t length, const char* encoding)
{
    discard_open_elements();
    failure = nullptr;
    refused = false;
    rejection.clear();

    expat_parser p(XML_ParserCreate(encoding));
    if (!p)
        throw GS::OutOfMemoryException();
    XML_SetUserData(p.get(), this);
    XML_SetElementHandler(p.get(), &xml_parser::on_start_element, &xml_parser::on_end_element);
    XML_SetCharacterDataHandler(p.get(), &xml_parser::on_character_data);

    expat = p.get();
    XML_Status status = XML_STATUS_OK;
    do
    {
        const std::size_t piece = length < expat_piece_size ? length : expat_piece_size;
        const bool last = piece == length;
        status = XML_Parse(p.get(), bytes, static_cast<int>(piece), last ? XML_TRUE : XML_FALSE);
        bytes += piece;
        length -= piece;
    } while (status == XML_STATUS_OK && length > 0);
    expat = nullptr;

    if (failure)
    {
        discard_open_elements();
        std::rethrow_exception(std::exchange(failure, nullptr));
    }
    if (status != XML_STATUS_OK)
    {
        discard_open_elements();
        rejection = expat_rejection(p.get());
        report_xml_error(rejection);
        return nullptr;
    }
    // The caller owns the document from here; the parse state lets go of it.
    xml_node* document = std::exchange(root, nullptr);
    arena = nullptr;
    forget_names();
    closed_children.clear();
    first_child.clear();
    return document;
}

namespace
{
void to_standard_error(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}
xml_error_sink error_sink = &to_standard_error;
} // namespace

void set_xml_error_sink(xml_error_sink sink)
{
    error_sink = sink;
}

void report_xml_error(const std::string& line)
{
    if (error_sink != nullptr)
        error_sink(line);
}

void xml_parser::on_start_element(void* user_data, const char* name, const char** attributes)
{
    xml_parser& state = state_of(user_data);
    if (state.failure || state.refused)
        return;
    try
    {
        state.start_element(name, attributes);
    }
    catch (...)
    {
        state.failure = std::current_exception();
        state.fail();
    }
}

void xml_parser::on_end_element(void* user_data, const char*)
{
    xml_parser& state = state_of(user_data);
    if (state.failure || state.refused)
        return;
    try
    {
        state.end_element();
    }
    catch (...)
    {
        state.failure = std::current_exception();
        state.fail();
    }
}

void xml_parser::on_character_data(void* user_data, const char* bytes, int length)
{
    xml_parser& state = state_of(user_data);
    if (state.failure || state.refused || state.current == nullptr || length <= 0)
        return;
    try
    {
        state.add_text(bytes, static_cast<std::size_t>(length));
    }
    catch (...)
    {
        state.failure = std::current_exception();
        state.fail();
    }
}

std::u16string_view xml_parser::arena_text(const char* utf8, std::size_t length)
{
    if (length == 0)
        return {};
    char16_t* text = arena->extend_text(nullptr, 0, length);
    const char16_t* end = widen_piece(text, utf8, length);
    arena->finish_text(end);
    return {text, static_cast<std::size_t>(end - text)};
}

std::u16string_view xml_parser::shared_name(const char* utf8)
{
    if (last_name >= 0)
    {
        known_name& previous = names[static_cast<std::size_t>(last_name)];
        if (previous.successor >= 0)
        {
            const known_name& guess = names[static_cast<std::size_t>(previous.successor)];
            if (same_name(guess.utf8, utf8))
            {
                last_name = previous.successor;
                return guess.name;
            }
        }
    }
    // Hashed on its length and its first and last bytes, which tell a document's few names apart
    // at the cost of one fast length scan; a known name then costs one comparison.
    const std::size_t length = std::strlen(utf8);
    const auto byte = [utf8](std::size_t at)
    { return static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[at])); };
    const std::uint32_t hash = static_cast<std::uint32_t>(length) * 0x9E3779B1u ^
                               (length > 0 ? byte(0) * 0x85EBCA77u ^ byte(length - 1) * 0xC2B2AE3Du : 0u);
    constexpr std::size_t mask = std::tuple_size_v<decltype(name_slots)> - 1;
    std::size_t slot = (hash ^ (hash >> 16)) & mask;
    for (; name_slots[slot] >= 0; slot = (slot + 1) & mask)
    {
        const known_name& known = names[static_cast<std::size_t>(name_slots[slot])];
        if (known.hash == hash && known.utf8.size() == length &&
            std::memcmp(known.utf8.data(), utf8, length) == 0)
        {
            if (last_name >= 0)
                names[static_cast<std::size_t>(last_name)].successor = name_slots[slot];
            last_name = name_slots[slot];
            return known.name;
        }
    }
    const std::u16string_view name = arena_text(utf8, length);
    // A document of countless distinct names keeps only the first few shared; the table stays half free.
    if (names.size() < most_shared)
    {
        const auto index = static_cast<std::int16_t>(names.size());
        names.push_back({std::string(utf8, length), name, hash, -1});
        name_slots[slot] = index;
        if (last_name >= 0)
            names[static_cast<std::size_t>(last_name)].successor = index;
        last_name = index;
    }
    return name;
}

void xml_parser::forget_names()
{
    names.clear();
    name_slots.fill(-1);
    last_name = -1;
}

void xml_parser::start_element(const char* name, const char** attributes)
{
    end_text_run();
    xml_node* node = nullptr;
    if (root == nullptr)
    {
        // The root is allocated on its own, so that the caller may delete it; it owns the arena
        // that everything else of the document goes to.
        std::unique_ptr<xml_node> document(xml_node::new_document_root());
        arena = &document->document_arena();
        const std::u16string_view text = shared_name(name);
        if (!name_fits(text))
        {
            // The names met so far lie in the arena that goes with the document.
            arena = nullptr;
            forget_names();
            return;
        }
        document->borrow_name(text.data(), text.size());
        node = root = document.release();
    }
    else
    {
        static_assert(alignof(xml_node) <= xml_arena::object_alignment);
        const std::u16string_view text = shared_name(name);
        if (!name_fits(text))
            return;
        node =
            new (arena->allocate(sizeof(xml_node))) xml_node(xml_node::arena_tag{}, text.data(), text.size());
    }
    node->parent = current;
    std::size_t pairs = 0;
    while (attributes[2 * pairs] != nullptr)
        ++pairs;
    if (pairs > 0)
    {
        static_assert(alignof(xml_attribute) <= xml_arena::object_alignment);
        if (pairs > UINT32_MAX)
        {
            refuse();
            return;
        }
        auto* array = arena->allocate_array<xml_attribute>(pairs);
        for (std::size_t i = 0; i < pairs; ++i)
        {
            const std::u16string_view key = shared_name(attributes[2 * i]);
            const char* const value = attributes[2 * i + 1];
            const std::u16string_view text = arena_text(value, std::strlen(value));
            new (&array[i]) xml_attribute(xml_attribute::borrowed_tag{}, key.data(), key.size(), text.data(),
                                          text.size());
            node->attributes_size = static_cast<std::uint32_t>(i + 1);
            node->attributes = array;
        }
        node->kind = xml_node::kind_element;
    }
    // Attached to its parent only at its end tag; until then the parent link and the open elements'
    // marks hold it.
    first_child.push_back(closed_children.size());
    parent = current;
    current = node;
}

void xml_parser::end_element()
{
    end_text_run();
    if (current->kind == xml_node::kind_new)
        current->kind = xml_node::kind_element;
    const std::size_t first = first_child.back();
    first_child.pop_back();
    const std::size_t count = closed_children.size() - first;
    if (count > 0)
    {
        if (count > UINT32_MAX)
        {
            refuse();
            return;
        }
        auto** array = arena->allocate_array<xml_node*>(count);
        std::copy(closed_children.begin() + static_cast<std::ptrdiff_t>(first), closed_children.end(), array);
        current->children = array;
        current->children_size = static_cast<std::uint32_t>(count);
        closed_children.resize(first);
    }
    if (!first_child.empty())
    {
        closed_children.push_back(current);
        current = parent;
        parent = current->parent;
    }
}

void xml_parser::add_text(const char* bytes, std::size_t length)
{
    // Blanks that come before any content (most often a line end between two tags) are only held
    // aside: a stretch of nothing else is dropped, and they go to the arena once content follows.
    if (!text_has_content)
    {
        if (is_blank_bytes(bytes, length))
        {
            leading_blanks.append(bytes, length);
            return;
        }
        text_has_content = true;
        if (!leading_blanks.empty())
        {
            add_text(leading_blanks.data(), leading_blanks.size());
            leading_blanks.clear();
        }
    }
    // The pieces of one stretch of text go one after another at the arena's end; nothing else is
    // allocated before the stretch ends at the next tag.
    const std::size_t size = static_cast<std::size_t>(run_end - run_start);
    char16_t* const start = arena->extend_text(run_start, size, length);
    run_start = start;
    run_end = widen_piece(start + size, bytes, length);
    arena->finish_text(run_end);
}

void xml_parser::end_text_run()
{
    // A stretch of text between two tags that is all blanks is layout (line breaks and indentation)
    // and is dropped; any other stretch is kept whole, its tabs and line breaks included.
    leading_blanks.clear();
    if (run_start == nullptr)
        return;
    append_run_to_text();
    run_start = run_end = nullptr;
    text_has_content = false;
}

void xml_parser::append_run_to_text()
{
    xml_detail::text_slot& text = current->value;
    const std::size_t run = static_cast<std::size_t>(run_end - run_start);
    current->kind = xml_node::kind_text;
    if (text.size() == 0)
    {
        text.borrow(run_start, run);
        return;
    }
    // A second stretch of text in one element, after a child: the element's text is both together.
    const std::size_t size = text.size();
    char16_t* const start = arena->extend_text(text.view().data(), size, run);
    std::memmove(start + size, run_start, run * sizeof(char16_t));
    arena->finish_text(start + size + run);
    text.borrow(start, size + run);
}

void xml_parser::discard_open_elements()
{
    // Everything read so far lies in the arena or hangs from the root, and goes with the root.
    delete std::exchange(root, nullptr);
    arena = nullptr;
    current = nullptr;
    parent = nullptr;
    forget_names();
    closed_children.clear();
    first_child.clear();
    run_start = run_end = nullptr;
    text_has_content = false;
    leading_blanks.clear();
}

bool xml_parser::name_fits(std::u16string_view name)
{
    if (name.size() <= name_limit)
        return true;
    refuse();
    return false;
}

void xml_parser::refuse()
{
    // A text the model cannot hold (a name, or more attributes or children in one element than a
    // node counts) is one the reader refuses: Expat stops and reports the parse aborted at that
    // line, as for any text it rejects itself.
    refused = true;
    fail();
}

void xml_parser::fail()
{
    if (expat != nullptr)
        XML_StopParser(static_cast<XML_Parser>(expat), XML_FALSE);
}

bool xml_parser::read_file_prefix(const std::u16string& path, GSHandle handle, std::uint32_t count)
{
    if (path.empty())
        return false;
    Archi_file file(path);
    if (!file.open(Archi_file::read_write_mode))
        return false;
    const bool read = file.read(handle, count);
    file.close();
    return read;
}

xml_node* xml_parser::peek_root_element(const std::u16string& path)
{
    if (path.empty())
        return nullptr;
    std::uint32_t count = prefix_length;
    {
        // A file shorter than the prefix is read whole.
        Archi_file file(path);
        std::uint32_t size = 0;
        if (!file.open(Archi_file::read_write_mode) || !file.get_size(size))
            return nullptr;
        count = size < prefix_length ? size : prefix_length;
    }
    GSHandle handle = BMAllocateHandle(prefix_length, ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        throw GS::OutOfMemoryException();
    const bool read = count > 0 && read_file_prefix(path, handle, count);
    const std::string bytes = read ? string_from_buffer(*handle, count) : std::string();
    BMKillHandle(&handle);
    if (!read)
        return nullptr;

    std::size_t start = 0;
    std::size_t end = 0;
    bool started = false;
    bool ended = false;
    for (std::size_t i = 1; i < bytes.size() && !ended; ++i)
    {
        if (bytes[i - 1] == '<' && bytes[i] != '!' && bytes[i] != '?')
        {
            start = i;
            started = true;
        }
        if (started && bytes[i] == '>')
        {
            end = i;
            ended = true;
        }
    }
    if (!ended)
        return nullptr;
    std::string tag = bytes.substr(start, end - start);
    if (!tag.empty() && tag.back() == '/')
        tag.pop_back(); // an empty-element tag
    auto node = std::make_unique<xml_node>(utf8_to_wide(up_to(tag, ' ')));
    std::string rest = after(tag, ' ');
    for (;;)
    {
        const std::string name = up_to(rest, '=');
        if (name.empty())
            break;
        rest = after(rest, '"');
        const std::string value = up_to(rest, '"');
        node->add_attribute(new xml_attribute(utf8_to_wide(name), utf8_to_wide(value)));
        rest = after(after(rest, '"'), ' ');
    }
    return node.release();
}
} // namespace Archi_frame
