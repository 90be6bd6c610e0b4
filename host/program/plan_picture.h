#pragma once
// The picture of the current database as SVG: the outlines the stand-in's records and memos give
// (walls with their openings, slabs, roofs, meshes, zones, columns, beams, objects, lines, arcs,
// circles, hatches, texts, section lines, placed drawings as frames), each notes label at its
// pointer with the rows it showed when drawn and each notes schedule as a table of its rows, every
// element's id as a small caption, in plan metres scaled to fit with y up, and a scale bar.
// Elements whose place the stand-in does not know are listed by id beside the plan.
#include <cstddef>
#include <string>
#include <vector>

#include "host/quillmark_drawing.h"

namespace hostprog
{
struct picture_summary
{
    std::size_t elements = 0;  // every element of the database, each with its caption
    std::size_t labels = 0;    // notes labels with their rows
    std::size_t schedules = 0; // notes schedules as tables
    std::size_t unplaced = 0;  // listed beside the plan
};

// `drawn`: what drawing the notes labels and schedules of the database showed (draw_quillmark_objects).
std::string plan_picture(const std::vector<vqhost::drawn_object>& drawn, picture_summary& summary);
} // namespace hostprog
