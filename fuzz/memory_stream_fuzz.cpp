// Arbitrary bytes read as every stored block reads them: the notes block of each version, the
// favourites, the recent notes, the project-data store, the schedule database record, polygons and
// plain typed values. The first byte chooses the platform sign and the size limit; the rest is the
// block. Nothing may crash or read outside the data, and the stream must stay consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "GS/memory.h"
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

// Recent entries, then the trailing value.
void read_recent_and_trailer(memory_stream& s)
{
    std::int32_t count = 0;
    s.read_int(count);
    std::string entry;
    for (std::int32_t i = 0; i < count && !s.has_failed(); ++i)
        s.read_string(entry);
    std::int32_t trailer = 0;
    s.read_int(trailer);
}

// The notes block of one version, 2 to 12.
void read_notes_block(memory_stream& s, std::int32_t version)
{
    std::int32_t count = 0;
    s.read_int(count);
    std::string narrow;
    std::u16string wide;
    for (std::int32_t i = 0; i < count && !s.has_failed(); ++i)
    {
        const int fields = version >= 11 ? 6 : 5;
        for (int f = 0; f < fields; ++f)
        {
            if (version >= 12)
                s.read_wide_string(wide);
            else
                s.read_string(narrow);
        }
    }
    if (version % 2 == 1 && version < 10)
    {
        std::int32_t counter = 0, marker = 0;
        s.read_int(counter).read_int(marker);
        if (marker > 0 || version < 7)
            return;
    }
    if (version >= 6)
        read_recent_and_trailer(s);
}

// The version 12 block once more, every value written back as read: with this platform's sign
// the rewritten bytes must equal the bytes consumed.
void echo_notes_block(memory_stream& s, const std::uint8_t* data)
{
    memory_stream out;
    std::int32_t count = 0;
    s.read_int(count);
    out.write_int(count);
    std::u16string wide;
    for (std::int32_t i = 0; i < count && !s.has_failed(); ++i)
        for (int f = 0; f < 6; ++f)
        {
            s.read_wide_string(wide);
            out.write_wide_string(wide);
        }
    if (!s.has_failed())
        check(std::memcmp(*out.get_data(), data, static_cast<std::size_t>(out.get_size())) == 0);
}

void read_favourites(memory_stream& s)
{
    std::int32_t count = 0;
    s.read_int(count);
    std::string text;
    bool flag = false;
    std::uint8_t byte = 0;
    std::int16_t word = 0;
    std::int32_t stamp = 0;
    double real = 0;
    for (std::int32_t i = 0; i < count && !s.has_failed(); ++i)
    {
        s.read_string(text).read_string(text).read_bool(flag).read_int(stamp).read_string(text);
        s.read_bool(flag).read_bool(flag).read_real(real).read_real(real).read_real(real);
        s.read_short(word).read_short(word).read_short(word).read_short(word).read_byte(byte);
        s.read_string(text).read_short(word).read_real(real).read_short(word).read_short(word);
        s.read_byte(byte).read_byte(byte).read_byte(byte).read_short(word).read_short(word).read_real(real);
        for (int row = 0; row < 5; ++row)
            s.read_short(word);
    }
}

void read_store_items(memory_stream& s, std::int32_t depth);

void read_store_item(memory_stream& s, std::int32_t depth)
{
    std::string text;
    std::int32_t kind = 0;
    bool flag = false;
    s.read_string(text).read_int(kind).read_string(text).read_string(text);
    s.read_bool(flag).read_bool(flag).read_bool(flag);
    s.read_string(text).read_string(text).read_string(text);
    if (kind >= 0 && kind <= 3)
        s.read_string(text);
    else if (kind == 4)
        s.read_int(kind);
    else if (kind == 5)
    {
        double value = 0;
        s.read_real(value);
    }
    else if (kind == 6 && depth < 64)
        read_store_items(s, depth + 1);
}

void read_store_items(memory_stream& s, std::int32_t depth)
{
    std::int32_t count = 0;
    s.read_int(count);
    for (std::int32_t i = 0; i < count && !s.has_failed(); ++i)
        read_store_item(s, depth);
}

void read_schedule_record(memory_stream& s)
{
    std::int16_t type = 0, value = 0;
    std::uint32_t id = 0;
    s.read_short(type).read_short(value).read_uint(id);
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

    for (std::int32_t version = 2; version <= 12; ++version)
        run(input, [version](memory_stream& s) { read_notes_block(s, version); });
    if (input.sign == 0x5757)
        run(input, [block](memory_stream& s) { echo_notes_block(s, block); });
    run(input, read_favourites);
    run(input, [](memory_stream& s) { read_recent_and_trailer(s); });
    run(input, [](memory_stream& s) { read_store_items(s, 0); });
    run(input, read_schedule_record);
    run(input, read_polygons);
    run(input, read_typed_values);

    BMKillHandle(&handle);
    return 0;
}
