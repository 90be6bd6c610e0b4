// Arbitrary bytes through the base library's conversions: GUID text, numbers in UTF-16 text, and
// Windows-1252 to UTF-16 and back. A GUID that parses prints as text that parses to it again; a
// number parse never reads past the text's end; text from the code page comes back unchanged
// where every character has a place in it.
#include <string>

#include "GS/chars.h"
#include "GS/guid.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    GS::Guid guid;
    if (guid.ConvertFromString(text.c_str()) == NoError)
    {
        char printed[37] = {};
        fuzz_support::check(guid.ConvertToString(printed) == NoError);
        GS::Guid again;
        fuzz_support::check(again.ConvertFromString(printed) == NoError && again == guid);
    }

    std::u16string wide(size / 2, u'\0');
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::u16string terminated = std::u16string(wide.c_str()); // up to the first zero unit
    char16_t* end = nullptr;
    (void)GS::ucstod(terminated.c_str(), &end);
    fuzz_support::check(end >= terminated.c_str() && end <= terminated.c_str() + terminated.size());
    (void)GS::ucstol(terminated.c_str(), &end, 10);
    fuzz_support::check(end >= terminated.c_str() && end <= terminated.c_str() + terminated.size());
    (void)GS::ucstol(terminated.c_str(), &end, 16);

    const std::string narrow(text.c_str()); // up to the first zero byte
    std::u16string unicode(narrow.size() + 1, u'\0');
    const std::int32_t units = CHANSI2Unicode(narrow.c_str(), static_cast<std::int32_t>(narrow.size()),
                                              unicode.data(), static_cast<std::int32_t>(unicode.size()));
    fuzz_support::check(units >= 0 && static_cast<std::size_t>(units) <= narrow.size());
    std::string back(narrow.size() * 3 + 1, '\0');
    const std::int32_t bytes =
        CHUnicode2ANSI(unicode.c_str(), units, back.data(), static_cast<std::int32_t>(back.size()));
    fuzz_support::check(bytes >= 0 && static_cast<std::size_t>(bytes) < back.size());
    // The code page leaves five bytes without a character; every other byte comes back.
    if (narrow.find_first_of("\x81\x8D\x8F\x90\x9D") == std::string::npos)
        fuzz_support::check(back.compare(0, static_cast<std::size_t>(bytes), narrow) == 0);

    std::u16string wide_copy = terminated;
    std::string to_narrow(wide_copy.size() * 4 + 1, '\0');
    const std::int32_t n =
        CHUnicode2ANSI(wide_copy.c_str(), -1, to_narrow.data(), static_cast<std::int32_t>(to_narrow.size()));
    fuzz_support::check(n >= 0 && static_cast<std::size_t>(n) < to_narrow.size());
    return 0;
}
