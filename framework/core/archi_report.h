#pragma once
// Lines of the framework's debug reports, written to the host's report window.
#include <cstdint>
#include <string>

namespace Archi_frame
{
// One line, indented by three blanks per level, without an alert. Nothing happens when the host
// is not bound.
void write_report(const std::string& text, std::int32_t level);
} // namespace Archi_frame
