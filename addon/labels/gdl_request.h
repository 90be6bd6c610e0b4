#pragma once
// The GDL request protocol shared by the add-on and its GDL extension: the request record the
// extension hands over (an integer, the request's parameter text and a nested table), the result
// table the answer fills, the request names and the return codes. Both modules are built together
// from this one header, so the records cross the module boundary as they are.
#include <cstdint>
#include <string>
#include <vector>

#include "GS/unistring.h"

struct gdl_request
{
    std::int32_t value = 0;
    std::string parameter; // narrow text in the host's ANSI code page
    std::vector<std::vector<GS::UniString>> table;
};

using gdl_result_table = std::vector<std::vector<GS::UniString>>;

namespace gdl_protocol
{
constexpr const char* categories = "CATEGORIES";
constexpr const char* category_notes = "CATEGORY NOTES";
constexpr const char* category_notes_full = "CATEGORY NOTES FULL";
constexpr const char* guid_description = "GUID DESCRIPTION";
constexpr const char* key_description = "KEY DESCRIPTION";

constexpr std::int16_t understood = 0;
constexpr std::int16_t unknown_request = -7003;
// The add-on could not answer (it raised while answering): the table stays empty.
constexpr std::int16_t failed = -1;

// The add-on's export and the module the extension finds it in.
constexpr const char* entry_point_name = "GDXEntryPoint";
constexpr const char* addon_file_name = "Vantrel Quillmarks.apx";
using entry_point_fn = std::int16_t (*)(const char* name, const gdl_request* request,
                                        gdl_result_table* result);
} // namespace gdl_protocol
