#pragma once
// Base of the observers that the platform's event sources call back.
namespace GS
{
class EventObserver
{
  public:
    virtual ~EventObserver() = default;
};
} // namespace GS
