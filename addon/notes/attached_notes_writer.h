#pragma once
// Storing the attached-notes data of a notes list on its target: an element, an attribute or the
// default settings of an element tool. Every writer of the add-on goes through these so that the
// record (version, sign, flags) and the entries are the same everywhere.
#include "GS/types.h"
#include "addon/notes/attached_notes.h"
#include "host/api_elements.h"

struct host_attribute_head;

namespace attached_notes
{
// The user-data record for the notes of `list` written for `kind`: version 2, the platform sign,
// the target's flags and a new handle holding exactly the entries (plus the extra byte when
// asked). The caller owns the handle: free it with free_record.
host_user_data make_record(notes_list& list, target kind, bool extra_byte);
void free_record(host_user_data& record);

// Each stores the record with the host's user-data call of its target and answers the host's
// result; the working handle is freed on every path.
GSErrCode write_to_element(const host_element_head& head, notes_list& list);
GSErrCode write_to_attribute(const host_attribute_head& head, notes_list& list);
// `defaults` names the tool's default settings (its type id and variation, no GUID).
GSErrCode write_to_tool_defaults(const host_element_head& defaults, notes_list& list, bool extra_byte);
} // namespace attached_notes
