/*
 * Finds, builds, rewrites and stores the library object whose parameters hold the notes rows. An
 * instance comes from find, copy_of or make, which fill both the inherited parameters and the host
 * record. read_rows and write_rows work on the parameters in memory; store then packs these into a
 * memo for the host, and the record's head index decides whether it creates an element or changes
 * one. damaged_parameter tells beforehand whether the row methods would meet a missing or mistyped
 * parameter.
 */
#include "addon/notes/notes_store_object.h"

#include <cstring>

#include "GS/memory.h"
#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "framework/library/archi_parameter.h"
#include "host/api_elements.h"
#include "host/api_library.h"

using Archi_frame::host;

namespace
{
constexpr std::int32_t object_type = 6;
constexpr std::uint32_t parameters_slot = 1u << HOST_MEMO_PARAMS;
// Byte position of the library part index in host_element. library_index_of reads there and make
// writes there, so both depend on the host's record layout.
constexpr std::size_t library_index_offset = 264;

// A memo read from or handed to the host, disposed of with the scope.
struct owned_memo
{
    host_element_memo memo{};
    owned_memo() = default;
    owned_memo(const owned_memo&) = delete;
    owned_memo& operator=(const owned_memo&) = delete;
    // Runs on every way out of the scope, also after a failed host call, so early returns need no
    // clean-up of their own.
    ~owned_memo() { host().host_element_memo_dispose(&memo); }
};

std::int32_t library_index_of(const host_element& element)
{
    std::int32_t index = 0;
    std::memcpy(&index, reinterpret_cast<const std::uint8_t*>(&element) + library_index_offset, sizeof index);
    return index;
}

std::u16string libpart_name(std::int32_t library_index)
{
    host_libpart part{};
    part.index = library_index;
    // An index of zero or below is not passed to the host; it gives the same empty name as a
    // failed look-up.
    if (library_index <= 0 || host().host_libpart_get(&part) != NoError)
        return {};
    return std::u16string(part.doc_name);
}

host_guid_list just(const host_guid& guid)
{
    host_guid_list list;
    list.guids.push_back(guid);
    return list;
}
} // namespace

std::unique_ptr<notes_store_object> notes_store_object::find(const std::u16string& name,
                                                             const std::u16string& other_name)
{
    host_guid_list objects;
    if (host().host_element_get_list(object_type, &objects) != NoError)
        return nullptr;
    for (const host_guid& guid : objects.guids)
    {
        host_element element{};
        element.head.guid = guid;
        if (host().host_element_get(&element) != NoError || element.head.type_id != object_type)
            continue;
        const std::u16string part = libpart_name(library_index_of(element));
        if (part != name && part != other_name)
            continue;
        std::unique_ptr<notes_store_object> found(new notes_store_object);
        found->record = element;
        owned_memo memo;
        // An object whose memo or parameters cannot be read is passed over, and the search goes on
        // to the next one with a fitting name.
        if (host().host_element_get_memo(&guid, &memo.memo, parameters_slot) != NoError ||
            !found->read_parameters(memo.memo, 0))
            continue;
        return found;
    }
    return nullptr;
}

std::vector<host_guid> notes_store_object::list_all(const std::u16string& name,
                                                    const std::u16string& other_name)
{
    std::vector<host_guid> found;
    host_guid_list objects;
    if (host().host_element_get_list(object_type, &objects) != NoError)
        return found;
    for (const host_guid& guid : objects.guids)
    {
        host_element element{};
        element.head.guid = guid;
        if (host().host_element_get(&element) != NoError || element.head.type_id != object_type)
            continue;
        const std::u16string part = libpart_name(library_index_of(element));
        // An empty other_name is left out, because libpart_name gives an empty name for a part it
        // cannot resolve and every such object would match.
        if (part == name || (!other_name.empty() && part == other_name))
            found.push_back(guid);
    }
    return found;
}

bool notes_store_object::remove(const host_element_head& head)
{
    // The host takes a handle to an array of heads and their count, here 1. The handle is freed
    // whether or not the deletion succeeds.
    GSHandle heads = BMAllocateHandle(sizeof head, ALLOCATE_CLEAR, 0);
    if (heads == nullptr)
        return false;
    std::memcpy(*heads, &head, sizeof head);
    const bool removed = host().host_element_delete(heads, 1) == NoError;
    BMKillHandle(&heads);
    return removed;
}

std::unique_ptr<notes_store_object> notes_store_object::copy_of(const host_element& element,
                                                                const host_element_memo& memo)
{
    std::unique_ptr<notes_store_object> made(new notes_store_object);
    if (!made->read_parameters(memo, 0))
        return nullptr;
    made->record = element;
    // Index 0 makes store create an element rather than change one, and the cleared GUID keeps the
    // copy from pointing at its source.
    made->record.head.index = 0;
    made->record.head.guid = host_guid{};
    return made;
}

std::u16string notes_store_object::part_name() const
{
    return libpart_name(library_index_of(record));
}

std::unique_ptr<notes_store_object> notes_store_object::make(std::int32_t library_index)
{
    std::unique_ptr<notes_store_object> made(new notes_store_object);
    // The part's defaults, as the library's definitions read them.
    double a = 0, b = 0;
    std::int32_t count = 0;
    GSHandle params = nullptr;
    if (host().host_libpart_get_params(library_index, &a, &b, &count, &params) != NoError)
        return nullptr;
    const bool read = made->read_parameter_handle(params);
    // Disposed of before the result is looked at, so a failed read does not leak the handle.
    host().host_memo_dispose_handle_array(&params);
    if (!read)
        return nullptr;
    made->record.head.type_id = object_type;
    // Written where library_index_of reads, so part_name works before the object is stored. The
    // head index is still 0, which sends store down its creating path.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&made->record) + library_index_offset, &library_index,
                sizeof library_index);
    return made;
}

