#include "framework/io/xml_attribute.h"

#include <algorithm>
#include <utility>

#include "framework/core/string_utils.h"

namespace Archi_frame
{
namespace xml_detail
{
void text_slot::assign(std::u16string_view text)
{
    char16_t* copy = nullptr;
    if (!text.empty())
    {
        copy = new char16_t[text.size()];
        std::copy(text.begin(), text.end(), copy);
    }
    release();
    data = copy;
    length = text.size() | (copy != nullptr ? owned_bit : 0);
}
} // namespace xml_detail

xml_attribute::xml_attribute(const char* name_, const char* value_)
    : name(to_wide_c(name_)), value(to_wide_c(value_))
{
}

xml_attribute::xml_attribute(std::u16string name_, std::u16string value_) : name(name_), value(value_) {}

xml_attribute::xml_attribute(std::shared_ptr<const std::u16string> name_, std::u16string value_)
    : name(name_ != nullptr ? std::u16string_view(*name_) : std::u16string_view()), value(value_)
{
}

xml_attribute::xml_attribute(xml_attribute&& other)
{
    *this = std::move(other);
}

xml_attribute& xml_attribute::operator=(xml_attribute&& other)
{
    if (this == &other)
        return *this;
    // Borrowed texts are copied: the attribute moved to may outlive the document it came from.
    for (auto [target, source] : {std::pair{&name, &other.name}, std::pair{&value, &other.value}})
    {
        if (source->owned())
            target->take(*source);
        else
            *target = *source;
    }
    return *this;
}

void xml_attribute::set_value(const std::string& text)
{
    value.assign(to_wide(text));
}

std::u16string xml_attribute::to_text() const
{
    std::u16string out;
    append_text(out);
    return out;
}

void xml_attribute::append_text(std::u16string& out) const
{
    out += name.view();
    out += u"=\"";
    // A reader normalises raw tabs and line breaks in an attribute value to spaces, so they are
    // written as references to come back unchanged.
    for (const char16_t c : xml_escape_wide(value.str(), true))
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
