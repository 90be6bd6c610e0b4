#pragma once
// The long description as label rows, schedule tables and GDL answers carry it: four pieces of 250
// UTF-16 units (a piece that starts at or past the end is empty); the rest of a longer text is left
// out.
#include <array>
#include <cstddef>
#include <string>

#include "addon/notes/wide_text.h"

constexpr std::size_t long_description_piece = 250;

inline std::array<std::u16string, 4> long_description_pieces(const std::u16string& text)
{
    std::array<std::u16string, 4> pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i] = safe_substring(text, i * long_description_piece, long_description_piece);
    return pieces;
}
