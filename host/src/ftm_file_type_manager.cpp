// The stand-in's file-type manager: a process-wide register of groups and types, and the test of
// which types take a file as theirs.
#include "FTM/file_type_manager.h"

#include <algorithm>
#include <memory>

#include "FTM/ftm_control.h"
#include "IO/file.h"

namespace
{
// Shared by all managers; a record's manager name tells whose it is. The ids count up from the
// last one given, so a type's first id is 1 and 0 is not handed out.
struct registry
{
    std::vector<vqhost::ftm_group_record> groups;
    std::vector<vqhost::ftm_type_record> types;
    FTM::GroupID last_group = FTM::RootGroup;
    FTM::TypeID last_type = 0;
};

registry& the_registry()
{
    static registry instance;
    return instance;
}

// The root group has no record of its own, so it is accepted by its id, also right after a reset.
bool group_exists(FTM::GroupID id)
{
    const auto& groups = the_registry().groups;
    return id == FTM::RootGroup ||
           std::any_of(groups.begin(), groups.end(), [id](const auto& g) { return g.id == id; });
}

// A channel over a file opened for reading; the end of the file is not an error.
class file_channel : public GS::IChannel
{
  public:
    // The constructor cannot report a failed open, so it is kept in opened; ask is_open before
    // reading.
    explicit file_channel(const IO::Location& location) : file(location, IO::FailWhenNotFound)
    {
        opened = file.GetStatus() == NoError && file.Open(IO::File::ReadMode) == NoError;
    }
    bool is_open() const { return opened; }

    GSErrCode ReadBin(char* buffer, std::int32_t count, std::int32_t* bytes_read) override
    {
        // Set before the checks, so that the caller reads 0 and not an old value when the
        // arguments are refused.
        if (bytes_read != nullptr)
            *bytes_read = 0;
        if (buffer == nullptr || count < 0)
            return IO::ERR_BAD_PARAM;
        std::uint32_t read = 0;
        GSErrCode err = file.ReadBin(buffer, static_cast<std::uint32_t>(count), &read);
        // A short count tells the reader that the file has ended: asking for 100 bytes of a
        // 30-byte file gives NoError and 30.
        if (err == IO::ERR_END_OF_FILE)
            err = NoError;
        if (bytes_read != nullptr)
            *bytes_read = static_cast<std::int32_t>(read);
        return err;
    }

  private:
    IO::File file;
    bool opened = false;
};

// Folds only A to Z; letters outside ASCII must match exactly.
std::u16string lower_ascii(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

// The text after the last dot of the file's name; empty without one.
std::u16string extension_of(const IO::Location& location)
{
    IO::Name name;
    if (location.GetLastLocalName(&name) != NoError)
        return std::u16string();
    const std::u16string text = name.GetText().ToU16();
    const std::size_t dot = text.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : text.substr(dot + 1);
}

// A type without a recogniser goes by the file name alone: extension "dwg" takes "Plan.DWG". A
// type with an empty extension takes nothing, otherwise it would claim each file without a dot.
bool recognises(const vqhost::ftm_type_record& record, const IO::Location& location)
{
    const FTM::Recogniser recogniser = record.type.GetRecogniser();
    if (recogniser == nullptr)
    {
        const std::u16string wanted = GS::UniString(record.type.GetExtension().c_str()).ToU16();
        return !wanted.empty() && lower_ascii(extension_of(location)) == lower_ascii(wanted);
    }
    // Every recogniser reads from the file's start.
    file_channel channel(location);
    return channel.is_open() && recogniser(channel, record.id);
}

bool readable(const IO::Location& location)
{
    IO::File file(location, IO::FailWhenNotFound);
    return file.GetStatus() == NoError && file.Open(IO::File::ReadMode) == NoError;
}
} // namespace

namespace FTM
{
FileTypeManager::FileTypeManager(const char* name) : name(name != nullptr ? name : "") {}

// Adding the same name under the same parent in the same manager returns the existing id, so
// repeated registration is harmless. An unknown parent gives InvalidID and stores nothing.
GroupID FileTypeManager::AddGroup(const char* group_name, GroupID parent, const char* further_text)
{
    registry& r = the_registry();
    if (!group_exists(parent))
        return InvalidID;
    const std::string text = group_name != nullptr ? group_name : "";
    for (const auto& g : r.groups)
        if (g.manager == name && g.parent == parent && g.name == text)
            return g.id;
    vqhost::ftm_group_record record;
    record.id = ++r.last_group;
    record.manager = name;
    record.name = text;
    record.parent = parent;
    record.further_text = further_text != nullptr ? further_text : "";
    r.groups.push_back(record);
    return record.id;
}

// Two types are the same only if manager, group and the whole FileType agree; the same type in
// another group gets an id of its own.
TypeID FileTypeManager::AddType(const FileType& type, GroupID group)
{
    registry& r = the_registry();
    if (!group_exists(group))
        return InvalidID;
    for (const auto& t : r.types)
        if (t.manager == name && t.group == group && t.type == type)
            return t.id;
    r.types.push_back({++r.last_type, name, group, type});
    return r.types.back().id;
}
} // namespace FTM

namespace vqhost
{
// A view of the live register, not a copy: later additions and ftm_reset show through it.
const std::vector<ftm_group_record>& ftm_groups()
{
    return the_registry().groups;
}

const std::vector<ftm_type_record>& ftm_types()
{
    return the_registry().types;
}

// The pointer leads into the vector of types, so adding a type or resetting can invalidate it. An
// unknown id gives null.
const ftm_type_record* ftm_find_type(FTM::TypeID id)
{
    const auto& types = the_registry().types;
    auto it = std::find_if(types.begin(), types.end(), [id](const auto& t) { return t.id == id; });
    return it == types.end() ? nullptr : &*it;
}

// Gives the ids in the order of registration. The file must be readable first, since the extension
// test alone would accept a name with no file behind it.
std::vector<FTM::TypeID> ftm_recognising_types(const IO::Location& location)
{
    std::vector<FTM::TypeID> found;
    if (!readable(location))
        return found;
    for (const auto& t : the_registry().types)
        if (recognises(t, location))
            found.push_back(t.id);
    return found;
}

bool ftm_type_recognises(FTM::TypeID id, const IO::Location& location)
{
    const ftm_type_record* record = ftm_find_type(id);
    return record != nullptr && readable(location) && recognises(*record, location);
}

// The id counters keep running, so an id from before the reset never matches a type or group added
// later.
void ftm_reset()
{
    registry& r = the_registry();
    r.groups.clear();
    r.types.clear();
}
} // namespace vqhost
