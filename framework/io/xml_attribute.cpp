#include "framework/io/xml_attribute.h"

#include <utility>

#include "framework/core/string_utils.h"

namespace Archi_frame
{
xml_attribute::xml_attribute(const char* name_, const char* value_)
    : name(std::make_shared<const std::u16string>(to_wide_c(name_))), value(to_wide_c(value_))
{
}

xml_attribute::xml_attribute(std::u16string name_, std::u16string value_)
    : name(std::make_shared<const std::u16string>(std::move(name_))), value(std::move(value_))
{
}

xml_attribute::xml_attribute(std::shared_ptr<const std::u16string> name_, std::u16string value_)
    : name(name_ != nullptr ? std::move(name_) : std::make_shared<const std::u16string>()),
      value(std::move(value_))
{
}

void xml_attribute::set_value(const std::string& text)
{
    value = to_wide(text);
}

std::u16string xml_attribute::to_text() const
{
    std::u16string out;
    append_text(out);
    return out;
}

void xml_attribute::append_text(std::u16string& out) const
{
    out += *name;
    out += u"=\"";
    // A reader normalises raw tabs and line breaks in an attribute value to spaces, so they are
    // written as references to come back unchanged.
    for (const char16_t c : xml_escape_wide(value, true))
    {
        switch (c)
        {
        case u'\t':
            out += u"&#9;";
            break;
        case u'\n':
            out += u"&#10;";
            break;
        case u'\r':
            out += u"&#13;";
            break;
        default:
            out.push_back(c);
        }
    }
    out.push_back(u'"');
}
} // namespace Archi_frame
