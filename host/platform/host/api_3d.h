#pragma once
// Records of the host's 3D data: the range of an element's bodies and the components of a body
// (faces, the entries of their edge loops, edges, vertices, normals, material components).
//
// Numbering: bodies are numbered from 1 across the whole project; the parts of a body are numbered
// from 1 within their body, and a request for one names its body in head.reserved[0]. A face's
// loop entries name edges by signed index (negative: the face runs along the edge from its second
// vertex to its first); an entry 0 separates the face's outer loop from a hole loop.
#include <cstdint>

#include "host/coords.h"

// Component kinds of host_3d_get_component.
constexpr std::int32_t HOST_3D_BODY = 1;
constexpr std::int32_t HOST_3D_FACE = 2;
constexpr std::int32_t HOST_3D_LOOP_ENTRY = 3;
constexpr std::int32_t HOST_3D_EDGE = 4;
constexpr std::int32_t HOST_3D_VERTEX = 5;
constexpr std::int32_t HOST_3D_NORMAL = 6;
constexpr std::int32_t HOST_3D_MATERIAL = 7;

// What host_element_get_3d_info fills: the element's bodies are first_body .. last_body (none when
// first_body > last_body).
struct host_3d_info
{
    std::int32_t first_body;
    std::int32_t last_body;
    std::int32_t reserved[6];
};

struct host_3d_body_component
{
    host_3d_component_head head;
    std::int32_t status; // kept by the add-on, not interpreted
    std::int16_t color;  // kept
    std::int16_t shadow; // kept
    float min_corner[3]; // the body's box
    float max_corner[3];
    std::uint8_t block[96]; // transformation and owner data, kept
    std::int32_t face_count;
};

struct host_3d_face_component
{
    host_3d_component_head head;
    std::int32_t status;             // kept
    std::int16_t material_component; // index of the face's material component in its body
    std::int16_t pad;
    std::int32_t normal_index; // signed: a negative index names the opposite of that normal
    std::int32_t first_entry;  // loop entries first_entry .. last_entry
    std::int32_t last_entry;
};

struct host_3d_loop_entry_component
{
    host_3d_component_head head;
    std::int32_t edge_index; // signed; 0 separates loops
};

struct host_3d_edge_component
{
    host_3d_component_head head;
    std::int32_t status; // kept
    std::int16_t flags;  // kept
    std::int16_t pad;
    std::int32_t first_vertex;
    std::int32_t second_vertex;
};

struct host_3d_material_component
{
    host_3d_component_head head;
    std::int16_t material; // the material attribute's index
    std::int16_t pad[3];
};

// One record for every kind: set head.kind, head.index and, for the parts of a body, head.reserved[0];
// the host fills the rest.
union host_3d_component
{
    host_3d_component_head head;
    host_3d_body_component body;
    host_3d_face_component face;
    host_3d_loop_entry_component entry;
    host_3d_edge_component edge;
    host_3d_vertex_component vertex;
    host_3d_vector_component normal;
    host_3d_material_component material;
};
