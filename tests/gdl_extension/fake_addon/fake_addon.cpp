// A stand-in for the add-on module, built as "Vantrel Quillmarks.apx" in a folder of its own, whose
// GDXEntryPoint answers as the test tells it: with a given table and code, or by raising.
#include <cstdint>
#include <stdexcept>

#include "addon/labels/gdl_request.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
gdl_result_table next_table;
std::int16_t next_code = 0;
bool raise_next = false;
std::string last_name;
std::string last_parameter;
} // namespace

FAKE_EXPORT void fake_answer(const gdl_result_table* table, std::int16_t code, bool raise)
{
    next_table = table != nullptr ? *table : gdl_result_table{};
    next_code = code;
    raise_next = raise;
}

FAKE_EXPORT const char* fake_last_name()
{
    return last_name.c_str();
}

FAKE_EXPORT const char* fake_last_parameter()
{
    return last_parameter.c_str();
}

FAKE_EXPORT std::int16_t GDXEntryPoint(const char* name, const gdl_request* request, gdl_result_table* result)
{
    last_name = name != nullptr ? name : "";
    last_parameter = request != nullptr ? request->parameter : "";
    *result = next_table;
    if (raise_next)
        throw std::runtime_error("the notes could not be loaded");
    return next_code;
}
