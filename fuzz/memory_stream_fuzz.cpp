// Arbitrary bytes through the memory stream's readers: the add-on's favourites block and schedule
// database record readers, polygons and plain typed values (the notes block and the project-data
// store have targets of their own). The first byte chooses the platform sign and the size limit;
// the rest is the block. Nothing may crash or read outside the data, and the stream must stay
// consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "addon/notes/label_settings.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_database_record.h"
#include "framework/core/memory_stream.h"
#include "framework/geometry/archi_polygon.h"

using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::memory_stream;

namespace
{
void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct block_input
{
    GSHandle handle;
    std::int32_t sign;
    std::int32_t limit;
};

// The favourites block through the add-on's own reader; what it reads must write a block that
// reads back to the same bytes.
void read_favourites(const block_input& input)
{
    const host_module_data record{1, static_cast<GSPlatformSign>(input.sign), 0, input.handle};
    std::vector<label_settings> list;
    if (!notes_context::read_favourites_block(&record, list))
    {
        check(list.empty());
        return;
    }
    // Compared as written bytes: a NaN read back is the same NaN, though it equals nothing.
    host_module_data written{};
    notes_context::write_favourites_block(&written, list);
    std::vector<label_settings> again;
    check(notes_context::read_favourites_block(&written, again));
    host_module_data rewritten{};
    notes_context::write_favourites_block(&rewritten, again);
    const std::int64_t size = BMGetHandleSize(written.data_handle);
    check(size == BMGetHandleSize(rewritten.data_handle));
    check(size == 0 ||
          std::memcmp(*written.data_handle, *rewritten.data_handle, static_cast<std::size_t>(size)) == 0);
    BMKillHandle(&rewritten.data_handle);
    BMKillHandle(&written.data_handle);
}

// The schedule database record through its reader: a refused block leaves the record zeroed.
void read_schedule_record(const block_input& input)
{
    const host_module_data record{1, static_cast<GSPlatformSign>(input.sign), 0, input.handle};
    host_database_info info{};
    if (!notes_database_record::parse_database_record(&record, info))
    {
        host_database_info zero{};
        check(std::memcmp(&info, &zero, sizeof info) == 0);
    }
}

// Polygons until the data ends; one read back and written twice must give the same bytes.
void read_polygons(memory_stream& s)
{
    for (int i = 0; i < 8 && !s.has_failed(); ++i)
    {
        Archi_polygon polygon(false, 5);
        s.read_polygon(polygon);
        if (s.has_failed())
        {
            check(polygon.vertex_count(0) == 0 && polygon.hole_count() == 0);
            break;
        }
        memory_stream first;
        first.write_polygon(polygon);
        {
            GSHandle h = BMAllocateHandle(first.get_size(), 0, 0);
            check(h != nullptr);
            std::memcpy(*h, *first.get_data(), static_cast<std::size_t>(first.get_size()));
            memory_stream again;
            again.load_handle(h, 0x5757, 0);
            Archi_polygon copy(false, 5);
            again.read_polygon(copy);
            check(!again.has_failed());
            memory_stream second;
            second.write_polygon(copy);
            check(second.get_size() == first.get_size());
            check(std::memcmp(*first.get_data(), *second.get_data(),
                              static_cast<std::size_t>(first.get_size())) == 0);
            BMKillHandle(&h);
        }
    }
}

void read_typed_values(memory_stream& s)
{
    while (!s.has_failed())
    {
        std::int32_t i = 0;
        std::uint32_t u = 0;
        std::int16_t sh = 0;
        std::uint16_t us = 0;
        double d = 0;
        bool b = false;
        std::uint8_t byte = 0;
        Archi_point p;
        std::string t;
        std::u16string w;
        s.read_byte(byte).read_int(i).read_bool(b).read_short(sh).read_uint(u).read_string(t);
        s.read_ushort(us).read_real(d).read_wide_string(w).read_point(p);
    }
}

void run(const block_input& input, const std::function<void(memory_stream&)>& reader)
{
    memory_stream s;
    s.load_handle(input.handle, input.sign, input.limit);
    const std::int32_t size = s.get_size();
    reader(s);
    check(s.get_size() == size);
    // Once failed, the stream stays at its end.
    if (s.has_failed())
    {
        std::int32_t value = 7;
        std::string text = "x";
        s.read_int(value).read_string(text);
        check(value == 0 && text.empty());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t options = size > 0 ? data[0] : 0;
    const std::uint8_t* block = size > 0 ? data + 1 : data;
    const std::size_t block_size = size > 0 ? size - 1 : 0;

    GSHandle handle = BMAllocateHandle(static_cast<std::int64_t>(block_size), 0, 0);
    if (handle == nullptr)
        return 0;
    if (block_size > 0)
        std::memcpy(*handle, block, block_size);
    const block_input input{handle, (options & 1) != 0 ? 0x4D4D : 0x5757, (options & 2) != 0 ? 20000000 : 0};

    read_favourites(input);
    read_schedule_record(input);
    run(input, read_polygons);
    run(input, read_typed_values);

    BMKillHandle(&handle);
    return 0;
}
