// printf into UTF-16 buffers. The format is walked here: literal units are copied as they are and
// each conversion is printed alone by the C library under the C locale (so numbers always use '.'),
// then widened. "%s" takes narrow ANSI text, "%ls" and "%lc" UTF-16.
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>

#include "GS/chars.h"

namespace
{
// The C locale for the calling thread for the lifetime of the object.
class c_locale_scope
{
  public:
    // uselocale affects the calling thread alone, so other threads keep their locale. The "C"
    // locale object is created on first use and kept for the life of the process. If it cannot be
    // created, previous stays null, and the thread prints under the locale it already had.
    c_locale_scope()
    {
        static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (c_locale != static_cast<locale_t>(nullptr))
            previous = uselocale(c_locale);
    }
    ~c_locale_scope()
    {
        if (previous != static_cast<locale_t>(nullptr))
            uselocale(previous);
    }
    // A copy would restore the previous locale a second time, at the end of its own lifetime.
    c_locale_scope(const c_locale_scope&) = delete;
    c_locale_scope& operator=(const c_locale_scope&) = delete;

  private:
    locale_t previous = static_cast<locale_t>(nullptr);
};

// T must be exactly the type that spec tells snprintf to read, since nothing checks the pair at
// run time. A failed conversion yields an empty string and so adds nothing to the output.
template <typename T> std::string print_one(const std::string& spec, T value)
{
    char small[128];
    const int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n < 0)
        return std::string();
    // snprintf returns the length without the terminator, so 127 characters still fit in small,
    // while 128 need the second pass with a buffer of 129.
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), spec.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

// Each byte becomes exactly one unit, so the space can be reserved beforehand. Passing the length
// keeps zero bytes, such as one from "%c", and a capacity equal to it means CHANSI2Unicode adds no
// terminator inside out.
void append_narrow(std::u16string& out, const std::string& text)
{
    if (text.empty())
        return;
    const std::size_t start = out.size();
    out.resize(start + text.size());
    CHANSI2Unicode(text.data(), static_cast<std::int32_t>(text.size()), out.data() + start,
                   static_cast<std::int32_t>(text.size()));
}

// Width counts UTF-16 units and is a minimum: longer pieces are never cut. The padding is always
// spaces.
void append_padded(std::u16string& out, std::u16string piece, int width, bool left)
{
    if (width > 0 && piece.size() < static_cast<std::size_t>(width))
    {
        const std::u16string pad(static_cast<std::size_t>(width) - piece.size(), u' ');
        piece = left ? piece + pad : pad + piece;
    }
    out += piece;
}

bool is_flag(char16_t c)
{
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}
bool is_digit(char16_t c)
{
    return c >= '0' && c <= '9';
}
} // namespace

namespace GS
{
// Returns the number of units stored, without the terminator, and not the full length as vsnprintf
// does. A caller therefore cannot detect truncation from a larger result. A zero capacity writes
// nothing at all, while a null format gives an empty string.
std::int32_t vsnuprintf(char16_t* buffer, std::size_t capacity, const char16_t* format, va_list args)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    if (format == nullptr)
    {
        buffer[0] = 0;
        return 0;
    }
    va_list ap;
    // Arguments are taken from a copy, so the caller's list stays where it was and still needs its
    // own va_end.
    va_copy(ap, args);
    c_locale_scope locale_scope;
    std::u16string out;
    const char16_t* p = format;
    while (*p != 0)
    {
        if (*p != '%')
        {
            out.push_back(*p++);
            continue;
        }
        const char16_t* spec_start = p++;
        if (*p == '%')
        {
            out.push_back(u'%');
            ++p;
            continue;
        }
        // Flags are read before the width, which is why the zero in "%08d" ends up here and leaves
        // 8 as the width.
        std::string flags;
        while (is_flag(*p))
            flags.push_back(static_cast<char>(*p++));
        int width = -1;
        if (*p == '*')
        {
            width = va_arg(ap, int);
            // As in C, a negative '*' width means left alignment: -6 becomes the flag '-' and
            // width 6.
            if (width < 0)
            {
                flags.push_back('-');
                width = -width;
            }
            ++p;
        }
        else if (is_digit(*p))
            for (width = 0; is_digit(*p); ++p)
                width = width * 10 + (*p - '0');
        // -1 stands for no precision, while a lone '.' means 0. A negative '*' value stays
        // negative and is then left out of spec, just as if none had been given.
        int precision = -1;
        if (*p == '.')
        {
            ++p;
            precision = 0;
            if (*p == '*')
            {
                precision = va_arg(ap, int);
                ++p;
            }
            else
                for (; is_digit(*p); ++p)
                    precision = precision * 10 + (*p - '0');
        }
        // The length is kept apart from spec because it decides which type va_arg reads; the
        // branches below add the length that print_one's value really has.
        std::string length;
        while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'q')
            length.push_back(static_cast<char>(*p++));
        const char16_t conversion = *p;
        // p stays on the terminator here, so the text from '%' onwards is copied and the loop ends
        // without reading past the format.
        if (conversion == 0)
        {
            out.append(spec_start, p); // a cut-off conversion is printed as written
            break;
        }
        ++p;
        const bool left = flags.find('-') != std::string::npos;
        // Star values are written out as digits, so snprintf gets a single argument: "%-*.2f" with
        // 8 turns into "%-8.2f".
        std::string spec = "%" + flags;
        if (width >= 0)
            spec += std::to_string(width);
        if (precision >= 0)
            spec += "." + std::to_string(precision);

