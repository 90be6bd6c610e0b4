/*
 * Wraps an encoded notes list in a user-data record and hands it to the host. The three write
 * functions differ in target kind and host call; they share make_record to build the record and
 * owned_record to free its handle.
 */
#include "addon/notes/attached_notes_writer.h"

#include "GS/memory.h"
#include "addon/notes/notes_list.h"
#include "framework/core/host_binding.h"
#include "host/api_attributes.h"

using Archi_frame::host;

namespace attached_notes
{
host_user_data make_record(notes_list& list, target kind, bool extra_byte)
{
    host_user_data record{};
    record.version = record_version;
    record.platform_sign = platform_sign;
    record.flags = static_cast<std::int32_t>(kind == target::attribute ? attribute_flags : element_flags);
    record.reserved = 0;
    record.data = make_handle(encode(list, kind, extra_byte));
    return record;
}

void free_record(host_user_data& record)
{
    if (record.data != nullptr)
        BMKillHandle(&record.data);
    // Cleared so that a second call on the same record finds nothing to free.
    record.data = nullptr;
}

namespace
{
// The destructor runs after the host call has answered, so the handle stays valid while the host
// reads it.
struct owned_record
{
    host_user_data record;
    ~owned_record() { free_record(record); }
};
} // namespace

GSErrCode write_to_element(const host_element_head& head, notes_list& list)
{
    owned_record r{make_record(list, target::element, false)};
    return host().host_element_set_user_data(&head, &r.record);
}

GSErrCode write_to_attribute(const host_attribute_head& head, notes_list& list)
{
    owned_record r{make_record(list, target::attribute, false)};
    return host().host_attribute_set_user_data(&head, &r.record);
}

GSErrCode write_to_tool_defaults(const host_element_head& defaults, notes_list& list, bool extra_byte)
{
    owned_record r{make_record(list, target::tool_defaults, extra_byte)};
    return host().host_element_set_user_data(&defaults, &r.record);
}
} // namespace attached_notes
