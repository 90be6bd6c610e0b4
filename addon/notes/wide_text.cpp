#include "addon/notes/wide_text.h"

#include <memory>

#include "GS/chars.h"

namespace
{
bool is_trimmed(char16_t c, bool with_line_feeds)
{
    return c == space_char() || c == tab_char() || c == 0 || c == carriage_return_char() ||
           (with_line_feeds && c == line_feed_char());
}

// Position of the last `character`, searched from the end down to the second character; 0 when
// none was found there.
std::size_t last_char_position(const std::u16string& text, char16_t character)
{
    std::size_t pos = text.size() - 1;
    while (pos > 0 && text[pos] != character)
        --pos;
    return pos;
}

// The host's lower-case mapping of every code unit, taken once: sorting compares millions of
// characters and the mapping is a call into the host library.
const char16_t* lower_case_table()
{
    static const std::unique_ptr<char16_t[]> table = []
    {
        auto t = std::make_unique<char16_t[]>(0x10000);
        for (std::uint32_t c = 0; c < 0x10000; ++c)
            t[c] = GS::toulower(static_cast<char16_t>(c));
        return t;
    }();
    return table.get();
}

bool is_digit(char16_t c)
{
    return c >= digit_zero_char() && c <= digit_nine_char();
}

// A number as ucstod reads it from a digit: digits, optionally '.' and more digits, optionally an
// exponent. Without an exponent and with at most 15 digits (leading zeros of the integer part and
// trailing zeros of the fraction left out) every such text converts to its own double, in order, so
// the digits can be compared in place of the converted values.
struct decimal_run
{
    const char16_t* int_first;
    const char16_t* int_last;
    const char16_t* frac_first;
    const char16_t* frac_last;
    const char16_t* end; // just behind the number (meaningful when exact)
    bool exact;
};

decimal_run read_decimal_run(const char16_t* p)
{
    decimal_run run{};
    run.int_first = p;
    while (is_digit(*p))
        ++p;
    run.int_last = p;
    run.frac_first = run.frac_last = p;
    if (*p == u'.')
    {
        run.frac_first = ++p;
        while (is_digit(*p))
            ++p;
        run.frac_last = p;
    }
    run.end = p;
    bool exponent = false;
    if (*p == u'e' || *p == u'E')
    {
        const char16_t* q = p + 1;
        if (*q == u'+' || *q == u'-')
            ++q;
        exponent = is_digit(*q);
    }
    while (run.int_first < run.int_last && *run.int_first == u'0')
        ++run.int_first;
    while (run.frac_last > run.frac_first && run.frac_last[-1] == u'0')
        --run.frac_last;
    run.exact = !exponent && (run.int_last - run.int_first) + (run.frac_last - run.frac_first) <= 15;
    return run;
}

std::int32_t compare_decimal_runs(const decimal_run& a, const decimal_run& b)
{
    const auto a_int = a.int_last - a.int_first;
    const auto b_int = b.int_last - b.int_first;
    if (a_int != b_int)
        return a_int < b_int ? -1 : 1;
    for (auto i = 0; i < a_int; ++i)
        if (a.int_first[i] != b.int_first[i])
            return a.int_first[i] < b.int_first[i] ? -1 : 1;
    const char16_t* pa = a.frac_first;
    const char16_t* pb = b.frac_first;
    for (; pa < a.frac_last && pb < b.frac_last; ++pa, ++pb)
        if (*pa != *pb)
            return *pa < *pb ? -1 : 1;
    if (pa < a.frac_last)
        return 1;
    return pb < b.frac_last ? -1 : 0;
}

std::int32_t sign_of_difference(char16_t a, char16_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

std::u16string trim_left(const std::u16string& text, bool with_line_feeds)
{
    std::size_t first = 0;
    while (first < text.size() && is_trimmed(text[first], with_line_feeds))
        ++first;
    return text.substr(first);
}

std::u16string trim_right(const std::u16string& text, bool with_line_feeds)
{
    std::size_t last = text.size();
    while (last > 0 && is_trimmed(text[last - 1], with_line_feeds))
        --last;
    return text.substr(0, last);
}

std::u16string trim(const std::u16string& text, bool with_line_feeds)
{
    return trim_right(trim_left(text, with_line_feeds), with_line_feeds);
}

std::u16string string_before_last_char(const std::u16string& text, char16_t character, bool exclude)
{
    if (text.empty())
        return std::u16string();
    const std::size_t pos = last_char_position(text, character);
    const bool keep = !exclude && text[pos] == character;
    return text.substr(0, keep ? pos + 1 : pos);
}

std::u16string string_after_last_char(const std::u16string& text, char16_t character, bool drop)
{
    if (text.empty())
        return std::u16string();
    const std::size_t pos = last_char_position(text, character);
    const bool skip = drop && text[pos] == character;
    return text.substr(skip ? pos + 1 : pos);
}

std::u16string safe_substring(const std::u16string& text, std::size_t position, std::size_t count)
{
    if (position >= text.size())
        return std::u16string();
    return text.substr(position, count);
}

std::u16string lower_case_copy_wide(const std::u16string& text)
{
    const char16_t* lower = lower_case_table();
    std::u16string copy(text);
    for (char16_t& c : copy)
        c = lower[c];
    return copy;
}

std::int32_t natural_compare(const std::u16string& a, const std::u16string& b, bool case_sensitive,
                             bool numeric)
{
    return natural_compare(a.c_str(), b.c_str(), case_sensitive, numeric);
}

std::int32_t natural_compare(const char16_t* a, const char16_t* b, bool case_sensitive, bool numeric)
{
    // Folding each character as it is read gives the same result as comparing lower-case copies:
    // the mapping leaves digits, '.', signs and NUL alone and only turns 'E' into 'e', which the
    // number reader takes either way.
    const char16_t* lower = case_sensitive ? nullptr : lower_case_table();
    const auto fold = [lower](char16_t c) { return lower != nullptr ? lower[c] : c; };
    const char16_t* pa = a;
    const char16_t* pb = b;
    while (*pa != 0 && *pb != 0)
    {
        const char16_t ca = fold(*pa);
        const char16_t cb = fold(*pb);
        if (numeric && is_digit(ca) && is_digit(cb))
        {
            const decimal_run ra = read_decimal_run(pa);
            const decimal_run rb = read_decimal_run(pb);
            if (ra.exact && rb.exact)
            {
                if (const std::int32_t c = compare_decimal_runs(ra, rb); c != 0)
                    return c;
                pa = ra.end;
                pb = rb.end;
                continue;
            }
            char16_t* end_a = nullptr;
            char16_t* end_b = nullptr;
            const double va = GS::ucstod(pa, &end_a);
            const double vb = GS::ucstod(pb, &end_b);
            if (va < vb)
                return -1;
            if (va > vb)
                return 1;
            pa = end_a;
            pb = end_b;
            continue;
        }
        if (ca != cb)
            return sign_of_difference(ca, cb);
        ++pa;
        ++pb;
    }
    return sign_of_difference(fold(*pa), fold(*pb));
}

std::u16string replace_all(const std::u16string& text, const std::u16string& search,
                           const std::u16string& replacement, bool ignore_case)
{
    if (search.empty() || search.size() > text.size())
        return text;
    const std::u16string seen = ignore_case ? lower_case_copy_wide(text) : text;
    const std::u16string wanted = ignore_case ? lower_case_copy_wide(search) : search;
    std::u16string out;
    std::size_t from = 0;
    for (std::size_t at = seen.find(wanted); at != std::u16string::npos; at = seen.find(wanted, from))
    {
        out.append(text, from, at - from);
        out += replacement;
        from = at + wanted.size();
    }
    out.append(text, from, std::u16string::npos);
    return out;
}
