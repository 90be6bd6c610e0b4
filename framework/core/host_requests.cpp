#include "framework/core/host_requests.h"

#include "framework/core/host_binding.h"

namespace Archi_frame::host_request
{
GSErrCode project_info(host_project_info& info)
{
    return host().host_environment_request(host_fourcc("PROJ"), &info, nullptr);
}

GSErrCode sharing_users(std::int32_t& count, GSHandle* users)
{
    return host().host_environment_request(host_fourcc("SHAR"), &count, users);
}

GSErrCode view_options(host_view_options& options, std::int32_t& attribute)
{
    return host().host_environment_request(host_fourcc("GDOP"), &options, &attribute);
}

GSErrCode change_view_options(host_view_options& options, std::int32_t& attribute)
{
    return host().host_environment_request(host_fourcc("CDOP"), &options, &attribute);
}

GSErrCode groups_suspended(bool& suspended)
{
    return host().host_environment_request(host_fourcc("ISSG"), &suspended, nullptr);
}

GSErrCode menu_item_flags(const host_menu_item_ref& item, std::int32_t& flags)
{
    return host().host_interface_request(host_fourcc("GMIF"), const_cast<host_menu_item_ref*>(&item), &flags);
}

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
} // namespace Archi_frame::host_request
