/*
 * Answers questions about the host's current state, looking everything up afresh on each call and
 * keeping nothing between calls. The plan and the label part are both reached through project 0 of
 * the application.
 */
#include "addon/ui/palette_support.h"

#include <cstring>

#include "GS/memory.h"
#include "addon/labels/attach_notes.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/resource_strings.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/library/archi_library.h"
#include "framework/model/archi_drawing.h"

namespace palette_support
{
std::string text(std::int16_t item)
{
    return load_localised_string(static_cast<std::int16_t>(32430 + language_offset), item);
}

Archi_frame::Archi_plan* plan()
{
    return Archi_frame::the_application().get_project(0)->get_plan(0, false);
}

std::int32_t label_part_index()
{
    return Archi_frame::the_application().get_project(0)->get_library()->search_libpart(
        attach_notes::label_part_name, 0);
}

// Records are appended, so whatever out already holds stays in front of them. Success without a
// handle adds nothing and still returns true.
bool selection(std::vector<host_neig>& out)
{
    host_selection_info info{};
    GSHandle neigs = nullptr;
    const GSErrCode err = Archi_frame::host().host_selection_get(&info, &neigs);
    // Only the neighbour records are wanted, so the marquee handle is freed at once, whether or
    // not the call succeeded.
    if (info.marquee != nullptr)
        BMKillHandle(&info.marquee);
    if (err == NoError && neigs != nullptr)
    {
        const auto count = static_cast<std::size_t>(BMGetHandleSize(neigs)) / sizeof(host_neig);
        for (std::size_t i = 0; i < count; ++i)
        {
            host_neig neig{};
            std::memcpy(&neig, *neigs + i * sizeof neig, sizeof neig);
            out.push_back(neig);
        }
    }
    if (neigs != nullptr)
        BMKillHandle(&neigs);
    return err == NoError;
}
} // namespace palette_support
