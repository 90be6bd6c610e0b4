#pragma once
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
} // namespace GS
