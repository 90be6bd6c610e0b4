#pragma once
// Character services of the base library. The ANSI code page is Windows-1252 (a fixed table
// of the stand-in, round-tripping every byte; the five unassigned bytes map to C1 controls).
// Case tables are fixed: ASCII plus the Latin-1 letters, no locale.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "GS/types.h"

// Converts `src_len` bytes of narrow text (or up to its zero byte when src_len is -1) into at most
// `dst_capacity` code units, zero-terminated when room remains; answers the number of units written.
VQHOST_API std::int32_t CHANSI2Unicode(const char* src, std::int32_t src_len, char16_t* dst,
                                       std::int32_t dst_capacity, GSCharCode code = CC_Default,
                                       void* cache = nullptr);
// Converts UTF-16 text (src_len -1: up to its zero unit) into at most `dst_capacity` bytes, zero-terminated;
// units the code page lacks become '?' (`best_fit` changes nothing: there is no best-fit table).
// A surrogate pair counts as one character. Answers the number of bytes written.
VQHOST_API std::int32_t CHUnicode2ANSI(const char16_t* src, std::int32_t src_len, char* dst,
                                       std::int32_t dst_capacity, GSCharCode code = CC_Default,
                                       bool best_fit = true, void* cache = nullptr);
VQHOST_API void CHCopyC(const char* src, char* dst);
// Case change in place over `count` characters (-1: up to the zero byte).
VQHOST_API void CHtoUpper(char* text, GSCharCode code = CC_Default, std::int32_t count = -1);
VQHOST_API void CHtoLower(char* text, GSCharCode code = CC_Default, std::int32_t count = -1);
// Compares two narrow texts: -1, 0 or 1; flags bit 1 ignores case.
VQHOST_API std::int32_t CHCompareTexts(const char* a, const char* b, std::int32_t flags = 0);
constexpr std::int32_t CH_IGNORE_CASE = 1;

namespace GS
{
VQHOST_API char16_t touupper(char16_t c);
VQHOST_API char16_t toulower(char16_t c);
VQHOST_API std::size_t ucslen(const char16_t* s);
VQHOST_API char16_t* ucscpy(char16_t* dst, const char16_t* src);
VQHOST_API char16_t* ucsncpy(char16_t* dst, const char16_t* src, std::size_t n);
VQHOST_API std::int32_t ucscmp(const char16_t* a, const char16_t* b);
// Decimal-only number parsing in the C locale (no hexadecimal floats, no "inf"/"nan").
VQHOST_API double ucstod(const char16_t* s, char16_t** end);
VQHOST_API long ucstol(const char16_t* s, char16_t** end, int base);
// printf into a UTF-16 buffer of `capacity` units; the format is UTF-16, "%s" takes narrow text and
// "%ls" a zero-terminated char16_t text. Answers the number of units written (without the zero).
VQHOST_API std::int32_t snuprintf(char16_t* buffer, std::size_t capacity, const char16_t* format, ...);
VQHOST_API std::int32_t vsnuprintf(char16_t* buffer, std::size_t capacity, const char16_t* format,
                                   va_list args);
} // namespace GS
