#include "addon/labels/gdl_request_handler.h"

#include <string>

#include "framework/core/string_utils.h"

std::int16_t gdl_request_handler::dispatch(const char* name, gdl_request request, gdl_result_table* result)
{
    const std::string upper = Archi_frame::convert_to_upper(Archi_frame::make_string(name ? name : ""));
    (void)request;
    (void)result;
    (void)notes;
    // The requests are answered from the notes database once it exists; until then they answer
    // an empty table.
    if (upper == "CATEGORIES" || upper == "CATEGORY NOTES" || upper == "CATEGORY NOTES FULL" ||
        upper == "GUID DESCRIPTION" || upper == "KEY DESCRIPTION")
        return 0;
    return unknown_request;
}
