// The element database of the model (host/elements.h): stored memos, databases, placing.
#include <algorithm>
#include <cstring>

#include "GS/guid.h"
#include "GS/memory.h"
#include "api_walls.h"
#include "host/elements.h"
#include "host/project.h"

namespace vqhost
{
namespace
{
// Bit n of the mask stands for slot n: mask 5 (binary 101) takes slots 0 and 2. The mask has no
// bits for slots from 32 up, and a shift that wide would be undefined, so those slots are taken
// whatever the mask says.
bool slot_selected(int slot, std::uint32_t mask)
{
    return slot >= 32 || ((mask >> slot) & 1u) != 0;
}

// A size of zero and the negative size of a handle that is not live both give an empty string, so
// the handle is read only when it has bytes.
std::string handle_bytes(GSConstHandle handle)
{
    const std::int64_t size = BMGetHandleSize(handle);
    return size > 0 ? std::string(*handle, static_cast<std::size_t>(size)) : std::string();
}

// The caller owns the new handle. Empty bytes still give a handle of size 0, which keeps an empty
// slot apart from an absent one; null means the allocation failed.
GSHandle new_handle(const std::string& bytes)
{
    GSHandle handle = BMAllocateHandle(static_cast<std::int64_t>(bytes.size()), ALLOCATE_CLEAR, 0);
    if (handle != nullptr && !bytes.empty())
        std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

// Call this only for a record that is_array_record accepts: in other records the same bytes are a
// plain value, not a handle. It returns a reference, so callers can also store a handle there.
GSHandle& array_handle_of(char* record)
{
    return *reinterpret_cast<GSHandle*>(record + HOST_PARAM_VALUE_OFFSET);
}

bool is_array_record(const char* record)
{
    std::int16_t modifier = 0;
    std::memcpy(&modifier, record + HOST_PARAM_MODIFIER_OFFSET, sizeof modifier);
    return modifier == HOST_PARAM_ARRAY;
}
} // namespace

bool stored_memo::empty() const
{
    return std::none_of(slots.begin(), slots.end(), [](const auto& s) { return s.has_value(); });
}

// Gives -1 for a slot that was not stored and 0 for one stored empty. A slot number outside the
// array makes at() throw.
std::int64_t stored_memo::slot_size(int slot) const
{
    const auto& s = slots.at(static_cast<std::size_t>(slot));
    return s ? static_cast<std::int64_t>(s->size()) : -1;
}

// Makes a deep copy that holds no handles, so the caller may dispose its memo afterwards. The
// arrays of the parameter list go to param_arrays under their record's position: an array in the
// third record is kept under key 2.
stored_memo store_memo(const host_element_memo& memo, std::uint32_t mask)
{
    stored_memo stored;
    for (int slot = 0; slot < HOST_MEMO_SLOTS; ++slot)
    {
        GSHandle handle = memo.handles[slot];
        if (handle == nullptr || !slot_selected(slot, mask))
            continue;
        std::string bytes = handle_bytes(handle);
        if (slot == HOST_MEMO_PARAMS)
        {
            // Array values live in handles of their own: keep their bytes, not the caller's pointers.
            const std::size_t count = bytes.size() / HOST_PARAM_RECORD_SIZE;
            for (std::size_t i = 0; i < count; ++i)
            {
                char* record = bytes.data() + i * HOST_PARAM_RECORD_SIZE;
                if (!is_array_record(record))
                    continue;
                GSHandle inner = array_handle_of(record);
                if (inner != nullptr && BMGetHandleSize(inner) >= 0)
                    stored.param_arrays[i] = handle_bytes(inner);
                // Clears the pointer in the copied bytes only; the caller's record keeps its
                // handle. fill_memo relies on the zero: a record it has not reached yet must not
                // look as if it owned an array.
                std::memset(record + HOST_PARAM_VALUE_OFFSET, 0, sizeof(GSHandle));
            }
        }
        stored.slots[static_cast<std::size_t>(slot)] = std::move(bytes);
    }
    return stored;
}

// The reverse of store_memo: each selected slot gets fresh handles that the caller owns and
// releases with dispose_memo. Slots that are unselected or not stored become null.
GSErrCode fill_memo(const stored_memo& stored, host_element_memo& memo, std::uint32_t mask)
{
    for (int slot = 0; slot < HOST_MEMO_SLOTS; ++slot)
    {
        const auto& bytes = stored.slots[static_cast<std::size_t>(slot)];
        memo.handles[slot] = nullptr;
        if (!bytes || !slot_selected(slot, mask))
            continue;
        GSHandle handle = new_handle(*bytes);
        if (handle == nullptr)
        {
            dispose_memo(memo);
            return HOST_ERR_MEMFULL;
        }
        // The list goes into the memo before its arrays are made, so that dispose_memo finds it,
        // and the arrays already attached, if a later allocation fails.
        memo.handles[slot] = handle;
        if (slot != HOST_MEMO_PARAMS)
            continue;
        for (const auto& [i, array] : stored.param_arrays)
        {
            // Skips an array whose record does not fit in the stored bytes: key 2 needs three
            // whole records, so a list of two leaves it out instead of writing past the end.
            if ((i + 1) * HOST_PARAM_RECORD_SIZE > bytes->size())
                continue;
            GSHandle inner = new_handle(array);
            if (inner == nullptr)
            {
                dispose_memo(memo);
                return HOST_ERR_MEMFULL;
            }
            array_handle_of(*handle + i * HOST_PARAM_RECORD_SIZE) = inner;
        }
    }
    return NoError;
}

// Frees the arrays before the list, because the list holds the only pointers to them here. Bytes
// after the last whole record are ignored, and params is null on return.
void dispose_param_handle(GSHandle& params)
{
    if (params == nullptr)
        return;
    const std::int64_t size = BMGetHandleSize(params);
    if (size < 0)
    {
        params = nullptr; // not a live handle: nothing of it is ours to free
        return;
    }
    const std::size_t count = static_cast<std::size_t>(size) / HOST_PARAM_RECORD_SIZE;
    for (std::size_t i = 0; i < count; ++i)
    {
        char* record = *params + i * HOST_PARAM_RECORD_SIZE;
        if (!is_array_record(record))
            continue;
        GSHandle& inner = array_handle_of(record);
        if (inner != nullptr)
            BMKillHandle(&inner);
        inner = nullptr;
    }
    BMKillHandle(&params);
    params = nullptr;
}

void dispose_memo(host_element_memo& memo)
{
    for (int slot = 0; slot < HOST_MEMO_SLOTS; ++slot)
    {
        GSHandle& handle = memo.handles[slot];
        if (handle == nullptr)
            continue;
        if (slot == HOST_MEMO_PARAMS)
            dispose_param_handle(handle);
        else
            BMKillHandle(&handle);
    }
    // Clears the other fields of the memo too, and makes a second call find nothing to free.
    std::memset(&memo, 0, sizeof memo);
}

// Searches the lists of all types and skips deleted entries. The null guid is turned away first,
// so it can never match an entry whose guid was not set.
element_entry* element_database::find(const host_guid& guid)
{
    if (is_null(guid))
        return nullptr;
    for (auto& [type, entries] : types)
        for (auto& entry : entries)
            if (!entry.deleted && same_guid(entry.record.head.guid, guid))
                return &entry;
    return nullptr;
}

// Indices count from 1. A deleted entry keeps its place, so the others keep their indices: with
// entry 2 of 3 deleted, index 2 gives null and index 3 still gives the third.
element_entry* element_database::find(std::int32_t type_id, std::int32_t index)
{
    const auto it = types.find(type_id);
    if (it == types.end() || index < 1 || index > static_cast<std::int32_t>(it->second.size()))
        return nullptr;
    element_entry& entry = it->second[static_cast<std::size_t>(index - 1)];
    return entry.deleted ? nullptr : &entry;
}

// The highest index in use, deleted entries included; a loop from 1 to this value must expect null
// from find.
std::int32_t element_database::range(std::int32_t type_id) const
{
    const auto it = types.find(type_id);
    return it == types.end() ? 0 : static_cast<std::int32_t>(it->second.size());
}

// The pointers lead into the entry vectors, so placing another element can invalidate them.
std::vector<const element_entry*> element_database::live() const
{
    std::vector<const element_entry*> answer;
    for (const auto& [type, entries] : types)
        for (const auto& entry : entries)
            if (!entry.deleted)
                answer.push_back(&entry);
    return answer;
}

void element_store::reset()
{
    databases.clear(); // stored memos hold bytes only: nothing to free
    element_database plan;
    plan.info.type_id = HOST_DB_FLOOR_PLAN;
    plan.name = "Floor plan";
    databases.push_back(std::move(plan));
    defaults.clear();
    selection.clear();
    edits.clear();
    report.clear();
    zoom = std::array<double, 4>{0.0, 0.0, 40.0, 30.0};
    listings.clear();
    open_params.reset();
    fail_next.clear();
    fail_later.clear();
    calls.clear();
    wall_plan_polygons.clear();
}

// Only family and number identify a database; the remaining field of the id is not compared.
element_database* element_store::find_database(const host_database_id& id)
{
    for (auto& db : databases)
        if (db.info.database_id.family == id.family && db.info.database_id.number == id.number)
            return &db;
    return nullptr;
}

// An existing database is returned as it is: the type and name passed here then have no effect.
element_database& element_store::add_database(std::int32_t type_id, std::int16_t family, std::int32_t number,
                                              const std::string& name)
{
    host_database_id id{0, family, number};
    if (element_database* db = find_database(id))
        return *db;
    element_database db;
    db.info.type_id = type_id;
    db.info.database_id = id;
    db.name = name;
    databases.push_back(std::move(db));
    return databases.back();
}

element_database& element_store::current()
{
    const host_database_info& info = model().current_database;
    if (element_database* db = find_database(info.database_id))
        return *db;
    // A database the model names but the store has not seen yet (set directly by a test).
    return add_database(info.type_id, info.database_id.family, info.database_id.number, "");
}

// Appends to the current database and writes the new guid and index back into the caller's record,
// replacing what it held. With two entries of the type present, deleted or not, the new index is
// 3. The returned reference lasts until the next entry of that type is added.
element_entry& element_store::place(host_element& record, const stored_memo& memo)
{
    element_database& db = current();
    std::vector<element_entry>& entries = db.types[record.head.type_id];
    GS::Guid guid;
    guid.Generate();
    record.head.guid = host_guid{guid.data1, guid.data2, guid.data3, {}};
    std::memcpy(record.head.guid.data4, guid.data4, sizeof guid.data4);
    record.head.index = static_cast<std::int32_t>(entries.size()) + 1;
    element_entry entry;
    entry.record = record;
    entry.memo = memo;
    entries.push_back(std::move(entry));
    if (record.head.type_id == HOST_TYPE_WALL || walls::is_opening(record.head.type_id))
    {
        // Refreshing comes after the push, so that the new wall or opening is already in the
        // database it works on.
        walls::refresh(db);
        if (record.head.type_id == HOST_TYPE_WALL)
            record = entries.back().record; // with the fields the host keeps
    }
    return entries.back();
}

// Logs each call, then says whether it must fail. A count in fail_later is the number of calls to
// let through: with 2, the first two pass and the third fails. Each planned failure is used once,
// and answer is untouched when the result is false.
bool element_store::take_failure(const std::string& operation, GSErrCode& answer)
{
    calls.push_back(operation);
    if (const auto later = fail_later.find(operation); later != fail_later.end())
    {
        if (later->second.first-- == 0)
        {
            answer = later->second.second;
            fail_later.erase(later);
            return true;
        }
    }
    const auto it = fail_next.find(operation);
    if (it == fail_next.end())
        return false;
    answer = it->second;
    fail_next.erase(it);
    return true;
}

// The store is never deleted, so it stays usable while other static objects are destroyed at exit.
element_store& elements()
{
    static element_store* store = []
    {
        auto* s = new element_store;
        s->reset();
        return s;
    }();
    return *store;
}

// Tries the types in ascending order, so the lowest wins if several share a neig id. Zero means no
// type, and is answered at once so that a type without a neig id cannot match.
std::int32_t element_type_of_neig(std::int32_t neig_id)
{
    if (neig_id == 0)
        return 0;
    for (std::int32_t type = 1; type <= HOST_TYPE_LAST; ++type)
        if (host_neig_id_of_type(type) == neig_id)
            return type;
    return 0;
}

host_neig neig_of(const host_element_head& head)
{
    host_neig neig{};
    neig.neig_id = host_neig_id_of_type(head.type_id);
    neig.guid = head.guid;
    neig.in_index = 1;
    return neig;
}

bool same_guid(const host_guid& a, const host_guid& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool is_null(const host_guid& guid)
{
    static const host_guid null_guid{};
    return same_guid(guid, null_guid);
}

std::string guid_text(const host_guid& guid)
{
    GS::Guid g;
    g.data1 = guid.data1;
    g.data2 = guid.data2;
    g.data3 = guid.data3;
    std::memcpy(g.data4, guid.data4, sizeof g.data4);
    char text[40] = {};
    g.ConvertToString(text);
    return text;
}
} // namespace vqhost
