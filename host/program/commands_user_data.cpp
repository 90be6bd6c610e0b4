// Session commands of elements' add-on user data: a prepared project whose elements carry data
// as an add-on stored them (fixed-width text entries).
#include <algorithm>
#include <string>

#include "command_table.h"
#include "host/elements.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::elements;

// A word of the wrong form and an element that does not exist both give null, so the caller has
// one message for the two, which also states the form.
vqhost::element_entry* entry_of(const std::string& word)
{
    const std::size_t colon = word.find(':');
    std::int64_t type = 0;
    std::int64_t index = 0;
    if (colon == std::string::npos || !parse_number(word.substr(0, colon), type) ||
        !parse_number(word.substr(colon + 1), index))
        return nullptr;
    return elements().current().find(static_cast<std::int32_t>(type), static_cast<std::int32_t>(index));
}

bool put_user_data(session& s, const arguments& a)
{
    vqhost::element_entry* entry = entry_of(a[0]);
    if (entry == nullptr)
        return s.fail("no element " + shown(a[0]) + " (TYPE:INDEX) in the current database");
    std::int64_t version = 0, flags = 0, width = 0;
    // The script check has read the three numbers already.
    if (!parse_number(a[1], version) || !parse_number(a[2], flags) || !parse_number(a[3], width))
        return s.fail("VERSION, FLAGS and N are numbers");
    std::string bytes;
    std::size_t start = 0;
    // Empty pieces count: "D1,,W2" gives three entries, the middle one all NULs, and an empty
    // TEXTS gives one such entry.
    while (start <= a[4].size())
    {
        const std::size_t comma = std::min(a[4].find(',', start), a[4].size());
        std::string field = a[4].substr(start, comma - start);
        // Equal length is refused too, because one byte must remain for the NUL: with N 37 a text
        // has at most 36 characters.
        if (static_cast<std::int64_t>(field.size()) >= width)
            return s.fail("the entry " + shown(field) + " does not fit " + std::to_string(width) + " bytes");
        // Padding to the full width puts entry k at byte k * N. "D1,W2" with N 37 becomes 74
        // bytes, with W2 starting at byte 37.
        field.resize(static_cast<std::size_t>(width), '\0');
        bytes += field;
        start = comma + 1;
    }
    // Assigned after the last entry has passed, so a text that does not fit leaves the old data in
    // place. The new data replace what was there and are not added to it.
    entry->user_data = vqhost::stored_user_data{static_cast<std::int16_t>(version), 0x5757,
                                                static_cast<std::int32_t>(flags), bytes};
    s.out() << "user data of " << a[0] << ": version " << version << ", " << bytes.size() << " bytes\n";
    return true;
}

std::string check_width(const arguments& a)
{
    std::int64_t width = 0;
    // Runs before the handler, which relies on it: a negative N would turn into a huge size in the
    // cast for the padding. The upper limit keeps a single entry to 256 bytes.
    return parse_number(a[3], width) && width > 0 && width <= 256 ? "" : "N is 1 to 256";
}

const command_registration commands({
    {"user-data",
     {{"ELEMENT"},
      {"VERSION", arg_kind::number},
      {"FLAGS", arg_kind::number},
      {"N", arg_kind::number},
      {"TEXTS"}},
     {},
     repeat::once,
     "the element's add-on user data become the comma-separated TEXTS, each NUL-padded to N bytes; the "
     "add-on's attached notes are VERSION 2, FLAGS 0x0100000D (0 on attributes), N 37 (a 36-character "
     "GUID text or a key, and a NUL): user-data 1:1 2 0x0100000D 37 D1,W2",
     &put_user_data,
     &check_width},
});
} // namespace
} // namespace hostprog
