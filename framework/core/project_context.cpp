/*
 * Creates the plan on the first request, returns that same object from then on and deletes it with
 * the context.
 */
#include "framework/core/project_context.h"

#include "framework/model/archi_drawing.h"

namespace Archi_frame
{
project_context::~project_context()
{
    delete plan;
    opened = false;
}

Archi_plan* project_context::get_plan(std::uint32_t tag, bool flag)
{
    if (plan == nullptr)
        plan = new Archi_plan(this, tag, flag);
    return plan;
}

void project_context::refresh_plan() { get_plan(0, false)->end_element_list(); }
} // namespace Archi_frame
