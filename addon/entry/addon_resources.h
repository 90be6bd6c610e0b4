#pragma once
// The resource files compiled into the module (generated at build time from resources/).
#include <cstddef>

#include "GS/resources.h"
#include "host/embedded.h"

extern const vq_embedded_file vq_addon_resources[];
extern const std::size_t vq_addon_resources_count;

constexpr const char* addon_module_file_name = "Vantrel Quillmarks.apx";
