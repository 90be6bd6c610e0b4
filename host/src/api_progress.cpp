// The host's process window: one modal progress display with a title, phases and a value.
#include "api_services.h"
#include "host/project.h"

namespace vqhost::services
{
namespace
{
constexpr std::uint32_t IPWD = host_fourcc("IPWD");
constexpr std::uint32_t SPRP = host_fourcc("SPRP");
constexpr std::uint32_t IPRV = host_fourcc("IPRV");
constexpr std::uint32_t CANC = host_fourcc("CANC");
constexpr std::uint32_t CPWD = host_fourcc("CPWD");
} // namespace

// progress_request relies on this test having passed first: it compares against four of these
// selectors and handles whatever is left as IPRV.
bool is_progress_selector(std::uint32_t selector)
{
    return selector == IPWD || selector == SPRP || selector == IPRV || selector == CANC || selector == CPWD;
}

GSErrCode progress_request(std::uint32_t selector, void* par1, void* par2)
{
    progress_state& p = model().progress;
    if (selector == IPWD)
    {
        const auto* title = static_cast<const GS::UniString*>(par1);
        const auto* phases = static_cast<const std::int16_t*>(par2);
        // Both pointers are checked before the state changes, so a refused open leaves the current
        // title, phases and counters as they were.
        if (title == nullptr || phases == nullptr)
            return HOST_ERR_BADPARS;
        // Opening again starts the window afresh.
        p.open = true;
        p.title = *title;
        p.phase_count = *phases;
        p.phases.clear();
        ++p.open_calls;
        return NoError;
    }
    if (selector == CANC)
    {
        // Answered ahead of the open check, so a cancel test gets cancel_answer and is counted
        // even with no window open.
        ++p.cancel_tests;
        return p.cancel_answer;
    }
    if (selector == CPWD)
    {
        // A close without an open window is counted apart from the matched ones, so close_calls
        // never exceeds open_calls through this function.
        if (!p.open)
        {
            ++p.stray_close_calls;
            return HOST_ERR_GENERAL;
        }
        p.open = false;
        ++p.close_calls;
        return NoError;
    }
    if (!p.open)
        return HOST_ERR_GENERAL;
    if (selector == SPRP)
    {
        const auto* text = static_cast<const GS::UniString*>(par1);
        const auto* maximum = static_cast<const std::int32_t*>(par2);
        if (text == nullptr || maximum == nullptr)
            return HOST_ERR_BADPARS;
        // Each new phase starts at value 0 and becomes the one that later increments change.
        p.phases.push_back({*text, *maximum, 0});
        return NoError;
    }
    // 'IPRV'
    const auto* increment = static_cast<const std::int32_t*>(par1);
    if (increment == nullptr)
        return HOST_ERR_BADPARS;
    if (p.phases.empty())
        return HOST_ERR_GENERAL; // no phase started yet
    // The increment adds to the last phase only and is not clamped: two increments of 30 give 60,
    // whatever the maximum.
    p.phases.back().value += *increment;
    return NoError;
}
} // namespace vqhost::services
