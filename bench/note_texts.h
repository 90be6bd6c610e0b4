#pragma once
// Texts for the notes the benches make up: ASCII turned wide, and random GUIDs in their text form.
#include <random>
#include <string>

inline std::u16string ascii(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// A random GUID in the 8-4-4-4-12 form, lower-case hexadecimal digits.
inline std::u16string guid_text(std::mt19937_64& random)
{
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (int group : {8, 4, 4, 4, 12})
    {
        if (!text.empty())
            text += '-';
        for (int i = 0; i < group; ++i)
            text += hex[random() % 16];
    }
    return ascii(text);
}
