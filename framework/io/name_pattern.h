#pragma once
// A file-name pattern with one wildcard character, split once into the fixed parts that a name
// must start with, contain and end with. At most three parts are kept: a*b*c*d keeps a, b and d.
#include <string>

namespace Archi_frame
{
class name_pattern
{
  public:
    name_pattern(); // matches every name
    name_pattern(const std::string& pattern, const std::string& wildcard);

    // Case-sensitive, byte for byte.
    bool matches(const std::string& name) const;
    // The pattern rebuilt from its parts.
    std::string text() const;

  private:
    std::string wildcard;
    std::string prefix;
    std::string middle;
    std::string suffix;
    bool restricted = false;
    bool has_wildcard = true;
};
} // namespace Archi_frame
