#pragma once
// The host's polygon library: plan polygons as records of three 1-based arrays in memory handles
// (coordinates, arcs, contour ends), their bounding box and orientation, and union, intersection,
// subtraction, contour resize and edge offset. Curved edges are flattened into chords before the
// set operations and resizes; their results carry straight edges only.
//
// Record layout: coordinate entry 0, arc record 0 and contour end 0 exist and carry nothing. The
// contours follow one another in the coordinate array, the outer contour first, each ending with a
// repeat of its first vertex; contour end c is the index of contour c's last entry (the repeat).
// Arc record (first, first + 1, angle) makes the edge from coordinate `first` an arc of that angle
// (radians, positive counter-clockwise).
//
// Every record the library answers in a result array belongs to the caller, who releases it with
// FreePolygon2DData. Operations answer NoError, or ErrParam for a record that contradicts its counts
// (a handle too small for its count, contour ends out of order, an arc outside its contour, an
// unclosed contour), for an index outside the record, and for geometry outside the library's plane:
// a coordinate that is not a number or lies beyond +-4e12, an arc angle that is not a number, an arc
// whose circle or a resize or offset whose result reaches beyond it. A refused call answers no
// result.
#include <cstdint>

#include "GS/types.h"
#include "GS/va_array.h"
#include "host/coords.h"

namespace Geometry
{
struct Box2DData
{
    double min_x;
    double min_y;
    double max_x;
    double max_y;
};

struct PolyArcRec
{
    std::uint32_t first_index;  // coordinate index of the arc's start
    std::uint32_t second_index; // first_index + 1
    double angle;
};
static_assert(sizeof(PolyArcRec) == 16);

// Status bits: the box field holds the record's box; the box must be computed again; the library's
// initialiser made the record.
constexpr std::uint32_t POLY2D_BOX_VALID = 0x1;
constexpr std::uint32_t POLY2D_BOX_STALE = 0x2;
constexpr std::uint32_t POLY2D_INITIALISED = 0x4;

struct Polygon2DData
{
    std::uint32_t status;
    std::uint32_t reserved_a;
    Box2DData box;
    std::int32_t coord_count; // entries 1 .. coord_count of `coords`
    std::int32_t reserved_b;
    GSHandle coords; // host_coord entries
    std::int32_t arc_count;
    std::int32_t reserved_c;
    GSHandle arcs; // PolyArcRec entries
    std::int32_t contour_count;
    std::int32_t reserved_d;
    GSHandle contour_ends; // std::uint32_t entries
};

using Polygon2DArray = GS::VAArray<Polygon2DData>;

// The library's module: the host initialises it before an add-on uses it and frees it at the end.
VQHOST_API GSErrCode Init();
VQHOST_API void Free();

// Zeroes the record and marks it initialised with a stale box. With counts and arrays (each 1-based,
// entry 0 included) it allocates the three handles and copies the arrays into them; null arrays
// leave the handles null whatever the counts.
VQHOST_API void InitPolygon2DData(Polygon2DData* data, std::int32_t coord_count, const host_coord* coords,
                                  std::int32_t arc_count, const PolyArcRec* arcs, std::int32_t contour_count,
                                  const std::uint32_t* contour_ends);
// Kills the three handles and zeroes the record. A null record does nothing.
VQHOST_API void FreePolygon2DData(Polygon2DData* data);

// The box of every coordinate, arcs widened to their extreme points.
VQHOST_API GSErrCode GetPolygon2DDataBoundBox(const Polygon2DData& data, Box2DData* box);
// Turns the outer contour counter-clockwise and every hole clockwise, arcs moved with their edges.
// `reversed`, when given, receives the number of contours turned.
VQHOST_API GSErrCode OrientPolygon2DData(Polygon2DData* data, std::int32_t* reversed = nullptr);

// Set operations: every resulting polygon (an outer contour with its holes) is pushed to `result`.
VQHOST_API GSErrCode UnifyPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                                        Polygon2DArray* result);
// `relative_position`, when given, receives 0 when the polygons are apart, 1 when they overlap,
// 2 when a lies in b and 3 when b lies in a. Points nearer than `tolerance` count as one.
VQHOST_API GSErrCode IntersectPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                                            Polygon2DArray* result, std::int32_t* relative_position,
                                            double tolerance);
VQHOST_API GSErrCode SubstractPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                                            Polygon2DArray* result);

// Moves contour `contour` (1 the outer, c the hole c - 1) by `distance` with mitred corners:
// positive distances grow the polygon's area on the outer contour and grow the hole on a hole.
VQHOST_API GSErrCode ResizePolygon2DDataContour(const Polygon2DData& data, std::int32_t contour,
                                                double distance, Polygon2DArray* result);
// Moves the edge that starts at coordinate `edge` by `distance` along its normal, positive away
// from the polygon's area; its neighbours follow along their own lines. Arcs stay where they are.
VQHOST_API GSErrCode OffsetPolygon2DDataEdge(const Polygon2DData& data, std::int32_t edge, double distance,
                                             Polygon2DArray* result);
} // namespace Geometry

// Test hooks of the stand-in (not part of the platform's surface).
namespace vqhost
{
struct geometry_module_state
{
    std::int32_t init_calls = 0;
    std::int32_t free_calls = 0;
    bool running() const { return init_calls > free_calls; }
};
VQHOST_API geometry_module_state& geometry_module();
} // namespace vqhost
