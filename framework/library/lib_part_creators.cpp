/*
 * Turns a library part, given by index or name, into an element wrapper. create_libpart_definition
 * makes sure the creators are registered, reads the part from the host, has it classified and
 * calls the creator found under that type. The registry and the base parts' identifiers are
 * process-wide and filled on demand, so the fill has to be installed before the first part is
 * created.
 */
#include "framework/library/lib_part_creators.h"

#include <cstring>
#include <memory>

#include "framework/core/application_services.h"
#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "framework/library/archi_library.h"
#include "framework/library/archi_object.h"

namespace Archi_frame
{
bool read_lib_part_defaults(std::int32_t type_id, std::int32_t variation, host_element& record,
                            host_element_memo& memo)
{
    record = host_element{};
    memo = host_element_memo{};
    record.head.type_id = type_id;
    record.head.variation_id = variation;
    if (host().host_element_get_defaults(&record, &memo) != NoError)
    {
        // The caller disposes the memo only after a true answer, so anything the host put there
        // before failing is freed here.
        host().host_element_memo_dispose(&memo);
        return false;
    }
    record.head.has_memo = 1;
    return true;
}

void dispose_lib_part_defaults(host_element_memo& memo)
{
    host().host_element_memo_dispose(&memo);
}

namespace
{
void (*installed_creators_fill)() = nullptr;
} // namespace

void install_lib_part_creators_fill(void (*fill)())
{
    installed_creators_fill = fill;
}

void register_lib_part_creators()
{
    // Any entry counts as a finished fill: a creator registered ahead of the first call would keep
    // the installed fill from running.
    if (!lib_part_creator_registry().empty())
        return;
    // Installed by framework/app while the module loads; without it no library part could be made.
    if (installed_creators_fill == nullptr)
        throw Archi_exception("", "The library-part creators are not installed.");
    installed_creators_fill();
}

std::map<std::int32_t, lib_part_creator>& lib_part_creator_registry()
{
    // Built on first use, so registrations made during static initialisation elsewhere still find
    // a constructed map.
    static std::map<std::int32_t, lib_part_creator> registry;
    return registry;
}

void register_lib_part_creator(std::int32_t libpart_type, lib_part_creator creator)
{
    // Null creators are left out, because a found entry is called without a null test; a second
    // registration for a type replaces the first.
    if (creator != nullptr)
        lib_part_creator_registry()[libpart_type] = creator;
}

lib_part_subtype_id_set& lib_part_subtype_ids()
{
    static lib_part_subtype_id_set ids;
    return ids;
}

void load_lib_part_subtype_ids()
{
    struct base_part
    {
        const char16_t* name;
        std::string lib_part_subtype_id_set::*target;
    };
    // The German names come last, so that their identifiers are the ones kept.
    static const base_part base_parts[] = {
        {u"Door (Wall)", &lib_part_subtype_id_set::door},
        {u"Window (Wall)", &lib_part_subtype_id_set::window},
        {u"Light", &lib_part_subtype_id_set::light},
        {u"Zone Stamp", &lib_part_subtype_id_set::zone_stamp},
        {u"T\u00fcr (Wand)", &lib_part_subtype_id_set::door},
        {u"Fenster (Wand)", &lib_part_subtype_id_set::window},
        {u"Lichtquelle", &lib_part_subtype_id_set::light},
        {u"Raumstempel", &lib_part_subtype_id_set::zone_stamp},
    };
    Archi_library* library = current_project()->get_library();
    for (const base_part& part : base_parts)
    {
        std::unique_ptr<Archi_libpart_definition> definition(library->make_definition_by_name(part.name));
        // A name that is not found leaves the identifier as it was, so an English base part stays
        // in force when the German one is absent.
        if (definition != nullptr)
            lib_part_subtype_ids().*part.target = definition->get_own_unique_id();
    }
}

std::int32_t classify_lib_part(const host_libpart& record)
{
    // The light identifier stands for the whole set: as long as it is empty, the base parts are
    // looked up again on each call.
    if (lib_part_subtype_ids().light.empty())
        load_lib_part_subtype_ids();
    const lib_part_subtype_id_set& ids = lib_part_subtype_ids();
    // The first match wins, so a part that passes for both light and door is a lamp.
    const std::pair<const std::string*, std::int32_t> order[] = {
        {&ids.light, HOST_LIBPART_LAMP},
        {&ids.door, HOST_LIBPART_DOOR},
        {&ids.window, HOST_LIBPART_WINDOW},
        {&ids.zone_stamp, HOST_LIBPART_ROOM},
    };
    // The extra zero byte ends the string even when the identifier fills its field.
    char own[sizeof record.own_unique_id + 1] = {};
    std::memcpy(own, record.own_unique_id, sizeof record.own_unique_id);
    // A base part missing from the libraries has an empty identifier: it takes part in neither
    // test, or every part without a parent would match it.
    for (const auto& [id, type] : order)
        if (!id->empty() && host().host_utility_libpart_is_subtype(own, id->c_str()) == NoError)
            return type;
    // The parent's identifier is compared only after the subtype test has given no match for any
    // of the base parts.
    for (const auto& [id, type] : order)
        if (!id->empty() && std::strncmp(record.parent_unique_id, id->c_str(), 38) == 0)
            return type;
    return HOST_LIBPART_OBJECT;
}

std::int32_t search_lib_part_index(const std::u16string& name, Archi_library* library)
{
    if (library == nullptr)
        library = current_project()->get_library();
    return library->search_libpart(name, 0);
}

Archi_element* create_libpart_definition(std::int32_t library_index, std::int32_t, std::int32_t variation)
{
    register_lib_part_creators();
    host_libpart record{};
    record.index = library_index;
    if (host().host_libpart_get(&record) != NoError)
        return nullptr;
    const std::int32_t type = classify_lib_part(record);
    const auto it = lib_part_creator_registry().find(type);
    return it != lib_part_creator_registry().end() ? it->second(record, variation) : nullptr;
}

Archi_element* find_libpart_definition(const std::u16string& name, Archi_library* library,
                                       std::int32_t variation)
{
    const std::int32_t index = search_lib_part_index(name, library);
    if (index == 0)
        return nullptr;
    return create_libpart_definition(index, 0, variation);
}
} // namespace Archi_frame
