/*
 * Reads details from the host records that events point at and changes flags on host menu items.
 * Guids come straight from the record, while the transformation and the selected element's type
 * are requested from the host. A failed request gives false or 0.
 */
#include "framework/core/task_event.h"
#include "framework/core/host_requests.h"

#include <cstring>

#include "framework/core/host_binding.h"
#include "framework/core/menu_item_flags.h"

namespace Archi_frame
{
namespace
{
GS::Guid to_gs_guid(const host_guid& guid)
{
    GS::Guid result;
    // The byte copy needs both guid types to be equally large; a mismatch stops the build.
    static_assert(sizeof(result) == sizeof(guid));
    std::memcpy(static_cast<void*>(&result), &guid, sizeof(guid));
    return result;
}
} // namespace

void menu_event::set_checked(bool checked) const
{
    if (params == nullptr)
        return;
    change_menu_item_flag(params->menu_res_id, params->item_index, HOST_MENU_CHECKED, checked);
}

void menu_event::set_item_disabled(std::int16_t menu_id, std::int32_t item_index, bool disabled)
{
    change_menu_item_flag(menu_id, item_index, HOST_MENU_DISABLED, disabled);
}

GS::Guid element_event::get_guid() const
{
    return notify ? to_gs_guid(notify->head.guid) : GS::Guid();
}

host_element_head element_event::get_head() const
{
    host_element_head head{};
    if (notify != nullptr)
        head = notify->head;
    return head;
}

bool element_event::get_transformation(transformation& record) const
{
    // Cleared first, so after a failed request valid is false, and fields no branch sets read 0.
    record = transformation{};
    host_edit_operation op{};
    if (host().host_notify_get_transformation(&op) != NoError)
        return false;
    const std::uint32_t code = op.type_id;
    if (code == host_fourcc("DRAG"))
    {
        record.code = code;
        record.third[0] = op.displacement[0];
        record.third[1] = op.displacement[1];
        record.value = op.final_value;
    }
    else if (code == host_fourcc("ELEV") || code == host_fourcc("PHST") || code == host_fourcc("VSTR"))
    {
        record.code = code;
        record.value = op.final_value;
    }
    else if (code == host_fourcc("GENE"))
    {
        record.code = code;
    }
    else if (code == host_fourcc("MIRR"))
    {
        record.code = code;
        record.second[0] = op.origin[0];
        record.second[1] = op.origin[1];
        // The axis is added as an offset to get a second point: origin (2, 3) and axis (0, 1) give
        // (2, 4).
        record.third[0] = op.origin[0] + op.axis[0];
        record.third[1] = op.origin[1] + op.axis[1];
    }
    else if (code == host_fourcc("PDST") || code == host_fourcc("RSIZ") || code == host_fourcc("STRE"))
    {
        record.code = code;
        record.third[0] = op.displacement[0];
        record.third[1] = op.displacement[1];
    }
    else if (code == host_fourcc("ROTZ"))
    {
        record.code = code;
        record.first[0] = op.origin[0];
        record.first[1] = op.origin[1];
        // The reference point lies one unit along x from the centre. Origin (5, 5) and rotation
        // (0, 1) give second (6, 5) and third (5, 6), a quarter turn.
        record.second[0] = op.origin[0] + 1.0;
        record.second[1] = op.origin[1];
        record.third[0] = op.origin[0] + op.rotation[0];
        record.third[1] = op.origin[1] + op.rotation[1];
    }
    // Here valid means that the host answered; a type outside the branches leaves code at 0.
    record.valid = true;
    return true;
}

std::int32_t selection_event::get_type_id() const
{
    std::int32_t type_id = 0;
    // A failed request gives 0, whatever it may have written to type_id.
    if (host_request::element_type_of(*neig, type_id) != NoError)
        return 0;
    return type_id;
}

GS::Guid selection_event::get_guid() const
{
    return to_gs_guid(neig->guid);
}
} // namespace Archi_frame
