#pragma once
// The lines `show element` prints for a polygon element (slab, roof, mesh): its contour and holes
// as the host keeps them, with heights where the memo has them, and a mesh's level lines.
#include "host/elements.h"
#include "session.h"

namespace hostprog
{
void print_polygon(session& s, const vqhost::element_entry& entry);
} // namespace hostprog
