/*
 * Splits a wildcard pattern once, at construction, so that matches only compares fixed parts with
 * the name. A pattern without a wildcard is kept whole in middle. matches and text therefore test
 * restricted first and has_wildcard next, since these decide what middle means.
 */
#include "framework/io/name_pattern.h"

namespace Archi_frame
{
// All four texts empty: unrestricted, so every name matches and the text is empty.
name_pattern::name_pattern() = default;

name_pattern::name_pattern(const std::string& pattern, const std::string& wildcard_text)
    : wildcard(wildcard_text)
{
    restricted = !pattern.empty() && pattern != wildcard;
    if (!restricted)
    {
        has_wildcard = true;
        middle = wildcard;
        return;
    }
    // An empty wildcard never occurs in a name: such a pattern is taken literally.
    const std::size_t p = wildcard.empty() ? std::string::npos : pattern.find(wildcard);
    has_wildcard = p != std::string::npos;
    if (!has_wildcard)
    {
        middle = pattern;
        return;
    }
    // For "ab*cd*e" p is 2, q is 5 and r is 6: prefix "ab", middle "cd", suffix "e". With a single
    // wildcard middle stays empty.
    prefix = pattern.substr(0, p);
    const std::size_t q = pattern.find(wildcard, p + 1);
    if (q != std::string::npos)
        middle = pattern.substr(p + 1, q - (p + 1));
    const std::size_t r = pattern.rfind(wildcard) + wildcard.size();
    if (r < pattern.size())
        suffix = pattern.substr(r);
}

bool name_pattern::matches(const std::string& name) const
{
    if (!restricted)
        return true;
    if (!has_wildcard)
        return name == middle;
    const auto P = static_cast<long long>(prefix.size());
    // Signed, because a name shorter than the suffix makes R negative.
    const long long R = static_cast<long long>(name.size()) - static_cast<long long>(suffix.size());
    if (!prefix.empty() && name.compare(0, prefix.size(), prefix) != 0)
        return false;
    // Prefix and suffix may not share characters: "ab*ba" refuses "aba", where P is 2 and R is 1.
    if (R < P)
        return false;
    if (!suffix.empty() && name.compare(static_cast<std::size_t>(R), suffix.size(), suffix) != 0)
        return false;
    if (!middle.empty())
    {
        if (R - P < 1)
            return false;
        const std::string between = name.substr(static_cast<std::size_t>(P), static_cast<std::size_t>(R - P));
        if (between.find(middle) == std::string::npos)
            return false;
    }
    return true;
}

std::string name_pattern::text() const
{
    if (!restricted)
        return wildcard;
    if (!has_wildcard)
        return middle;
    // A part dropped by the split does not come back: "a*b*c*d" gives "a*b*d".
    std::string result = prefix + wildcard + middle;
    if (!middle.empty())
        result += wildcard;
    return result + suffix;
}
} // namespace Archi_frame
