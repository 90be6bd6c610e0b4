#pragma once
// Small text helpers of the dialog code: bounded reads of host texts and the comparisons the lists use.
#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame::ui_text
{
// The text of a buffer the host filled, never reading past `size` bytes whether or not the host
// terminated it.
inline std::string bounded(const char* buffer, std::size_t size)
{
    std::size_t length = 0;
    while (length < size && buffer[length] != '\0')
        ++length;
    return std::string(buffer, length);
}

// Blanks, tabs, carriage returns and zeros at both ends removed; line feeds kept.
inline std::string trim(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Reads a text in two steps: `ask(nullptr, 0)` answers the size the host needs (0: none), then
// `ask(buffer, size)` fills a zeroed buffer of that size plus one byte.
template <typename Ask> std::string read_sized(Ask ask)
{
    const std::int32_t size = ask(nullptr, 0);
    if (size <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    if (ask(buffer.data(), size) == 0)
        return std::string();
    return bounded(buffer.data(), static_cast<std::size_t>(size));
}
} // namespace Archi_frame::ui_text
