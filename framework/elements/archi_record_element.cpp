/*
 * Moves a wrapper's record copy and memo data between the framework and the host. Store and create
 * first obtain a memo, then widen the kind's record into a zeroed full host record, hand both to
 * the element, copy the leading bytes back and dispose any memo they built themselves. Reload only
 * brings the record and head back and touches no memo. The small helpers at the top encode
 * attribute values and fixed-size texts in record fields.
 */
#include "framework/elements/archi_record_element.h"

#include <algorithm>
#include <cstring>

#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/library/archi_spec_cache.h"
#include "framework/model/archi_attribute.h"

namespace Archi_frame
{
namespace record_steps
{
bool own_or_host_memo(Archi_element& element, Archi_memo& part, host_element_memo& memo)
{
    memo = host_element_memo{};
    if (part.write_to_host_memo(memo))
        return true;
    // Whatever the failed write already put into the memo would leak under the host's memo.
    dispose_memo(memo);
    memo = host_element_memo{};
    // Loaded data that cannot be written must not be replaced by the host's old memo, and an
    // element that is not in the host has no memo there.
    if (part.is_loaded() || element.get_index() == 0)
        return false;
    if (element.get_memo(memo))
        return true;
    // A failed read may still have left handles in the memo, so it is emptied before the caller
    // gets false and skips its own disposal.
    dispose_memo(memo);
    memo = host_element_memo{};
    return false;
}

void dispose_memo(host_element_memo& memo)
{
    host().host_element_memo_dispose(&memo);
}

void set_fields(Archi_element& element, std::int16_t value, std::initializer_list<std::int16_t*> fields)
{
    for (std::int16_t* field : fields)
        *field = value;
    element.set_modified();
}

bool any_field(std::int16_t value, std::initializer_list<std::int16_t> fields)
{
    return std::find(fields.begin(), fields.end(), value) != fields.end();
}

std::string short_text(const char (&field)[16])
{
    // The scan stops after 15 bytes, so a field without a terminator is still read within its
    // bounds.
    return std::string(field, strnlen(field, sizeof field - 1));
}

void set_short_text(char (&field)[16], const std::string& text)
{
    // Zeroing first removes the tail of a longer former text and supplies the terminator: a text
    // of 20 bytes keeps its first 15, and the 16th stays zero.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), sizeof field - 1));
}

Archi_attribute* fill_or_composite_attribute(std::int16_t field)
{
    project_services* project = current_project();
    if (project == nullptr || project->get_spec_cache() == nullptr)
        return nullptr;
    // The sign selects the kind of attribute: -7 looks up composite 7, while 7 looks up fill 7.
    if (field < 0)
        return project->get_spec_cache()->cached_attribute(static_cast<std::int16_t>(-field),
                                                           HOST_ATTR_COMPOSITE);
    return project->get_spec_cache()->cached_attribute(field, HOST_ATTR_FILL);
}

namespace
{
host_element full_record_of(const void* record, std::size_t size)
{
    host_element full{};
    std::memcpy(static_cast<void*>(&full), record, size);
    return full;
}
} // namespace

bool store_record(Archi_element& element, Archi_memo* part, void* record, std::size_t size,
                  const host_element* templ, host_element_memo* memo, const std::function<bool()>& sends_memo)
{
    // A wrapper without memo data passes none, whatever it was given.
    if (part == nullptr)
        memo = nullptr;
    host_element_memo own{};
    // Only a memo built here is disposed here; one passed in stays the caller's.
    const bool fresh = memo == nullptr && part != nullptr;
    if (fresh)
    {
        if (!own_or_host_memo(element, *part, own))
            return false;
        memo = &own;
    }
    // The record is widened only after the memo was written, because that step may change the
    // counts in it.
    host_element full = full_record_of(record, size);
    const bool send = !sends_memo || sends_memo();
    // Without a template the full record serves as its own.
    const bool done = element.write_to_host(full, templ != nullptr ? templ : &full, send ? memo : nullptr);
    std::memcpy(record, static_cast<const void*>(&full), size);
    if (fresh)
        dispose_memo(own);
    return done;
}

bool create_record(Archi_element& element, Archi_memo* part, void* record, std::size_t size,
                   Archi_drawing* drawing, const std::function<bool()>& sends_memo)
{
    host_element_memo own{};
    if (part != nullptr && !own_or_host_memo(element, *part, own))
        return false;
    host_element full = full_record_of(record, size);
    const bool send = part != nullptr && (!sends_memo || sends_memo());
    const bool done = element.create_in_host(full, send ? &own : nullptr, drawing);
    // The copy back does not depend on the answer, so the wrapper holds whatever the call left in
    // the full record.
    std::memcpy(record, static_cast<const void*>(&full), size);
    // Disposal depends on the part, not on `send`: a memo that was built but held back must be
    // freed too.
    if (part != nullptr)
        dispose_memo(own);
    return done;
}

bool reload_record(Archi_element& element, void* record, std::size_t size)
{
    host_element full;
    if (!element.reload(full))
        return false;
    std::memcpy(record, static_cast<const void*>(&full), size);
    element.set_head(full.head);
    return true;
}
} // namespace record_steps
} // namespace Archi_frame
