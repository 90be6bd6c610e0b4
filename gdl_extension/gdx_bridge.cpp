#include "gdl_extension/gdx_bridge.h"

#include <dlfcn.h>

#include <cstring>
#include <limits>

namespace gdx
{
namespace
{
// The add-on's module handle: null until located, and when it is not loaded.
void* addon_module = nullptr;
// The one request record: its integer stays 0 and its table empty; only the parameter changes.
gdl_request request_record;

gdx_value number_value(std::int32_t number)
{
    gdx_value v{};
    v.value = number;
    v.kind = GDX_VALUE_NUMBER;
    v.is_number = 1;
    return v;
}

gdx_value string_value(std::int32_t index)
{
    gdx_value v{};
    v.value = index;
    v.kind = GDX_VALUE_STRING;
    v.is_number = 0;
    return v;
}

// The two requests whose answers lead with their dimensions.
bool leads_with_dimensions(const GS::UniString& name)
{
    return name.IsEqual(GS::UniString(gdl_protocol::category_notes), true) ||
           name.IsEqual(GS::UniString(gdl_protocol::category_notes_full), true);
}

// Asks the add-on; a non-zero code when it cannot be reached or does not answer. Nothing it raises
// passes on to the host's drawing: the table is then dropped and the code is not 0.
std::int16_t ask_addon(const std::string& name, gdl_result_table& table)
{
    if (addon_module == nullptr)
        return gdl_protocol::failed;
    auto entry =
        reinterpret_cast<gdl_protocol::entry_point_fn>(dlsym(addon_module, gdl_protocol::entry_point_name));
    if (entry == nullptr)
        return gdl_protocol::failed;
    try
    {
        return entry(name.c_str(), &request_record, &table);
    }
    catch (...)
    {
        table.clear();
        return gdl_protocol::failed;
    }
}
} // namespace

std::string gdx_module_path()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&gdx_module_path), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

GSErrCode gdx_locate_addon()
{
    gdx_forget_addon();
    const std::string own = gdx_module_path();
    const std::size_t slash = own.rfind('/');
    if (slash == std::string::npos)
        return NoError;
    const std::string path = own.substr(0, slash + 1) + gdl_protocol::addon_file_name;
    // RTLD_NOLOAD: only a module already loaded from that file is answered.
    addon_module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    return NoError;
}

void gdx_forget_addon()
{
    if (addon_module != nullptr)
        dlclose(addon_module);
    addon_module = nullptr;
}

GSErrCode gdx_no_operation()
{
    return NoError;
}

void gdx_append_dimensions(gdx_value_array& values, std::int32_t rows, std::int32_t columns)
{
    values.push_back(number_value(rows));
    values.push_back(number_value(columns));
}

void gdx_append_table_values(const gdl_result_table& table, std::size_t columns, gdx_value_array& values,
                             gdx_string_array& strings)
{
    // The k-th cell of the table is string k of the answer.
    std::int32_t k = 0;
    for (const std::vector<GS::UniString>& row : table)
        for (std::size_t c = 0; c < columns; ++c)
        {
            values.push_back(string_value(k++));
            strings.push_back(c < row.size() ? row[c] : GS::UniString());
        }
}

GSErrCode gdx_handle_request(void*, const GS::UniString* name, const GS::UniString* parameter, void*,
                             std::int32_t* count, gdx_value_array* values, gdx_string_array* strings)
{
    if (count == nullptr)
        return NoError;
    // A request that gets no answer gives the script no values.
    *count = 0;
    if (name == nullptr || values == nullptr || strings == nullptr)
        return NoError;
    const std::size_t values_before = values->size();
    const std::size_t strings_before = strings->size();
    try
    {
        request_record.parameter = parameter != nullptr ? parameter->ToCStr() : std::string();
        gdl_result_table table;
        if (ask_addon(name->ToCStr(), table) != gdl_protocol::understood)
            return NoError;
        const std::size_t rows = table.size();
        const std::size_t columns = rows > 0 ? table.front().size() : 0;
        const bool dimensions = leads_with_dimensions(*name);
        const std::size_t lead = dimensions ? 2 : 0;
        // The count and the string indexes are 32-bit: a larger answer is not handed on.
        constexpr auto limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
        if (columns != 0 && rows > (limit - lead) / columns)
            return NoError;
        const std::size_t total = rows * columns + lead;
        values->reserve(values->size() + total);
        strings->reserve(strings->size() + rows * columns);
        if (dimensions)
            gdx_append_dimensions(*values, static_cast<std::int32_t>(rows),
                                  static_cast<std::int32_t>(columns));
        gdx_append_table_values(table, columns, *values, *strings);
        *count = static_cast<std::int32_t>(total);
    }
    catch (...)
    {
        // Out of memory while handing the answer on: the script gets nothing rather than the host
        // an exception in its drawing.
        values->resize(values_before);
        strings->resize(strings_before);
        *count = 0;
    }
    return NoError;
}
} // namespace gdx
