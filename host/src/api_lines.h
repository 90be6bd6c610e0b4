#pragma once
// The stand-in's answers for lines, worksheets and details: where a line's special points lie
// ('NTOC'), and the drawing database a new worksheet or detail owns.
#include <cstdint>

#include "host/api.h"

namespace vqhost::line_api
{
// Whether 'NTOC' names a point of a line: neighbour id 39.
bool is_line_point(const void* neig);
// 'NTOC' for a line: par1 const host_neig* (the line's GUID, point 1 its begin, 2 its end), par2
// double[2] (filled).
GSErrCode line_point(void* par1, void* par2);
// A new worksheet or detail: a database of its own (worksheet or detail database) under a fresh
// id, written into its record. Other types are left as they are.
void give_own_database(host_element& element);
} // namespace vqhost::line_api
