#pragma once
// A GDL request as the extension hands it over: an integer, the request's parameter text and a
// nested table; and the result table the answer fills.
#include <cstdint>
#include <vector>

#include "GS/unistring.h"

struct gdl_request
{
    std::int32_t value = 0;
    GS::UniString parameter;
    std::vector<std::vector<GS::UniString>> table;
};

using gdl_result_table = std::vector<std::vector<GS::UniString>>;
