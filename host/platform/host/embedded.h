#pragma once
// One file compiled into a module at build time (resources, library parts).
#include <cstddef>

struct vq_embedded_file
{
    const char* name;          // path relative to the embedded folder, '/' separated
    const unsigned char* data; // the bytes, followed by one extra 0 byte
    std::size_t size;          // number of bytes, without the extra 0
};
