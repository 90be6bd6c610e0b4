/*
 * Finds where a line's begin or end point lies, and gives new worksheets and details their own
 * drawing database. line_point looks the element up by GUID and copies the chosen point out, but
 * does not test neig_id itself, so is_line_point has to be asked first. Both work on shared host
 * state: the open project and the element and database stores.
 */
#include "api_lines.h"

#include <string>

#include "api_databases.h"
#include "host/api_elements.h"
#include "host/elements.h"
#include "host/project.h"

namespace vqhost::line_api
{
bool is_line_point(const void* neig)
{
    return neig != nullptr && static_cast<const host_neig*>(neig)->neig_id == HOST_NEIG_LINE_POINT;
}

GSErrCode line_point(void* par1, void* par2)
{
    const auto* neig = static_cast<const host_neig*>(par1);
    auto* coordinate = static_cast<double*>(par2);
    if (neig == nullptr || coordinate == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    const element_entry* entry = elements().find(neig->guid);
    if (entry == nullptr || entry->record.head.type_id != HOST_TYPE_LINE)
        return HOST_ERR_BADID;
    const auto& line = reinterpret_cast<const host_line_record&>(entry->record);
    // Checked before the choice below, which would otherwise take an index such as 0 or 3 for the
    // end point.
    if (neig->in_index != 1 && neig->in_index != 2)
        return HOST_ERR_BADINDEX;
    const host_coord& point = neig->in_index == 1 ? line.begin : line.end;
    coordinate[0] = point.x;
    coordinate[1] = point.y;
    return NoError;
}

void give_own_database(host_element& element)
{
    const std::int32_t type = element.head.type_id;
    if (type != HOST_TYPE_WORKSHEET && type != HOST_TYPE_DETAIL)
        return;
    const bool worksheet = type == HOST_TYPE_WORKSHEET;
    // Every call asks for another database, so a second call on the same element would replace the
    // id of the first.
    const element_database& db = database_catalogue::new_database(
        worksheet ? HOST_DB_WORKSHEET : HOST_DB_DETAIL, worksheet ? "Worksheet" : "Detail");
    reinterpret_cast<host_worksheet_record&>(element).own_database = db.info.database_id;
}
} // namespace vqhost::line_api
