#pragma once
// The element-type name table (the framework's names of host element types) and the record of one
// component of an element as its components listing gives it.
#include <cstdint>
#include <string>

#include "framework/model/type_name_entry.h"
#include "host/api.h"

namespace Archi_frame
{
// The names of element types, ending with the row {0, ""}.
extern const type_name_entry element_type_table[];
// The id of the first row whose name equals `name` when both are upper-cased; 0 when none does.
std::int32_t element_type_id_from_name(const std::string& name);
// The name of the first row with the id; "" when none (also for 0).
std::string element_type_name(std::int32_t type_id);

struct element_component_record
{
    std::int32_t element_type = 0;
    host_guid element_guid{};
    std::int32_t list_item = 0; // the listing record's field at 8
    std::int32_t list_set = 0;  // the listing record's field at 4
    std::string text_1, text_2, text_3, text_4, text_5;
    double quantity = 0.0;
};
} // namespace Archi_frame
