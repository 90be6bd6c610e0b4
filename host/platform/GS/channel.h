#pragma once
// The base library's input channel: a source of bytes read from its start onwards. The file-type
// manager hands one over a file to the recognisers of file types.
#include <cstdint>

#include "GS/types.h"

namespace GS
{
class IChannel
{
  public:
    virtual ~IChannel() = default;
    // Reads up to `count` bytes at the current position; `bytes_read` (when given) receives how many
    // came. Reaching the end of the data is not an error: fewer bytes, or none, come and the answer
    // is NoError. Any other failure answers its error code.
    virtual GSErrCode ReadBin(char* buffer, std::int32_t count, std::int32_t* bytes_read = nullptr) = 0;
};
} // namespace GS
