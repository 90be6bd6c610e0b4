/*
 * Treats each element database as a view whose GUID is computed from its type, family and number,
 * so no table of GUIDs is kept. A request turns the text into a GUID, compares it with the
 * computed one of each database and makes the match both current database and front window.
 * Changing how the GUID is built therefore changes which texts find a view.
 */
#include "api_navigator.h"

#include <cstring>

#include "GS/guid.h"
#include "host/navigator.h"
#include "host/project.h"

namespace vqhost
{
host_guid view_guid_of(const element_database& database)
{
    // "VIEW" marks the navigator's GUIDs; type, family and number tell the databases apart.
    host_guid guid{};
    guid.data1 = 0x56494557u;
    guid.data2 = static_cast<std::uint16_t>(database.info.type_id);
    guid.data3 = static_cast<std::uint16_t>(database.info.database_id.family);
    const auto number = static_cast<std::uint32_t>(database.info.database_id.number);
    guid.data4[0] = 0x80; // a GUID of variant 1, as the host's own are
    // Bytes 1 to 3 stay zero. Number 5 gives 80 00 00 00 05 00 00 00 on a little-endian machine.
    std::memcpy(guid.data4 + 4, &number, 4);
    return guid;
}

element_database* database_of_view(const std::string& text)
{
    const GS::Guid wanted(text.c_str());
    // A null GUID could not match anyway, as data1 is fixed and nonzero.
    if (wanted.IsNull())
        return nullptr;
    for (element_database& db : elements().databases)
    {
        const host_guid g = view_guid_of(db);
        if (g.data1 == wanted.data1 && g.data2 == wanted.data2 && g.data3 == wanted.data3 &&
            std::memcmp(g.data4, wanted.data4, sizeof g.data4) == 0)
            return &db;
    }
    return nullptr;
}

void go_to_database(const element_database& database)
{
    model().current_database = database.info;
    model().front_window = database.info;
}
} // namespace vqhost

namespace vqhost::navigator_views
{
bool is_selector(std::uint32_t selector)
{
    return selector == host_fourcc("GOVW");
}

GSErrCode request(std::uint32_t, void* par1, void*)
{
    if (par1 == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    element_database* db = database_of_view(static_cast<const char*>(par1));
    if (db == nullptr)
        return HOST_ERR_BADID;
    go_to_database(*db);
    return NoError;
}
} // namespace vqhost::navigator_views
