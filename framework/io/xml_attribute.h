#pragma once
// One attribute of an element of the XML document model.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Archi_frame
{
class xml_node;
class xml_parser;

namespace xml_detail
{
// A UTF-16 text of the document model: either owned (on the heap, freed with its holder) or borrowed
// from the arena of the document that holds its holder (freed with that document). Whatever is set
// from outside is owned; only the reader borrows. A copy always owns.
class text_slot
{
  public:
    text_slot() noexcept = default;
    explicit text_slot(std::u16string_view text) { assign(text); }
    text_slot(const text_slot& other) { assign(other.view()); }
    text_slot& operator=(const text_slot& other)
    {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    ~text_slot() { release(); }

    std::u16string_view view() const noexcept { return {data, size()}; }
    std::u16string str() const { return std::u16string(view()); }
    std::size_t size() const noexcept { return length & ~owned_bit; }
    bool owned() const noexcept { return (length & owned_bit) != 0; }

    void assign(std::u16string_view text);
    void borrow(const char16_t* text, std::size_t size) noexcept
    {
        release();
        data = text;
        length = size;
    }
    // Takes what `other` holds, borrowed or owned, and leaves it empty: for moves inside one document.
    void take(text_slot& other) noexcept
    {
        if (this == &other)
            return;
        release();
        data = other.data;
        length = other.length;
        other.data = nullptr;
        other.length = 0;
    }

  private:
    static constexpr std::size_t owned_bit = ~(static_cast<std::size_t>(-1) >> 1);
    void release() noexcept
    {
        if (owned())
            delete[] data;
        data = nullptr;
        length = 0;
    }

    const char16_t* data = nullptr;
    std::size_t length = 0; // the size, and whether the text is owned in the top bit
};
} // namespace xml_detail

class xml_attribute
{
  public:
    // Narrow texts are in the ANSI code page and are converted by the host.
    xml_attribute(const char* name, const char* value);
    // Texts already in UTF-16; nothing is converted.
    xml_attribute(std::u16string name, std::u16string value);
    // Kept for callers of the former shared names; the name is copied.
    xml_attribute(std::shared_ptr<const std::u16string> name, std::u16string value);
    // A copy, and a move out of a document read from a file, own their texts: they may outlive it.
    xml_attribute(const xml_attribute& other) = default;
    xml_attribute& operator=(const xml_attribute& other) = default;
    xml_attribute(xml_attribute&& other);
    xml_attribute& operator=(xml_attribute&& other);
    ~xml_attribute() = default;

    std::u16string get_name() const { return name.str(); }
    std::u16string get_value() const { return value.str(); }
    void set_value(const std::string& text);
    void set_value(const std::u16string& text) { value.assign(text); }

    // The attribute as the writer puts it: name="escaped value".
    std::u16string to_text() const;
    void append_text(std::u16string& out) const;

  private:
    friend class xml_node;
    friend class xml_parser;
    struct borrowed_tag
    {
    };
    // Both texts in the arena of the document being read.
    xml_attribute(borrowed_tag, const char16_t* name_text, std::size_t name_size, const char16_t* value_text,
                  std::size_t value_size) noexcept
    {
        name.borrow(name_text, name_size);
        value.borrow(value_text, value_size);
    }
    // Moves inside one document: borrowed texts stay borrowed.
    static void relocate(xml_attribute& target, xml_attribute& source) noexcept
    {
        target.name.take(source.name);
        target.value.take(source.value);
    }
    std::u16string_view name_view() const noexcept { return name.view(); }

    xml_detail::text_slot name;
    xml_detail::text_slot value;
};
} // namespace Archi_frame
