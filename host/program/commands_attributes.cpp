// Session commands on the project's attributes and stories: layers and composite structures put in
// place, and everything printed as the add-on finds it.
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "command_table.h"
#include "host/project.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::model;

// The name sits in a fixed-size array, so strnlen stops at its end and a name that fills it
// without a zero byte is still read within bounds.
std::string name_of(const host_attribute_record& record)
{
    return std::string(record.head.name, strnlen(record.head.name, sizeof record.head.name));
}

// Each word carries a leading space so the result can follow other text directly; both flags
// together give " hidden locked". The rule that the first character is a space must hold, since
// show_attributes cuts it off with substr(1) for layer combinations.
std::string layer_flags(std::uint16_t flags)
{
    std::string text;
    if (flags & HOST_LAYER_HIDDEN)
        text += " hidden";
    if (flags & HOST_LAYER_LOCKED)
        text += " locked";
    return text.empty() ? " shown" : text;
}

bool add_layer(session& s, const arguments& a)
{
    // Base 0 lets FLAGS be written as 3, 0x3 or, with a leading zero, in octal; the cast keeps
    // only the low 16 bits.
    const std::int16_t index = model().attributes.add_layer(
        a[0], static_cast<std::uint16_t>(std::strtoul(a[1].c_str(), nullptr, 0)));
    s.out() << "layer " << index << " " << quoted(a[0]) << "\n";
    return true;
}

// "0.1,0.2c,0.05": thicknesses, a trailing c marking a core skin.
std::string check_skins(const arguments& a)
{
    std::stringstream in(a[1]);
    std::string skin;
    while (std::getline(in, skin, ','))
    {
        char* end = nullptr;
        std::strtod(skin.c_str(), &end);
        // When strtod reads no number, end stays at the start, so an empty piece as in "0.1,,0.2"
        // is refused. Otherwise the rest must be nothing or exactly "c": "0.2c" passes, "0.2cm"
        // does not.
        if (end == skin.c_str() || (*end != '\0' && std::strcmp(end, "c") != 0))
            return "the skin " + quoted(skin) + " is no thickness (a number, with c for a core skin)";
    }
    return {};
}

bool add_composite(session& s, const arguments& a)
{
    std::vector<vqhost::skin_spec> skins;
    std::stringstream in(a[1]);
    std::string skin;
    // Splits the text just as check_skins does and relies on that check: back() needs a piece that
    // is not empty, and strtod's result is taken without a test. "0.2c" becomes thickness 0.2 with
    // the core mark set, because strtod stops at the c.
    while (std::getline(in, skin, ','))
        skins.push_back({std::strtod(skin.c_str(), nullptr), skin.back() == 'c'});
    const std::int16_t index = model().attributes.add_composite(a[0], skins);
    s.out() << "composite " << index << " " << quoted(a[0]) << ", " << skins.size() << " skins\n";
    return true;
}

// An add-on's user data of an attribute: its record and the texts between the zero bytes.
void show_user_data(session& s, const vqhost::stored_user_data& data)
{
    s.out() << "    user data version " << data.version << ", flags " << hex(static_cast<std::uint32_t>(data.flags))
            << ", " << data.bytes.size() << " bytes";
    std::size_t start = 0;
    while (start < data.bytes.size())
    {
        // Without a further zero byte find returns npos, which min brings down to the size, so the
        // last text needs no terminator. For the six bytes ab, zero, zero, cd the loop prints
        // "ab", passes over the empty piece at 3, prints "cd" from 4 and ends with start at 7.
        const std::size_t end = std::min(data.bytes.find('\0', start), data.bytes.size());
        if (end > start)
            s.out() << " " << quoted(data.bytes.substr(start, end - start));
        start = end + 1;
    }
    s.out() << "\n";
}

bool show_attributes(session& s, const arguments&)
{
    const vqhost::attribute_store& store = model().attributes;
    for (const auto& [type_id, entries] : store.entries)
        for (const vqhost::attribute_entry& e : entries)
        {
            s.out() << "  type " << type_id << " index " << e.record.head.index << " "
                    << quoted(name_of(e.record));
            // Deletion is tested first, so a deleted entry stays in the list with its type, index
            // and name but without its layer flags, skins or combination entries.
            if (e.deleted)
                s.out() << " deleted";
            else if (type_id == HOST_ATTR_LAYER)
                s.out() << layer_flags(e.record.head.flags);
            else if (type_id == HOST_ATTR_COMPOSITE)
                for (const host_skin_record& skin : e.skins)
                    s.out() << " " << skin.thickness << ((skin.flags & HOST_SKIN_CORE) ? "c" : "");
            else if (type_id == HOST_ATTR_LAYER_COMBINATION)
                for (const host_layer_entry& entry : e.layer_entries)
                    s.out() << " " << entry.layer_index << ":" << layer_flags(entry.flags).substr(1);
            s.out() << "\n";
            // Stands outside the chain above, so user data is printed for entries of other types
            // and for deleted ones too.
            if (e.user_data)
                show_user_data(s, *e.user_data);
        }
    // A value of 0 or below prints no line.
    if (store.current_layer_combination > 0)
        s.out() << "  current layer combination " << store.current_layer_combination << "\n";
    for (const vqhost::story_entry_state& story : model().stories.stories)
        s.out() << "  story " << story.index << " " << quoted(story.name) << " level " << story.level
                << (story.index == model().stories.current ? " (current)" : "") << "\n";
    return true;
}

// In each entry the handler comes after the help text, and an optional check of the arguments
// follows it. Only composite has one here, and add_composite depends on it.
const command_registration commands({
    {"layer",
     {{"NAME", arg_kind::text}, {"FLAGS", arg_kind::number}},
     {},
     repeat::once,
     "adds a layer to the project with the flags (1 hidden, 2 locked)",
     &add_layer},
    {"composite",
     {{"NAME", arg_kind::text}, {"SKINS", arg_kind::text}},
     {},
     repeat::once,
     "adds a composite structure with the skins' thicknesses, comma-separated, c after a core skin",
     &add_composite,
     &check_skins},
    {"show attributes",
     {},
     {},
     repeat::once,
     "the project's attributes by type and index (layer flags, composite skins), and its stories",
     &show_attributes},
});
} // namespace
} // namespace hostprog
