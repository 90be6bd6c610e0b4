/*
 * Answers three requests about the model's databases: reading one by its id, creating one and
 * deleting one. The caller passes a single host_database_info, which carries the question and, for
 * a read or a creation, also takes the answer. The name travels inside it as UTF-16 units ending
 * at a zero, while the store keeps UTF-8, so it is converted in both directions. A deletion also
 * repairs the model's current database and front window, which hold copies of a database's info
 * and would otherwise go on naming the deleted one.
 */
#include "api_databases.h"

#include <algorithm>
#include <cstring>

#include "host/api_views.h"
#include "host/elements.h"
#include "host/project.h"

namespace vqhost::database_catalogue
{
namespace
{
void put_name(host_database_info& info, const std::string& utf8)
{
    // Clears what a longer earlier name left behind; the copy below writes no terminator of its
    // own and stops at 255 units.
    std::memset(info.name, 0, sizeof info.name);
    const GS::UniString name = from_utf8(utf8);
    const std::u16string text(name.ToUStr(), name.GetLength());
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 255), info.name);
}

std::string name_of(const host_database_info& info)
{
    std::size_t length = 0;
    while (length < 255 && info.name[length] != 0)
        ++length;
    return to_utf8(GS::UniString(info.name, length));
}

bool same(const host_database_info& a, const host_database_info& b)
{
    return a.type_id == b.type_id && a.database_id.family == b.database_id.family &&
           a.database_id.number == b.database_id.number;
}
} // namespace

element_database& new_database(std::int32_t type_id, const std::string& name)
{
    element_store& store = elements();
    std::int32_t number = 0;
    // The search runs over the databases of every type: with numbers 1, 4 and 2 in use the new one
    // gets 5, and an empty store gives 1.
    for (const element_database& db : store.databases)
        number = std::max(number, db.info.database_id.number);
    return store.add_database(type_id, static_cast<std::int16_t>(type_id), number + 1, name);
}

bool is_selector(std::uint32_t selector)
{
    return selector == host_fourcc("GDBI") || selector == host_fourcc("NDAT") ||
           selector == host_fourcc("DDAT");
}

GSErrCode request(std::uint32_t selector, void* par1)
{
    if (par1 == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    auto& info = *static_cast<host_database_info*>(par1);
    element_store& store = elements();

    if (selector == host_fourcc("GDBI"))
    {
        element_database* db = store.find_database(info.database_id);
        if (db == nullptr)
            return HOST_ERR_BADID;
        // This replaces the whole record, so the name has to be written after it.
        info = db->info;
        put_name(info, db->name);
        return NoError;
    }

    if (selector == host_fourcc("NDAT"))
    {
        // Views of their own that an add-on may make: details and worksheets.
        if (info.type_id != HOST_DB_DETAIL && info.type_id != HOST_DB_WORKSHEET)
            return HOST_ERR_BADPARS;
        const std::string name = name_of(info);
        element_database& db = new_database(info.type_id, name);
        info = db.info;
        put_name(info, name);
        return NoError;
    }

    // 'DDAT': the floor plan stays; a deleted database that was current or in front gives way to it.
    if (info.type_id == HOST_DB_FLOOR_PLAN)
        return HOST_ERR_BADPARS;
    auto found = std::find_if(store.databases.begin(), store.databases.end(),
                              [&](const element_database& db) { return same(db.info, info); });
    if (found == store.databases.end())
        return HOST_ERR_BADID;
    // Copied before the erase, which destroys the entry; both comparisons below still need its
    // type and id.
    const host_database_info gone = found->info;
    store.databases.erase(found);
    host_model& m = model();
    if (same(m.current_database, gone))
        m.current_database = store.databases.front().info;
    if (same(m.front_window, gone))
        m.front_window = store.databases.front().info;
    return NoError;
}
} // namespace vqhost::database_catalogue
