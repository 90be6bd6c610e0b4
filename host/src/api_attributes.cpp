// The project's attributes: the model's attribute store and the attribute and layer-combination
// operations of the interface table.
#include "api_attributes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "GS/guid.h"
#include "GS/memory.h"
#include "IO/location.h"
#include "host/project.h"

namespace vqhost
{
namespace
{
// Views the generic record through the layout of one attribute type, in place and without a copy,
// so writes go straight into the record. The caller picks the layout that matches head.type_id, as
// nothing here checks the type at run time.
template <typename Layout> Layout& as(host_attribute_record& record)
{
    // Stops the build if a layout outgrows the generic record, since a write through the reference
    // would then run past its end.
    static_assert(sizeof(Layout) <= sizeof(host_attribute_record));
    return *reinterpret_cast<Layout*>(&record);
}

// Folds just the letters a to z, for example 'd' - 'a' + 'A' = 'D'. Other bytes come back
// unchanged, so names that differ in the case of an accented letter count as different.
char fold(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Stops at the first zero or after 256 bytes, so a name that fills its field without a terminator
// is still read within bounds.
std::string bounded_name(const char (&name)[256])
{
    return std::string(name, strnlen(name, sizeof name));
}

bool same_name(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

// Clears the field first, so no tail of a longer old name remains, then copies at most 255 bytes.
// The last byte thus stays zero, and longer names are cut.
void set_name(host_attribute_head& head, const std::string& name)
{
    std::memset(head.name, 0, sizeof head.name);
    std::memcpy(head.name, name.data(), std::min(name.size(), sizeof head.name - 1));
}

host_guid new_guid()
{
    GS::Guid guid;
    guid.Generate();
    host_guid out{};
    std::memcpy(&out, &guid, sizeof out);
    return out;
}

host_skin_record make_skin(const skin_spec& spec)
{
    host_skin_record skin{};
    skin.thickness = spec.thickness;
    skin.flags = spec.core ? HOST_SKIN_CORE : 0;
    return skin;
}

// The record's counts and texture always follow what the host keeps beside it.
void sync(attribute_entry& entry)
{
    // Must run after each change to the skins, layer entries or texture of an entry. It also
    // overwrites whatever counts or texture pointer a caller's record brought in, so those fields
    // cannot disagree with the stored lists.
    switch (entry.record.head.type_id)
    {
    case HOST_ATTR_COMPOSITE:
    {
        auto& composite = as<host_composite_record>(entry.record);
        composite.skin_count = static_cast<std::int16_t>(entry.skins.size());
        // The total restarts from zero and is summed afresh, so repeated calls do not add up.
        // Skins of 0.1, 0.2 and 0.1 give a count of 3 and a total of 0.4.
        composite.total_thickness = 0;
        for (const host_skin_record& skin : entry.skins)
            composite.total_thickness += skin.thickness;
        break;
    }
    case HOST_ATTR_LAYER_COMBINATION:
        as<host_layer_combination_record>(entry.record).entry_count =
            static_cast<std::int16_t>(entry.layer_entries.size());
        break;
    case HOST_ATTR_MATERIAL:
        // The record only borrows this pointer. The entry's shared pointer keeps the location
        // alive, and copies of the record handed to callers carry the same borrowed pointer.
        as<host_material_record>(entry.record).texture = entry.texture.get();
        break;
    default:
        break;
    }
}
} // namespace

void attribute_store::clear()
{
    // Drops logged calls and scripted failures along with the attributes, so anything scripted
    // before a clear has to be scripted again.
    entries.clear();
    current_layer_combination = 0;
    calls.clear();
    failures.clear();
}

// Indices start at 1 and map to position index - 1, so index 3 reads element 2, while 0 and
// negative values give null. Deleted entries are returned too, and callers must test the flag. The
// pointer goes stale when an attribute of the same type is added, as the vector may move.
attribute_entry* attribute_store::find(std::int32_t type_id, std::int16_t index)
{
    auto it = entries.find(type_id);
    if (it == entries.end() || index < 1 || index > static_cast<std::int32_t>(it->second.size()))
        return nullptr;
    return &it->second[static_cast<std::size_t>(index - 1)];
}

const attribute_entry* attribute_store::find(std::int32_t type_id, std::int16_t index) const
{
    // Shares the lookup above. Dropping const does no harm because find only reads and does not
    // create a list for an unknown type.
    return const_cast<attribute_store*>(this)->find(type_id, index);
}

// Deleted entries still count, so the result is also the highest index handed out: three adds and
// one remove give 3.
std::int16_t attribute_store::count(std::int32_t type_id) const
{
    const auto it = entries.find(type_id);
    return it == entries.end() ? 0 : static_cast<std::int16_t>(it->second.size());
}

// Appends without checking the name for duplicates or the type for its range; those checks belong
// to attribute_create. The new index is the old size plus one, which keeps index and position in
// step.
std::int16_t attribute_store::add(std::int32_t type_id, const std::string& name, std::uint16_t flags)
{
    std::vector<attribute_entry>& list = entries[type_id];
    attribute_entry entry;
    entry.record.head.type_id = type_id;
    entry.record.head.index = static_cast<std::int16_t>(list.size() + 1);
    entry.record.head.flags = flags;
    entry.record.head.guid = new_guid();
    set_name(entry.record.head, name);
    sync(entry);
    list.push_back(std::move(entry));
    return static_cast<std::int16_t>(list.size());
}

std::int16_t attribute_store::add_layer(const std::string& name, std::uint16_t flags)
{
    return add(HOST_ATTR_LAYER, name, flags);
}

// The entry is first added with no skins; set_skins then fills the list and brings count and
// thickness up to date.
std::int16_t attribute_store::add_composite(const std::string& name, const std::vector<skin_spec>& skins)
{
    const std::int16_t index = add(HOST_ATTR_COMPOSITE, name);
    set_skins(index, skins);
    return index;
}

std::int16_t attribute_store::add_layer_combination(const std::string& name,
                                                    const std::vector<host_layer_entry>& layer_entries)
{
    const std::int16_t index = add(HOST_ATTR_LAYER_COMBINATION, name);
    set_layer_entries(index, layer_entries);
    return index;
}

std::int16_t attribute_store::add_material(const std::string& name, double red, double green, double blue)
{
    const std::int16_t index = add(HOST_ATTR_MATERIAL, name);
    // The lookup cannot fail here, because the index was handed out by add just above.
    auto& material = as<host_material_record>(find(HOST_ATTR_MATERIAL, index)->record);
    material.colour[0] = red;
    material.colour[1] = green;
    material.colour[2] = blue;
    return index;
}

// An empty path removes the texture: the location is dropped, the name is cleared and the textured
// flag stays off. An unknown material index is ignored.
void attribute_store::set_texture(std::int16_t material_index, const std::string& path)
{
    attribute_entry* entry = find(HOST_ATTR_MATERIAL, material_index);
    if (entry == nullptr)
        return;
    entry->texture = path.empty() ? nullptr : std::make_shared<IO::Location>(path.c_str());
    auto& material = as<host_material_record>(entry->record);
    std::memset(material.texture_name, 0, sizeof material.texture_name);
    // The flag is cleared before the path is looked at, so switching to an empty path leaves no
    // stale mark while the other flag bits survive.
    material.flags = static_cast<std::uint16_t>(material.flags & ~HOST_MATERIAL_TEXTURED);
    if (!path.empty())
    {
        // Takes what follows the last slash or backslash. For "a\b.png" the separator is at 1, so
        // the name starts at 2. Without a separator find_last_of gives npos, and npos + 1 wraps to
        // 0, which keeps the whole path.
        const std::string file = path.substr(path.find_last_of("\\/") + 1);
        // Copies at most 255 characters. The cast through unsigned char keeps bytes above 127 from
        // turning negative where char is signed.
        for (std::size_t i = 0; i < file.size() && i < 255; ++i)
            material.texture_name[i] = static_cast<unsigned char>(file[i]);
        material.flags |= HOST_MATERIAL_TEXTURED;
    }
    sync(*entry);
}

// Only marks the entry. Erasing it would shift later entries and break the rule that an index is a
// position plus one, so a removed index is not handed out again.
void attribute_store::remove(std::int32_t type_id, std::int16_t index)
{
    if (attribute_entry* entry = find(type_id, index))
        entry->deleted = true;
}

// Replaces the whole list rather than adding to it; an empty vector leaves a composite with no
// skins and zero thickness.
void attribute_store::set_skins(std::int16_t index, const std::vector<skin_spec>& skins)
{
    attribute_entry* entry = find(HOST_ATTR_COMPOSITE, index);
    if (entry == nullptr)
        return;
    entry->skins.clear();
    for (const skin_spec& s : skins)
        entry->skins.push_back(make_skin(s));
    sync(*entry);
}

// The layer indices are stored as given. They are looked up when the combination is applied in
// environment_request, so an entry may name a layer that does not exist.
void attribute_store::set_layer_entries(std::int16_t index,
                                        const std::vector<host_layer_entry>& layer_entries)
{
    attribute_entry* entry = find(HOST_ATTR_LAYER_COMBINATION, index);
    if (entry == nullptr)
        return;
    entry->layer_entries = layer_entries;
    sync(*entry);
}

// Answers 0xFFFF for a missing or deleted attribute, so a caller can tell it from a live one whose
// flags are 0.
std::uint16_t attribute_store::flags_of(std::int32_t type_id, std::int16_t index) const
{
    const attribute_entry* entry = find(type_id, index);
    return entry == nullptr || entry->deleted ? 0xFFFF : entry->record.head.flags;
}
} // namespace vqhost

namespace vqhost::attribute_services
{
namespace
{
attribute_store& store()
{
    return model().attributes;
}

void log_call(const std::string& call)
{
    store().calls.push_back(call);
}

// The same text serves the call log and the keys of scripted failures: "get", 2 and 5 give "get 2
// 5". A change of format affects both.
std::string key_of(const char* op, std::int32_t type_id, std::int32_t index)
{
    return std::string(op) + " " + std::to_string(type_id) + " " + std::to_string(index);
}

// A scripted failure of the operation, by its name or by its name, type and index.
bool scripted(const char* op, std::int32_t type_id, std::int32_t index, GSErrCode& answer)
{
    const auto& failures = store().failures;
    // The exact key is tried first, so an answer for "get 2 5" wins over a general one for "get".
    // When neither is found, the caller's answer is left untouched.
    auto it = failures.find(key_of(op, type_id, index));
    if (it == failures.end())
        it = failures.find(op);
    if (it == failures.end())
        return false;
    answer = it->second;
    return true;
}

// Guards the operations that take a type from the caller, so that attribute_create does not open a
// list for a type outside the range.
bool valid_type(std::int32_t type_id)
{
    return type_id >= 1 && type_id <= HOST_ATTR_LAST_TYPE;
}

// Another live attribute of the type that holds the name; `except` is the index allowed to hold it.
bool name_in_use(std::int32_t type_id, const std::string& name, std::int16_t except)
{
    const auto it = store().entries.find(type_id);
    if (it == store().entries.end())
        return false;
    // Deleted entries are skipped, which frees their names for reuse. Case is ignored, so "Wall"
    // collides with "WALL".
    for (const attribute_entry& e : it->second)
        if (!e.deleted && e.record.head.index != except && same_name(bounded_name(e.record.head.name), name))
            return true;
    return false;
}

// A copy of a handle's whole records; a null handle gives none.
template <typename Record> std::vector<Record> records_of(GSHandle handle)
{
    std::vector<Record> out;
    if (handle == nullptr)
        return out;
    // The division rounds down, so leftover bytes that do not fill a record are dropped: with
    // 8-byte records a handle of 20 bytes gives 2.
    const std::size_t n = static_cast<std::size_t>(BMGetHandleSize(handle)) / sizeof(Record);
    out.resize(n);
    if (n > 0)
        std::memcpy(out.data(), *handle, n * sizeof(Record));
    return out;
}

// Returns a new handle that the caller owns. Null means that the allocation failed, which
// attribute_get_definitions_ext reports as HOST_ERR_MEMFULL.
template <typename Record> GSHandle handle_of(const std::vector<Record>& records)
{
    GSHandle handle =
        BMAllocateHandle(static_cast<std::int64_t>(records.size() * sizeof(Record)), ALLOCATE_CLEAR, 0);
    if (handle != nullptr && !records.empty())
        std::memcpy(*handle, records.data(), records.size() * sizeof(Record));
    return handle;
}

// Copies the lists out of the caller's handles, which remain the caller's to free. A null slot
// keeps the stored list, while a handle without a whole record empties it. Counts are stale until
// sync runs.
void take_definitions(attribute_entry& entry, const host_attribute_defs* defs)
{
    if (defs == nullptr)
        return;
    if (entry.record.head.type_id == HOST_ATTR_COMPOSITE && defs->handles[HOST_DEFS_SKINS_SLOT] != nullptr)
        entry.skins = records_of<host_skin_record>(defs->handles[HOST_DEFS_SKINS_SLOT]);
    if (entry.record.head.type_id == HOST_ATTR_LAYER_COMBINATION &&
        defs->handles[HOST_DEFS_LAYER_ENTRIES_SLOT] != nullptr)
        entry.layer_entries = records_of<host_layer_entry>(defs->handles[HOST_DEFS_LAYER_ENTRIES_SLOT]);
}

// The flag bits a layer combination controls. Applying one replaces just these bits, and
// attribute_modify watches the same bits to notice a change by hand.
constexpr std::uint16_t LAYER_VISIBILITY = HOST_LAYER_HIDDEN | HOST_LAYER_LOCKED;
} // namespace

// Index 0 asks for a lookup by name, any other value for a lookup by index. On failure the record
// is left as it was; on success the whole stored record is copied over it.
GSErrCode attribute_get(host_attribute_record* record)
{
    if (record == nullptr)
        return HOST_ERR_BADPARS;
    const std::int32_t type_id = record->head.type_id;
    const std::int16_t index = record->head.index;
    // The name is taken out before anything else because the record is both input and output.
    const std::string name = bounded_name(record->head.name);
    // Logged before the checks, so refused calls show up too. A lookup by name logs the name in
    // place of the index, which would only be 0.
    log_call(index == 0 ? "get " + std::to_string(type_id) + " " + name : key_of("get", type_id, index));
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    GSErrCode answer = NoError;
    if (scripted("get", type_id, index, answer))
        return answer;
    if (!valid_type(type_id))
        return HOST_ERR_BADID;
    const attribute_entry* found = nullptr;
    if (index == 0)
    {
        const auto it = store().entries.find(type_id);
        if (it != store().entries.end())
            for (const attribute_entry& e : it->second)
                if (!e.deleted && same_name(bounded_name(e.record.head.name), name))
                {
                    found = &e;
                    break;
                }
        if (found == nullptr)
            return HOST_ERR_BADNAME;
    }
    else
    {
        found = store().find(type_id, index);
        if (found == nullptr)
            return HOST_ERR_BADINDEX;
        // A deleted attribute has its own answer only when asked for by index. A lookup by name
        // passes over it and ends in HOST_ERR_BADNAME.
        if (found->deleted)
            return HOST_ERR_DELETED;
    }
    *record = found->record;
    return NoError;
}

// The number includes deleted attributes, so a caller can walk from 1 to the count and must expect
// HOST_ERR_DELETED on the way.
GSErrCode attribute_get_count(std::int32_t type_id, std::int16_t* count)
{
    log_call("count " + std::to_string(type_id));
    if (count == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    GSErrCode answer = NoError;
    if (scripted("count", type_id, 0, answer))
        return answer;
    if (!valid_type(type_id))
        return HOST_ERR_BADID;
    *count = store().count(type_id);
    return NoError;
}

GSErrCode attribute_create(host_attribute_record* record, host_attribute_defs* defs)
{
    if (record == nullptr)
    {
        log_call("create 0 0");
        return HOST_ERR_BADPARS;
    }
    const std::int32_t type_id = record->head.type_id;
    const std::string name = bounded_name(record->head.name);
    // The tests form one chain so that the first failing one decides the answer and the log is
    // written in one place. The empty branch is intended: scripted has already set the answer.
    GSErrCode answer = NoError;
    if (!model().project.open)
        answer = HOST_ERR_NOPLAN;
    else if (scripted("create", type_id, 0, answer))
        ;
    else if (!valid_type(type_id))
        answer = HOST_ERR_BADID;
    else if (name.empty())
        answer = HOST_ERR_BADPARS;
    else if (name_in_use(type_id, name, 0))
        answer = HOST_ERR_NAME_USED;
    else if (store().count(type_id) == INT16_MAX)
        answer = HOST_ERR_MEMFULL;
    if (answer != NoError)
    {
        // A refused call is logged with index 0, as no index was given out. A successful one is
        // logged at the end with its new index.
        log_call(key_of("create", type_id, 0));
        return answer;
    }
    std::vector<attribute_entry>& list = store().entries[type_id];
    attribute_entry entry;
    entry.record = *record;
    // Index and guid from the caller are ignored; the store assigns both.
    entry.record.head.index = static_cast<std::int16_t>(list.size() + 1);
    entry.record.head.guid = new_guid();
    take_definitions(entry, defs);
    sync(entry);
    // The entry is moved from here on, so the caller's record is refreshed from the stored
    // element. That returns the new index, the guid and the counts set by sync.
    list.push_back(std::move(entry));
    *record = list.back().record;
    log_call(key_of("create", type_id, record->head.index));
    return NoError;
}

GSErrCode attribute_modify(host_attribute_record* record, host_attribute_defs* defs)
{
    if (record == nullptr)
        return HOST_ERR_BADPARS;
    const std::int32_t type_id = record->head.type_id;
    const std::int16_t index = record->head.index;
    log_call(key_of("modify", type_id, index));
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    GSErrCode answer = NoError;
    if (scripted("modify", type_id, index, answer))
        return answer;
    if (!valid_type(type_id))
        return HOST_ERR_BADID;
    // There is no lookup by name here: index 0 finds nothing and gives HOST_ERR_BADINDEX.
    attribute_entry* entry = store().find(type_id, index);
    if (entry == nullptr)
        return HOST_ERR_BADINDEX;
    if (entry->deleted)
        return HOST_ERR_DELETED;
    const std::string name = bounded_name(record->head.name);
    if (name.empty())
        return HOST_ERR_BADPARS;
    // The attribute's own index is exempt, so it can keep its name or change just the case.
    if (name_in_use(type_id, name, index))
        return HOST_ERR_NAME_USED;
    // The guid is saved and put back because the whole record is about to be overwritten, and an
    // attribute keeps its identity whatever the caller sends.
    const host_guid guid = entry->record.head.guid;
    // Must be read before the overwrite. The later XOR keeps only bits that differ, so a layer
    // that changes just its name or other flags leaves the current combination in force.
    const std::uint16_t old_flags = entry->record.head.flags;
    entry->record = *record;
    entry->record.head.guid = guid;
    take_definitions(*entry, defs);
    sync(*entry);
    // Changing a layer by hand leaves the layer combination that was current.
    if (type_id == HOST_ATTR_LAYER && ((old_flags ^ entry->record.head.flags) & LAYER_VISIBILITY) != 0)
        store().current_layer_combination = 0;
    return NoError;
}

GSErrCode attribute_defs_dispose(host_attribute_defs* defs)
{
    log_call("dispose");
    if (defs == nullptr)
        return HOST_ERR_BADPARS;
    // Null slots are skipped and the structure is zeroed afterwards, so disposing of it a second
    // time finds nothing to free. No open project is needed.
    for (GSHandle& handle : defs->handles)
        if (handle != nullptr)
            BMKillHandle(&handle);
    std::memset(defs, 0, sizeof *defs);
    return NoError;
}

// Writes one slot at most and leaves the rest of the structure as the caller set it. The new
// handle holds a copy and belongs to the caller.
GSErrCode attribute_get_definitions_ext(std::int32_t type_id, std::int16_t index,
                                        host_attribute_defs_ext* defs)
{
    log_call(key_of("definitions", type_id, index));
    if (defs == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    GSErrCode answer = NoError;
    if (scripted("definitions", type_id, index, answer))
        return answer;
    if (!valid_type(type_id))
        return HOST_ERR_BADID;
    const attribute_entry* entry = store().find(type_id, index);
    if (entry == nullptr)
        return HOST_ERR_BADINDEX;
    if (entry->deleted)
        return HOST_ERR_DELETED;
    // Reports success without a handle, so callers have to check the slot and not just the error
    // code.
    if (entry->withhold_definitions)
        return NoError;
    GSHandle handle = nullptr;
    std::size_t slot = 0;
    if (type_id == HOST_ATTR_COMPOSITE)
    {
        handle = handle_of(entry->skins);
        slot = HOST_DEFS_SKINS_SLOT;
    }
    else if (type_id == HOST_ATTR_LAYER_COMBINATION)
    {
        handle = handle_of(entry->layer_entries);
        slot = HOST_DEFS_LAYER_ENTRIES_SLOT;
    }
    else
        return NoError;
    if (handle == nullptr)
        return HOST_ERR_MEMFULL;
    defs->handles[slot] = handle;
    return NoError;
}

// Unlike attribute_get, a deleted attribute answers HOST_ERR_BADINDEX here, and HOST_ERR_BADNAME
// means that the attribute exists but holds no user data.
GSErrCode attribute_get_user_data(const host_attribute_head* head, host_user_data* data)
{
    if (head == nullptr || data == nullptr)
        return HOST_ERR_BADPARS;
    log_call(key_of("get_user_data", head->type_id, head->index));
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    GSErrCode answer = NoError;
    if (scripted("get_user_data", head->type_id, head->index, answer))
        return answer;
    const attribute_entry* entry = store().find(head->type_id, head->index);
    if (entry == nullptr || entry->deleted)
        return HOST_ERR_BADINDEX;
    if (!entry->user_data)
        return HOST_ERR_BADNAME;
    return fill_user_data(*entry->user_data, *data);
}

GSErrCode attribute_set_user_data(const host_attribute_head* head, const host_user_data* data)
{
    if (head == nullptr || data == nullptr)
        return HOST_ERR_BADPARS;
    log_call(key_of("set_user_data", head->type_id, head->index));
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    GSErrCode answer = NoError;
    if (scripted("set_user_data", head->type_id, head->index, answer))
        return answer;
    attribute_entry* entry = store().find(head->type_id, head->index);
    if (entry == nullptr || entry->deleted)
        return HOST_ERR_BADINDEX;
    // The data goes into a local copy first, so if store_user_data refuses it, the attribute keeps
    // its earlier user data.
    stored_user_data stored;
    if (const GSErrCode refused = store_user_data(*data, stored); refused != NoError)
        return refused;
    entry->user_data = stored;
    return NoError;
}

// Fills only the slots of this family and leaves the others alone. Stories and the current layer
// combination have no slot here, since they are reached through environment_request.
void bind(host_function_table& t)
{
    t.host_attribute_get = &attribute_get;
    t.host_attribute_get_count = &attribute_get_count;
    t.host_attribute_create = &attribute_create;
    t.host_attribute_modify = &attribute_modify;
    t.host_attribute_defs_dispose = &attribute_defs_dispose;
    t.host_attribute_get_definitions_ext = &attribute_get_definitions_ext;
    t.host_attribute_get_user_data = &attribute_get_user_data;
    t.host_attribute_set_user_data = &attribute_set_user_data;
    t.host_group_create = &group_create;
    t.host_group_delete = &group_delete;
    t.host_group_get_items = &group_get_items;
    t.host_group_get_of_element = &group_get_of_element;
}

bool is_environment_selector(std::uint32_t selector)
{
    return selector == host_fourcc("GCLC") || selector == host_fourcc("CCLC") ||
           selector == host_fourcc("GSTO") || selector == host_fourcc("CSTO");
}

// Call it only for selectors that is_environment_selector accepts: whatever is not one of the
// three tested values is handled as 'CCLC'.
GSErrCode environment_request(std::uint32_t selector, void* par1, void*)
{
    if (selector == host_fourcc("GSTO") || selector == host_fourcc("CSTO"))
        return story_request(selector, par1);
    if (selector == host_fourcc("GCLC"))
    {
        // The answer is 0 when no combination is in force, either because none was chosen or
        // because a layer was changed by hand.
        log_call("current_combination");
        auto* index = static_cast<std::int16_t*>(par1);
        if (index == nullptr)
            return HOST_ERR_BADPARS;
        if (!model().project.open)
            return HOST_ERR_NOPLAN;
        *index = store().current_layer_combination;
        return NoError;
    }
    const auto* index = static_cast<const std::int16_t*>(par1);
    log_call("change_combination " + (index == nullptr ? std::string("-") : std::to_string(*index)));
    if (index == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    GSErrCode answer = NoError;
    if (scripted("change_combination", HOST_ATTR_LAYER_COMBINATION, *index, answer))
        return answer;
    // Index 0 finds nothing, so this request cannot be used to leave a combination.
    const attribute_entry* combination = store().find(HOST_ATTR_LAYER_COMBINATION, *index);
    if (combination == nullptr || combination->deleted)
        return HOST_ERR_BADINDEX;
    // Entries for missing or deleted layers are skipped, and layers the combination does not list
    // keep their flags. In a listed layer only the hidden and locked bits are replaced.
    for (const host_layer_entry& e : combination->layer_entries)
        if (attribute_entry* layer = store().find(HOST_ATTR_LAYER, e.layer_index); layer && !layer->deleted)
            layer->record.head.flags = static_cast<std::uint16_t>(
                (layer->record.head.flags & ~LAYER_VISIBILITY) | (e.flags & LAYER_VISIBILITY));
    // Set only after the lookup has succeeded, so a refused change leaves the earlier combination
    // current.
    store().current_layer_combination = *index;
    return NoError;
}
} // namespace vqhost::attribute_services
