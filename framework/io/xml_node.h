#pragma once
// One element of the XML document model: a name, its text, its attributes and its child elements.
// A node owns its attributes and children; the parent link is a back reference only. Lookups by
// name with find_... ignore letter case and answer the first match.
//
// The root of a document read by xml_parser owns an arena that holds the document's elements, names
// and texts (see xml_arena.h): deleting the root frees them all at once. Nothing else changes for a
// caller: nodes and texts added or set later are allocated on their own, a copy owns all it holds,
// and only the root is ever deleted by the caller.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "framework/io/xml_arena.h"
#include "framework/io/xml_attribute.h"

namespace Archi_frame
{
class xml_parser;

class xml_node
{
  public:
    // Values of get_kind.
    static constexpr std::int32_t kind_new = 0;     // not yet classified
    static constexpr std::int32_t kind_element = 1; // element without text
    static constexpr std::int32_t kind_text = 2;    // element with text (set whenever the text is set)
    // The longest name a node holds; a longer one is refused with std::length_error (the reader
    // rejects a text that has one).
    static constexpr std::size_t longest_name = (std::size_t{1} << 27) - 1;

    // A narrow name is in the ANSI code page and is converted by the host.
    explicit xml_node(const char* name);
    explicit xml_node(std::u16string name);
    // Kept for callers of the former shared names; the name is copied.
    explicit xml_node(std::shared_ptr<const std::u16string> name);
    // A copy takes kind, name, text and parent link, and copies of the attributes and of the whole
    // subtree of children (whose parent links point into the copy).
    xml_node(const xml_node& other);
    xml_node& operator=(const xml_node& other);
    // Releases the whole subtree without recursion, so a deeply nested document cannot exhaust the stack.
    ~xml_node();

    std::int32_t get_kind() const { return kind; }
    void set_kind(std::int32_t new_kind) { kind = new_kind; }
    std::u16string get_name() const { return std::u16string(name_view()); }
    std::u16string get_value() const { return value.str(); }
    // Both set the text and make the kind 2.
    void set_value(const std::string& text);
    void set_value(const std::u16string& text);
    xml_node* get_parent() const { return parent; }
    void set_parent(xml_node* node) { parent = node; }

    std::int32_t attribute_count() const;
    std::int32_t child_count() const;
    // Null for an index outside 0 to count-1. An attribute's address holds until the next attribute
    // is added to the node.
    xml_attribute* get_attribute(std::int32_t index) const;
    xml_node* get_child(std::int32_t index) const;
    // Take ownership and append; no check for an existing entry of that name. add_attribute takes
    // the attribute's contents and frees it. add_child does not set the child's parent. A null
    // pointer is ignored.
    void add_attribute(xml_attribute* attribute);
    void add_child(xml_node* child);

    xml_attribute* find_attribute(const std::u16string& name) const;
    xml_node* find_child(const std::u16string& name) const;
    // The value of the first attribute named exactly `name`, else the text of the first child named
    // exactly `name` that has text (kind 2); false, and `out` unchanged, when there is neither.
    bool read_value(const std::u16string& name, std::u16string& out) const;
    // Sets the first attribute of that name (case ignored), or appends a new one.
    void set_attribute(const std::string& name, const std::string& value);
    void set_attribute(const std::u16string& name, const std::u16string& value);
    // With replace, sets the text of the first child of that name (case ignored) when there is one;
    // otherwise appends a new child with the text.
    void set_child_text(const std::string& name, const std::string& text, bool replace);
    void set_child_text(const std::u16string& name, const std::u16string& text, bool replace);

    // The element written at `depth` (three spaces a level), each element on a line of its own begun by
    // CR LF. Element text and attribute values are escaped to ASCII; names are written as they are.
    std::u16string to_text(std::int32_t depth) const;
    // The declaration followed by to_text(0); always true.
    bool to_document_text(std::u16string& out) const;

  private:
    friend class xml_parser;
    class arena_tag
    {
    };
    xml_node() = default;
    // A node in the arena of the document being read; its name is borrowed from that arena too.
    xml_node(arena_tag, const char16_t* name_text, std::size_t name_size) noexcept;
    // The root of a document being read: the node and the arena of its document in one allocation,
    // which deleting the root frees.
    static xml_node* new_document_root();
    xml_arena& document_arena() noexcept;

    void append_text(std::u16string& out, std::int32_t depth) const;
    // Room for one more child or attribute, moving what is held to a heap array of its own.
    void reserve_children(std::uint32_t wanted);
    void reserve_attributes(std::uint32_t wanted);
    void push_child(xml_node* child);
    // Lets go of attributes, texts and arrays; children must already be taken away.
    void release_own_parts() noexcept;
    // Deletes the children's subtrees without recursion and empties the child list.
    void release_children() noexcept;

    // The name and the node's flags share 32 bits, so that a node of a large document fills one
    // cache line: the size in the low bits, then the flags, then whether the name is owned.
    static constexpr std::uint32_t name_size_mask = static_cast<std::uint32_t>(longest_name);
    static constexpr std::uint32_t in_arena =
        1u << 27; // in its document's arena: destroyed there, never deleted
    // Whether the arrays below are the node's own (on the heap, room for capacity_for(size)) rather
    // than the exact arrays of its document's arena.
    static constexpr std::uint32_t attributes_owned = 1u << 28;
    static constexpr std::uint32_t children_owned = 1u << 29;
    static constexpr std::uint32_t owns_arena = 1u << 30; // the root of a document read from a file
    static constexpr std::uint32_t name_owned = 1u << 31;
    bool has(std::uint32_t flag) const noexcept { return (name_bits & flag) != 0; }
    void set(std::uint32_t flag, bool on) noexcept { name_bits = on ? name_bits | flag : name_bits & ~flag; }
    std::u16string_view name_view() const noexcept { return {name_data, name_bits & name_size_mask}; }
    // A copy of `text` as the name; throws std::length_error for a name longer than the mask allows.
    void assign_name(std::u16string_view text);
    void borrow_name(const char16_t* text, std::size_t size) noexcept; // size within the mask
    void release_name() noexcept;
    void swap_names(xml_node& other) noexcept;

  public:
    // Deleting the root of a document read from a file frees its arena too. A node is made with the
    // global allocation functions; the plain forms here only answer for the destroying one.
    static void operator delete(xml_node* node, std::destroying_delete_t) noexcept;
    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

  private:
    const char16_t* name_data = nullptr;
    std::uint32_t name_bits = 0;
    std::int32_t kind = kind_new;
    xml_detail::text_slot value;
    xml_node* parent = nullptr;
    // Held in place: an attribute costs no allocation of its own.
    xml_attribute* attributes = nullptr;
    xml_node** children = nullptr;
    std::uint32_t attributes_size = 0;
    std::uint32_t children_size = 0;
};
} // namespace Archi_frame
