/*
 * Keeps an owner GUID in an element's user data and reads it back. Data of the current version or
 * later hold the GUID's bytes, while older data hold a reference in their first byte that the host
 * has to convert. The reader stores a converted GUID through the setter, so that later reads need
 * no conversion. The data handles are freed by hand on both paths.
 */
#include "addon/labels/label_owner.h"

#include <cstring>

#include "GS/memory.h"
#include "framework/core/host_binding.h"
#include "framework/model/archi_element.h"
#include "host/api_labels.h"
#include "host/api_views.h"

using Archi_frame::host;

namespace label_owner
{
namespace
{
// The user data read from the host, freed with the holder.
struct read_data
{
    Archi_frame::element_user_data data;
    ~read_data()
    {
        GSHandle handle = data.get_data();
        if (handle != nullptr)
            BMKillHandle(&handle);
    }
};
} // namespace

bool set_label_owner_guid(const Archi_frame::Archi_element& label, const host_guid& owner)
{
    GSHandle bytes = BMAllocateHandle(sizeof owner, 0, 0);
    if (bytes == nullptr)
        return false;
    std::memcpy(*bytes, &owner, sizeof owner);
    Archi_frame::element_user_data data(version);
    data.set_flags(0);
    const bool copied = data.set_data(bytes, sizeof owner);
    // Freed whether or not the data took the bytes; the handle that `data` holds itself is freed
    // separately below.
    BMKillHandle(&bytes);
    bool stored = false;
    if (copied)
        stored = label.set_user_data(data);
    GSHandle own = data.get_data();
    if (own != nullptr)
        BMKillHandle(&own);
    return stored;
}

host_guid get_label_owner_guid(const Archi_frame::Archi_element& label)
{
    // Starts as the null GUID, which is what the early returns answer.
    host_guid owner{};
    read_data read;
    if (!label.get_user_data(read.data) || read.data.get_data() == nullptr)
        return owner;
    GSHandle bytes = read.data.get_data();
    const std::int64_t size = BMGetHandleSize(bytes);
    if (read.data.get_version() >= version)
    {
        // Data shorter than a GUID name no owner: reading on would run past them.
        if (size >= static_cast<std::int64_t>(sizeof owner))
            std::memcpy(&owner, *bytes, sizeof owner);
        return owner;
    }
    // The old form needs just one byte, so only empty data are turned down.
    if (size < 1)
        return owner;
    // The old reference is converted together with the id of the current database, so that id is
    // fetched first.
    host_database_info current{};
    if (host().host_database_request(host_fourcc("GDAT"), &current, nullptr, nullptr) != NoError)
        return owner;
    host_reference_conversion conversion{};
    conversion.reference = static_cast<std::int8_t>((*bytes)[0]);
    conversion.database = current.database_id;
    if (host().host_utility_request(host_fourcc("RFGU"), &conversion, nullptr) != NoError)
        return owner;
    // The answer does not depend on the store that follows: if that fails, the caller still gets
    // the GUID.
    owner = conversion.guid;
    // Converted once: from now on the label keeps the GUID itself.
    set_label_owner_guid(label, owner);
    return owner;
}
} // namespace label_owner
