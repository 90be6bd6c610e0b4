#pragma once
// The stand-in's answers to interactive input: the user's clicks queued by the host program or a
// test, and the requests the add-on made. A request with no answer queued is cancelled, as the
// Esc key does.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/api.h"
#include "host/coords.h"

namespace vqhost
{
struct input_answer
{
    bool cancel = false;
    // A point request takes the first point; a line or arc request its end point; a polygon
    // request its corners after the first (closed by the host).
    std::vector<host_coord_3d> points;
    bool reversed = false; // an arc clicked the other way
    host_neig neig{};      // what a point click hit
};

struct input_request
{
    std::uint32_t selector = 0; // 'IPOI', 'ILIN', 'IARC' or 'IPOL'
    std::string prompt;
    std::uint8_t flag = 0;                  // the point and line records' byte 257
    std::vector<std::int32_t> cursor_forms; // as the record gave them (none for a polygon)
    bool answered = false;
};

struct input_state
{
    std::deque<input_answer> answers;
    std::vector<input_request> requests;
};
} // namespace vqhost
