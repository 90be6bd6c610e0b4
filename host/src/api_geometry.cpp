// The 3D data requests and interactive input answered from the queued clicks.
#include <cstring>
#include <string>

#include "GS/memory.h"
#include "api_geometry.h"
#include "host/api_3d.h"
#include "host/api_input.h"
#include "host/project.h"

namespace
{
using vqhost::model;

GSErrCode element_get_3d_info(std::int32_t type_id, std::int32_t index, host_3d_info* info)
{
    return model().three_d.get_info(type_id, index, info);
}

GSErrCode get_component(host_3d_component* component)
{
    return model().three_d.get_component(component);
}

// The array reference fixes the length at eight, so std::begin and std::end copy all of it, and a
// record with another number of cursor forms would not compile. The prompt and the answered mark
// are filled in later by next_answer.
vqhost::input_request request_of(std::uint32_t selector, std::uint8_t flag, const std::int32_t (&cursors)[8])
{
    vqhost::input_request request;
    request.selector = selector;
    request.flag = flag;
    request.cursor_forms.assign(std::begin(cursors), std::end(cursors));
    return request;
}

// Logs the request and takes the next answer; false when the user cancels (nothing queued, a
// cancel queued, or an answer without the points the request needs).
bool next_answer(vqhost::input_request request, const char* prompt, std::size_t points_needed,
                 vqhost::input_answer& out)
{
    vqhost::input_state& input = model().input;
    // The request came in by value, so it can be completed here before it is logged. strnlen stops
    // the read at 256 characters when no terminator comes sooner.
    request.prompt.assign(prompt, strnlen(prompt, 256));
    if (input.answers.empty())
    {
        input.requests.push_back(request);
        return false;
    }
    // The answer is copied out before pop_front destroys it. It is used up even when it is a
    // cancel or has too few points, so a call that finds the queue filled consumes exactly one
    // entry.
    out = input.answers.front();
    input.answers.pop_front();
    request.answered = !out.cancel && out.points.size() >= points_needed;
    input.requests.push_back(request);
    return request.answered;
}

GSErrCode input_point(host_input_point_record* record)
{
    vqhost::input_answer answer;
    if (record == nullptr)
        return HOST_ERR_BADPARS;
    if (!next_answer(request_of(host_fourcc("IPOI"), record->flag, record->cursor_forms), record->prompt, 1,
                     answer))
        return HOST_ERR_CANCEL;
    // A true result from next_answer means at least one point is there, so points[0] exists. On a
    // cancel the record is left as it was.
    record->point = answer.points[0];
    record->neig = answer.neig;
    return NoError;
}

GSErrCode input_line(host_input_line_record* record)
{
    vqhost::input_answer answer;
    if (record == nullptr)
        return HOST_ERR_BADPARS;
    if (!next_answer(request_of(host_fourcc("ILIN"), record->flag, record->cursor_forms), record->prompt, 1,
                     answer))
        return HOST_ERR_CANCEL;
    record->end = answer.points[0];
    return NoError;
}

GSErrCode input_arc(host_input_arc_record* record)
{
    vqhost::input_answer answer;
    if (record == nullptr)
        return HOST_ERR_BADPARS;
    if (!next_answer(request_of(host_fourcc("IARC"), record->flag_a, record->cursor_forms), record->prompt, 1,
                     answer))
        return HOST_ERR_CANCEL;
    record->end = answer.points[0];
    record->reversed = answer.reversed ? 1 : 0;
    return NoError;
}

GSErrCode input_polygon(host_input_polygon_record* record)
{
    vqhost::input_answer answer;
    if (record == nullptr)
        return HOST_ERR_BADPARS;
    vqhost::input_request request;
    request.selector = host_fourcc("IPOL");
    if (!next_answer(request, record->prompt, 1, answer))
        return HOST_ERR_CANCEL;
    // The first point, the clicked corners, and the first point again.
    const auto count = static_cast<std::int32_t>(answer.points.size() + 2);
    // The list counts from 1, so slot 0 stays zeroed and one extra coordinate is allocated for it.
    // With three clicked corners count is 5 and six slots are made: c[1] is the first point, c[2]
    // to c[4] are the corners, c[5] closes the outline.
    GSHandle coords =
        BMAllocateHandle((count + 1) * static_cast<std::int64_t>(sizeof(host_coord)), ALLOCATE_CLEAR, 0);
    if (coords == nullptr)
        return HOST_ERR_MEMFULL;
    host_coord* c = reinterpret_cast<host_coord*>(*coords);
    c[1] = host_coord{record->first.x, record->first.y};
    for (std::size_t i = 0; i < answer.points.size(); ++i)
        c[i + 2] = host_coord{answer.points[i].x, answer.points[i].y};
    c[count] = c[1];
    // The handle passes to the caller here. A failed allocation returns before this and leaves the
    // record unchanged, though the answer has already been taken from the queue.
    record->coords = coords;
    record->count = count;
    return NoError;
}

} // namespace

namespace vqhost
{
void bind_geometry_services(host_function_table& t)
{
    t.host_element_get_3d_info = &element_get_3d_info;
    t.host_3d_get_component = &get_component;
    t.host_interface_input_point = &input_point;
    t.host_interface_input_line = &input_line;
    t.host_interface_input_arc = &input_arc;
    t.host_interface_input_polygon = &input_polygon;
}
} // namespace vqhost
