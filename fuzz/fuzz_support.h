#pragma once
// What the fuzz targets share: the host bound with its logs emptied for each input, the XML reader's
// rejection line silenced, and files put at virtual paths of the stand-in's sandbox.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DG/dg_control.h"
#include "IO/location.h"
#include "IO/sandbox.h"
#include "framework/core/host_binding.h"
#include "framework/io/xml_parser.h"
#include "host/api.h"
#include "host/project.h"

namespace fuzz_support
{
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Binds the host once, and starts every input with an empty model and dialog-manager log.
inline void fresh_host()
{
    static const bool bound = []
    {
        Archi_frame::bind_host(vqhost_function_table());
        Archi_frame::set_xml_error_sink(nullptr);
        return true;
    }();
    (void)bound;
    vqhost::model().reset();
    vqhost::dg_reset();
}

// Writes the bytes as the file at the virtual path ("C:\\a\\b.xml"), making its folders.
inline void put_file(const char* virtual_path, const std::uint8_t* data, std::size_t size)
{
    std::string disk;
    check(vqhost::sandbox_path(IO::Location(virtual_path), &disk));
    std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
    std::ofstream out(disk, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void remove_file(const char* virtual_path)
{
    std::string disk;
    check(vqhost::sandbox_path(IO::Location(virtual_path), &disk));
    std::error_code ignored;
    std::filesystem::remove(disk, ignored);
}
} // namespace fuzz_support
