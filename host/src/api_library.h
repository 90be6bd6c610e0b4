#pragma once
// The library-part operations of the interface table (api_library.cpp), for api_table.cpp.
#include <cstdint>

#include "host/api.h"
#include "host/api_library.h"

namespace vqhost::library_api
{
GSErrCode get_count(std::int32_t* count);
GSErrCode get(host_libpart* record);
GSErrCode get_details(std::int32_t index, host_libpart_details* details);
GSErrCode search(host_libpart* record, bool dirs_only);
GSErrCode get_params(std::int32_t index, double* a, double* b, std::int32_t* count, GSHandle* parameters);
GSErrCode get_section(std::int32_t index, const host_libpart_section* section, GSHandle* data,
                      GS::UniString* section_string);
GSErrCode get_section_list(std::int32_t index, std::int32_t* count, GSHandle* sections);
GSErrCode update_section(std::int32_t index, const host_libpart_section* section, GSHandle data,
                         const GS::UniString* section_string);
GSErrCode build_param_section(const host_libpart* record, GSHandle parameters, double a, double b,
                              GSHandle drawing_2d, GSHandle* section);
GSErrCode dispose_handle_array(GSHandle* parameters);
GSErrCode compare(const char* class_id, const char* part_id);
GSErrCode is_subtype(const char* part_id, const char* class_id);
// 'NTOC' of host_utility_request: par1 const host_neig* (an object's GUID, the hotspot number in
// in_index), par2 double[2] (filled): where that hotspot of the placed object lies.
GSErrCode neig_to_coordinate(void* par1, void* par2);
GSErrCode place_object(host_object_settings* settings, void* par2, void* par3);
} // namespace vqhost::library_api
