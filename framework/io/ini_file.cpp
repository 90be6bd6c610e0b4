/*
 * Holds a text file of "key=value" lines as a list of its lines, comments and blank ones included,
 * so that saving gives them back along with the values. The constructors read the file; the
 * getters search the lines anew at each call and split the one they find, and changes stay in
 * memory until save. The path is recorded only when the file could be opened, and save refuses to
 * work without it. A file that could not be read leaves an empty list, and the getters then answer
 * with their defaults.
 */
#include "framework/io/ini_file.h"

#include <cstdlib>

#include "GS/memory.h"
#include "GS/unistring.h"
#include "IO/file.h"
#include "IO/file_system.h"
#include "IO/location.h"
#include "framework/core/string_utils.h"
#include "framework/io/archi_file.h"

namespace Archi_frame
{
namespace
{
bool is_trim_char(char c)
{
    return c == ' ' || c == '\t' || c == '\0' || c == '\r';
}

std::string trimmed(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && is_trim_char(text[first]))
        ++first;
    while (last > first && is_trim_char(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Blank lines and those whose first visible character is ';' carry no value. Anything else counts,
// even a line without '=', so a bracketed heading is a value line too.
bool is_value_line(const std::string& line)
{
    const std::string text = trimmed(line);
    return !text.empty() && text[0] != ';';
}

// Key and value of a value line: split at the first '=', both trimmed.
void split_line(const std::string& line, std::string& key, std::string& value)
{
    const std::string text = trimmed(line);
    // Only the first '=' splits: " size = a=b " gives the key "size" and the value "a=b". A line
    // without one is all key, with an empty value.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
    {
        key = text;
        value.clear();
        return;
    }
    key = trimmed(text.substr(0, equals));
    value = trimmed(text.substr(equals + 1));
}

// The index of the first value line from `from` on whose key, case ignored, is `wanted` (given in
// lower case), its value put in `value`; the number of lines when there is none.
std::int32_t find_key(const string_list& lines, std::int32_t from, const std::string& wanted,
                      std::string* value)
{
    std::string line_key, line_value;
    // A match stops the loop with `from` on its line; otherwise `from` ends at the line count and
    // `value` is left alone. Callers tell the two apart by comparing the result with
    // lines.count().
    for (; from < lines.count(); ++from)
    {
        const std::string line = lines.get_item(from);
        if (!is_value_line(line))
            continue;
        split_line(line, line_key, line_value);
        if (convert_to_lower(line_key) == wanted)
        {
            if (value != nullptr)
                *value = line_value;
            break;
        }
    }
    return from;
}

// Lines end at CR or LF; one CR and then one LF after a line's text belong to its end.
void split_lines(const char* bytes, std::size_t length, string_list& lines)
{
    std::size_t i = 0;
    while (i < length)
    {
        const std::size_t start = i;
        // "a\r\nb" gives two lines, but "a\n\rb" gives three, the middle one empty, because an LF
        // ends the line before a following CR is looked at.
        while (i < length && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        const bool ended = i < length;
        std::string line(bytes + start, i - start);
        if (i < length && bytes[i] == '\r')
            ++i;
        if (i < length && bytes[i] == '\n')
            ++i;
        // Blank lines inside the file are kept, and so is a last line without an end. A file that
        // finishes with a line end gets no extra empty line, since the outer loop is over by then.
        if (ended || !line.empty())
            lines.add(line);
    }
}
} // namespace

ini_file::ini_file(const std::string& file_name)
{
    IO::Location location;
    if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &location) != NoError)
        return;
    location.AppendToLocal(IO::Name("Add-Ons"));
    location.AppendToLocal(IO::Name(file_name.c_str()));
    read(location);
}

ini_file::ini_file(const IO::Location& location)
{
    read(location);
}

void ini_file::read(const IO::Location& location)
{
    IO::File file(location, IO::FailWhenNotFound);
    if (file.GetStatus() != NoError)
        return;
    if (file.Open(IO::File::ReadMode, IO::AccessDeniedFailSilently) != NoError)
        return;
    std::uint64_t length = 0;
    // An empty file skips this block but still gets its path below, so values can be set and saved
    // to it.
    if (file.GetDataLength(&length) == NoError && length > 0 && length <= 0x7FFFFFFFu)
    {
        GSPtr buffer = BMAllocatePtr(static_cast<std::int64_t>(length), ALLOCATE_CLEAR, 0);
        if (buffer != nullptr)
        {
            if (file.ReadBin(buffer, static_cast<std::uint32_t>(length)) == NoError)
                split_lines(buffer, static_cast<std::size_t>(length), lines);
            BMKillPtr(&buffer);
        }
    }
    GS::UniString location_path;
    if (location.ToPath(&location_path) == NoError)
        path = to_narrow(location_path.ToU16());
    file.Close();
}

bool ini_file::has_key(const std::string& key) const
{
    return find_key(lines, 0, convert_to_lower(trimmed(key)), nullptr) < lines.count();
}

std::string ini_file::get_string(const std::string& key, const std::string& default_value) const
{
    std::string value;
    std::int32_t cursor = 0;
    get_string(value, cursor, key, default_value);
    return value;
}

// On return the cursor stands on the line found, or at the line count when the default was used.
// To walk through repeated keys, pass the cursor plus one next time; a negative cursor starts at
// the top. The key must come without surrounding blanks, because it is compared with trimmed keys.
void ini_file::get_string(std::string& value, std::int32_t& cursor, const std::string& key,
                          const std::string& default_value) const
{
    std::string line_value;
    cursor = find_key(lines, cursor < 0 ? 0 : cursor, convert_to_lower(key), &line_value);
    value = cursor < lines.count() ? line_value : default_value;
}

std::int32_t ini_file::get_int(std::int32_t& cursor, const std::string& key, std::int32_t default_value) const
{
    std::string text;
    // The empty default makes a missing key look like an empty value, and both lead to
    // default_value. The cursor moves in either case.
    get_string(text, cursor, key, std::string());
    if (trimmed(text).empty() || !is_numeric_text(text, true))
        return default_value;
    return std::atoi(text.c_str());
}

double ini_file::get_real(std::int32_t& cursor, const std::string& key, double default_value) const
{
    std::string text;
    get_string(text, cursor, key, std::string());
    if (trimmed(text).empty() || !is_numeric_text(text, false))
        return default_value;
    return std::atof(text.c_str());
}

std::int32_t ini_file::value_line_count() const
{
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < lines.count(); ++i)
        if (is_value_line(lines.get_item(i)))
            ++count;
    return count;
}

// `n` counts value lines from 0: in "; note", "a=1", "b=2" the entry 1 is b. When there is no such
// entry, key and value keep what they held.
bool ini_file::get_entry(std::int32_t n, std::string& key, std::string& value) const
{
    std::int32_t number = 0;
    for (std::int32_t i = 0; i < lines.count(); ++i)
    {
        const std::string line = lines.get_item(i);
        if (!is_value_line(line))
            continue;
        if (number == n)
        {
            split_line(line, key, value);
            return true;
        }
        ++number;
    }
    return false;
}

// The first line with this key is replaced as a whole, so "Size = 3" set through "size" and "4"
// becomes "size=4". Later lines with the same key stay, and an unknown key goes to the end.
void ini_file::set_value(const std::string& key, const std::string& value)
{
    const std::int32_t i = find_key(lines, 0, convert_to_lower(key), nullptr);
    if (i < lines.count())
        lines.set_item(key + "=" + value, i);
    else
        lines.add(key + "=" + value);
}

bool ini_file::save()
{
    if (path.empty())
        return false;
    // The inner block ends the life of this file object before the file is opened again for
    // writing.
    const IO::Location location(path.c_str());
    {
        IO::File file(location, IO::IgnoreWhenNotFound);
        if (file.GetStatus() != NoError)
            return false;
        file.ClearWriteProtection();
    }
    const std::string text = lines.join_lines();
    // An empty text needs its own way, because write_text succeeds on it without writing and the
    // old content would remain.
    if (text.empty())
    {
        // Nothing to write: the file is emptied on opening.
        IO::File file(location, IO::FailWhenNotFound);
        return file.GetStatus() == NoError &&
               file.Open(IO::File::WriteEmptyMode, IO::AccessDeniedFailSilently) == NoError &&
               file.Close() == NoError;
    }
    // The new content takes the place of the old one in one step, so a failed write keeps the old.
    Archi_file file(location);
    if (!file.open(IO::File::WriteMode))
        return false;
    const bool written = file.write_text(text);
    // close() comes first in the condition so that the file is closed even when writing failed;
    // success needs both.
    return file.close() && written;
}
} // namespace Archi_frame
