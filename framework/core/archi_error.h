#pragma once
// An error alert (kind -1) with a title and one "OK" button.
#include <string>

#include "framework/core/archi_notify.h"

namespace Archi_frame
{
class Archi_error : public Archi_notify
{
  public:
    explicit Archi_error(const std::string& title) : Archi_notify(-1, title) {}
    std::int16_t show(const std::string& message) override { return Archi_notify::show(message); }
    virtual bool is_question() { return false; }
};
} // namespace Archi_frame
