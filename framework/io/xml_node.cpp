/*
 * Keeps a tree of elements that may lie partly in a document's arena and partly on the heap, and
 * copies, edits, searches, frees and writes it. Flag bits packed beside the name's length record
 * where the node lies and whether its name and arrays are its own; releasing and growing go by
 * those bits. An array in the arena has no spare room, so the first addition moves it to the heap.
 * Copying, freeing and writing use work lists or reused links, so that nesting depth costs no call
 * stack.
 */
#include "framework/io/xml_node.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/core/string_utils.h"
#include "framework/io/xml_text.h"

namespace Archi_frame
{
namespace
{
constexpr std::int32_t indent_per_level = 3;

// The public counts are signed, so a size of 3000000000 is answered as 2147483647 instead of
// turning negative.
std::int32_t count_of(std::uint32_t size)
{
    return size > static_cast<std::uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(size);
}

// The caller must pass `lowered` already in lower case, since just `name` is converted here.
// Comparing sizes first spares the conversion for names that cannot match.
bool same_ignoring_case(const std::u16string& lowered, std::u16string_view name)
{
    return lowered.size() == name.size() && wide_to_lower(std::u16string(name)) == lowered;
}

void append_line(std::u16string& out, std::int32_t depth)
{
    // The break comes before the line, not after it: depth 2 gives CR LF and six spaces, while a
    // depth of zero or less gives no indent.
    out += u"\r\n";
    if (depth > 0)
        out.append(static_cast<std::size_t>(depth) * indent_per_level, u' ');
}

void append_escaped_text(std::u16string& out, std::u16string_view text)
{
    // A reader turns a raw carriage return into a line feed; the reference keeps it.
    for (const char16_t c : xml_escape_wide(std::u16string(text), true))
    {
        // Replaced after escaping, so the ampersand of the reference is not itself escaped.
        if (c == u'\r')
            out += u"&#13;";
        else
            out.push_back(c);
    }
}

bool is_blank_view(std::u16string_view text)
{
    for (const char16_t c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    return true;
}

// The room of a node's own array of `size` entries: a power of two, at least 4. Sizes only grow,
// and an array is made for the size it must hold, so the room need not be stored.
std::uint32_t capacity_for(std::uint32_t size)
{
    if (size <= 4)
        return 4;
    // 5 gives 8 and 9 gives 16. Above 2^31 the next power of two does not fit in 32 bits, so the
    // largest value stands in for it.
    return size > (UINT32_MAX >> 1) + 1 ? UINT32_MAX : std::bit_ceil(size);
}

std::uint32_t one_more(std::uint32_t size)
{
    // Without this the size would wrap to 0, which the reserve functions take as nothing wanted,
    // and the new entry would be written past the array.
    if (size == UINT32_MAX)
        throw std::length_error("too many entries in one XML element");
    return size + 1;
}
} // namespace

xml_node::xml_node(const char* name_)
{
    assign_name(to_wide_c(name_));
}

xml_node::xml_node(std::u16string name_)
{
    assign_name(name_);
}

xml_node::xml_node(std::shared_ptr<const std::u16string> name_)
{
    if (name_ != nullptr)
        assign_name(*name_);
}

xml_node::xml_node(arena_tag, const char16_t* name_text, std::size_t name_size) noexcept
{
    borrow_name(name_text, name_size);
    set(in_arena, true);
}

static_assert(sizeof(void*) != 8 || sizeof(xml_node) == 64,
              "a node of a large document fills one cache line");

xml_node* xml_node::new_document_root()
{
    // The arena starts right behind the node, so the node's size must be a multiple of the arena's
    // alignment, and plain operator new must align strongly enough for the arena.
    static_assert(sizeof(xml_node) % alignof(xml_arena) == 0 &&
                  alignof(xml_arena) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    void* memory = ::operator new(sizeof(xml_node) + sizeof(xml_arena));
    auto* node = new (memory) xml_node();
    new (static_cast<char*>(memory) + sizeof(xml_node)) xml_arena();
    node->set(owns_arena, true);
    return node;
}

xml_arena& xml_node::document_arena() noexcept
{
    // Valid just for a node made by new_document_root, the one marked owns_arena; behind another
    // node there is no arena.
    return *std::launder(reinterpret_cast<xml_arena*>(reinterpret_cast<char*>(this) + sizeof(xml_node)));
}

void* xml_node::operator new(std::size_t size)
{
    return ::operator new(size);
}

void xml_node::operator delete(void* memory) noexcept
{
    ::operator delete(memory);
}

// The destroying form runs before the destructor, so the flag can still be read and the arena
// located while the node is alive. Node and arena share one allocation, which the last call frees.
void xml_node::operator delete(xml_node* node, std::destroying_delete_t) noexcept
{
    // The subtree goes first: all of it may lie in the arena.
    xml_arena* const arena = node->has(owns_arena) ? &node->document_arena() : nullptr;
    node->~xml_node();
    if (arena != nullptr)
        arena->~xml_arena();
    ::operator delete(node);
}

void xml_node::assign_name(std::u16string_view text)
{
    if (text.size() > name_size_mask)
        throw std::length_error("XML name too long");
    // Copied before the old name is released, so a failed allocation leaves the name as it was and
    // `text` may even be a view of it.
    char16_t* copy = nullptr;
    if (!text.empty())
    {
        copy = new char16_t[text.size()];
        std::copy(text.begin(), text.end(), copy);
    }
    release_name();
    name_data = copy;
    // release_name has cleared the size and the owned bit, so OR is enough and the other flags
    // survive. A three-letter name adds 3 and bit 31; an empty one adds nothing and owns nothing.
    name_bits |= static_cast<std::uint32_t>(text.size()) | (copy != nullptr ? name_owned : 0u);
}

void xml_node::borrow_name(const char16_t* text, std::size_t size) noexcept
{
    release_name();
    name_data = text;
    name_bits |= static_cast<std::uint32_t>(size) & name_size_mask;
}

void xml_node::release_name() noexcept
{
    if (has(name_owned))
        delete[] name_data;
    name_data = nullptr;
    name_bits &= ~(name_owned | name_size_mask);
}

// Exchanges the pointer, the size and the owned bit alone. The remaining flags say where each node
// lies and who owns its arrays, so they must not travel with the name.
void xml_node::swap_names(xml_node& other) noexcept
{
    constexpr std::uint32_t name_part = name_owned | name_size_mask;
    std::swap(name_data, other.name_data);
    const std::uint32_t mine = name_bits & name_part;
    name_bits = (name_bits & ~name_part) | (other.name_bits & name_part);
    other.name_bits = (other.name_bits & ~name_part) | mine;
}

xml_node::xml_node(const xml_node& other) : kind(other.kind), value(other.value), parent(other.parent)
{
    try
    {
        assign_name(other.name_view());
        // Copied level by level with an explicit work list rather than by recursion.
        std::vector<std::pair<const xml_node*, xml_node*>> pending{{&other, this}};
        while (!pending.empty())
        {
            // The pair is copied out, because pop_back destroys the entry and the pushes below may
            // move the list.
            const auto [source, target] = pending.back();
            pending.pop_back();
            target->reserve_attributes(source->attributes_size);
            for (std::uint32_t i = 0; i < source->attributes_size; ++i)
            {
                new (&target->attributes[i]) xml_attribute(source->attributes[i]);
                // Raised after each construction, so that the clean-up on failure destroys exactly
                // the attributes that exist.
                ++target->attributes_size;
            }
            target->reserve_children(source->children_size);
            for (std::uint32_t i = 0; i < source->children_size; ++i)
            {
                const xml_node* c = source->children[i];
                std::unique_ptr<xml_node> copy(new xml_node());
                copy->kind = c->kind;
                copy->assign_name(c->name_view());
                copy->value = c->value;
                copy->parent = target;
                pending.emplace_back(c, copy.get());
                target->push_child(copy.release());
            }
        }
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the part of the
        // tree already copied is released by hand.
        release_children();
        release_own_parts();
        throw;
    }
}

xml_node& xml_node::operator=(const xml_node& other)
{
    if (this != &other)
    {
        // This node keeps its place (and the arena, when it is a document's root); what it held goes
        // with the copy.
        xml_node copy(other);
        // Once the copy exists nothing below can throw, so a failure leaves this node untouched.
        std::swap(kind, copy.kind);
        swap_names(copy);
        xml_detail::text_slot held;
        held.take(value);
        value.take(copy.value);
        copy.value.take(held);
        parent = copy.parent;
        std::swap(attributes, copy.attributes);
        std::swap(attributes_size, copy.attributes_size);
        // Each owned bit must move with its array: one may lie in an arena and the other on the
        // heap, and a bit left behind would free arena memory or leak a heap array.
        const bool own_attributes = has(attributes_owned);
        set(attributes_owned, copy.has(attributes_owned));
        copy.set(attributes_owned, own_attributes);
        std::swap(children, copy.children);
        std::swap(children_size, copy.children_size);
        const bool own_children = has(children_owned);
        set(children_owned, copy.has(children_owned));
        copy.set(children_owned, own_children);
        // The children taken over still point at the temporary copy, which is about to be
        // destroyed.
        for (std::uint32_t i = 0; i < children_size; ++i)
            children[i]->parent = this;
    }
    return *this;
}

xml_node::~xml_node()
{
    release_children();
    release_own_parts();
}

void xml_node::release_children() noexcept
{
    // Without recursion, and without allocating: the nodes waiting for release are chained through
    // their parent links, which no longer matter.
    xml_node* waiting = nullptr;
    const auto take_children = [&waiting](xml_node& node)
    {
        for (std::uint32_t i = 0; i < node.children_size; ++i)
        {
            // Puts each child at the front of the chain: children a, b, c give c, then b, then a,
            // whose link is whatever was waiting before.
            node.children[i]->parent = waiting;
            waiting = node.children[i];
        }
        if (node.has(children_owned))
            ::operator delete(node.children);
        node.children = nullptr;
        node.children_size = 0;
        node.set(children_owned, false);
    };
    take_children(*this);
    while (waiting != nullptr)
    {
        xml_node* node = waiting;
        // The next link lies in the node itself, so it is read before the node is destroyed.
        waiting = node->parent;
        // The root of another document read from a file releases its own subtree before its arena.
        if (!node->has(owns_arena))
            take_children(*node);
        // An arena node is destroyed in place, as its memory goes with the arena. Its children are
        // already on the chain, so the destructor finds none and does not recurse.
        if (node->has(in_arena))
            node->~xml_node();
        else
            delete node;
    }
}

void xml_node::release_own_parts() noexcept
{
    for (std::uint32_t i = 0; i < attributes_size; ++i)
        attributes[i].~xml_attribute();
    if (has(attributes_owned))
        ::operator delete(attributes);
    attributes = nullptr;
    attributes_size = 0;
    set(attributes_owned, false);
    release_name();
    // Borrowing nothing frees an owned text and leaves the slot empty.
    value.borrow(nullptr, 0);
}

void xml_node::reserve_attributes(std::uint32_t wanted)
{
    // Room is worked out from the current size: with 4 entries a fifth exceeds 4 and brings an
    // array of 8, and the ninth brings 16. An arena array fails the owned test, so it is moved
    // whatever its size.
    if (wanted == 0 || (has(attributes_owned) && wanted <= capacity_for(attributes_size)))
        return;
    const std::uint32_t capacity = capacity_for(wanted);
    auto* fresh = static_cast<xml_attribute*>(::operator new(sizeof(xml_attribute) * capacity));
    for (std::uint32_t i = 0; i < attributes_size; ++i)
    {
        // An empty attribute is built first and then takes the texts over. That neither allocates
        // nor throws, and borrowed texts stay borrowed, which is right because the node stays in
        // its document.
        new (&fresh[i]) xml_attribute(xml_attribute::borrowed_tag{}, nullptr, 0, nullptr, 0);
        xml_attribute::relocate(fresh[i], attributes[i]);
        attributes[i].~xml_attribute();
    }
    // An array in the arena is simply left behind; its memory goes with the document.
    if (has(attributes_owned))
        ::operator delete(attributes);
    attributes = fresh;
    set(attributes_owned, true);
}

void xml_node::reserve_children(std::uint32_t wanted)
{
    if (wanted == 0 || (has(children_owned) && wanted <= capacity_for(children_size)))
        return;
    const std::uint32_t capacity = capacity_for(wanted);
    auto** fresh = static_cast<xml_node**>(::operator new(sizeof(xml_node*) * capacity));
    // Just the pointers move, so a child's address, unlike an attribute's, survives the growth of
    // the list.
    std::copy(children, children + children_size, fresh);
    if (has(children_owned))
        ::operator delete(children);
    children = fresh;
    set(children_owned, true);
}

void xml_node::push_child(xml_node* child)
{
    reserve_children(one_more(children_size));
    children[children_size++] = child;
}

void xml_node::set_value(const std::string& text)
{
    set_value(to_wide(text));
}

void xml_node::set_value(const std::u16string& text)
{
    // Set before the kind, so a failed allocation changes neither. An empty text makes the kind 2
    // as well.
    value.assign(text);
    kind = kind_text;
}

std::int32_t xml_node::attribute_count() const
{
    return count_of(attributes_size);
}

std::int32_t xml_node::child_count() const
{
    return count_of(children_size);
}

xml_attribute* xml_node::get_attribute(std::int32_t index) const
{
    // The node's own attribute: handed out for change as before, whatever the constness of the look-up.
    return index >= 0 && static_cast<std::uint32_t>(index) < attributes_size ? &attributes[index] : nullptr;
}

xml_node* xml_node::get_child(std::int32_t index) const
{
    return index >= 0 && static_cast<std::uint32_t>(index) < children_size ? children[index] : nullptr;
}

void xml_node::add_attribute(xml_attribute* attribute)
{
    if (attribute == nullptr)
        return;
    // Frees the caller's object on every way out, including when growing the array throws.
    const std::unique_ptr<xml_attribute> owned(attribute);
    reserve_attributes(one_more(attributes_size));
    new (&attributes[attributes_size]) xml_attribute(xml_attribute::borrowed_tag{}, nullptr, 0, nullptr, 0);
    // Its texts are its own (a caller cannot make borrowed ones), so they are taken as they are.
    xml_attribute::relocate(attributes[attributes_size], *owned);
    ++attributes_size;
}

void xml_node::add_child(xml_node* child)
{
    if (child == nullptr)
        return;
    try
    {
        push_child(child);
    }
    catch (...)
    {
        // push_child throws before it stores the pointer, so the list holds no entry for the
        // deleted child.
        delete child; // ownership was handed over
        throw;
    }
}

xml_attribute* xml_node::find_attribute(const std::u16string& wanted) const
{
    // Lowered once here rather than for every entry compared; the search itself is linear.
    const std::u16string lowered = wide_to_lower(wanted);
    for (std::uint32_t i = 0; i < attributes_size; ++i)
        if (same_ignoring_case(lowered, attributes[i].name_view()))
            return &attributes[i];
    return nullptr;
}

xml_node* xml_node::find_child(const std::u16string& wanted) const
{
    const std::u16string lowered = wide_to_lower(wanted);
    for (std::uint32_t i = 0; i < children_size; ++i)
        if (same_ignoring_case(lowered, children[i]->name_view()))
            return children[i];
    return nullptr;
}

bool xml_node::read_value(const std::u16string& wanted, std::u16string& out) const
{
    // Attributes come first, so one hides a child of the same name. Unlike the find functions,
    // this comparison respects case: "ID" does not match "id".
    for (std::uint32_t i = 0; i < attributes_size; ++i)
        if (attributes[i].name_view() == wanted)
        {
            out = attributes[i].get_value();
            return true;
        }
    for (std::uint32_t i = 0; i < children_size; ++i)
    {
        const xml_node& c = *children[i];
        // A child of that name whose kind is not 2 is passed over, and the search goes on to later
        // ones of the same name.
        if (c.kind == kind_text && c.name_view() == wanted)
        {
            out = c.value.str();
            return true;
        }
    }
    return false;
}

void xml_node::set_attribute(const std::string& attribute_name, const std::string& attribute_value)
{
    set_attribute(to_wide(attribute_name), to_wide(attribute_value));
}

void xml_node::set_attribute(const std::u16string& attribute_name, const std::u16string& attribute_value)
{
    if (xml_attribute* found = find_attribute(attribute_name))
        found->set_value(attribute_value);
    else
        add_attribute(new xml_attribute(attribute_name, attribute_value));
}

void xml_node::set_child_text(const std::string& child_name, const std::string& text, bool replace)
{
    set_child_text(to_wide(child_name), to_wide(text), replace);
}

void xml_node::set_child_text(const std::u16string& child_name, const std::u16string& text, bool replace)
{
    if (replace)
        if (xml_node* found = find_child(child_name))
        {
            found->set_value(text);
            return;
        }
    auto child = std::make_unique<xml_node>(child_name);
    // Set here because push_child, like add_child, leaves the parent link alone.
    child->parent = this;
    child->kind = kind_element;
    child->set_value(text);
    push_child(child.get());
    // Given up after the push has succeeded; if the push throws, the pointer still frees the
    // child.
    child.release();
}

std::u16string xml_node::to_text(std::int32_t depth) const
{
    std::u16string out;
    append_text(out, depth);
    return out;
}

bool xml_node::to_document_text(std::u16string& out) const
{
    // Replaces what `out` held. No line break is needed here, since every element begins with its
    // own.
    out = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    append_text(out, 0);
    return true;
}

void xml_node::append_text(std::u16string& out, std::int32_t depth) const
{
    const auto open = [&out](const xml_node& node, std::int32_t level)
    {
        append_line(out, level);
        out.push_back(u'<');
        out += node.name_view();
        for (std::uint32_t i = 0; i < node.attributes_size; ++i)
        {
            out.push_back(u' ');
            node.attributes[i].append_text(out);
        }
        out.push_back(u'>');
    };
    const auto close = [&out](const xml_node& node, std::int32_t level)
    {
        // Without children the end tag stays on the line of the start tag, as in <a>x</a>; an
        // empty element is written <a></a>.
        if (node.children_size > 0)
            append_line(out, level);
        // Text is written after the children, just before the end tag, and text made up of blanks
        // alone is dropped.
        if (!is_blank_view(node.value.view()))
            append_escaped_text(out, node.value.view());
        out += u"</";
        out += node.name_view();
        out.push_back(u'>');
    };

    // Written with an explicit stack of open elements so that depth costs no call stack.
    struct frame
    {
        const xml_node* node;
        std::uint32_t next_child;
        std::int32_t level;
    };
    std::vector<frame> open_elements{{this, 0, depth}};
    open(*this, depth);
    while (!open_elements.empty())
    {
        frame& top = open_elements.back();
        if (top.next_child < top.node->children_size)
        {
            // The index advances before the push below, which may move the frames and leave `top`
            // dangling. `child` refers to the node, not to a frame, so it stays valid.
            const xml_node& child = *top.node->children[top.next_child++];
            const std::int32_t level = top.level < INT32_MAX ? top.level + 1 : INT32_MAX;
            open(child, level);
            open_elements.push_back({&child, 0, level});
        }
        else
        {
            // Reached once the children are written, so end tags come out innermost first.
            close(*top.node, top.level);
            open_elements.pop_back();
        }
    }
}
} // namespace Archi_frame
