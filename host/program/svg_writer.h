#pragma once
// A small writer of SVG text for the host program's pictures: elements with attributes, nested
// groups and text content. Attribute values and texts are escaped as the project's other XML is
// (the framework's XML escaping: markup characters as entities, anything outside ASCII as numeric
// references), so the file is plain ASCII whatever the notes hold.
#include <string>
#include <utility>
#include <vector>

namespace hostprog
{
class svg_writer
{
  public:
    using attributes = std::vector<std::pair<std::string, std::string>>; // name, UTF-8 value

    // Opens the root element of a picture of `width` x `height` pixels.
    svg_writer(double width, double height);

    // <name attributes...>, closed by end().
    void begin(const std::string& name, const attributes& attrs = {});
    void end();
    // <name attributes.../>
    void empty(const std::string& name, const attributes& attrs);
    // <name attributes...>text</name>
    void with_text(const std::string& name, const attributes& attrs, const std::string& text);

    // Closes every open element and answers the document.
    std::string finish();

    // A coordinate or length as the picture writes it: two decimals, no negative zero.
    static std::string number(double value);

  private:
    void open_tag(const std::string& name, const attributes& attrs);
    void indent();

    std::string text;
    std::vector<std::string> open;
};

// UTF-8 as escaped XML text (also for attribute values in double quotes).
std::string xml_text(const std::string& utf8);
} // namespace hostprog
