#pragma once
// Shared by the project-data tests: a fresh stand-in project bound as the host, the add-on's
// unnamed module-data block, and a builder of block bytes in either byte order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "GS/unistring.h"
#include "framework/core/host_binding.h"
#include "framework/io/project_data_item.h"
#include "framework/io/project_data_store.h"
#include "host/api.h"
#include "host/project.h"

namespace project_data_testing
{
using Archi_frame::project_data_item;
using Archi_frame::project_data_item_list;
using Archi_frame::project_data_store;

// The bytes of a stored block, numbers in little-endian order or, when `swapped`, in the other one.
struct block_bytes
{
    explicit block_bytes(bool swapped = false) : swapped(swapped) {}

    block_bytes& text(const std::string& t)
    {
        bytes.insert(bytes.end(), t.begin(), t.end());
        bytes.push_back(0);
        return *this;
    }
    block_bytes& i32(std::int32_t v) { return raw(&v, 4); }
    block_bytes& f64(double v) { return raw(&v, 8); }
    block_bytes& byte(std::uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    // Name, kind, type name, list name, the three flags, unit, minimum and maximum.
    block_bytes& head(const std::string& name, std::int32_t kind, const std::string& type_name = "",
                      const std::string& list_name = "", std::uint8_t limit = 0, std::uint8_t locked = 0,
                      std::uint8_t null = 0, const std::string& unit = "", const std::string& minimum = "",
                      const std::string& maximum = "")
    {
        text(name).i32(kind).text(type_name).text(list_name).byte(limit).byte(locked).byte(null);
        return text(unit).text(minimum).text(maximum);
    }

    std::string str() const { return std::string(bytes.begin(), bytes.end()); }

    std::vector<std::uint8_t> bytes;
    bool swapped;

  private:
    block_bytes& raw(const void* v, std::size_t n)
    {
        std::uint8_t b[8];
        std::memcpy(b, v, n);
        if (swapped)
            std::reverse(b, b + n);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
};

class project_data_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        Archi_frame::bind_host(vqhost_function_table());
    }
    void TearDown() override { vqhost::model().reset(); }

    // The add-on's block with the empty name.
    static void put_block(const std::string& bytes, std::int32_t version,
                          GSPlatformSign sign = GS_WIN_PLATFORM_SIGN)
    {
        vqhost::module_data_entry entry;
        entry.version = version;
        entry.platform = sign;
        entry.bytes = bytes;
        vqhost::model().set_module_data(GS::UniString(), entry);
    }
    static const vqhost::module_data_entry* stored_block()
    {
        return vqhost::model().get_module_data(GS::UniString());
    }
};

// The item at a path, failing the test when there is none.
inline const project_data_item& at(const project_data_store& store, const std::string& path)
{
    const project_data_item* item = store.find_item(path);
    if (item == nullptr)
        throw std::runtime_error("no item at " + path);
    return *item;
}

inline std::vector<std::string> names(const project_data_item_list* list)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < Archi_frame::item_list_count(list); ++i)
        out.push_back(list->at(i)->get_name());
    return out;
}
} // namespace project_data_testing
