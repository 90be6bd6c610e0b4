#pragma once
// Places a notes label of the stand-in's label part in the current database, with parameters of
// the part's defaults changed by name, for tests of code that reads and rewrites placed labels.
#include <vector>

#include "host/elements.h"
#include "host/library_parts.h"
#include "host/quillmark_parts.h"

// The label's head; `library_index` is the label part's index in the loaded libraries.
inline host_element_head place_notes_label(std::int32_t library_index,
                                           const std::vector<vqhost::stored_parameter>& changes,
                                           host_label_record* settings = nullptr)
{
    std::vector<vqhost::stored_parameter> params = vqhost::quillmark_label_part().parameters;
    for (const vqhost::stored_parameter& c : changes)
        for (vqhost::stored_parameter& p : params)
            if (p.name == c.name)
                p = c;
    host_element_memo memo{};
    memo.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
    const vqhost::stored_memo stored = vqhost::store_memo(memo);
    vqhost::dispose_memo(memo);

    host_element record{};
    auto& l = reinterpret_cast<host_label_record&>(record);
    if (settings != nullptr)
        l = *settings;
    l.head.type_id = 16;
    l.head.has_memo = 1;
    l.kind = HOST_LABEL_SYMBOL;
    l.library_index = library_index;
    vqhost::elements().place(record, stored);
    return record.head;
}
