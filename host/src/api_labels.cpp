/*
 * Answers tool, older-reference, parent-element and navigator requests from the shared host_model.
 * For three of these a selector test tells the dispatch whether a code belongs here, and the
 * matching request function then casts the untyped parameters, so the selector and the parameter
 * types must agree. Parameters are checked for null before the model is consulted. Results go into
 * the caller's structures or, for the tools, into the model itself.
 */
#include "api_labels.h"

#include <cstring>

#include "GS/memory.h"
#include "host/api_labels.h"
#include "host/elements.h"
#include "host/navigator.h"
#include "host/project.h"

namespace vqhost::label_services
{
bool is_tool_selector(std::uint32_t selector)
{
    return selector == host_fourcc("STOL") || selector == host_fourcc("TSET");
}

GSErrCode tool_request(std::uint32_t selector, void* par1, void*)
{
    const auto* tool = static_cast<const host_toolbox_item*>(par1);
    if (tool == nullptr)
        return HOST_ERR_BADPARS;
    host_model& m = model();
    if (!m.project.open)
        return HOST_ERR_NOPLAN;
    bool in_toolbox = false;
    // A tool is accepted only when type and variation both match one toolbox item. A known type
    // with an unlisted variation gives HOST_ERR_BADID and changes nothing.
    for (const host_toolbox_item& item : m.toolbox)
        in_toolbox = in_toolbox || (item.type_id == tool->type_id && item.variation == tool->variation);
    if (!in_toolbox)
        return HOST_ERR_BADID;
    if (selector == host_fourcc("STOL"))
        m.current_tool = *tool;
    else
        m.tool_settings_opened.push_back(*tool);
    return NoError;
}

bool is_reference_selector(std::uint32_t selector)
{
    return selector == host_fourcc("RFGU");
}

GSErrCode reference_request(void* par1)
{
    auto* conversion = static_cast<host_reference_conversion*>(par1);
    if (conversion == nullptr)
        return HOST_ERR_BADPARS;
    // Older references are kept per database, so the same one may stand for different elements in
    // two databases, and the database has to be found first.
    element_database* database = elements().find_database(conversion->database);
    if (database == nullptr)
        return HOST_ERR_BADID;
    const auto it = database->old_references.find(conversion->reference);
    if (it == database->old_references.end())
        return HOST_ERR_BADID;
    conversion->guid = it->second;
    return NoError;
}

// From the caller's element only head.guid is read; on a match the whole record is overwritten
// with the stored one. A null GUID matches nothing and ends in HOST_ERR_BADID. The mask takes
// effect only when a memo is asked for.
GSErrCode get_parent_element(host_element* element, host_element_memo* memo, std::uint32_t mask)
{
    if (element == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    // The stand-in keeps a deleted element's last record and memo; for others it answers their
    // current state.
    for (element_database& db : elements().databases)
        for (auto& [type, entries] : db.types)
            for (element_entry& entry : entries)
                if (!is_null(element->head.guid) && same_guid(entry.record.head.guid, element->head.guid))
                {
                    *element = entry.record;
                    if (memo != nullptr)
                        return fill_memo(entry.memo, *memo, mask);
                    return NoError;
                }
    return HOST_ERR_BADID;
}

bool is_navigator_selector(std::uint32_t selector)
{
    return selector == host_fourcc("GNIT") || selector == host_fourcc("GNVI");
}

GSErrCode navigator_request(std::uint32_t selector, void* par1, void* par2)
{
    if (par1 == nullptr || par2 == nullptr)
        return HOST_ERR_BADPARS;
    host_model& m = model();
    if (!m.project.open)
        return HOST_ERR_NOPLAN;
    // The two selectors name the view differently: GNIT passes the bare GUID in par1, GNVI an item
    // that carries it, so the cast depends on the selector.
    const host_guid& view = selector == host_fourcc("GNIT")
                                ? *static_cast<const host_guid*>(par1)
                                : static_cast<const host_navigator_item*>(par1)->view_guid;
    const navigator_entry* entry = nullptr;
    for (const navigator_entry& e : m.navigator)
        if (same_guid(e.view_guid, view))
            entry = &e;
    // A database's own view, without an item of its own, shows the project's layers as they are.
    navigator_entry own_view;
    if (entry == nullptr)
    {
        const element_database* db = nullptr;
        for (const element_database& d : elements().databases)
            if (same_guid(view_guid_of(d), view))
                db = &d;
        if (db == nullptr)
            return HOST_ERR_BADID;
        own_view.view_guid = view;
        own_view.database = db->info;
        // Layer indexes run from 1 to the count inclusive, and deleted layers are left out: of
        // three layers with the second deleted, entries 1 and 3 are listed.
        for (std::int16_t index = 1; index <= m.attributes.count(HOST_ATTR_LAYER); ++index)
            if (const attribute_entry* layer = m.attributes.find(HOST_ATTR_LAYER, index);
                layer && !layer->deleted)
                own_view.layers.push_back({index, layer->record.head.flags, 0});
        // own_view is declared outside this block so that entry still points to a living object
        // when the reply is built below.
        entry = &own_view;
    }
    if (selector == host_fourcc("GNIT"))
    {
        auto* item = static_cast<host_navigator_item*>(par2);
        *item = host_navigator_item{};
        item->view_guid = entry->view_guid;
        item->database = entry->database;
        item->story = entry->story;
        return NoError;
    }
    auto* out = static_cast<host_navigator_view*>(par2);
    *out = host_navigator_view{};
    out->stores_layers = entry->stores_layers ? 1 : 0;
    if (!entry->stores_layers)
        return NoError;
    // A view that names a combination answers with the name and no layers handle; otherwise its
    // entries are copied to a new handle for the caller. The clearing above supplies the
    // terminator when strncpy cuts a long name.
    if (!entry->layer_combination.empty())
    {
        std::strncpy(out->layer_combination, entry->layer_combination.c_str(),
                     sizeof out->layer_combination - 1);
        return NoError;
    }
    const auto size = static_cast<std::int64_t>(entry->layers.size() * sizeof(host_layer_entry));
    out->layers = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    if (out->layers == nullptr)
        return HOST_ERR_MEMFULL;
    if (size > 0)
        std::memcpy(*out->layers, entry->layers.data(), static_cast<std::size_t>(size));
    return NoError;
}
} // namespace vqhost::label_services
