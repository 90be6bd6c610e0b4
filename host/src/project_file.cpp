/*
 * Turns the host's model into a sealed text and back, one record a line. Writing walks model() and
 * elements(), puts names and binary data in hex and ends with a checksum line. Reading checks that
 * seal first, parses into local containers, and replaces the shared state after the whole text has
 * passed. Lines nest by order alone: a memo, link or skin line belongs to the latest element or
 * attribute line above it. Structs are stored as their raw bytes, so a changed struct layout makes
 * existing texts unreadable or misread.
 */
#include "host/project_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "host/elements.h"
#include "host/project.h"
#include "host/project_attributes.h"
#include "zlib.h"

namespace vqhost
{
namespace
{
// The reader compares the whole first line with this, so changing it refuses the texts written
// before.
constexpr const char* header = "VQPROJECT 1";
// The trailing space is part of the word; open_seal counts on exactly nine characters after it,
// the eight digits and the newline.
constexpr const char* checksum_word = "checksum ";

// The CRC-32 (zlib's) of the bytes, as eight lower-case hex digits.
std::string crc_text(const std::string& bytes)
{
    // With Z_NULL, crc32 reads nothing and returns the value a new checksum starts from.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB a call; a project text is far below, but the loop costs nothing.
    for (std::size_t at = 0; at < bytes.size();)
    {
        // A piece of at most 2^30 bytes fits zlib's 32-bit uInt, where a larger size_t would be
        // cut by the cast.
        const std::size_t piece = std::min<std::size_t>(bytes.size() - at, 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(piece));
        at += piece;
    }
    // Eight digits and the terminating zero. The mask is there because uLong may be 64 bits wide,
    // while the text must stay at eight digits.
    char text[9] = {};
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc & 0xFFFFFFFFul));
    return text;
}

// Splits a sealed text into its contents and checks the checksum line that ends it; false with
// `error` set when there is none or it does not match.
bool open_seal(const std::string& text, std::string& contents, std::string& error)
{
    // The search starts before the final newline, so it finds the one that ends the line above.
    // For "a\nchecksum 0123abcd\n", 20 characters long, it starts at 18 and finds position 1, so
    // the last line starts at 2.
    const std::size_t last_line = text.size() > 1 ? text.rfind('\n', text.size() - 2) : std::string::npos;
    const std::size_t start = last_line == std::string::npos ? 0 : last_line + 1;
    const std::string line = text.substr(start);
    const std::string word(checksum_word);
    // The line must be 18 characters: the nine of the word, eight digits and the newline. A text
    // that lost its last newline, or whose line ends became "\r\n", is refused here.
    if (line.size() != word.size() + 9 || line.compare(0, word.size(), word) != 0 || line.back() != '\n')
    {
        error = "it does not end with its checksum line (it is cut short, or was not written by this host)";
        return false;
    }
    // The newline before the checksum line stays in the contents, because seal_project_text hashed
    // it too.
    contents = text.substr(0, start);
    // The digits are compared as text, so upper-case ones do not match.
    if (line.substr(word.size(), 8) != crc_text(contents))
    {
        error = "its checksum does not match its contents (the file is damaged)";
        return false;
    }
    return true;
}

// Two lower-case digits a byte, high half first. Empty data becomes "=", since the reader splits
// lines at spaces and an empty word would vanish and shift the words after it.
std::string to_hex(const void* data, std::size_t size)
{
    if (size == 0)
        return "=";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}
std::string to_hex(const std::string& bytes)
{
    return to_hex(bytes.data(), bytes.size());
}

// The inverse of to_hex: "=" gives empty bytes, while an empty text, an odd length or any
// character outside 0-9 and a-f gives false. After a false, `out` may hold the bytes decoded so
// far.
bool from_hex(const std::string& text, std::string& out)
{
    out.clear();
    if (text == "=")
        return true;
    if (text.empty() || text.size() % 2 != 0)
        return false;
    auto value = [](char c) -> int
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int hi = value(text[i]), lo = value(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        // For "4f" this is 4 * 16 + 15 = 79, the byte 0x4f.
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}
} // namespace

