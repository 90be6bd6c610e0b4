/*
 * Builds an SVG document as one growing string, with a stack of the names of the elements still
 * open. The constructor writes the XML declaration and pushes the root; begin() pushes an element
 * and end() pops it, while empty() and with_text() write a whole element and leave the stack
 * alone. The depth of the stack gives the indentation. Content has to come before finish(), which
 * pops the stack down past the root.
 */
#include "svg_writer.h"

#include <cmath>
#include <cstdio>

#include "framework/core/string_utils.h"
#include "host/project.h"

namespace hostprog
{
std::string xml_text(const std::string& utf8)
{
    const std::u16string escaped = Archi_frame::xml_escape_wide(vqhost::from_utf8(utf8).ToU16(), true);
    // What the escaping leaves is ASCII.
    return std::string(escaped.begin(), escaped.end());
}

svg_writer::svg_writer(double width, double height)
{
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    begin("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                  {"width", number(width)},
                  {"height", number(height)},
                  {"viewBox", "0 0 " + number(width) + " " + number(height)}});
}

std::string svg_writer::number(double value)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string shown = buffer;
    // A small negative value such as -0.004 rounds to this text.
    if (shown == "-0.00")
        shown = "0.00";
    return shown;
}

void svg_writer::indent()
{
    text.append(open.size() * 2, ' ');
}

void svg_writer::open_tag(const std::string& name, const attributes& attrs)
{
    indent();
    text += "<" + name;
    for (const auto& [key, value] : attrs)
        text += " " + key + "=\"" + xml_text(value) + "\"";
}

void svg_writer::begin(const std::string& name, const attributes& attrs)
{
    open_tag(name, attrs);
    text += ">\n";
    open.push_back(name);
}

void svg_writer::end()
{
    if (open.empty())
        return;
    const std::string name = open.back();
    open.pop_back();
    // Indented after the pop, so that the closing tag lines up with its opening tag.
    indent();
    text += "</" + name + ">\n";
}

void svg_writer::empty(const std::string& name, const attributes& attrs)
{
    open_tag(name, attrs);
    text += "/>\n";
}

void svg_writer::with_text(const std::string& name, const attributes& attrs, const std::string& content)
{
    open_tag(name, attrs);
    text += ">" + xml_text(content) + "</" + name + ">\n";
}

std::string svg_writer::finish()
{
    while (!open.empty())
        end();
    return text;
}
} // namespace hostprog