        switch (conversion)
        {
        // Every signed size is widened to long long and printed with "ll". Types smaller than int
        // arrive promoted, so they are read as int and narrowed first: "%hhd" with 300 prints 44.
        case 'd':
        case 'i':
            spec.push_back('l');
            spec.push_back('l');
            spec.push_back(static_cast<char>(conversion));
            if (length == "ll" || length == "q")
                append_narrow(out, print_one(spec, va_arg(ap, long long)));
            else if (length == "l" || length == "z" || length == "t" || length == "j")
                append_narrow(out, print_one(spec, static_cast<long long>(va_arg(ap, long))));
            else if (length == "hh")
                append_narrow(
                    out, print_one(spec, static_cast<long long>(static_cast<signed char>(va_arg(ap, int)))));
            else if (length == "h")
                append_narrow(out,
                              print_one(spec, static_cast<long long>(static_cast<short>(va_arg(ap, int)))));
            else
                append_narrow(out, print_one(spec, static_cast<long long>(va_arg(ap, int))));
            break;
        // Narrowing comes before widening to keep high bits out: "%hhx" with -1 prints ff, not
        // ffffffff.
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            spec.push_back('l');
            spec.push_back('l');
            spec.push_back(static_cast<char>(conversion));
            if (length == "ll" || length == "q")
                append_narrow(out, print_one(spec, va_arg(ap, unsigned long long)));
            else if (length == "l" || length == "z" || length == "t" || length == "j")
                append_narrow(out,
                              print_one(spec, static_cast<unsigned long long>(va_arg(ap, unsigned long))));
            else if (length == "hh")
                append_narrow(out, print_one(spec, static_cast<unsigned long long>(static_cast<unsigned char>(
                                                       va_arg(ap, unsigned int)))));
            else if (length == "h")
                append_narrow(out,
                              print_one(spec, static_cast<unsigned long long>(
                                                  static_cast<unsigned short>(va_arg(ap, unsigned int)))));
            else
                append_narrow(out,
                              print_one(spec, static_cast<unsigned long long>(va_arg(ap, unsigned int))));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // A float argument arrives as double, so only "L" needs a different read.
            if (length == "L")
            {
                spec.push_back('L');
                spec.push_back(static_cast<char>(conversion));
                append_narrow(out, print_one(spec, va_arg(ap, long double)));
            }
            else
            {
                spec.push_back(static_cast<char>(conversion));
                append_narrow(out, print_one(spec, va_arg(ap, double)));
            }
            break;
        case 'c':
            // The wide forms bypass the C library, whose wchar_t need not be 16 bits, and get
            // their padding from append_padded. char16_t is promoted to int when passed, hence the
            // type read here.
            if (length == "l")
                append_padded(out, std::u16string(1, static_cast<char16_t>(va_arg(ap, int))), width, left);
            else
            {
                spec.push_back('c');
                append_narrow(out, print_one(spec, va_arg(ap, int)));
            }
            break;
        case 's':
            if (length == "l")
            {
                const char16_t* text = va_arg(ap, const char16_t*);
                // The whole text is read before the precision cuts it, so it must be terminated
                // even when a precision is given. "%6.3ls" with "abcdef" yields three spaces and
                // "abc".
                std::u16string piece = text != nullptr ? std::u16string(text) : std::u16string(u"(null)");
                if (precision >= 0 && piece.size() > static_cast<std::size_t>(precision))
                    piece.resize(static_cast<std::size_t>(precision));
                append_padded(out, piece, width, left);
            }
            else
            {
                const char* text = va_arg(ap, const char*);
                spec.push_back('s');
                // Width and precision are applied to the narrow bytes, before widening; as each
                // byte gives one unit, the count is the same afterwards.
                append_narrow(out, print_one(spec, text != nullptr ? text : "(null)"));
            }
            break;
        case 'p':
            spec.push_back('p');
            append_narrow(out, print_one(spec, va_arg(ap, void*)));
            break;
        // The pointer still has to be taken from the list, or later conversions would read the
        // wrong arguments.
        case 'n':
            (void)va_arg(ap, void*); // never written through: the count is not reported
            break;
        // No argument is taken for the unknown letter itself, though '*' values before it have
        // already been used.
        default:
            out.append(spec_start, p); // unknown conversions are printed as written
            break;
        }
    }
    va_end(ap);
    // One unit is kept for the terminator: five units into a capacity of 4 store three and return
    // 3.
    const std::size_t written = out.size() < capacity ? out.size() : capacity - 1;
    if (written > 0)
        std::memcpy(buffer, out.data(), written * sizeof(char16_t));
    buffer[written] = 0;
    return static_cast<std::int32_t>(written);
}

// Shares the limits, null handling and return value of vsnuprintf; the arguments must match the
// format in type and order.
std::int32_t snuprintf(char16_t* buffer, std::size_t capacity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::int32_t n = vsnuprintf(buffer, capacity, format, args);
    va_end(args);
    return n;
}
} // namespace GS
