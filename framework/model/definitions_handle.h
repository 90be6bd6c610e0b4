#pragma once
// One list handle of an attribute's extended definitions (composite skins, layer-combination
// entries), read from the host, locked while it is read and released with the object.
#include <cstddef>
#include <cstdint>

#include "host/api_attributes.h"

namespace Archi_frame
{
class definitions_handle
{
  public:
    // Reads the definitions of the attribute and keeps the handle of `slot`; every other handle the
    // host delivered is released at once.
    definitions_handle(std::int32_t type_id, std::int16_t index, std::size_t slot);
    ~definitions_handle();
    definitions_handle(const definitions_handle&) = delete;
    definitions_handle& operator=(const definitions_handle&) = delete;

    // The first `count` records of the handle; null when the host answered an error, delivered no
    // handle, or the handle holds fewer than `count` records (a record's count is not trusted). A negative
    // count reads as none.
    template <typename Record> const Record* records(std::int32_t count) const
    {
        if (!holds(count, sizeof(Record)))
            return nullptr;
        return reinterpret_cast<const Record*>(*handle);
    }

  private:
    bool holds(std::int32_t count, std::size_t record_size) const;

    GSHandle handle = nullptr;
};
} // namespace Archi_frame
