#include "framework/io/xml_node.h"

#include <climits>
#include <utility>

#include "framework/core/string_utils.h"
#include "framework/io/xml_text.h"

namespace Archi_frame
{
namespace
{
constexpr std::int32_t indent_per_level = 3;

std::int32_t count_of(std::size_t size)
{
    return size > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(size);
}

bool same_ignoring_case(const std::u16string& lowered, const std::u16string& name)
{
    return lowered.size() == name.size() && wide_to_lower(name) == lowered;
}

void append_line(std::u16string& out, std::int32_t depth)
{
    out += u"\r\n";
    if (depth > 0)
        out.append(static_cast<std::size_t>(depth) * indent_per_level, u' ');
}

void append_escaped_text(std::u16string& out, const std::u16string& text)
{
    // A reader turns a raw carriage return into a line feed; the reference keeps it.
    for (const char16_t c : xml_escape_wide(text, true))
    {
        if (c == u'\r')
            out += u"&#13;";
        else
            out.push_back(c);
    }
}
} // namespace

xml_node::xml_node(const char* name_) : name(std::make_shared<const std::u16string>(to_wide_c(name_))) {}

xml_node::xml_node(std::u16string name_) : name(std::make_shared<const std::u16string>(std::move(name_))) {}

xml_node::xml_node(std::shared_ptr<const std::u16string> name_)
    : name(name_ != nullptr ? std::move(name_) : std::make_shared<const std::u16string>())
{
}

xml_node::xml_node(const xml_node& other)
    : kind(other.kind), name(other.name), value(other.value), parent(other.parent)
{
    // Copied level by level with an explicit work list rather than by recursion.
    std::vector<std::pair<const xml_node*, xml_node*>> pending{{&other, this}};
    while (!pending.empty())
    {
        const auto [source, target] = pending.back();
        pending.pop_back();
        target->attributes.reserve(source->attributes.size());
        target->attributes = source->attributes;
        target->children.reserve(source->children.size());
        for (const auto& c : source->children)
        {
            auto copy = std::make_unique<xml_node>(c->name);
            copy->kind = c->kind;
            copy->value = c->value;
            copy->parent = target;
            pending.emplace_back(c.get(), copy.get());
            target->children.push_back(std::move(copy));
        }
    }
}

xml_node& xml_node::operator=(const xml_node& other)
{
    if (this != &other)
    {
        xml_node copy(other);
        kind = copy.kind;
        name = std::move(copy.name);
        value = std::move(copy.value);
        parent = copy.parent;
        attributes.swap(copy.attributes);
        children.swap(copy.children);
        for (auto& c : children)
            c->parent = this;
    }
    return *this;
}

xml_node::~xml_node()
{
    attributes.clear();
    std::vector<std::unique_ptr<xml_node>> pending = std::move(children);
    while (!pending.empty())
    {
        std::unique_ptr<xml_node> node = std::move(pending.back());
        pending.pop_back();
        for (auto& c : node->children)
            pending.push_back(std::move(c));
        node->children.clear();
    }
}

void xml_node::set_value(const std::string& text)
{
    set_value(to_wide(text));
}

void xml_node::set_value(const std::u16string& text)
{
    value = text;
    kind = kind_text;
}

std::int32_t xml_node::attribute_count() const
{
    return count_of(attributes.size());
}

std::int32_t xml_node::child_count() const
{
    return count_of(children.size());
}

xml_attribute* xml_node::get_attribute(std::int32_t index) const
{
    // The node's own attribute: handed out for change as before, whatever the constness of the look-up.
    return index >= 0 && static_cast<std::size_t>(index) < attributes.size()
               ? const_cast<xml_attribute*>(&attributes[static_cast<std::size_t>(index)])
               : nullptr;
}

xml_node* xml_node::get_child(std::int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < children.size() ? children[index].get() : nullptr;
}

void xml_node::add_attribute(xml_attribute* attribute)
{
    if (attribute == nullptr)
        return;
    const std::unique_ptr<xml_attribute> owned(attribute);
    attributes.push_back(std::move(*owned));
}

void xml_node::add_child(xml_node* child)
{
    if (child != nullptr)
        children.emplace_back(child);
}

xml_attribute* xml_node::find_attribute(const std::u16string& wanted) const
{
    const std::u16string lowered = wide_to_lower(wanted);
    for (const xml_attribute& a : attributes)
        if (same_ignoring_case(lowered, a.get_name()))
            return const_cast<xml_attribute*>(&a);
    return nullptr;
}

xml_node* xml_node::find_child(const std::u16string& wanted) const
{
    const std::u16string lowered = wide_to_lower(wanted);
    for (const auto& c : children)
        if (same_ignoring_case(lowered, *c->name))
            return c.get();
    return nullptr;
}

bool xml_node::read_value(const std::u16string& wanted, std::u16string& out) const
{
    for (const xml_attribute& a : attributes)
        if (a.get_name() == wanted)
        {
            out = a.get_value();
            return true;
        }
    for (const auto& c : children)
        if (c->kind == kind_text && *c->name == wanted)
        {
            out = c->value;
            return true;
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
        attributes.emplace_back(attribute_name, attribute_value);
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
    child->parent = this;
    child->kind = kind_element;
    child->set_value(text);
    children.push_back(std::move(child));
}

std::u16string xml_node::to_text(std::int32_t depth) const
{
    std::u16string out;
    append_text(out, depth);
    return out;
}

bool xml_node::to_document_text(std::u16string& out) const
{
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
        out += *node.name;
        for (const xml_attribute& a : node.attributes)
        {
            out.push_back(u' ');
            a.append_text(out);
        }
        out.push_back(u'>');
    };
    const auto close = [&out](const xml_node& node, std::int32_t level)
    {
        if (!node.children.empty())
            append_line(out, level);
        if (!is_blank_text(node.value))
            append_escaped_text(out, node.value);
        out += u"</";
        out += *node.name;
        out.push_back(u'>');
    };

    // Written with an explicit stack of open elements so that depth costs no call stack.
    struct frame
    {
        const xml_node* node;
        std::size_t next_child;
        std::int32_t level;
    };
    std::vector<frame> open_elements{{this, 0, depth}};
    open(*this, depth);
    while (!open_elements.empty())
    {
        frame& top = open_elements.back();
        if (top.next_child < top.node->children.size())
        {
            const xml_node& child = *top.node->children[top.next_child++];
            const std::int32_t level = top.level < INT32_MAX ? top.level + 1 : INT32_MAX;
            open(child, level);
            open_elements.push_back({&child, 0, level});
        }
        else
        {
            close(*top.node, top.level);
            open_elements.pop_back();
        }
    }
}
} // namespace Archi_frame