// Only reads the model. The order of the lines is part of the format: the children of an element
// or attribute must directly follow it, and the databases keep their order because the reader
// takes the first as the floor plan.
std::string write_project_text()
{
    std::ostringstream out;
    out << header << "\n";
    host_model& m = model();
    for (const GS::UniString& name : m.list_module_data())
    {
        const module_data_entry* e = m.get_module_data(name);
        // The name goes out in hex, so spaces or line breaks in it cannot split the line.
        out << "module-data " << e->version << " " << e->platform << " " << to_hex(to_utf8(name)) << " "
            << to_hex(e->bytes) << "\n";
    }
    for (const element_database& db : elements().databases)
    {
        // The scale is written as its bytes rather than as a decimal number, so it comes back bit
        // for bit.
        out << "database " << db.info.type_id << " " << db.info.database_id.family << " "
            << db.info.database_id.number << " " << to_hex(&db.scale, sizeof db.scale) << " "
            << to_hex(db.name) << "\n";
        for (const auto& [type, entries] : db.types)
            for (const element_entry& e : entries)
            {
                out << "element " << type << " " << e.deleted << " " << e.locked << " " << e.observed << " "
                    << to_hex(&e.record, sizeof e.record) << "\n";
                // An unset slot gets no line, while a set but empty one gets "=", so the two stay
                // distinct after reading. The slot number is written because the gaps are not.
                for (std::size_t slot = 0; slot < e.memo.slots.size(); ++slot)
                    if (e.memo.slots[slot])
                        out << "memo " << slot << " " << to_hex(*e.memo.slots[slot]) << "\n";
                for (const auto& [record, bytes] : e.memo.param_arrays)
                    out << "param-array " << record << " " << to_hex(bytes) << "\n";
                if (e.user_data)
                    out << "user-data " << e.user_data->version << " " << e.user_data->platform_sign << " "
                        << e.user_data->flags << " " << to_hex(e.user_data->bytes) << "\n";
                for (const host_guid& link : e.links)
                    out << "link " << to_hex(&link, sizeof link) << "\n";
            }
    }
    // The project's attributes, by type and index, deleted ones kept in their places.
    out << "current-combination " << m.attributes.current_layer_combination << "\n";
    // Deleted attributes must be written as well: the reader expects each index to equal the
    // entry's place in its type's list, and a gap would make it refuse the next one.
    for (const auto& [type, entries] : m.attributes.entries)
        for (const attribute_entry& a : entries)
        {
            out << "attribute " << type << " " << a.deleted << " " << to_hex(&a.record, sizeof a.record)
                << "\n";
            for (const host_skin_record& skin : a.skins)
                out << "skin " << to_hex(&skin, sizeof skin) << "\n";
            for (const host_layer_entry& entry : a.layer_entries)
                out << "layer-entry " << to_hex(&entry, sizeof entry) << "\n";
            if (a.user_data)
                out << "attribute-user-data " << a.user_data->version << " " << a.user_data->platform_sign
                    << " " << a.user_data->flags << " " << to_hex(a.user_data->bytes) << "\n";
        }
    // Lets the reader tell a complete text from one that was sealed without its last part.
    out << "end\n";
    return seal_project_text(out.str());
}

// The contents must end with a newline. Otherwise the checksum word would join the last line, and
// open_seal would not find it at the start of a line.
std::string seal_project_text(const std::string& contents)
{
    return contents + checksum_word + crc_text(contents) + "\n";
}

