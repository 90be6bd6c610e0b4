/*
 * Indents a line and sends it to the host, checking the binding first because host() raises when
 * unbound.
 */
#include "framework/core/archi_report.h"

#include "framework/core/host_binding.h"

namespace Archi_frame
{
void write_report(const std::string& text, std::int32_t level)
{
    if (!host_is_bound())
        return;
    // Level 2 gives six blanks; a negative level must give none, since it would become a huge
    // size_t.
    const std::string line = std::string(static_cast<std::size_t>(level > 0 ? 3 * level : 0), ' ') + text;
    (void)host().host_report_write(line.c_str(), 0);
}
} // namespace Archi_frame
