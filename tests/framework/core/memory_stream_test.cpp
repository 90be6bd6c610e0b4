/*
 * The tests pin the stored byte format of a growing memory buffer and the checks its readers make.
 * Values are written into a stream and its bytes compared, or raw bytes are put in a host handle,
 * loaded or viewed, and read back in the order they were stored, because the format carries no
 * type tags or lengths for plain values. Polygons are counts and doubles nested in the same
 * format. Some tests switch on a process-wide allocation failure counter, so the guard object that
 * sets it must go out of scope before later code can allocate again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "framework/core/memory_stream.h"
#include "framework/geometry/archi_polygon.h"

using namespace Archi_frame;

namespace
{
using bytes = std::vector<std::uint8_t>;

// Takes a snapshot of the stored bytes, so a comparison stays valid when the stream later grows
// and its block moves. The length is the written size, not the capacity, which starts at 10000.
bytes written(const memory_stream& s)
{
    // The stream hands out a handle, a pointer to the block's pointer, so one dereference gives
    // the address of the first byte.
    const auto* data = reinterpret_cast<const std::uint8_t*>(*s.get_data());
    return bytes(data, data + s.get_size());
}

// A host memory handle holding the given bytes, killed at the end of the scope.
struct owned_handle
{
    // The block is allocated without the clear flag, since the copy below fills it completely.
    explicit owned_handle(const bytes& content) : handle(BMAllocateHandle(std::int64_t(content.size()), 0, 0))
    {
        // The data pointer of an empty vector may be null, and memcpy must not be given a null
        // pointer even for zero bytes.
        if (!content.empty())
            std::memcpy(*handle, content.data(), content.size());
    }
    // Gives a zeroed block of a chosen size, for tests that care about length and a few marked
    // bytes rather than about the whole content.
    explicit owned_handle(std::int64_t size) : handle(BMAllocateHandle(size, ALLOCATE_CLEAR, 0)) {}
    // Copying is forbidden because two owners would kill the same handle twice.
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;
    ~owned_handle() { BMKillHandle(&handle); }
    GSHandle handle;
};

// Scoped control of the host's allocation failures. The destructor switches them off also when an
// ASSERT returns early or an exception leaves the scope, so a failing test does not spoil the next
// one.
struct failing_allocations
{
    // The number is how many further allocations succeed before they start to fail: 0 makes the
    // very next one fail, 1 lets a single reallocation through, and -1 turns failures off.
    explicit failing_allocations(std::int64_t after) { vqhost::set_allocation_failure_after(after); }
    ~failing_allocations() { vqhost::set_allocation_failure_after(-1); }
};

// A stream loaded with the given bytes, as the stored-block readers make them.
struct loaded
{
    // The handle dies when this constructor returns, so the stream has to hold its own copy of the
    // bytes by then. The last argument 0 sets no size limit, and the default sign is the one a new
    // stream carries, so numbers are read without swapping.
    loaded(const bytes& content, std::int32_t sign = 0x5757)
    {
        owned_handle h(content);
        stream.load_handle(h.handle, sign, 0);
    }
    memory_stream stream;
};

// Appends the four bytes in this machine's order, the order a stream with sign 0x5757 reads. With
// it a test can build damaged data that the writer itself would not produce.
void append_int(bytes& out, std::int32_t v)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + 4);
}

// Appends the eight raw bytes of a double, so one stored vertex takes four calls: x, y, z and the
// angle.
void append_real(bytes& out, double v)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + 8);
}

// Builds an outer contour of three points with a hole of four. The different counts keep the two
// from being mistaken for each other, and the non-zero angles 0.5 and -0.25 and the rising z
// values show whether each part of a vertex is stored.
Archi_polygon square_with_triangle_hole()
{
    Archi_polygon outer(false, 5);
    outer.add_path_point(Archi_path_point(Archi_point(0, 0, 0), 0.0, 0), -1, false);
    outer.add_path_point(Archi_path_point(Archi_point(10, 0, 1), 0.5, 0), -1, false);
    outer.add_path_point(Archi_path_point(Archi_point(10, 10, 2), 0.0, 0), -1, false);
    auto hole = std::make_unique<Archi_polygon>(false, 5);
    hole->add_path_point(Archi_path_point(Archi_point(2, 2, 0), 0.0, 0), -1, false);
    hole->add_path_point(Archi_path_point(Archi_point(4, 2, 0), 0.0, 0), -1, false);
    hole->add_path_point(Archi_path_point(Archi_point(4, 4, 0), -0.25, 0), -1, false);
    hole->add_path_point(Archi_path_point(Archi_point(2, 4, 0), 0.0, 0), -1, false);
    // Ownership of the hole passes to the outer polygon, so the local pointer is empty afterwards.
    outer.add_hole(std::move(hole));
    return outer;
}
} // namespace

// Fixes the format byte by byte, independently of the readers, so a matching mistake in a writer
// and its reader could not hide here.
TEST(MemoryStreamWrite, EachValueHasItsExactStoredBytes)
{
    struct write_case
    {
        const char* name;
        std::function<void(memory_stream&)> write;
        bytes expected;
    };
    // Numbers are stored low byte first: 0xA1B2C3D4 becomes D4 C3 B2 A1. A text ends with one zero
    // of its own unit width, so "abc" takes 4 bytes and the UTF-16 "ab" takes 6. A point is three
    // doubles without an angle, 24 bytes.
    const std::vector<write_case> cases = {
        {"narrow text", [](memory_stream& s) { s.write_string("abc"); }, {0x61, 0x62, 0x63, 0x00}},
        {"empty narrow text", [](memory_stream& s) { s.write_string(""); }, {0x00}},
        {"UTF-16 text",
         [](memory_stream& s) { s.write_wide_string(u"ab"); },
         {0x61, 0x00, 0x62, 0x00, 0x00, 0x00}},
        {"UTF-16 beyond ASCII",
         [](memory_stream& s) { s.write_wide_string(u"\u20AC"); },
         {0xAC, 0x20, 0x00, 0x00}},
        {"int32", [](memory_stream& s) { s.write_int(1); }, {0x01, 0x00, 0x00, 0x00}},
        {"negative int32", [](memory_stream& s) { s.write_int(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"uint32", [](memory_stream& s) { s.write_uint(0xA1B2C3D4u); }, {0xD4, 0xC3, 0xB2, 0xA1}},
        {"int16", [](memory_stream& s) { s.write_short(0x0102); }, {0x02, 0x01}},
        {"uint16", [](memory_stream& s) { s.write_ushort(0xFFFE); }, {0xFE, 0xFF}},
        {"double", [](memory_stream& s) { s.write_real(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"bools", [](memory_stream& s) { s.write_bool(true).write_bool(false); }, {0x01, 0x00}},
        {"byte", [](memory_stream& s) { s.write_byte(0xFF); }, {0xFF}},
        {"point",
         [](memory_stream& s) { s.write_point(Archi_point(1.0, -2.0, 0.0)); },
         {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // No length prefix and no gap between values.
        {"text then UTF-16 text",
         [](memory_stream& s) { s.write_string("abc").write_wide_string(u"ab"); },
         {0x61, 0x62, 0x63, 0x00, 0x61, 0x00, 0x62, 0x00, 0x00, 0x00}},
    };
    // Each case gets a new stream, so its expected bytes start at offset 0.
    for (const auto& c : cases)
    {
        memory_stream s;
        c.write(s);
        EXPECT_EQ(written(s), c.expected) << c.name;
    }
}

TEST(MemoryStreamWrite, NewStreamCarriesThePlatformSignWW)
{
    memory_stream s;
    const std::int32_t sign = s.get_platform_sign();
    EXPECT_EQ(sign, 0x5757);
    // Both low bytes of the sign are 0x57, so the first two bytes read "WW". The length 2 is given
    // because the sign is a number, not a text to be scanned for an end.
    const char* as_text = reinterpret_cast<const char*>(&sign);
    EXPECT_EQ(std::string(as_text, 2), "WW");
    EXPECT_EQ(s.get_size(), 0);
    EXPECT_EQ(s.get_capacity(), 10000);
}

// A stream starts with 10000 bytes and grows only when a write does not fit: 10000 bytes still
// fit, byte 10001 brings 15000, and byte 15001 brings 20000.
TEST(MemoryStreamWrite, BufferGrowsInStepsOf5000Bytes)
{
    struct growth_case
    {
        std::int32_t bytes_written;
        std::int32_t capacity;
    };
    for (const auto& c :
         std::vector<growth_case>{{10000, 10000}, {10001, 15000}, {15000, 15000}, {15001, 20000}})
    {
        memory_stream s;
        for (std::int32_t i = 0; i < c.bytes_written; ++i)
            s.write_byte(static_cast<std::uint8_t>(i));
        EXPECT_EQ(s.get_capacity(), c.capacity) << c.bytes_written;
        EXPECT_EQ(s.get_size(), c.bytes_written);
    }

    // One long text grows the buffer by two steps and is stored whole, its terminator included.
    memory_stream s;
    const std::u16string text(8000, u'x');
    // The text needs 8000 * 2 + 2 = 16002 bytes, which is over 15000 and so takes the capacity to
    // 20000. Its last unit starts at 7999 * 2 = 15998, and the terminator fills 16000 and 16001.
    s.write_wide_string(text);
    EXPECT_EQ(s.get_capacity(), 20000);
    ASSERT_EQ(s.get_size(), 16002);
    const bytes out = written(s);
    EXPECT_EQ(out[15998], 'x');
    EXPECT_EQ(out[16000], 0);
    EXPECT_EQ(out[16001], 0);
}

// Making room ahead reaches the capacity the writes would have reached, in one reallocation, and
// the writes that follow need no other.
TEST(MemoryStreamWrite, RoomMadeAheadMatchesTheStepsOfTheWrites)
{
    memory_stream s;
    // One byte is stored first, so the room asked for must be added to the present size: 1 + 18002
    // = 18003 bytes, which needs 20000.
    s.write_byte(1);
    const std::u16string text(9000, u'k');
    {
        // A second reallocation inside this scope would throw, so the test passes only if the
        // reservation leaves enough room for the write after it.
        failing_allocations only_one(1);
        // The argument is in bytes beyond what is already stored: two for each of the 9000 units
        // and two for the terminator.
        s.reserve_more(2 * 9000 + 2);
        EXPECT_EQ(s.get_capacity(), 20000);
        s.write_wide_text(text);
    }
    EXPECT_EQ(s.get_capacity(), 20000);
    EXPECT_EQ(s.get_size(), 1 + 18002);
    // A view with no data writes only the terminator.
    memory_stream empty;
    empty.write_wide_text(std::u16string_view());
    EXPECT_EQ(written(empty), (bytes{0, 0}));
}

TEST(MemoryStreamWrite, OutOfMemoryRaisesAndLeavesTheDataIntact)
{
    {
        failing_allocations off(0);
        // The constructor allocates the first buffer itself, so it can throw as well. The inner
        // scope then ends the failure mode, without which the stream below could not be made.
        EXPECT_THROW(memory_stream(), GS::OutOfMemoryException);
    }
    memory_stream s;
    s.write_string("kept");
    // Set after the stream exists and has its text, so that growth is the step that fails.
    failing_allocations off(0);
    // The text needs 12002 bytes on top of the 5 stored, more than the capacity of 10000. The
    // failed growth must leave size, capacity and content unchanged, with no part of the new text
    // appended.
    EXPECT_THROW(s.write_wide_string(std::u16string(6000, u'y')), GS::OutOfMemoryException);
    EXPECT_EQ(s.get_size(), 5);
    EXPECT_EQ(s.get_capacity(), 10000);
    EXPECT_EQ(std::string(*s.get_data()), "kept");
}

// Writes one value of each simple kind and reads them back through a second stream. The reads must
// follow the order of the writes exactly, as one read of the wrong width would shift all the
// values after it.
TEST(MemoryStreamRead, NativeBlockReadsBackEveryValueUnchanged)
{
    memory_stream out;
    // The values sit where a wrong width or sign shows: 4000000000 does not fit a signed 32-bit
    // number, 65000 does not fit a signed 16-bit one, and -300 needs both of its bytes.
    out.write_int(-7).write_uint(4000000000u).write_short(-300).write_ushort(65000).write_real(-0.125);
    out.write_bool(true).write_bool(false).write_byte(0x80).write_string("K1 - Door").write_string("");
    out.write_wide_string(u"Gr\u00FC\u00DFe").write_point(Archi_point(1.5, -2.5, 3.25));

    owned_handle h(written(out));
    memory_stream in;
    in.load_handle(h.handle, 0x5757, 0);
    EXPECT_EQ(in.get_size(), out.get_size());

    std::int32_t i = 0;
    std::uint32_t u = 0;
    std::int16_t sh = 0;
    std::uint16_t us = 0;
    double d = 0;
    // The outputs start out different from the expected results, so a reader that leaves its
    // output alone is noticed.
    bool b1 = false, b2 = true;
    std::uint8_t byte = 0;
    std::string t1, t2 = "x";
    std::u16string w;
    Archi_point p;
    in.read_int(i).read_uint(u).read_short(sh).read_ushort(us).read_real(d).read_bool(b1).read_bool(b2);
    in.read_byte(byte).read_string(t1).read_string(t2).read_wide_string(w).read_point(p);
    EXPECT_FALSE(in.has_failed());
    EXPECT_EQ(i, -7);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(sh, -300);
    EXPECT_EQ(us, 65000);
    EXPECT_EQ(d, -0.125);
    EXPECT_TRUE(b1);
    EXPECT_FALSE(b2);
    EXPECT_EQ(byte, 0x80);
    EXPECT_EQ(t1, "K1 - Door");
    EXPECT_EQ(t2, "");
    EXPECT_EQ(w, u"Gr\u00FC\u00DFe");
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, -2.5);
    EXPECT_EQ(p.z, 3.25);

    // The data ends here.
    in.read_byte(byte);
    // Failing on one more byte shows that the reads above used up the block exactly.
    EXPECT_TRUE(in.has_failed());
}

// Loads big-endian numbers under the sign 0x4D4D. Multi-byte numbers are reversed on reading,
// while UTF-16 units stay in this machine's order, so swapping the text too would give the wrong
// characters.
TEST(MemoryStreamRead, ForeignSignSwapsNumbersButNotBytesOrTexts)
{
    const bytes big_endian = {
        0x01, 0x02,                                     // int16 0x0102
        0xFF, 0xFE,                                     // uint16 0xFFFE
        0x00, 0x00, 0x00, 0x01,                         // int32 1
        0xA1, 0xB2, 0xC3, 0xD4,                         // uint32
        0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // double 1.0
        0x02,                                           // bool, any non-zero byte
        0x12,                                           // byte
        0x41, 0x42, 0x00,                               // narrow "AB"
        0x41, 0x00, 0x42, 0x00, 0x00, 0x00,             // UTF-16 "AB" in this machine's order
    };
    loaded l(big_endian, 0x4D4D);
    // The stream takes over the sign given with the block in place of the one it was created with;
    // the readers depend on it to decide about swapping.
    EXPECT_EQ(l.stream.get_platform_sign(), 0x4D4D);
    std::int16_t sh = 0;
    std::uint16_t us = 0;
    std::int32_t i = 0;
    std::uint32_t u = 0;
    double d = 0;
    bool b = false;
    std::uint8_t byte = 0;
    std::string t;
    std::u16string w;
    l.stream.read_short(sh).read_ushort(us).read_int(i).read_uint(u).read_real(d).read_bool(b).read_byte(
        byte);
    l.stream.read_string(t).read_wide_string(w);
    EXPECT_FALSE(l.stream.has_failed());
    EXPECT_EQ(sh, 0x0102);
    EXPECT_EQ(us, 0xFFFE);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(u, 0xA1B2C3D4u);
    EXPECT_EQ(d, 1.0);
    EXPECT_TRUE(b);
    EXPECT_EQ(byte, 0x12);
    EXPECT_EQ(t, "AB");
    EXPECT_EQ(w, u"AB");
}

// A block is taken or refused as a whole, never cut to the limit. A size equal to the limit
// passes, one byte more is refused, and a limit of 0 or -1 means no limit.
TEST(MemoryStreamLoad, SizeLimitRefusesLargerBlocksWhole)
{
    struct limit_case
    {
        std::int64_t size;
        std::int32_t limit;
        std::int32_t loaded;
    };
    const std::vector<limit_case> cases = {
        {20000001, 20000000, 0},
        {20000000, 20000000, 20000000},
        {20000001, 0, 20000001},
        {20000001, -1, 20000001},
    };
    for (const auto& c : cases)
    {
        // The block comes zeroed, and the two marks at its ends show that the load reached from
        // the first byte to the last.
        owned_handle h(c.size);
        (*h.handle)[0] = 0x2A;
        (*h.handle)[c.size - 1] = 0x2B;
        memory_stream s;
        s.load_handle(h.handle, 0x5757, c.limit);
        ASSERT_EQ(s.get_size(), c.loaded) << c.size << " / " << c.limit;
        std::uint8_t first = 0;
        // Done before the two outcomes part: a refused block must give 0 and a failure here, an
        // accepted one the first mark.
        s.read_byte(first);
        if (c.loaded == 0)
        {
            EXPECT_EQ(first, 0);
            EXPECT_TRUE(s.has_failed());
            continue;
        }
        EXPECT_EQ(first, 0x2A);
        EXPECT_EQ((*s.get_data())[c.loaded - 1], 0x2B);
        // Grown in one reallocation to the capacity the 5000-byte steps would reach.
        EXPECT_EQ(s.get_capacity(), 10000 + (c.loaded - 10000 + 4999) / 5000 * 5000);
    }
}

TEST(MemoryStreamLoad, BlockOverTheLimitReadsAsEmptyEvenAfterEarlierData)
{
    memory_stream s;
    owned_handle small(bytes{7, 0, 0, 0});
    // Leaves the value 7 in the buffer. If the refused load below kept these bytes, the count
    // would be read as 7 and not as 0.
    s.load_handle(small.handle, 0x5757, 0);
    owned_handle large(std::int64_t(21));
    // At 21 bytes against a limit of 20 the block is refused, yet its sign still replaces the
    // earlier one.
    s.load_handle(large.handle, 0x4D4D, 20);
    EXPECT_EQ(s.get_size(), 0);
    EXPECT_EQ(s.get_platform_sign(), 0x4D4D);
    std::int32_t count = -1;
    std::u16string text = u"old";
    s.read_int(count).read_wide_string(text);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(text, u"");
    EXPECT_TRUE(s.has_failed());
}

TEST(MemoryStreamLoad, LargeHandleNeedsOneReallocation)
{
    owned_handle h(std::int64_t(3000000));
    memory_stream s;
    // Set after the handle and the stream have made their own allocations, so the one allowed
    // reallocation is left for the load. Growing 3000000 bytes in steps of 5000 would run into the
    // failure.
    failing_allocations only_one(1);
    s.load_handle(h.handle, 0x5757, 0);
    EXPECT_EQ(s.get_size(), 3000000);
}

TEST(MemoryStreamLoad, LargeHandleLoadsEveryByteInPlace)
{
    // Sizes around the pieces the load copies in (256 KiB), and a wide text that runs from one piece
    // into the next.
    const std::size_t text_at = 262144 - 10;
    // The first three sizes lie one below, at and one above a piece's end. The text starts 10
    // bytes before that end, so five units fall in the first piece and the rest in the second.
    // Size 262190 has room for it and 700001 needs a third, partly filled piece.
    for (const std::size_t size : {std::size_t(262143), std::size_t(262144), std::size_t(262145),
                                   std::size_t(262190), std::size_t(700001)})
    {
        bytes content(size);
        // The second term matters because 262144 is a multiple of 256: i * 7 alone would give each
        // piece the same bytes, and a piece copied to the wrong place would go unseen.
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        // The text takes 20 units and a terminator, 42 bytes from offset 262134, so it needs a
        // size of at least 262176.
        const bool with_text = size >= text_at + 42;
        if (with_text)
        {
            // The start offset is even, so even positions take the low byte 0x41 and odd ones the
            // zero high byte, which gives the letter A in each unit.
            for (std::size_t i = text_at; i < text_at + 40; ++i)
                content[i] = i % 2 == 0 ? 0x41 : 0;
            content[text_at + 40] = content[text_at + 41] = 0;
        }
        owned_handle h(content);
        memory_stream s;
        s.load_handle(h.handle, 0x5757, 0);
        // Must hold before the comparison below, which reads that many bytes from the stream's
        // block.
        ASSERT_EQ(s.get_size(), static_cast<std::int32_t>(size));
        EXPECT_EQ(std::memcmp(*s.get_data(), content.data(), size), 0) << size;
        if (!with_text)
            continue;
        // Reading bytes brings the position to the text, since the filler in front of it may
        // itself hold zero pairs that would end a text early.
        for (std::size_t i = 0; i < text_at; ++i)
        {
            std::uint8_t byte = 0;
            s.read_byte(byte);
        }
        std::u16string text;
        s.read_wide_string(text);
        EXPECT_FALSE(s.has_failed());
        EXPECT_EQ(text, std::u16string(20, u'A')) << size;
    }
}

// A handle of size zero and a null handle are treated alike: the load itself raises nothing, and
// the first read gives an empty text and marks the stream as failed.
TEST(MemoryStreamLoad, EmptyAndMissingHandlesLoadNothing)
{
    owned_handle empty(bytes{});
    for (GSConstHandle h : {GSConstHandle(empty.handle), GSConstHandle(nullptr)})
    {
        memory_stream s;
        s.load_handle(h, 0x5757, 0);
        EXPECT_EQ(s.get_size(), 0);
        std::string text = "x";
        s.read_string(text);
        EXPECT_EQ(text, "");
        EXPECT_TRUE(s.has_failed());
    }
}

// Every reader, given fewer bytes than it needs, yields 0 or empty, fails the stream and consumes
// what was left, so that nothing after it reads stale bytes.
TEST(MemoryStreamRead, TruncatedInputFailsEveryReaderCleanly)
{
    // Each row holds too few bytes for one reader and a function that is true when that reader
    // gave zero or an empty text. The outputs start at other values, so leaving one untouched
    // counts as an error.
    struct truncated_case
    {
        const char* name;
        bytes data;
        std::function<bool(memory_stream&)> read_gives_nothing;
    };
    const std::vector<truncated_case> cases = {
        {"int32",
         {1, 2, 3},
         [](memory_stream& s)
         {
             std::int32_t v = 9;
             s.read_int(v);
             return v == 0;
         }},
        {"uint32",
         {1, 2, 3},
         [](memory_stream& s)
         {
             std::uint32_t v = 9;
             s.read_uint(v);
             return v == 0;
         }},
        {"int16",
         {1},
         [](memory_stream& s)
         {
             std::int16_t v = 9;
             s.read_short(v);
             return v == 0;
         }},
        {"uint16",
         {1},
         [](memory_stream& s)
         {
             std::uint16_t v = 9;
             s.read_ushort(v);
             return v == 0;
         }},
        {"double",
         {1, 2, 3, 4, 5, 6, 7},
         [](memory_stream& s)
         {
             double v = 9;
             s.read_real(v);
             return v == 0.0;
         }},
        {"bool",
         {},
         [](memory_stream& s)
         {
             bool v = true;
             s.read_bool(v);
             return !v;
         }},
        {"byte",
         {},
         [](memory_stream& s)
         {
             std::uint8_t v = 9;
             s.read_byte(v);
             return v == 0;
         }},
        {"narrow text without its 0",
         {'a', 'b'},
         [](memory_stream& s)
         {
             std::string v = "old";
             s.read_string(v);
             return v.empty();
         }},
        {"UTF-16 text without its 0",
         {'a', 0, 'b', 0, 0},
         [](memory_stream& s)
         {
             // The data ends in a single zero byte after the unit for b. Half a terminator does
             // not end the text, and the two units already passed must not be handed out.
             std::u16string v = u"old";
             s.read_wide_string(v);
             return v.empty();
         }},
        {"point", bytes(20, 0x11),
         [](memory_stream& s)
         {
             // Twenty bytes hold x and y in full but only four bytes of z. The coordinates read
             // before the end keep their stored values, and the incomplete one becomes 0.
             Archi_point v(9, 9, 9);
             s.read_point(v);
             return v.x != 9 && v.y != 9 && v.z == 0.0;
         }},
    };
    for (const auto& c : cases)
    {
        loaded l(c.data);
        EXPECT_TRUE(c.read_gives_nothing(l.stream)) << c.name;
        EXPECT_TRUE(l.stream.has_failed()) << c.name;
    }

    // The failed read leaves the position at the end: a byte that was there is not read again.
    loaded l(bytes{1, 2, 3});
    std::int32_t v = 0;
    std::uint8_t byte = 9;
    // Three bytes are too few for the integer. Had the position stayed at the start, the next read
    // would give 1 and not 0.
    l.stream.read_int(v).read_byte(byte);
    EXPECT_EQ(byte, 0);

    // A written stream is bounded by what was written, not by its buffer.
    memory_stream s;
    s.write_int(5);
    // Reading starts at the first byte although four have just been written, so the read position
    // is kept apart from the end of the written data.
    s.read_int(v);
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(s.has_failed());
    // The buffer has thousands of unused bytes behind the four written, and reading into them
    // would give leftover memory.
    s.read_int(v);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(s.has_failed());
}

// The terminator is found in every position of a run of code units compared together, at even and
// odd offsets, and a text whose terminator is missing fails however far it runs.
TEST(MemoryStreamRead, WideTextsOfEveryLengthAndAlignmentReadBack)
{
    // Offset 1 puts one byte before the text, so its units start at odd positions. Lengths 0 to 40
    // move the terminator through the positions of a block of units compared at once, and through
    // the rest after it.
    for (std::size_t offset = 0; offset < 2; ++offset)
        for (std::size_t length = 0; length <= 40; ++length)
        {
            // Units with a zero low byte follow units with a zero high byte: a zero byte pair that
            // straddles two units is no terminator.
            std::u16string text;
            // Units 2 and 3, for example, are 0x0043 and 0x0200, stored as 43 00 00 02. The two
            // zero bytes in the middle belong to different units, so a search by bytes would stop
            // there too early.
            for (std::size_t i = 0; i < length; ++i)
                text.push_back(static_cast<char16_t>(i % 3 == 0 ? 0x0100 << (i % 2) : 0x41 + i));
            bytes content(offset, 0x7F);
            for (const char16_t unit : text)
            {
                // The low byte goes first, the order in which this machine keeps a UTF-16 unit in
                // memory.
                content.push_back(static_cast<std::uint8_t>(unit & 0xFF));
                content.push_back(static_cast<std::uint8_t>(unit >> 8));
            }
            // Copied before the terminator is added, so both versions share the same offset and
            // units.
            bytes unterminated = content;
            content.push_back(0);
            content.push_back(0);
            content.push_back(0x2A); // a byte after the text
            loaded l(content);
            std::uint8_t skipped = 0, after = 0;
            if (offset == 1)
                l.stream.read_byte(skipped);
            std::u16string read = u"old";
            // The byte read straight after the text must be the marker 0x2A, which shows that the
            // reader passed both bytes of the terminator and no more.
            l.stream.read_wide_string(read).read_byte(after);
            EXPECT_FALSE(l.stream.has_failed()) << offset << "/" << length;
            EXPECT_EQ(read, text) << offset << "/" << length;
            EXPECT_EQ(after, 0x2A) << offset << "/" << length;

            unterminated.push_back(0x41); // half a code unit is no terminator
            loaded cut(unterminated);
            if (offset == 1)
                cut.stream.read_byte(skipped);
            read = u"old";
            cut.stream.read_wide_string(read);
            EXPECT_TRUE(cut.stream.has_failed()) << offset << "/" << length;
            // The old content is cleared on failure, so a caller does not take the previous text
            // for the one just read.
            EXPECT_EQ(read, u"") << offset << "/" << length;
        }
}

TEST(MemoryStreamRead, ValuesEndingExactlyAtTheEndDoNotFail)
{
    // The narrow text takes 2 bytes, the wide one 4 and the integer 4, which is all of the 10. A
    // bounds check that is off by one would refuse the last value.
    loaded l(bytes{'a', 0, 'b', 0, 0, 0, 4, 0, 0, 0});
    std::string t;
    std::u16string w;
    std::int32_t i = 0;
    l.stream.read_string(t).read_wide_string(w).read_int(i);
    EXPECT_EQ(t, "a");
    EXPECT_EQ(w, u"b");
    EXPECT_EQ(i, 4);
    EXPECT_FALSE(l.stream.has_failed());
}

// Checks the stored layout at fixed offsets, then reads the polygon back. A contour is its vertex
// count, 32 bytes for each vertex, its hole count, and then the holes in the same layout.
TEST(MemoryStreamPolygon, RoundTripKeepsPointsAnglesAndHoles)
{
    memory_stream out;
    out.write_polygon(square_with_triangle_hole());
    // The outer contour takes 4 + 3 * 32 + 4 = 104 bytes and the hole 4 + 4 * 32 + 4 = 136,
    // together 240.
    ASSERT_EQ(out.get_size(), 240);
    const bytes data = written(out);
    std::int32_t count = 0;
    std::memcpy(&count, data.data(), 4);
    EXPECT_EQ(count, 3);
    double angle = 0;
    // Skips the vertex count, the first vertex and the three coordinates of the second, which
    // leads to the second vertex's angle at byte 60.
    std::memcpy(&angle, data.data() + 4 + 32 + 24, 8);
    EXPECT_EQ(angle, 0.5);
    // The outer hole count follows three vertices, at 4 + 3 * 32 = 100, and the hole's own vertex
    // count comes right behind it at 104.
    std::memcpy(&count, data.data() + 100, 4);
    EXPECT_EQ(count, 1);
    std::memcpy(&count, data.data() + 104, 4);
    EXPECT_EQ(count, 4);

    loaded l(data);
    Archi_polygon in(false, 5);
    // The target holds a point beforehand. Reading must replace the old content and not add to it,
    // or the count below would be 4.
    in.add_point(Archi_point(99, 99, 99));
    l.stream.read_polygon(in);
    ASSERT_FALSE(l.stream.has_failed());
    const Archi_polygon expected = square_with_triangle_hole();
    ASSERT_EQ(in.vertex_count(0), 3);
    for (std::int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(in.vertex(i).x, expected.vertex(i).x);
        EXPECT_EQ(in.vertex(i).y, expected.vertex(i).y);
        EXPECT_EQ(in.vertex(i).z, expected.vertex(i).z);
        EXPECT_EQ(in.vertex(i).angle(), expected.vertex(i).angle());
    }
    ASSERT_EQ(in.hole_count(), 1);
    // Holes are numbered from 1, while vertices are numbered from 0.
    const Archi_polygon& hole = *in.hole(1);
    EXPECT_TRUE(hole.get_is_hole());
    ASSERT_EQ(hole.vertex_count(0), 4);
    EXPECT_EQ(hole.vertex(2).x, 4.0);
    EXPECT_EQ(hole.vertex(2).angle(), -0.25);

    // Written again, the polygon read back gives the same bytes.
    memory_stream again;
    again.write_polygon(in);
    EXPECT_EQ(written(again), data);
}

// Counts in the data must be checked against the bytes that follow, because looping over or
// reserving for a count such as 0x7FFFFFFF would run far past the data. On failure the target ends
// up empty and does not keep a half-read contour.
TEST(MemoryStreamPolygon, DamagedPolygonFailsAndLeavesTheTargetEmpty)
{
    bytes huge_points;
    append_int(huge_points, 0x7FFFFFFF);
    append_real(huge_points, 1.0);

    bytes missing_vertex;
    // Two vertices are announced, but the four doubles below make up just one.
    append_int(missing_vertex, 2);
    for (double v : {1.0, 2.0, 3.0, 0.0})
        append_real(missing_vertex, v);

    bytes huge_holes;
    // No vertices, then over a billion holes, with only four bytes left to hold them.
    append_int(huge_holes, 0);
    append_int(huge_holes, 0x40000000);
    append_int(huge_holes, 0);

    bytes truncated_hole;
    // The outer contour is complete and announces one hole. That hole announces a vertex but has
    // four bytes left of the 32 it needs, so the failure arises one level down and must still
    // empty the outer polygon.
    append_int(truncated_hole, 0);
    append_int(truncated_hole, 1);
    append_int(truncated_hole, 1);
    append_int(truncated_hole, 0);

    // Holes inside holes far deeper than any stored polygon has.
    bytes nested;
    // Each level has no vertices and one hole, and the two zeros after the loop close the
    // innermost contour. The bytes are complete, so the nesting depth is what the reader refuses
    // here; it keeps the recursion bounded.
    for (int level = 0; level < 1000; ++level)
    {
        append_int(nested, 0);
        append_int(nested, 1);
    }
    append_int(nested, 0);
    append_int(nested, 0);

    for (const bytes& data : {huge_points, missing_vertex, huge_holes, truncated_hole, nested})
    {
        loaded l(data);
        // The target starts with a contour and a hole, so an empty result shows that the reader
        // cleared both.
        Archi_polygon target = square_with_triangle_hole();
        l.stream.read_polygon(target);
        EXPECT_TRUE(l.stream.has_failed());
        EXPECT_EQ(target.vertex_count(0), 0);
        EXPECT_EQ(target.hole_count(), 0);
    }

    // Negative counts are taken as none, as a loop over them would.
    bytes negative;
    append_int(negative, -3);
    append_int(negative, -1);
    loaded l(negative);
    Archi_polygon target = square_with_triangle_hole();
    l.stream.read_polygon(target);
    EXPECT_FALSE(l.stream.has_failed());
    EXPECT_EQ(target.vertex_count(0), 0);
    EXPECT_EQ(target.hole_count(), 0);
}

// A stream viewing a handle reads what a loaded copy reads, with the same checks, and sees wide
// texts in the handle itself; a write leaves the handle as it was.
TEST(MemoryStreamView, ViewedHandleReadsAsItsLoadedCopy)
{
    // The block is an integer, the wide texts "AB" and a euro sign, and the narrow text "CD". The
    // first wide text starts at byte 4, an even address, so it can be seen in place.
    bytes content;
    append_int(content, 0x01020304);
    for (const std::uint8_t b :
         {0x41, 0x00, 0x42, 0x00, 0x00, 0x00, 0xAC, 0x20, 0x00, 0x00, 0x43, 0x44, 0x00})
        content.push_back(b);
    for (const std::int32_t sign : {0x5757, 0x4D4D})
    {
        SCOPED_TRACE(sign);
        // Must outlive the view, which reads straight from this block, while the loaded copy no
        // longer needs its own handle.
        owned_handle h(content);
        loaded copy(content, sign);
        memory_stream view;
        view.view_handle(h.handle, sign, 0);
        EXPECT_EQ(view.get_size(), copy.stream.get_size());
        std::int32_t from_copy = 0, from_view = 0;
        copy.stream.read_int(from_copy);
        view.read_int(from_view);
        // Under 0x4D4D both come out byte-swapped, so the two ways of opening a block have to
        // treat the sign alike.
        EXPECT_EQ(from_view, from_copy);
        std::u16string_view ab, euro;
        ASSERT_TRUE(view.read_wide_in_place(ab));
        ASSERT_TRUE(view.read_wide_in_place(euro));
        EXPECT_EQ(ab, u"AB");
        EXPECT_EQ(euro, u"\u20AC");
        // The address is the handle's own byte 4, which proves that nothing was copied.
        EXPECT_EQ(reinterpret_cast<const char*>(ab.data()), *h.handle + 4);
        // The terminator is not counted in the view's length, yet it stands right behind it, so
        // the pointer can serve as a C text while the handle lives.
        EXPECT_EQ(ab.data()[ab.size()], 0);
        std::string narrow;
        view.read_string(narrow);
        EXPECT_EQ(narrow, "CD");
        EXPECT_FALSE(view.has_failed());
        std::uint8_t past = 7;
        view.read_byte(past);
        EXPECT_TRUE(view.has_failed());
        EXPECT_EQ(past, 0);
    }

    // An unterminated text fails the stream; a text at an odd address is not seen in place.
    const bytes unterminated = {0x41, 0x00, 0x42, 0x00};
    owned_handle cut(unterminated);
    memory_stream view;
    view.view_handle(cut.handle, 0x5757, 0);
    std::u16string_view text = u"x";
    // The result true does not mean a text was found: the attempt was carried out, the stream
    // failed and the text was emptied. The result false means the text cannot be seen in place and
    // has to be read as a copy.
    EXPECT_TRUE(view.read_wide_in_place(text));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(view.has_failed());
    const bytes odd = {0x01, 0x41, 0x00, 0x00, 0x00};
    owned_handle odd_handle(odd);
    // The same stream is pointed at another handle, which also clears the failure left by the cut
    // text.
    view.view_handle(odd_handle.handle, 0x5757, 0);
    EXPECT_FALSE(view.has_failed());
    std::uint8_t first = 0;
    view.read_byte(first);
    // After one byte the text lies at an odd address, where char16_t values cannot be read
    // directly. The refusal leaves the position alone, so the copying reader below still finds the
    // whole text.
    EXPECT_FALSE(view.read_wide_in_place(text));
    std::u16string copied;
    view.read_wide_string(copied);
    EXPECT_EQ(copied, u"A");
    EXPECT_FALSE(view.has_failed());

    // Over the limit or missing: nothing to read, as with load_handle.
    owned_handle large(std::int64_t(100));
    view.view_handle(large.handle, 0x5757, 99);
    EXPECT_EQ(view.get_size(), 0);
    std::int32_t none = 5;
    view.read_int(none);
    EXPECT_TRUE(view.has_failed());
    view.view_handle(nullptr, 0x5757, 0);
    EXPECT_EQ(view.get_size(), 0);

    // Writing after a view works on a copy of the viewed bytes.
    owned_handle kept(content);
    view.view_handle(kept.handle, 0x5757, 0);
    // The viewed bytes belong to the handle's owner, so the first write has to move the stream to
    // a buffer of its own. The new byte lands behind the viewed content, and the handle stays the
    // same.
    view.write_byte(0x99);
    EXPECT_EQ(std::int64_t(view.get_size()), std::int64_t(content.size()) + 1);
    const bytes after = written(view);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), after.begin()));
    EXPECT_EQ(after.back(), 0x99);
    EXPECT_EQ(0, std::memcmp(*kept.handle, content.data(), content.size()));
    // And a load after a view takes a copy of its own again.
    view.view_handle(kept.handle, 0x5757, 0);
    view.load_handle(kept.handle, 0x5757, 0);
    // Clearing the handle separates the two cases: a stream still looking at it would read 0,
    // while one with its own copy reads the number.
    std::memset(*kept.handle, 0, content.size());
    std::int32_t number = 0;
    view.read_int(number);
    EXPECT_EQ(number, 0x01020304);
}
