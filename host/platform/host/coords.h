#pragma once
// Coordinate records of the host interface. Their layouts are fixed by the interface: doubles,
// little-endian, at the offsets held by the static_asserts below.
#include <cstddef>
#include <cstdint>

// A plan coordinate (16 bytes).
struct host_coord
{
    double x;
    double y;
};
static_assert(sizeof(host_coord) == 16);

// A spatial coordinate (24 bytes).
struct host_coord_3d
{
    double x;
    double y;
    double z;
};
static_assert(sizeof(host_coord_3d) == 24);

// Head of every 3D component record: the component's kind and its 1-based index.
struct host_3d_component_head
{
    std::int32_t kind;
    std::int32_t index;
    std::int32_t reserved[2];
};
static_assert(sizeof(host_3d_component_head) == 16);

// The vector component and the vertex component share one layout: the head, then x, y, z.
struct host_3d_vector_component
{
    host_3d_component_head head;
    double x;
    double y;
    double z;
};
static_assert(sizeof(host_3d_vector_component) == 40 && offsetof(host_3d_vector_component, x) == 16);

struct host_3d_vertex_component
{
    host_3d_component_head head;
    double x;
    double y;
    double z;
};
static_assert(sizeof(host_3d_vertex_component) == 40 && offsetof(host_3d_vertex_component, z) == 32);