// A dynamic_cast of a null pointer gives null, so both lambdas answer false for a missing
// parameter as well as for a mistyped one. The first failing name is returned, even when several
// are damaged.
std::string notes_store_object::damaged_parameter(bool for_writing)
{
    const auto is_text = [&](const char* name)
    { return dynamic_cast<Archi_frame::Archi_string_parameter*>(find_parameter(name)) != nullptr; };
    const auto is_boolean = [&](const char* name)
    { return dynamic_cast<Archi_frame::Archi_bool_parameter*>(find_parameter(name)) != nullptr; };
    // With for_writing false and no such parameter the left side is false, and the check moves on
    // to all_keys_guid. A parameter of the wrong type fails in both modes.
    if ((find_parameter("all_keys_desc") != nullptr || for_writing) && !is_text("all_keys_desc"))
        return "all_keys_desc";
    if (!is_text("all_keys_guid"))
        return "all_keys_guid";
    if (for_writing)
        for (const char* name : {"data_from_labels", "all_keys_duplicate"})
            if (!is_boolean(name))
                return name;
    return {};
}

notes_store_rows notes_store_object::read_rows()
{
    notes_store_rows rows;
    for (std::int32_t i = 0; i < get_dim1("all_keys_desc"); ++i)
    {
        notes_store_rows::row row;
        for (std::size_t c = 0; c < notes_store_rows::columns; ++c)
            row[c] = get_string("all_keys_desc", i, static_cast<std::int32_t>(c));
        rows.desc.push_back(std::move(row));
        rows.guids.push_back(get_string("all_keys_guid", i, 0));
        // The stored flags are not read; false is added to keep the three vectors equally long.
        rows.duplicates.push_back(false);
    }
    return rows;
}

// The parameter that set_string or set_boolean would write into, raising as they raise when the
// part lacks it or it is of another type.
template <typename Class>
Class& notes_store_object::parameter_for_cells(const char* name, const char* type_name)
{
    auto* found = dynamic_cast<Class*>(find_parameter(name));
    if (found == nullptr)
        throw Archi_frame::Archi_except_param(name, type_name, library_part_name());
    return *found;
}

void notes_store_object::write_rows(const notes_store_rows& rows)
{
    const auto n = static_cast<std::int32_t>(rows.desc.size());
    set_boolean("data_from_labels", true);
    resize_parameter("all_keys_desc", n, static_cast<std::int32_t>(notes_store_rows::columns));
    resize_parameter("all_keys_guid", n, 1);
    resize_parameter("all_keys_duplicate", n, 1);
    // With no rows there is no row 0 to fill below. Rows built by from_notes number at least one
    // and do not stop here.
    if (n == 0)
        return;
    // Each parameter is looked up once rather than for each of its cells: the look-up compares
    // names ignoring case, which has the host convert every name it passes.
    auto& desc = parameter_for_cells<Archi_frame::Archi_string_parameter>("all_keys_desc", "string");
    // Row 0 is filled between the look-ups, so a parameter found missing raises after earlier ones
    // already hold new values, in memory only.
    for (std::size_t c = 0; c < notes_store_rows::columns; ++c)
        desc.set_value(rows.desc[0][c], 0, static_cast<std::int32_t>(c), false);
    auto& guids = parameter_for_cells<Archi_frame::Archi_string_parameter>("all_keys_guid", "string");
    guids.set_value(rows.guids.empty() ? std::u16string() : rows.guids[0], 0, 0, false);
    auto& duplicates =
        parameter_for_cells<Archi_frame::Archi_bool_parameter>("all_keys_duplicate", "boolean");
    duplicates.set_value(false, 0, 0, false);
    const std::u16string none;
    for (std::int32_t r = 1; r < n; ++r)
    {
        const auto row = static_cast<std::size_t>(r);
        for (std::size_t c = 0; c < notes_store_rows::columns; ++c)
            desc.set_value(rows.desc[row][c], r, static_cast<std::int32_t>(c), false);
        // A guids vector shorter than desc is allowed: with 3 rows and 2 GUIDs, row 2 gets an
        // empty text.
        guids.set_value(row < rows.guids.size() ? rows.guids[row] : none, r, 0, false);
        duplicates.set_value(false, r, 0, false);
    }
}

bool notes_store_object::store()
{
    owned_memo memo;
    if (!write_parameters(memo.memo))
        return false;
    if (record.head.index == 0)
    {
        record.head.has_memo = 1;
        if (host().host_element_create(&record, &memo.memo) != NoError)
            return false;
        // The result is not checked: the element exists by now, so store answers true either way.
        host().host_element_observer_attach(&record.head, 0);
        return true;
    }
    // The value-initialised mask marks no field of the record, so together with parameters_slot
    // only the parameters are handed over for change.
    const host_element nothing_else{};
    return host().host_element_change(&record, &nothing_else, &memo.memo, parameters_slot, false) == NoError;
}

bool notes_store_object::reserve()
{
    host_guid_list list = just(record.head.guid);
    host_element_conflicts conflicts;
    // A successful call is not enough: the host may still report conflicts, and a single entry
    // makes the answer false.
    return host().host_teamwork_reserve_elements(&list, &conflicts) == NoError && conflicts.entries.empty();
}

bool notes_store_object::release()
{
    host_guid_list list = just(record.head.guid);
    return host().host_teamwork_release_elements(&list) == NoError;
}
