#pragma once
// The base library's exception types: the general one, out of memory and an illegal index.
#include <exception>

#include "host/export.h"

namespace GS
{
class VQHOST_API Exception : public std::exception
{
  public:
    const char* what() const noexcept override { return "GS::Exception"; }
};

// Raised by the memory manager's array allocation when memory runs out.
class VQHOST_API OutOfMemoryException : public Exception
{
  public:
    const char* what() const noexcept override { return "out of memory"; }
};

// Raised by the 1-based arrays for an index outside 1 to the size.
class VQHOST_API VAIllegalIndexException : public Exception
{
  public:
    const char* what() const noexcept override { return "VA::operator[]: wrong index"; }
};
} // namespace GS
