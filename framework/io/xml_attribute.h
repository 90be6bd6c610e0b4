#pragma once
// One attribute of an element of the XML document model.
#include <memory>
#include <string>

namespace Archi_frame
{
class xml_attribute
{
  public:
    // Narrow texts are in the ANSI code page and are converted by the host.
    xml_attribute(const char* name, const char* value);
    // Texts already in UTF-16, as the reader delivers them; nothing is converted.
    xml_attribute(std::u16string name, std::u16string value);
    // A name shared with other attributes and elements of the same name (the reader's).
    xml_attribute(std::shared_ptr<const std::u16string> name, std::u16string value);
    xml_attribute(const xml_attribute& other) = default;
    xml_attribute& operator=(const xml_attribute& other) = default;
    xml_attribute(xml_attribute&& other) noexcept = default;
    xml_attribute& operator=(xml_attribute&& other) noexcept = default;
    ~xml_attribute() = default;

    std::u16string get_name() const { return *name; }
    std::u16string get_value() const { return value; }
    void set_value(const std::string& text);
    void set_value(const std::u16string& text) { value = text; }

    // The attribute as the writer puts it: name="escaped value".
    std::u16string to_text() const;
    void append_text(std::u16string& out) const;

  private:
    // Never null. Shared and never changed: a name costs one string however many carry it.
    std::shared_ptr<const std::u16string> name;
    std::u16string value;
};
} // namespace Archi_frame
