// Locations and names of the file library.
#include <string>
#include <utility>

#include "IO/location.h"
#include "IO/sandbox.h"
#include "host/project.h"

namespace IO
{
namespace
{
// Turns path text into a drive letter and a list of names, and back again. The constructors hand
// their text to parse, which relies on parse_names and Name::IsValid; the outcome is kept in
// status, and the methods that return an error code answer that status before they use the names.
// The constructors and the destructor also keep a count of living Location objects.
// location_refusal runs the same parser to put a refusal into words.
bool is_separator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// ASCII letters only; parse relies on this when it makes the letter upper case by arithmetic.
bool is_drive_letter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
} // namespace

// Walks the UTF-16 units once. Separators and the colon are refused, so one name cannot stand for
// several path levels or a drive; "." and ".." are refused because parse_names resolves them and
// does not store them.
bool Name::IsValid() const
{
    const std::u16string units = text.ToU16();
    if (units.empty() || units == u"." || units == u"..")
        return false;
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const char16_t c = units[i];
        if (c < 0x20 || c == 0x7F)
            return false;
        switch (c)
        {
        case u'\\':
        case u'/':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return false;
        default:
            break;
        }
        // A name must survive the trip to UTF-8 on disk and back: no unpaired surrogates.
        if (c >= 0xD800 && c < 0xDC00)
        {
            // A high surrogate needs a low one right after it: D83D DE00 passes, D83D at the end
            // of the text does not.
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] >= 0xE000)
                return false;
            // Steps over the low half, which would otherwise be refused as unpaired in the next
            // round.
            ++i;
        }
        else if (c >= 0xDC00 && c < 0xE000)
            return false;
    }
    return true;
}

namespace
{
// Goes up in the constructors and down in the destructor; a constructor added later must count
// too.
std::int64_t live_locations = 0;
} // namespace

std::int64_t live_location_count()
{
    return live_locations;
}

Location::Location()
{
    ++live_locations;
}

Location::Location(const Location& other) : status(other.status), drive(other.drive), names(other.names)
{
    ++live_locations;
}

// The source still counts as living until its own destructor runs, so the count goes up here as
// for a copy.
Location::Location(Location&& other) noexcept
    : status(other.status), drive(other.drive), names(std::move(other.names))
{
    ++live_locations;
}

Location::~Location()
{
    --live_locations;
}

Location::Location(const char* ansi_path)
{
    ++live_locations;
    // A null pointer skips the parser and leaves the object as the default constructor would.
    if (ansi_path != nullptr)
        parse(GS::UniString(ansi_path).ToU16());
}

Location::Location(const GS::UniString& path)
{
    ++live_locations;
    parse(path.ToU16());
}

namespace
{
// The names of a drive path, or the empty text with `refusal` saying why it is none.
bool parse_names(const std::u16string& path, std::vector<Name>& parsed, std::string& refusal)
{
    // Only absolute drive paths: "C:", "C:\" and "C:\name...". Drive-relative ("C:name"), rooted
    // ("\name"), relative and UNC paths are refused.
    if (path.size() < 2 || !is_drive_letter(path[0]) || path[1] != u':' ||
        (path.size() > 2 && !is_separator(path[2])))
    {
        refusal = "it does not start with a drive, such as C:\\";
        return false;
    }
    // Begins after the letter and the colon. "C:\a\\b\..\c" yields a and b, drops b at "..", then
    // adds c; doubled and trailing separators add nothing.
    std::size_t start = 2;
    while (start < path.size())
    {
        while (start < path.size() && is_separator(path[start]))
            ++start;
        std::size_t end = start;
        while (end < path.size() && !is_separator(path[end]))
            ++end;
        if (end > start)
        {
            const std::u16string part = path.substr(start, end - start);
            if (part == u"..")
            {
                // "C:\a\.." is the drive root, while "C:\.." has nothing left to drop and is
                // refused.
                if (parsed.empty())
                {
                    refusal = "its \"..\" climbs above the drive";
                    return false;
                }
                parsed.pop_back();
            }
            else if (part != u".")
            {
                Name name{GS::UniString(part)};
                if (!name.IsValid())
                {
                    refusal = "\"" + vqhost::to_utf8(name.GetText()) +
                              "\" is no valid name (empty, or holding a control character or one of : * ? \" "
                              "< > |)";
                    return false;
                }
                parsed.push_back(name);
            }
        }
        start = end;
    }
    return true;
}
} // namespace

void Location::parse(const std::u16string& path)
{
    // Failure is set up first, so the early return below leaves a bad status, no drive and no
    // names.
    status = ERR_BAD_LOCATION;
    drive = 0;
    names.clear();
    std::vector<Name> parsed;
    std::string refusal;
    if (!parse_names(path, parsed, refusal))
        return;
    // Upper case makes "c:\x" and "C:\x" share one drive, in comparisons and on disk.
    drive = path[0] >= u'a' ? static_cast<char16_t>(path[0] - u'a' + u'A') : path[0];
    names = std::move(parsed);
    status = NoError;
}

GSErrCode Location::ToPath(GS::UniString* path) const
{
    if (path == nullptr)
        return ERR_BAD_PARAM;
    if (status != NoError)
        return status;
    std::u16string text;
    text += drive;
    text += u":\\";
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // The drive text already ends in a separator, so one is added only from the second name
        // on: "C:\", "C:\a", "C:\a\b".
        if (i > 0)
            text += u'\\';
        text += names[i].GetText().ToU16();
    }
    *path = GS::UniString(text);
    return NoError;
}

GSErrCode Location::ToPath(char* buffer, std::size_t capacity) const
{
    if (buffer == nullptr || capacity == 0)
        return ERR_BAD_PARAM;
    // The buffer holds an empty string if a later step fails.
    buffer[0] = '\0';
    GS::UniString path;
    const GSErrCode err = ToPath(&path);
    if (err != NoError)
        return err;
    const std::string narrow = path.ToCStr();
    // The capacity must include the terminating zero: "C:\a" needs 5 bytes.
    if (narrow.size() + 1 > capacity)
        return ERR_TOO_LONG;
    std::memcpy(buffer, narrow.c_str(), narrow.size() + 1);
    return NoError;
}

GSErrCode Location::GetLastLocalName(Name* name) const
{
    if (name == nullptr)
        return ERR_BAD_PARAM;
    if (status != NoError)
        return status;
    if (names.empty())
        return ERR_NOT_FOUND;
    *name = names.back();
    return NoError;
}

GSErrCode Location::DeleteLastLocalName()
{
    if (status != NoError)
        return status;
    // At the drive root there is no name to remove.
    if (names.empty())
        return ERR_NOT_FOUND;
    names.pop_back();
    return NoError;
}

GSErrCode Location::AppendToLocal(const Name& name)
{
    if (status != NoError)
        return status;
    // A refused name leaves the location and its status unchanged.
    if (!name.IsValid())
        return ERR_BAD_LOCATION;
    names.push_back(name);
    return NoError;
}

// Two locations that parse refused compare equal, because it resets their drive and names.
bool Location::operator==(const Location& other) const
{
    return status == other.status && drive == other.drive && names == other.names;
}
} // namespace IO

namespace vqhost
{
// An empty result means that the path is accepted.
std::string location_refusal(const GS::UniString& path)
{
    std::vector<IO::Name> parsed;
    std::string refusal;
    return IO::parse_names(path.ToU16(), parsed, refusal) ? std::string() : refusal;
}
} // namespace vqhost
