/*
 * Declares free functions that carry out element, selection, listing, link and teamwork calls and
 * report their outcome mostly as a GSErrCode. Data passes through caller-supplied records,
 * pointers and handles, so the signatures themselves hold no state. Four shared request calls are
 * split by a numeric code: a bool predicate tells whether the code belongs here, and a matching
 * function then carries it out. bind connects the set to a host_function_table.
 */
#pragma once
// The element interface calls and the element database's requests, for the table in api_table.cpp.
#include <cstdint>

#include "host/api.h"
#include "host/api_elements.h"

namespace vqhost::element_api
{
// The record is the only parameter, so whatever identifies the element has to be in it before the
// call, and the result comes back through the same record.
GSErrCode element_get(host_element* element);
GSErrCode element_get_memo(const host_guid* guid, host_element_memo* memo, std::uint32_t mask);
GSErrCode element_get_defaults(host_element* element, host_element_memo* memo);
GSErrCode element_change_defaults(host_element* element, host_element_memo* memo, const host_element* mask);
GSErrCode element_create(host_element* element, host_element_memo* memo);
GSErrCode element_create_linked(host_element* element, host_element_memo* memo, std::int32_t count,
                                host_sub_element* entries);
// Two separate masks apply: mask is a whole host_element, while memo_mask is a 32-bit value for
// the memo. Setting one does not set the other.
GSErrCode element_change(host_element* element, const host_element* mask, host_element_memo* memo,
                         std::uint32_t memo_mask, bool with_delete);
// Here heads is a plain pointer to const records, unlike the GSHandle that element_delete takes,
// so the two arguments are not interchangeable even though both come with a count.
GSErrCode element_change_parameters(const host_element_head* heads, std::int32_t count,
                                    const host_element* templ, const host_element_memo* memo,
                                    const host_element* mask);
GSErrCode element_delete(GSHandle heads, std::int32_t count);
// Returns a bool rather than a GSErrCode, so a caller cannot tell a failure from an ordinary
// false.
bool element_filter(const host_guid* guid, std::uint32_t flags, std::uint32_t variation);
GSErrCode element_query_112(std::int32_t type_id, std::int32_t* count);
GSErrCode element_get_list(std::int32_t type_id, host_guid_list* list);
GSErrCode element_select(GSHandle neigs, std::int32_t count, bool add);
GSErrCode selection_get(host_selection_info* info, GSHandle* neigs);
GSErrCode element_set_user_data(const host_element_head* head, const host_user_data* data);
GSErrCode element_get_user_data(const host_element_head* head, host_user_data* data, std::int32_t flags);
GSErrCode element_clear_user_data(const host_element_head* head);
GSErrCode element_observer_attach(const host_element_head* head, std::int32_t flags);
GSErrCode element_observer_detach(const host_element_head* head, std::int32_t flags_a, std::int32_t flags_b);
// Takes a pointer to the handle, which lets the call replace the caller's handle variable; the
// number of entries travels separately through count.
GSErrCode element_observer_list(GSHandle* heads, std::int32_t* count);
GSErrCode element_edit(GSHandle neigs, std::int32_t count, const host_edit_params* edit);
GSErrCode element_get_components(std::int32_t type_id, std::int32_t index, GSHandle* refs,
                                 std::int32_t* count);
GSErrCode listdata_get(host_listing_record* record);
GSErrCode listdata_get_local(std::int32_t library_index, std::int32_t type_id, std::int32_t index,
                             host_listing_record* record);
GSErrCode element_memo_dispose(host_element_memo* memo);
GSErrCode element_link(const host_guid* from, const host_guid* to);
GSErrCode element_get_links(const host_guid* from, host_guid_list* list);
GSErrCode teamwork_reserve_elements(const host_guid_list* list, host_element_conflicts* conflicts);
GSErrCode teamwork_release_elements(const host_guid_list* list);
GSErrCode database_request_cdrs(double scale);
GSErrCode report_write(const char* text, std::int32_t show);

// Selectors of the shared request calls that the element database answers.
// host_database_request: 'CDAT', 'GSCL', 'CDRS', 'RBDB', 'GZOM', 'SZOM' and the database lists.
bool is_database_selector(std::uint32_t selector);
// The three pointers are untyped and their meaning depends on selector, so the compiler cannot
// catch a wrong argument type; caller and handler must agree for each code.
GSErrCode database_request(std::uint32_t selector, void* par1, void* par2, void* par3);
// host_automation_request: 'CHWD', 'RBLD', 'DOOM'.
bool is_automation_selector(std::uint32_t selector);
GSErrCode automation_request(std::uint32_t selector, void* par1, void* par2);
// host_element_tool: 'LOCK', 'ULCK'.
bool is_element_tool_command(std::uint32_t command);
GSErrCode element_tool(GSHandle heads, std::int32_t count, std::uint32_t command, void* par);
// host_utility_request: 'OPAR', 'GPAR', 'CHGP', 'CPAR'.
bool is_parameter_selector(std::uint32_t selector);
GSErrCode parameter_request(std::uint32_t selector, void* par1, void* par2);
} // namespace vqhost::element_api

namespace vqhost::element_api
{
// Puts the element calls into the function table.
void bind(host_function_table& table);
} // namespace vqhost::element_api
