/*
 * Walks the host's loaded library parts by index, looks single parts up, and builds for a part the
 * definition class that fits its subtype. The four step methods share walk, which puts each
 * candidate to passes and keeps the accepted record and index as the position that the current_
 * methods read. The lookups yield a library index, 0 for none, which make_definition turns into an
 * object through creator_for. Archi_lib_cache puts a map in front of that last step and hands out
 * clones, so a part is read from the host once until it is dropped.
 */
#include "framework/library/archi_library.h"

#include <algorithm>
#include <cstring>

#include "framework/core/host_binding.h"

namespace Archi_frame
{
namespace
{
const char* const door_class =
    "{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}";
const char* const window_class =
    "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{EA3EB7BB-732D-492B-A607-E7B4CE3A398A}";
const char* const light_class =
    "{51A838E5-0F40-4F6D-A658-CF2845581749}-{A8509390-DCF5-47B1-B3C5-DAE2C9C9F097}";
const char* const label_class =
    "{BDB8C3EE-4019-46C8-91D0-7A8DE0A5EC6D}-{F575507C-9ED1-47FE-970A-17BB5AB4FC40}";
const char* const room_class =
    "{A73622DE-E40A-4E63-ADB7-52D13422BD06}-{42E28523-A3B4-45F3-8AC1-FB73D1F1B911}";
const char* const plan_sign_class =
    "{4FD10D67-2F29-4844-A65A-6597589B0CB5}-{00000000-0000-0000-0000-000000000000}";
const char* const macro_class =
    "{B2970E4C-8680-4061-8670-2F4B638F3953}-{2509D0DD-D71D-4936-9086-3936A27AD8B3}";
const char* const property_class =
    "{8F157ABA-E5C9-48B6-9DCE-68F0F02A808E}-{22A74F75-70F0-4AF8-8EFC-0E842A381B10}";
const char* const object_class =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";

template <typename Class>
Archi_libpart_definition* make(const host_libpart& record, const host_libpart_details& details)
{
    return new Class(record, details);
}

struct class_row
{
    const char* class_id;
    definition_creator creator;
};

// creator_for reads the rows from the top and takes the first match, so the order decides if an
// identifier ever fits two rows. Plain objects have no row because they are the fallback.
const class_row creator_rows[] = {
    {door_class, &make<Archi_door_definition>},   {window_class, &make<Archi_window_definition>},
    {light_class, &make<Archi_light_definition>}, {label_class, &make<Archi_label_definition>},
    {room_class, &make<Archi_room_definition>},   {plan_sign_class, &make<Archi_plan_sign_definition>},
    {macro_class, &make<Archi_macro_definition>}, {property_class, &make<Archi_property_definition>},
};

std::string unique_id_of(const host_libpart& record)
{
    // The length is bounded by the field, so an identifier that fills it without a closing zero is
    // still read within it.
    return std::string(record.own_unique_id, strnlen(record.own_unique_id, sizeof record.own_unique_id));
}

std::u16string wide_field(const char16_t* field)
{
    // The field must be 256 units long; without a zero among them the whole field is the text.
    return std::u16string(field, std::find(field, field + 256, u'\0'));
}

// Copies a text into a zero-terminated field; false when it does not fit.
bool fill_field(char16_t* field, const std::u16string& text)
{
    // At most 255 units leave the last of the 256 for the terminator, which is not written here:
    // the caller's record must start zeroed.
    if (text.size() > 255)
        return false;
    std::copy(text.begin(), text.end(), field);
    return true;
}
} // namespace

// ---- Archi_library

Archi_library::Archi_library(project_services* owner_context) : Archi_database(owner_context)
{
    // Called from a constructor, this runs the versions of set_filter and first in this class even
    // when a derived object is being built.
    set_filter(0, nullptr, std::u16string());
}

Archi_library::Archi_library() = default;

Archi_library::~Archi_library()
{
    delete filter;
}

bool Archi_library::first()
{
    // Indexes run from 1 and walk steps before it looks, so 0 makes part 1 the first candidate.
    return walk(0, true);
}

bool Archi_library::last()
{
    // One past the end: with 5 parts the walk starts at 6 and tries 5 first. With none it starts
    // at 1 and ends at once.
    return walk(count() + 1, false);
}

bool Archi_library::next()
{
    return walk(current_index, true);
}

bool Archi_library::previous()
{
    return walk(current_index, false);
}

// Steps from start, itself not tried, to the nearest part that can be read and passes. Unreadable
// parts are skipped like rejected ones. When the walk runs out, current and current_index keep
// their former values, so a failed next stays on the last accepted part.
bool Archi_library::walk(std::int32_t start, bool forward)
{
    std::int32_t total = 0;
    if (host().host_libpart_get_count(&total) != NoError)
        return false;
    std::int32_t s = start;
    for (;;)
    {
        if (forward)
        {
            if (s >= total)
                return false;
            ++s;
        }
        else
        {
            if (s <= 1)
                return false;
            --s;
        }
        // A fresh record for each step, so nothing of a rejected part carries over into the next
        // host call.
        host_libpart candidate{};
        candidate.index = s;
        if (host().host_libpart_get(&candidate) != NoError || !passes(candidate))
            continue;
        current = candidate;
        current_index = s;
        return true;
    }
}

// The tests run from cheap to dear: type, then name, and only for survivors a definition built for
// the filter object.
bool Archi_library::passes(const host_libpart& candidate)
{
    if (type_filter != 0 && !is_of_class(class_id_of_type(type_filter), unique_id_of(candidate)))
        return false;
    if (!name_prefix.empty())
    {
        const std::u16string name = wide_field(candidate.doc_name);
        // A name shorter than the prefix fails too: "Doo" does not pass the prefix "Door".
        if (name.compare(0, name_prefix.size(), name_prefix) != 0)
            return false;
    }
    if (filter == nullptr)
        return true;
    host_libpart_details details{};
    host().host_libpart_get_details(candidate.index, &details);
    Archi_libpart_definition* definition = creator_for(unique_id_of(candidate))(candidate, details);
    const bool accepted = filter->accepts(definition);
    // The definition lives only for this one test, so a filter must not keep the pointer it was
    // given.
    delete definition;
    return accepted;
}

Archi_libpart_definition* Archi_library::make_definition(std::int32_t library_index)
{
    host_libpart record{};
    record.index = library_index;
    if (host().host_libpart_get(&record) != NoError)
        return nullptr;
    host_libpart_details details{};
    host().host_libpart_get_details(library_index, &details);
    return creator_for(unique_id_of(record))(record, details);
}

Archi_libpart_definition* Archi_library::make_definition_by_id(const std::string& unique_id)
{
    const std::int32_t index = search_by_unique_id(unique_id);
    // The call is virtual: on an Archi_lib_cache it returns a clone of the cached definition.
    return index != 0 ? make_definition(index) : nullptr;
}

Archi_libpart_definition* Archi_library::make_definition_by_name(const std::u16string& name)
{
    const std::int32_t index = search_libpart(name, 0);
    return index != 0 ? make_definition(index) : nullptr;
}

Archi_libpart_definition* Archi_library::make_definition_by_name_11(const std::u16string& name)
{
    const std::int32_t index = search_libpart(name, HOST_LIBPART_TYPE_11);
    return index != 0 ? make_definition(index) : nullptr;
}

std::int32_t Archi_library::count()
{
    // 0 stands for "not caching", so with an empty library the host is asked again at each call.
    if (cached_count != 0)
        return cached_count;
    std::int32_t total = 0;
    return host().host_libpart_get_count(&total) == NoError ? total : 0;
}

bool Archi_library::set_filter(std::int32_t type, Archi_libpart_filter* filter_object,
                               const std::u16string& prefix)
{
    // Passing the filter already held keeps it alive; any other argument, null included, deletes
    // the old one.
    if (filter_object != filter)
        delete filter;
    filter = filter_object;
    type_filter = type;
    name_prefix = prefix;
    return first();
}

std::int32_t Archi_library::start_caching()
{
    // Cleared first, or count would return the old cached value instead of asking the host.
    cached_count = 0;
    cached_count = count();
    return cached_count;
}

void Archi_library::stop_caching()
{
    cached_count = 0;
}

std::int32_t Archi_library::search_libpart(const std::u16string& name, std::int32_t type)
{
    host_libpart record{};
    // A dot marks a file name: "Chair.gsm" is searched by file_name, "Chair" by doc_name. The type
    // is looked at only for names without a dot.
    if (name.find(u'.') == std::u16string::npos)
    {
        if (!fill_field(record.doc_name, name))
            return 0;
        if (type == HOST_LIBPART_TYPE_11)
            record.type_id = HOST_LIBPART_TYPE_11;
    }
    else if (!fill_field(record.file_name, name))
        return 0;
    if (host().host_libpart_search(&record, false) != NoError)
        return 0;
    return record.index;
}

std::int32_t Archi_library::search_by_unique_id(const std::string& unique_id)
{
    host_libpart record{};
    // Equal length is refused as well, which keeps at least one zero of the cleared field after
    // the identifier.
    if (unique_id.size() >= sizeof record.own_unique_id)
        return 0;
    std::memcpy(record.own_unique_id, unique_id.data(), unique_id.size());
    if (host().host_libpart_search(&record, false) != NoError)
        return 0;
    return record.index;
}

definition_creator Archi_library::creator_for(const std::string& unique_id)
{
    for (const class_row& row : creator_rows)
        if (is_of_class(row.class_id, unique_id))
            return row.creator;
    return &make<Archi_object_definition>;
}

std::string Archi_library::class_id_of_type(std::int32_t type)
{
    switch (type)
    {
    case HOST_LIBPART_WINDOW:
        return window_class;
    case HOST_LIBPART_DOOR:
        return door_class;
    case HOST_LIBPART_LAMP:
        return light_class;
    case HOST_LIBPART_ROOM:
        return room_class;
    case HOST_LIBPART_PROPERTY:
        return property_class;
    case HOST_LIBPART_PLAN_SIGN:
        return plan_sign_class;
    case HOST_LIBPART_LABEL:
        return label_class;
    case HOST_LIBPART_MACRO:
        return macro_class;
    default:
        return object_class;
    }
}

bool Archi_library::is_of_class(const std::string& class_id, const std::string& part_id)
{
    const GSErrCode compared = host().host_utility_libpart_compare(class_id.c_str(), part_id.c_str());
    // Another revision of the class part itself counts as the class; only then is the subtype
    // relation asked, with the two identifiers in the opposite order.
    if (compared == NoError || compared == HOST_LIBPART_OTHER_REVISION)
        return true;
    return host().host_utility_libpart_is_subtype(part_id.c_str(), class_id.c_str()) == NoError;
}

Archi_libpart_definition* Archi_library::current_definition()
{
    // Index 0 means no walk has succeeded yet, so one is tried before giving up.
    if (current_index == 0 && !first())
        return nullptr;
    return make_definition(current_index);
}

std::u16string Archi_library::current_document_name()
{
    if (current_index == 0 && !first())
        return {};
    return wide_field(current.doc_name);
}

std::u16string Archi_library::current_file_name()
{
    if (current_index == 0 && !first())
        return {};
    return wide_field(current.file_name);
}

// ---- Archi_lib_cache

Archi_lib_cache::~Archi_lib_cache()
{
    clear();
}

Archi_libpart_definition* Archi_lib_cache::make_definition(std::int32_t library_index)
{
    Archi_libpart_definition* cached = cached_definition(library_index);
    return cached != nullptr ? cached->clone() : nullptr;
}

Archi_libpart_definition* Archi_lib_cache::cached_definition(std::int32_t library_index)
{
    const auto it = cache.find(library_index);
    if (it != cache.end())
        return it->second;
    // The qualified name is needed: a virtual call would come back to this class's make_definition
    // and recurse without end.
    Archi_libpart_definition* made = Archi_library::make_definition(library_index);
    // A failure is not stored, so the next request for that index tries the host again.
    if (made != nullptr)
        cache[library_index] = made;
    return made;
}

// Pointers handed out by cached_definition for this index die here; clones from make_definition
// belong to their callers and live on.
void Archi_lib_cache::drop(std::int32_t library_index)
{
    const auto it = cache.find(library_index);
    if (it == cache.end())
        return;
    delete it->second;
    cache.erase(it);
}

void Archi_lib_cache::clear()
{
    for (auto& [index, definition] : cache)
        delete definition;
    cache.clear();
}
} // namespace Archi_frame
