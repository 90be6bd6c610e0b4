/*
 * Represents one part of the library: its host record and details, its default parameters and the
 * values a and b. Binding fetches the record and details at once; the rest is read on first use
 * and kept until a reload. The section methods go straight to the host by library index and pass
 * raw data in handles. Saving runs the other way: the list is written to a memo, built into a
 * section and stored over the part's existing one.
 */
#include "framework/library/archi_libpart_definition.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "GS/memory.h"
#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/library/archi_library.h"
#include "framework/model/element_record_fields.h"

namespace Archi_frame
{
Archi_libpart_definition::Archi_libpart_definition() = default;

Archi_libpart_definition::Archi_libpart_definition(std::int32_t library_index)
{
    bind(library_index);
}

Archi_libpart_definition::Archi_libpart_definition(const std::u16string& name)
{
    // An index of 0 means that the search found no such part; the definition is then marked
    // missing instead of being bound.
    const std::int32_t index = current_project()->get_library()->search_libpart(name, 0);
    if (index != 0)
        bind(index);
    else
        record.missing_def = 1;
}

Archi_libpart_definition::Archi_libpart_definition(const host_libpart& source_record,
                                                   const host_libpart_details& source_details)
    : record(source_record), details(source_details)
{
}

// Not loaded: a bound copy reads its parameters from the host again on first use.
Archi_libpart_definition::Archi_libpart_definition(const Archi_libpart_definition& other)
    : Archi_memo(), Archi_parameter_memo(other), a(other.a), b(other.b), record(other.record),
      details(other.details)
{
    set_loaded(false);
}

Archi_libpart_definition::~Archi_libpart_definition() = default;

void Archi_libpart_definition::bind(std::int32_t library_index)
{
    // Both structures are cleared before their calls, so nothing of a part bound earlier survives
    // a failed one. The index is all the host is given to find the part by.
    record = host_libpart{};
    record.index = library_index;
    if (host().host_libpart_get(&record) != NoError)
        record.missing_def = 1;
    details = host_libpart_details{};
    host().host_libpart_get_details(library_index, &details);
}

double Archi_libpart_definition::get_a()
{
    return ensure_loaded() ? a : 0.0;
}

double Archi_libpart_definition::get_b()
{
    return ensure_loaded() ? b : 0.0;
}

bool Archi_libpart_definition::reserved_query(void*)
{
    return false;
}

Archi_libpart_definition* Archi_libpart_definition::clone() const
{
    return new Archi_libpart_definition(*this);
}

bool Archi_libpart_definition::ensure_loaded()
{
    if (is_loaded())
        return true;
    if (!is_bound())
    {
        // With no host part to read from, the definition counts as loaded exactly when it has
        // parameters.
        set_loaded(!parameters.empty());
        return is_loaded();
    }
    return reload_from_host();
}

bool Archi_libpart_definition::load()
{
    if (!is_bound())
    {
        set_loaded(!parameters.empty());
        return is_loaded();
    }
    return reload_from_host();
}

bool Archi_libpart_definition::reload_from_host()
{
    if (!is_bound())
        return ensure_loaded();
    set_loaded(false);
    std::int32_t count = 0;
    GSHandle handle = nullptr;
    // Locals take the answer, so a failed call leaves a and b as they were, although the loaded
    // flag is already down.
    double new_a = 0.0, new_b = 0.0;
    if (host().host_libpart_get_params(record.index, &new_a, &new_b, &count, &handle) != NoError)
        return false;
    a = new_a;
    b = new_b;
    host_element_memo memo{};
    memo.handles[HOST_MEMO_PARAMS] = handle;
    // A count of 0 would read the whole handle; an empty answer is an empty list.
    set_loaded(count > 0 ? read_parameters(memo, count) : read_parameters(memo, 0));
    host().host_memo_dispose_handle_array(&handle);
    return is_loaded();
}

bool Archi_libpart_definition::write_to_host_memo(host_element_memo& memo)
{
    if (!ensure_loaded())
        return false;
    memo = host_element_memo{};
    return write_parameters(memo);
}

std::u16string Archi_libpart_definition::get_document_name() const
{
    // The search is bounded by the 256 units of the field: a name that fills it without a
    // terminating zero comes back whole.
    return std::u16string(record.doc_name, std::find(record.doc_name, record.doc_name + 256, u'\0'));
}

std::u16string Archi_libpart_definition::get_file_name() const
{
    return std::u16string(record.file_name, std::find(record.file_name, record.file_name + 256, u'\0'));
}

std::string Archi_libpart_definition::get_own_unique_id() const
{
    return std::string(record.own_unique_id, strnlen(record.own_unique_id, sizeof record.own_unique_id));
}

std::string Archi_libpart_definition::get_parent_unique_id() const
{
    return std::string(record.parent_unique_id,
                       strnlen(record.parent_unique_id, sizeof record.parent_unique_id));
}

bool Archi_libpart_definition::load_from_handle(GSHandle handle)
{
    set_loaded(read_parameter_handle(handle));
    return is_loaded();
}

// The caller owns the returned handle and frees it with BMKillHandle, as rewrite_section does.
// Null means that the host refused or gave no data.
GSHandle Archi_libpart_definition::get_section(std::uint32_t section_type, std::int16_t sub_id)
{
    host_libpart_section section{};
    section.type = section_type;
    section.sub_id = sub_id;
    GSHandle data = nullptr;
    GS::UniString section_string;
    if (host().host_libpart_get_section(record.index, &section, &data, &section_string) != NoError)
    {
        if (data != nullptr)
            BMKillHandle(&data);
        return nullptr;
    }
    return data;
}

std::int32_t Archi_libpart_definition::list_sections(std::vector<host_libpart_section>& sections)
{
    std::int32_t count = 0;
    GSHandle handle = nullptr;
    if (host().host_libpart_get_section_list(record.index, &count, &handle) != NoError)
    {
        if (handle != nullptr)
            BMKillHandle(&handle);
        return 0;
    }
    // The count is checked against what the handle holds.
    const std::int64_t fits =
        handle != nullptr ? BMGetHandleSize(handle) / std::int64_t{sizeof(host_libpart_section)} : 0;
    // With a count of 5 and a handle of 3 records, 3 are read; a negative count or a null handle
    // gives 0.
    count = static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, fits));
    for (std::int32_t i = 0; i < count; ++i)
    {
        host_libpart_section section;
        std::memcpy(&section, *handle + i * sizeof section, sizeof section);
        // Entries already in the caller's vector stay, so the returned count can be smaller than
        // the vector's size.
        sections.push_back(section);
    }
    if (handle != nullptr)
        BMKillHandle(&handle);
    return count;
}

