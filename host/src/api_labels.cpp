#include "api_labels.h"

#include "host/api_labels.h"
#include "host/elements.h"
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
    element_database* database = elements().find_database(conversion->database);
    if (database == nullptr)
        return HOST_ERR_BADID;
    const auto it = database->old_references.find(conversion->reference);
    if (it == database->old_references.end())
        return HOST_ERR_BADID;
    conversion->guid = it->second;
    return NoError;
}
} // namespace vqhost::label_services
