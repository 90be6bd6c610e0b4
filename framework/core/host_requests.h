#pragma once
// One typed call per four-character request the framework and the add-on send to the host, so that
// each request's code and the types of its parameters stand in one place.
#include <cstdint>

#include "GS/types.h"
#include "GS/unistring.h"
#include "host/api.h"
#include "host/api_attributes.h"
#include "host/api_dialogs.h"
#include "host/api_elements.h"
#include "host/api_teamwork.h"
#include "host/api_views.h"

namespace Archi_frame::host_request
{
// ---- environment
[[nodiscard]] GSErrCode project_info(host_project_info& info);                                    // 'PROJ'
[[nodiscard]] GSErrCode sharing_users(std::int32_t& count, GSHandle* users);                      // 'SHAR'
[[nodiscard]] GSErrCode view_options(host_view_options& options, std::int32_t& attribute);        // 'GDOP'
[[nodiscard]] GSErrCode change_view_options(host_view_options& options, std::int32_t& attribute); // 'CDOP'
[[nodiscard]] GSErrCode groups_suspended(bool& suspended);                                        // 'ISSG'

// ---- interface
[[nodiscard]] GSErrCode menu_item_flags(const host_menu_item_ref& item, std::int32_t& flags);    // 'GMIF'
[[nodiscard]] GSErrCode set_menu_item_flags(const host_menu_item_ref& item, std::int32_t flags); // 'SMIF'
[[nodiscard]] GSErrCode menu_item_text(const host_menu_item_ref& item, GS::UniString& text);     // 'GMIT'
[[nodiscard]] GSErrCode set_menu_item_text(const host_menu_item_ref& item,
                                           const GS::UniString& text); // 'SMIT'
// The process window: open, next phase, advance, close.
[[nodiscard]] GSErrCode open_progress(const GS::UniString& title, std::int16_t phases);       // 'IPWD'
[[nodiscard]] GSErrCode next_progress_phase(const GS::UniString& text, std::int32_t maximum); // 'SPRP'
[[nodiscard]] GSErrCode advance_progress(std::int32_t increment);                             // 'IPRV'
[[nodiscard]] GSErrCode close_progress();                                                     // 'CPWD'
// HOST_ERR_CANCEL when the user asked the progress window to stop.
[[nodiscard]] GSErrCode progress_cancel_state(); // 'CANC'

// ---- utility, database and automation
[[nodiscard]] GSErrCode element_type_of(const host_neig& neig, std::int32_t& type_id); // 'NTOE'
[[nodiscard]] GSErrCode set_view_settings(bool on);                                    // 'STVS'
[[nodiscard]] GSErrCode current_database(host_database_info& database);                // 'GDAT'
[[nodiscard]] GSErrCode current_window(host_database_info& window);                    // 'GWIN'
[[nodiscard]] GSErrCode print_front_window(const host_print_record& record);           // 'PRNT'

// ---- databases and windows
[[nodiscard]] GSErrCode set_current_database(host_database_info& database); // 'CDAT'
[[nodiscard]] GSErrCode set_current_window(host_database_info& window);     // 'CHWD'
[[nodiscard]] GSErrCode database_info(host_database_info& database);        // 'GDBI'
[[nodiscard]] GSErrCode new_database(host_database_info& database);         // 'NDAT'
[[nodiscard]] GSErrCode delete_database(host_database_info& database);      // 'DDAT'
// The ids of the databases of one kind ('GWDI', 'GLDI', ...) in a pointer block the caller frees.
[[nodiscard]] GSErrCode list_databases(const char (&selector)[5], GSPtr& ids);
[[nodiscard]] GSErrCode database_scale(double& scale);       // 'GSCL'
[[nodiscard]] GSErrCode rebuild_database();                  // 'RBDB'
[[nodiscard]] GSErrCode rebuild_window(std::int32_t& value); // 'RBLD'
[[nodiscard]] GSErrCode redraw_window();                     // 'DOOM'
[[nodiscard]] GSErrCode zoom(double (&box)[4]);              // 'GZOM'
// A null box resets the zoom.
[[nodiscard]] GSErrCode set_zoom(double* box); // 'SZOM'

// ---- elements and library-part parameters
[[nodiscard]] GSErrCode open_parameters(host_param_owner& owner); // 'OPAR'
[[nodiscard]] GSErrCode get_parameters(host_get_params& params);  // 'GPAR'
[[nodiscard]] GSErrCode close_parameters();
[[nodiscard]] GSErrCode change_parameter(host_change_param& change);                     // 'CHGP' // 'CPAR'
[[nodiscard]] GSErrCode neig_coordinate(const host_neig& neig, double (&coordinate)[3]); // 'NTOC'
// 'LOCK' and 'ULCK' of the elements in `heads`, a handle of element heads.
[[nodiscard]] GSErrCode lock_elements(GSHandle heads, std::int32_t count, bool lock);
[[nodiscard]] GSErrCode toggle_groups_suspended(); // 'SUSP'

// ---- attributes and stories
[[nodiscard]] GSErrCode current_layer_combination(std::int16_t& index); // 'GCLC'
[[nodiscard]] GSErrCode set_layer_combination(std::int16_t& index);     // 'CCLC'
[[nodiscard]] GSErrCode story_info(host_story_info& info);              // 'GSTO'
[[nodiscard]] GSErrCode story_command(host_story_command& command);     // 'CSTO'

// ---- dialogs and the toolbox
[[nodiscard]] GSErrCode set_up_user_control(host_user_control& control);             // 'SUCC'
[[nodiscard]] GSErrCode convert_picture(host_picture& source, host_picture& target); // 'CPIC'
[[nodiscard]] GSErrCode toolbox_items(std::int32_t& count, GSHandle& items);         // 'GTBI'

// ---- placed drawings
// The link of the placed drawing of the GUID; the receiver releases the record's location and
// block whatever the answer.
[[nodiscard]] GSErrCode drawing_link(const host_guid& drawing, host_drawing_link& link); // 'GDLN'
} // namespace Archi_frame::host_request