// Reads a section and hands the same data back to the host under the same type and sub id. False
// when there was nothing to read or the host refused the update.
bool Archi_libpart_definition::rewrite_section(std::uint32_t section_type, std::int16_t sub_id)
{
    GSHandle data = get_section(section_type, sub_id);
    if (data == nullptr)
        return false;
    host_libpart_section section{};
    section.type = section_type;
    section.sub_id = sub_id;
    const GS::UniString empty;
    const bool written = host().host_libpart_update_section(record.index, &section, data, &empty) == NoError;
    BMKillHandle(&data);
    return written;
}

bool Archi_libpart_definition::save_default_parameters(const host_element_memo& memo)
{
    double part_a = 0.0, part_b = 0.0;
    std::int32_t count = 0;
    GSHandle current = nullptr;
    // Only the two numbers are wanted here: the section is built with the values the host holds
    // now, not with the members a and b. The parameter handle that comes along is disposed unread.
    host().host_libpart_get_params(record.index, &part_a, &part_b, &count, &current);
    host().host_memo_dispose_handle_array(&current);
    GSHandle section_data = nullptr;
    if (host().host_libpart_build_param_section(&record, memo.handles[HOST_MEMO_PARAMS], part_a, part_b,
                                                nullptr, &section_data) != NoError)
    {
        if (section_data != nullptr)
            BMKillHandle(&section_data);
        return false;
    }
    host_libpart_section section{};
    section.type = host_fourcc("PARD");
    GSHandle old_data = nullptr;
    // The old data is freed unread; what counts is whether the fetch succeeded, since the update
    // below is skipped otherwise. The update then gets the same section description that went
    // through this call.
    const GSErrCode read = host().host_libpart_get_section(record.index, &section, &old_data, nullptr);
    if (old_data != nullptr)
        BMKillHandle(&old_data);
    bool written = false;
    if (read == NoError)
        written =
            host().host_libpart_update_section(record.index, &section, section_data, nullptr) == NoError;
    BMKillHandle(&section_data);
    return written;
}

bool Archi_libpart_definition::save_parameters()
{
    // There is no loading on demand here: reading the list now would only send the host's own
    // values back to it.
    if (!is_loaded())
        return false;
    host_element_memo memo{};
    if (!write_to_host_memo(memo))
        return false;
    const bool saved = save_default_parameters(memo);
    // The memo is local to this method, so its parameter handle is disposed whether or not the
    // save succeeded.
    host().host_memo_dispose_handle_array(&memo.handles[HOST_MEMO_PARAMS]);
    return saved;
}

bool Archi_libpart_definition::set_as_object_default(const host_element_memo& memo)
{
    host_element element{};
    element.head.type_id = HOST_TYPE_OBJECT;
    set_element_field(element, offsetof(host_object_record, library_index), record.index);
    const host_element mask{};       // no field selected
    // The copy is shallow: the caller's const memo stays unchanged, but both share the same
    // handles, which remain the caller's to free.
    host_element_memo handed = memo; // the host copies what the handles hold
    return host().host_element_change_defaults(&element, &handed, &mask) == NoError;
}
} // namespace Archi_frame
