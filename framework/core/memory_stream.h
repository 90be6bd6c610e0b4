#pragma once
// A growable byte buffer of typed values written one after another and read back in the same order.
// Every block the system keeps in the project is built in one and read from one.
//
// Numbers are written in this machine's byte order; a loaded stream converts them from the byte
// order its platform sign names. Reads never go beyond the written or loaded bytes: a read that
// would yields 0, false or the empty text, leaves the read position at the end of the data and
// marks the stream failed. Running out of memory raises GS::OutOfMemoryException.
#include <cstdint>
#include <string>
#include <string_view>

#include "GS/types.h"

namespace Archi_frame
{
class Archi_point;
class Archi_polygon;

class memory_stream
{
  public:
    memory_stream();
    memory_stream(const memory_stream&) = delete;
    memory_stream& operator=(const memory_stream&) = delete;
    ~memory_stream();

    // The address of the buffer pointer: shaped like a host memory handle, so callers can copy
    // from it wherever a handle's data is expected. Only valid until the next write or load. A
    // stream viewing a handle first copies its bytes into a buffer of its own, which may then be
    // changed.
    GSHandle get_data()
    {
        if (!owns_buffer)
            take_own_copy(capacity);
        return &buffer;
    }
    GSConstHandle get_data() const { return &buffer; }
    // Bytes written, or loaded by load_handle.
    std::int32_t get_size() const { return write_position; }
    std::int32_t get_capacity() const { return capacity; }
    std::int32_t get_platform_sign() const { return platform_sign; }
    // True once a read wanted more bytes than were left.
    bool has_failed() const { return failed; }

    memory_stream& write_int(std::int32_t value);
    memory_stream& write_uint(std::uint32_t value);
    memory_stream& write_short(std::int16_t value);
    memory_stream& write_ushort(std::uint16_t value);
    memory_stream& write_real(double value);
    memory_stream& write_bool(bool value);
    memory_stream& write_byte(std::uint8_t value);
    // The text's bytes (or code units) and a terminating 0.
    memory_stream& write_string(const std::string& text);
    memory_stream& write_wide_string(const std::u16string& text);
    // The same for a text seen in place.
    memory_stream& write_wide_text(std::u16string_view text);
    // Makes room for `bytes` more bytes now: the capacity the writes would reach step by step, in
    // one reallocation. A writer that knows its size ahead spares the steps.
    void reserve_more(std::int64_t bytes) { make_room(bytes); }
    memory_stream& write_point(const Archi_point& point);
    // Outer contour (count, then point and arc angle per vertex), then the holes in the same form.
    memory_stream& write_polygon(const Archi_polygon& polygon);

    memory_stream& read_int(std::int32_t& value);
    memory_stream& read_uint(std::uint32_t& value);
    memory_stream& read_short(std::int16_t& value);
    memory_stream& read_ushort(std::uint16_t& value);
    memory_stream& read_real(double& value);
    memory_stream& read_bool(bool& value);
    memory_stream& read_byte(std::uint8_t& value);
    // Up to the next terminating 0, which is consumed; a text that is not terminated before the end
    // of the data reads as empty and fails the stream.
    memory_stream& read_string(std::string& text);
    memory_stream& read_wide_string(std::u16string& text);
    // read_wide_string with the text seen where it lies, followed there by its terminator; valid
    // while the stream's data is (until the next write or load, and for a viewing stream while the
    // handle is). A text that does not start on a two-byte boundary cannot be seen so: nothing is
    // read and the answer is false. Otherwise true, an unterminated text failing the stream.
    bool read_wide_in_place(std::u16string_view& text);
    memory_stream& read_point(Archi_point& point);
    // Replaces the polygon's contents; a polygon that cannot be read whole leaves it empty and fails
    // the stream.
    memory_stream& read_polygon(Archi_polygon& polygon);

    // Replaces the stream's contents with the handle's bytes, to be read from the first byte with
    // the given sign. With a limit above 0, a handle larger than the limit loads nothing: the stream
    // is then empty and every read fails.
    memory_stream& load_handle(GSConstHandle handle, std::int32_t sign, std::int32_t size_limit);
    // load_handle without the copy: the stream reads the handle's bytes where they lie, with the
    // same checks and limit. The handle must stay alive and unchanged while the stream reads it; a
    // write first copies the bytes into a buffer of the stream's own.
    memory_stream& view_handle(GSConstHandle handle, std::int32_t sign, std::int32_t size_limit);

  private:
    // Stored contours nest no deeper than a polygon's holes; deeper data is damaged.
    static constexpr std::int32_t max_polygon_depth = 32;

    void make_room(std::int64_t bytes);
    // A viewing stream gets a buffer of its own of `new_capacity` bytes (at least its size) holding
    // its bytes.
    void take_own_copy(std::int64_t new_capacity);
    // The handle's size, or 0 for a handle the stream refuses.
    static std::int64_t accepted_size(GSConstHandle handle, std::int32_t size_limit);
    void reserve(std::int64_t needed);
    memory_stream& write_bytes(const void* data, std::int64_t bytes);
    // Copies `bytes` bytes to `out` and answers true, or fails the stream and answers false.
    bool take(void* out, std::int32_t bytes);
    std::int32_t bytes_left() const { return write_position - read_position; }
    void fail();
    void read_polygon_at(Archi_polygon& polygon, std::int32_t depth);
    void write_polygon_at(const Archi_polygon& polygon);

    std::int32_t platform_sign = GS_ACT_PLATFORM_SIGN;
    char* buffer = nullptr; // the stream's own, or the viewed handle's bytes
    bool owns_buffer = true;
    std::int32_t write_position = 0;
    std::int32_t read_position = 0;
    std::int32_t free_space = 0;
    std::int32_t capacity = 0;
    bool failed = false;
};
} // namespace Archi_frame
