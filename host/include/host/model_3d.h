#pragma once
// The stand-in's 3D model of the project: the bodies of elements in the host's numbering (api_3d.h),
// made by a generator per element kind (a straight wall becomes a box with its materials on its
// faces and rectangular holes for its openings) or scripted body by body.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GS/types.h"
#include "host/api_3d.h"

namespace vqhost
{
// One body as the host keeps it; every index is 1-based within the body.
struct body_3d
{
    struct face
    {
        std::int32_t status = 0;
        std::int16_t material_component = 0;
        std::int32_t normal_index = 0;
        std::vector<std::int32_t> entries; // signed edge indices, 0 between loops
    };
    struct edge
    {
        std::int32_t status = 0;
        std::int16_t flags = 0;
        std::int32_t first_vertex = 0;
        std::int32_t second_vertex = 0;
    };
    std::int32_t status = 0;
    std::int16_t color = 0;
    std::int16_t shadow = 0;
    std::array<std::uint8_t, 96> block{};
    std::vector<host_coord_3d> vertices;
    std::vector<edge> edges;
    std::vector<face> faces;
    std::vector<host_coord_3d> normals;
    std::vector<std::int16_t> materials; // material components: material attribute indices
};

// A face of a body to build: loops of 1-based vertex numbers, the first the outer loop running
// counter-clockwise seen from outside the body, the others its holes running the other way.
struct face_spec
{
    std::vector<std::vector<std::int32_t>> loops;
    std::int16_t material = 0;
};

// A body from its vertices and faces: edges shared between the faces that meet there, normals from
// the outer loops (opposite faces share one normal, the second naming it negatively), one material
// component per distinct material.
VQHOST_API body_3d build_body(const std::vector<host_coord_3d>& vertices,
                              const std::vector<face_spec>& faces);
// An axis-parallel box between two corners, every face of one material.
VQHOST_API body_3d box_body(const host_coord_3d& min_corner, const host_coord_3d& max_corner,
                            std::int16_t material);

// A straight wall: its reference line, the body lying across it from -offset to -offset + thickness
// along the side normal (`side` 1: the right normal seen from start to end, -1 the left one), from
// `bottom` up by `height`. Openings are rectangular holes through it,
// placed by their distance along the wall from its start and their sill height above its bottom;
// an opening that does not lie inside the wall's side faces is left out.
struct wall_3d_spec
{
    struct opening
    {
        double distance = 0;
        double width = 0;
        double sill = 0;
        double height = 0;
    };
    host_coord start{0, 0};
    host_coord end{0, 0};
    double thickness = 0;
    double offset = 0;
    std::int32_t side = 1;
    double height = 0;
    double bottom = 0;
    std::int16_t material_left = 0;  // the face at -offset
    std::int16_t material_right = 0; // the face at -offset + thickness
    std::int16_t material_edges = 0; // top, bottom, ends and the openings' reveals
    std::vector<opening> openings;
};
VQHOST_API body_3d wall_body(const wall_3d_spec& wall);
// The spec of the straight wall of that index in the current database, with its openings; none
// for a wall of another kind or an index without a wall.
VQHOST_API std::optional<wall_3d_spec> wall_of_database(std::int32_t index);

// One element's 3D source: a wall generated from its spec, or scripted bodies.
struct element_3d
{
    std::int32_t type_id = 0;
    std::int32_t index = 0;
    std::optional<wall_3d_spec> wall;
    std::vector<body_3d> bodies;
    // Bodies first .. last of the project's numbering, once the host has made them.
    std::optional<std::pair<std::int32_t, std::int32_t>> range;
};

class VQHOST_API model_3d
{
  public:
    void clear();

    // Elements by GUID text; setting a source drops the element's numbered bodies, which are made
    // again on the next request.
    void set_wall(const std::string& guid, std::int32_t index, const wall_3d_spec& wall);
    void set_bodies(const std::string& guid, std::int32_t type_id, std::int32_t index,
                    std::vector<body_3d> bodies);
    void remove(const std::string& guid);
    element_3d* find(std::int32_t type_id, std::int32_t index);

    // The interface's requests. An element without bodies of its own here is looked up in the
    // element database: a straight wall there is generated from its record, with holes for the
    // windows and doors it holds. An unknown element answers HOST_ERR_BADINDEX, an unknown component
    // or kind HOST_ERR_BADINDEX / HOST_ERR_BADPARS.
    GSErrCode get_info(std::int32_t type_id, std::int32_t index, host_3d_info* info);
    GSErrCode get_component(host_3d_component* component);

    // The project's numbered bodies (body n is bodies[n - 1]).
    std::vector<body_3d> bodies;
    std::map<std::string, element_3d> elements;
    // After this many more component reads succeed, the next one fails once (-1: never).
    std::int64_t component_failure_after = -1;
    std::int64_t component_reads = 0;
};
} // namespace vqhost
