#pragma once
// Builds stored notes blocks byte by byte from their layouts, in either byte order, and reads the
// notes out of a notes list for comparisons.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "addon/notes/notes_list.h"

class block_bytes
{
  public:
    // Integers big-endian (the byte order of the sign MM) when asked; texts are never swapped.
    explicit block_bytes(bool big_endian = false) : big_endian(big_endian) {}

    block_bytes& i32(std::int32_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(big_endian ? v >> (8 * (3 - i)) : v >> (8 * i));
        return *this;
    }
    block_bytes& i16(std::int16_t value)
    {
        const auto v = static_cast<std::uint16_t>(value);
        for (int i = 0; i < 2; ++i)
            bytes += static_cast<char>(big_endian ? v >> (8 * (1 - i)) : v >> (8 * i));
        return *this;
    }
    block_bytes& u8(std::uint8_t value)
    {
        bytes += static_cast<char>(value);
        return *this;
    }
    // Doubles in this machine's order (little-endian).
    block_bytes& f64(double value)
    {
        char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        bytes.append(raw, sizeof value);
        return *this;
    }
    block_bytes& narrow(const std::string& text)
    {
        bytes += text;
        bytes += '\0';
        return *this;
    }
    block_bytes& wide(const std::u16string& text)
    {
        for (char16_t c : text)
            bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        bytes += std::string(2, '\0');
        return *this;
    }
    block_bytes& raw(const std::string& more)
    {
        bytes += more;
        return *this;
    }
    // One note of versions 2 to 10: key, short, long, specification reference, category.
    block_bytes& old_note(const std::string& key, const std::string& short_text, const std::string& category)
    {
        return narrow(key)
            .narrow(short_text)
            .narrow("Long " + short_text)
            .narrow("Spec " + short_text)
            .narrow(category);
    }

    std::string bytes;

  private:
    bool big_endian;
};

// A note as six texts: GUID, key, short, long, specification reference, category.
using note_texts = std::array<std::u16string, 6>;

inline note_texts texts_of(const note_record& r)
{
    return {r.guid, r.key, r.short_description, r.long_description, r.specification_ref, r.category};
}

// The notes of a list in its order; the list's cursor ends at its end.
inline std::vector<note_texts> notes_of(notes_list* list)
{
    std::vector<note_texts> out;
    if (list == nullptr)
        return out;
    list->reset_cursor();
    note_record r;
    while (list->get_next(r))
        out.push_back(texts_of(r));
    return out;
}

// The note old_note() writes, as read back (no GUID).
inline note_texts old_note_texts(const std::u16string& key, const std::u16string& short_text,
                                 const std::u16string& category)
{
    return {u"", key, short_text, u"Long " + short_text, u"Spec " + short_text, category};
}

// A note with texts made from its key: "short K", "spec K", the long description given.
inline note_record sample_note(const std::u16string& category, const std::u16string& key,
                               const std::u16string& guid, const std::u16string& long_text = u"long")
{
    note_record r;
    r.category = category;
    r.key = key;
    r.guid = guid;
    r.short_description = u"short " + key;
    r.long_description = long_text;
    r.specification_ref = u"spec " + key;
    return r;
}