// Returns false with `error` set at the first bad line. Parsing fills locals only, so a failure
// leaves the project as it was; with `apply` false a good text is merely checked.
bool read_project_text(const std::string& text, std::string& error, bool apply)
{
    std::string contents;
    if (!open_seal(text, contents, error))
        return false;
    std::istringstream in(contents);
    std::string line;
    std::size_t number = 0;
    // Returns false so that callers can write `return fail(...)`. It holds `number` by reference
    // and so names the line being read at that moment.
    auto fail = [&](const std::string& what)
    {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    if (!std::getline(in, line) || line != header)
    {
        number = 1;
        return fail("not a project file (it does not begin with \"" + std::string(header) + "\")");
    }
    number = 1;
    std::vector<std::pair<GS::UniString, module_data_entry>> module_data;
    std::vector<element_database> databases;
    // Points at the last entry of a list in `databases`. Growing that list or `databases` may move
    // the entry, so each element line sets the pointer anew and a database line clears it.
    element_entry* element = nullptr;
    std::map<std::int32_t, std::vector<attribute_entry>> attributes;
    // The same for the latest attribute. At most one of the two pointers is set, so a child line
    // cannot attach to a parent of the other kind.
    attribute_entry* attribute = nullptr;
    std::int16_t current_combination = 0;
    bool has_attributes = false;
    bool ended = false;
    while (std::getline(in, line))
    {
        ++number;
        // Even an empty line after "end" is refused. The newline that closes "end" itself does not
        // count, as getline yields no further line for it.
        if (ended)
            return fail("text after the end");
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "end")
        {
            ended = true;
            continue;
        }
        if (kind == "module-data")
        {
            module_data_entry e;
            std::string name_hex, data_hex, name;
            // One failed extraction leaves the stream failed, so a missing or malformed word
            // anywhere in the chain is caught by this single test.
            if (!(words >> e.version >> e.platform >> name_hex >> data_hex) || !from_hex(name_hex, name) ||
                !from_hex(data_hex, e.bytes))
                return fail("a damaged module-data line");
            module_data.emplace_back(from_utf8(name), e);
        }
        else if (kind == "current-combination")
        {
            // A number that does not fit 16 bits fails the extraction as well, so it is refused
            // instead of wrapped.
            if (!(words >> current_combination))
                return fail("a damaged current-combination line");
            has_attributes = true;
        }
        else if (kind == "attribute")
        {
            std::int32_t type = 0;
            bool deleted = false;
            std::string record_hex, record;
            // The flag must be 0 or 1, as other numbers fail to read as a bool. The size test must
            // come before the memcpy, which copies a full record whatever the string holds.
            if (!(words >> type >> deleted >> record_hex) || !from_hex(record_hex, record) ||
                record.size() != sizeof(host_attribute_record))
                return fail("a damaged attribute line");
            attribute_entry a;
            std::memcpy(&a.record, record.data(), sizeof a.record);
            a.deleted = deleted;
            std::vector<attribute_entry>& list = attributes[type];
            // The record repeats the type and its one-based place. With two entries already in the
            // list of a type, the next must carry index 3; a missing, repeated or reordered line
            // fails.
            if (a.record.head.type_id != type ||
                a.record.head.index != static_cast<std::int16_t>(list.size() + 1))
                return fail("an attribute out of its place");
            list.push_back(std::move(a));
            // Taken after the push_back, which may have moved the list to new memory.
            attribute = &list.back();
            element = nullptr;
            has_attributes = true;
        }
        else if (kind == "skin" || kind == "layer-entry" || kind == "attribute-user-data")
        {
            // Reached when the text has no attribute yet, or when a database or element line came
            // in between.
            if (attribute == nullptr)
                return fail("a " + kind + " line without its attribute");
            std::string hex, bytes;
            if (kind == "attribute-user-data")
            {
                stored_user_data u;
                if (!(words >> u.version >> u.platform_sign >> u.flags >> hex) || !from_hex(hex, u.bytes))
                    return fail("a damaged attribute-user-data line");
                attribute->user_data = u;
            }
            else if (kind == "skin")
            {
                host_skin_record skin{};
                if (!(words >> hex) || !from_hex(hex, bytes) || bytes.size() != sizeof skin)
                    return fail("a damaged skin line");
                std::memcpy(&skin, bytes.data(), sizeof skin);
                attribute->skins.push_back(skin);
            }
            else
            {
                host_layer_entry entry{};
                if (!(words >> hex) || !from_hex(hex, bytes) || bytes.size() != sizeof entry)
                    return fail("a damaged layer-entry line");
                std::memcpy(&entry, bytes.data(), sizeof entry);
                attribute->layer_entries.push_back(entry);
            }
        }
        else if (kind == "database")
        {
            element_database db;
            std::string scale_hex, scale, name_hex;
            if (!(words >> db.info.type_id >> db.info.database_id.family >> db.info.database_id.number >>
                  scale_hex >> name_hex) ||
                !from_hex(scale_hex, scale) || scale.size() != sizeof db.scale ||
                !from_hex(name_hex, db.name))
                return fail("a damaged database line");
            std::memcpy(&db.scale, scale.data(), sizeof db.scale);
            databases.push_back(std::move(db));
            // Both must be cleared: the push_back may have moved the databases, and a child line
            // must not reach back into the previous one.
            element = nullptr;
            attribute = nullptr;
        }
        else if (kind == "element")
        {
            std::int32_t type = 0;
            bool deleted = false, locked = false, observed = false;
            std::string record_hex, record;
            // An element needs a database above it; without one, databases.back() below would be
            // undefined. That case shares the message of a malformed line.
            if (databases.empty() || !(words >> type >> deleted >> locked >> observed >> record_hex) ||
                !from_hex(record_hex, record) || record.size() != sizeof(host_element))
                return fail("a damaged element line");
            element_entry e;
            std::memcpy(&e.record, record.data(), sizeof e.record);
            e.deleted = deleted;
            e.locked = locked;
            e.observed = observed;
            // Elements go to the latest database. The first of a type creates its list.
            std::vector<element_entry>& entries = databases.back().types[type];
            entries.push_back(std::move(e));
            element = &entries.back();
            attribute = nullptr;
        }
        else if (kind == "memo" || kind == "param-array" || kind == "user-data" || kind == "link")
        {
            if (element == nullptr)
                return fail("a " + kind + " line without its element");
            if (kind == "memo")
            {
                std::size_t slot = 0;
                std::string data_hex, data;
                // The slot comes from the text and indexes the memo's slots, so it is checked
                // against their number before use.
                if (!(words >> slot >> data_hex) || slot >= element->memo.slots.size() ||
                    !from_hex(data_hex, data))
                    return fail("a damaged memo line");
                element->memo.slots[slot] = data;
            }
            else if (kind == "param-array")
            {
                std::size_t record = 0;
                std::string data_hex, data;
                if (!(words >> record >> data_hex) || !from_hex(data_hex, data))
                    return fail("a damaged param-array line");
                // A second line with the same record number replaces the first.
                element->memo.param_arrays[record] = data;
            }
            else if (kind == "user-data")
            {
                stored_user_data u;
                std::string data_hex;
                if (!(words >> u.version >> u.platform_sign >> u.flags >> data_hex) ||
                    !from_hex(data_hex, u.bytes))
                    return fail("a damaged user-data line");
                element->user_data = u;
            }
            else
            {
                std::string guid_hex, guid;
                host_guid link{};
                if (!(words >> guid_hex) || !from_hex(guid_hex, guid) || guid.size() != sizeof link)
                    return fail("a damaged link line");
                std::memcpy(&link, guid.data(), sizeof link);
                element->links.push_back(link);
            }
        }
        else
            return fail("an unknown line \"" + kind.substr(0, 40) + "\"");
        // Each branch must have taken all the words of its line by now. A field added to the
        // writer has to be read in its branch too, or this test refuses the line.
        std::string rest;
        if (words >> rest)
            return fail("more words than its kind takes");
    }
    if (!ended)
        return fail("the file ends before its last line (it is cut short)");
    // The first database becomes both the current one and the front window below, so it must exist
    // and be the floor plan.
    if (databases.empty() || databases.front().info.type_id != HOST_DB_FLOOR_PLAN)
        return fail("the project has no floor plan");
    if (!apply)
        return true;

    host_model& m = model();
    // From here on the project changes, and no later step returns an error. Clearing first removes
    // entries that the text does not have.
    m.clear_module_data();
    for (const auto& [name, e] : module_data)
        m.set_module_data(name, e);
    // The old databases are destroyed here, so pointers to their elements held elsewhere are
    // invalid afterwards.
    elements().databases = std::move(databases);
    // A file written before attributes were kept leaves the project's attributes as they are.
    if (has_attributes)
    {
        m.attributes.entries = std::move(attributes);
        m.attributes.current_layer_combination = current_combination;
    }
    // Read from elements(), because the local `databases` was moved from above.
    m.current_database = elements().databases.front().info;
    m.front_window = elements().databases.front().info;
    return true;
}
} // namespace vqhost
