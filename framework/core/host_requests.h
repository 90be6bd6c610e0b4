#pragma once
// One typed call per four-character request the framework's core sends to the host, so that each
// request's code and the types of its two parameters stand in one place.
#include <cstdint>

#include "GS/types.h"
#include "GS/unistring.h"
#include "host/api.h"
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
// HOST_ERR_CANCEL when the user asked the progress window to stop.
[[nodiscard]] GSErrCode progress_cancel_state(); // 'CANC'

// ---- utility, database and automation
[[nodiscard]] GSErrCode element_type_of(const host_neig& neig, std::int32_t& type_id); // 'NTOE'
[[nodiscard]] GSErrCode set_view_settings(bool on);                                    // 'STVS'
[[nodiscard]] GSErrCode current_database(host_database_info& database);                // 'GDAT'
[[nodiscard]] GSErrCode current_window(host_database_info& window);                    // 'GWIN'
[[nodiscard]] GSErrCode print_front_window(const host_print_record& record);           // 'PRNT'
} // namespace Archi_frame::host_request
