/*
 * Gives typed signatures to the host's general request functions. Each function makes one call
 * through the bound table, choosing the operation by a four-character code and passing null for
 * slots it does not use. The host's error code goes back unchanged, and host() raises an
 * Archi_exception if no table is bound, so a caller can meet both kinds of failure. No state is
 * kept between calls: keeping related ones, such as opening and closing, in order is up to the
 * caller.
 */
#include "framework/core/host_requests.h"

#include "framework/core/host_binding.h"

namespace Archi_frame::host_request
{
GSErrCode project_info(host_project_info& info)
{
    return host().host_environment_request(host_fourcc("PROJ"), &info, nullptr);
}

// `users` is passed on as it is, so a null pointer reaches the host as null.
// host_handle::receive() yields a pointer of this kind and frees the handle held before.
GSErrCode sharing_users(std::int32_t& count, GSHandle* users)
{
    return host().host_environment_request(host_fourcc("SHAR"), &count, users);
}

GSErrCode view_options(host_view_options& options, std::int32_t& attribute)
{
    return host().host_environment_request(host_fourcc("GDOP"), &options, &attribute);
}

// Differs from view_options in the code alone; both take the same record and attribute, and both
// give the host writable addresses.
GSErrCode change_view_options(host_view_options& options, std::int32_t& attribute)
{
    return host().host_environment_request(host_fourcc("CDOP"), &options, &attribute);
}

// The host gets the address of the caller's bool itself, with no conversion in between, unlike
// set_view_settings, which widens its value first.
GSErrCode groups_suspended(bool& suspended)
{
    return host().host_environment_request(host_fourcc("ISSG"), &suspended, nullptr);
}

GSErrCode menu_item_flags(const host_menu_item_ref& item, std::int32_t& flags)
{
    // The const_cast only fits the item to the slot's pointer type. The signature promises callers
    // an unchanged item, so this pattern suits only requests that treat the argument as input.
    return host().host_interface_request(host_fourcc("GMIF"), const_cast<host_menu_item_ref*>(&item), &flags);
}

// `flags` is a copy, so the address handed over is that of the parameter, and anything written
// there does not reach the caller.
GSErrCode set_menu_item_flags(const host_menu_item_ref& item, std::int32_t flags)
{
    return host().host_interface_request(host_fourcc("SMIF"), const_cast<host_menu_item_ref*>(&item), &flags);
}

GSErrCode menu_item_text(const host_menu_item_ref& item, GS::UniString& text)
{
    return host().host_interface_request(host_fourcc("GMIT"), const_cast<host_menu_item_ref*>(&item), &text);
}

GSErrCode set_menu_item_text(const host_menu_item_ref& item, const GS::UniString& text)
{
    return host().host_interface_request(host_fourcc("SMIT"), const_cast<host_menu_item_ref*>(&item),
                                         const_cast<GS::UniString*>(&text));
}

// No argument slot is used, so the returned code is the whole answer.
GSErrCode progress_cancel_state()
{
    return host().host_interface_request(host_fourcc("CANC"), nullptr, nullptr);
}

GSErrCode element_type_of(const host_neig& neig, std::int32_t& type_id)
{
    return host().host_utility_request(host_fourcc("NTOE"), const_cast<host_neig*>(&neig), &type_id);
}

GSErrCode set_view_settings(bool on)
{
    // The slot receives only an address, so the bool is first turned into a 32-bit 1 or 0. The
    // local lives just as long as the call.
    std::int32_t value = on ? 1 : 0;
    return host().host_database_request(host_fourcc("STVS"), &value, nullptr, nullptr);
}

GSErrCode current_database(host_database_info& database)
{
    return host().host_database_request(host_fourcc("GDAT"), &database, nullptr, nullptr);
}

GSErrCode current_window(host_database_info& window)
{
    return host().host_database_request(host_fourcc("GWIN"), &window, nullptr, nullptr);
}

GSErrCode print_front_window(const host_print_record& record)
{
    return host().host_automation_request(host_fourcc("PRNT"), const_cast<host_print_record*>(&record),
                                          nullptr);
}
GSErrCode set_current_database(host_database_info& database)
{
    return host().host_database_request(host_fourcc("CDAT"), &database, nullptr, nullptr);
}

// Takes the same record type as set_current_database but goes through the automation entry of the
// table, not the database one, so swapping the code alone would not turn one into the other.
GSErrCode set_current_window(host_database_info& window)
{
    return host().host_automation_request(host_fourcc("CHWD"), &window, nullptr);
}

GSErrCode database_info(host_database_info& database)
{
    return host().host_database_request(host_fourcc("GDBI"), &database, nullptr, nullptr);
}

GSErrCode new_database(host_database_info& database)
{
    return host().host_database_request(host_fourcc("NDAT"), &database, nullptr, nullptr);
}

GSErrCode delete_database(host_database_info& database)
{
    return host().host_database_request(host_fourcc("DDAT"), &database, nullptr, nullptr);
}

// The selector's type accepts only an array of five chars, that is four characters and the
// terminator, so a literal of another length does not compile. The address of the caller's pointer
// is passed for the host to fill; nothing is freed here.
GSErrCode list_databases(const char (&selector)[5], GSPtr& ids)
{
    return host().host_database_request(host_fourcc(selector), &ids, nullptr, nullptr);
}

GSErrCode database_scale(double& scale)
{
    return host().host_database_request(host_fourcc("GSCL"), &scale, nullptr, nullptr);
}

GSErrCode drawing_link(const host_guid& drawing, host_drawing_link& link)
{
    return host().host_database_request(host_fourcc("GDLN"), const_cast<host_guid*>(&drawing), &link,
                                        nullptr);
}

GSErrCode rebuild_database()
{
    return host().host_database_request(host_fourcc("RBDB"), nullptr, nullptr, nullptr);
}

GSErrCode rebuild_window(std::int32_t& value)
{
    return host().host_automation_request(host_fourcc("RBLD"), &value, nullptr);
}

GSErrCode redraw_window()
{
    return host().host_automation_request(host_fourcc("DOOM"), nullptr, nullptr);
}

// The array passes as a pointer to its first element, and the reference type makes sure that the
// caller supplies exactly four doubles.
GSErrCode zoom(double (&box)[4])
{
    return host().host_database_request(host_fourcc("GZOM"), box, nullptr, nullptr);
}

// Takes a bare pointer, so unlike in zoom the compiler does not check the element count, and a
// null is passed through to the host.
GSErrCode set_zoom(double* box)
{
    return host().host_database_request(host_fourcc("SZOM"), box, nullptr, nullptr);
}

GSErrCode open_parameters(host_param_owner& owner)
{
    return host().host_utility_request(host_fourcc("OPAR"), &owner, nullptr);
}

GSErrCode get_parameters(host_get_params& params)
{
    return host().host_utility_request(host_fourcc("GPAR"), &params, nullptr);
}

GSErrCode close_parameters()
{
    return host().host_utility_request(host_fourcc("CPAR"), nullptr, nullptr);
}

// The open_parameters, get_parameters and close_parameters calls use the same table entry; nothing
// here checks whether parameters are open.
GSErrCode change_parameter(host_change_param& change)
{
    return host().host_utility_request(host_fourcc("CHGP"), &change, nullptr);
}

// `phases` goes over as the address of a 16-bit value, while next_progress_phase passes a 32-bit
// maximum in the same slot. The slot does not show the width, so these parameter types must not be
// changed casually.
GSErrCode open_progress(const GS::UniString& title, std::int16_t phases)
{
    return host().host_interface_request(host_fourcc("IPWD"), const_cast<GS::UniString*>(&title), &phases);
}

GSErrCode next_progress_phase(const GS::UniString& text, std::int32_t maximum)
{
    return host().host_interface_request(host_fourcc("SPRP"), const_cast<GS::UniString*>(&text), &maximum);
}

GSErrCode advance_progress(std::int32_t increment)
{
    return host().host_interface_request(host_fourcc("IPRV"), &increment, nullptr);
}

GSErrCode close_progress()
{
    return host().host_interface_request(host_fourcc("CPWD"), nullptr, nullptr);
}

// The coordinate array is filled in place through a pointer to its first element; its type fixes
// the size at three doubles.
GSErrCode neig_coordinate(const host_neig& neig, double (&coordinate)[3])
{
    return host().host_utility_request(host_fourcc("NTOC"), const_cast<host_neig*>(&neig), coordinate);
}

// One entry serves both directions, with the flag choosing the code. `count` is passed as given
// and is not compared with what `heads` holds.
GSErrCode lock_elements(GSHandle heads, std::int32_t count, bool lock)
{
    return host().host_element_tool(heads, count, lock ? host_fourcc("LOCK") : host_fourcc("ULCK"), nullptr);
}

// Works without elements, hence the null handle and the count of 0. No wanted state is passed, so
// a caller that needs a particular one asks groups_suspended first.
GSErrCode toggle_groups_suspended()
{
    return host().host_element_tool(nullptr, 0, host_fourcc("SUSP"), nullptr);
}

GSErrCode current_layer_combination(std::int16_t& index)
{
    return host().host_environment_request(host_fourcc("GCLC"), &index, nullptr);
}

// The index is passed by reference as in current_layer_combination, so the host gets the address
// of the caller's own 16-bit variable and not of a copy.
GSErrCode set_layer_combination(std::int16_t& index)
{
    return host().host_environment_request(host_fourcc("CCLC"), &index, nullptr);
}

GSErrCode story_info(host_story_info& info)
{
    return host().host_environment_request(host_fourcc("GSTO"), &info, nullptr);
}

GSErrCode story_command(host_story_command& command)
{
    return host().host_environment_request(host_fourcc("CSTO"), &command, nullptr);
}

GSErrCode set_up_user_control(host_user_control& control)
{
    return host().host_interface_request(host_fourcc("SUCC"), &control, nullptr);
}

GSErrCode convert_picture(host_picture& source, host_picture& target)
{
    return host().host_utility_request(host_fourcc("CPIC"), &source, &target);
}

// Unlike in sharing_users, the handle is a reference and cannot be left out. The host receives the
// address of the caller's handle, and releasing what it then holds is not done here.
GSErrCode toolbox_items(std::int32_t& count, GSHandle& items)
{
    return host().host_environment_request(host_fourcc("GTBI"), &count, &items);
}
} // namespace Archi_frame::host_request
