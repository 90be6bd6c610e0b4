#pragma once
// The bridge of the GDL extension: it finds the add-on already loaded beside the extension and
// forwards each data request of a script to the add-on's GDXEntryPoint, handing the result table
// back as values.
#include <cstdint>
#include <string>

#include "addon/labels/gdl_request.h"
#include "host/gdx_api.h"

namespace gdx
{
// The extension's own file, as the dynamic loader knows it; empty when it cannot be told.
std::string gdx_module_path();

// Entry 1: keeps the handle of "Vantrel Quillmarks.apx" in the extension's own folder when that
// module is loaded; loads nothing. Always 0.
GSErrCode gdx_locate_addon();
// Gives back the handle taken by gdx_locate_addon.
void gdx_forget_addon();
// Entries 0, 3, 4 and 5.
GSErrCode gdx_no_operation();
// Entry 2.
GSErrCode gdx_handle_request(void* reserved_1, const GS::UniString* name, const GS::UniString* parameter,
                             void* reserved_2, std::int32_t* count, gdx_value_array* values,
                             gdx_string_array* strings);

// The two dimensions that lead the answer of the category-notes requests, as number values.
void gdx_append_dimensions(gdx_value_array& values, std::int32_t rows, std::int32_t columns);
// Every cell, row by row, as string values; rows are taken `columns` cells wide (a shorter row is
// filled with empty texts, a longer one cut), so that the count written matches what follows.
void gdx_append_table_values(const gdl_result_table& table, std::size_t columns, gdx_value_array& values,
                             gdx_string_array& strings);
} // namespace gdx
