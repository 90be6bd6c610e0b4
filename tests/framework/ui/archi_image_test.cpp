/*
 * Checks how Archi_image finds, loads, converts and draws pictures, using a sandboxed file system
 * and a simulated host. A picture from load_picture belongs to the caller and goes back through
 * free_picture; one fetched with get_list_image or get_picture_data stays with the image and is
 * freed by it. The fixture compares the number of live handles before and after a test, so a
 * picture left behind fails that test. The host's conversion counter shows whether a file was
 * converted or taken as it is, and a recording device context shows what was drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "IO/location.h"
#include "dialog_fixture.h"
#include "framework/ui/archi_image.h"
#include "host/api_dialogs.h"
#include "host/library_parts.h"
#include "host/project.h"
#include "support/file_sandbox.h"
#include "win/gdi.h"

using namespace Archi_frame;

namespace
{
// A whole bitmap file image of w x h pixels, 24 bits each.
std::string bitmap(std::int32_t w, std::int32_t h)
{
    // Bitmap rows are padded to whole 4-byte units. For w = 2, 48 bits round up to 64, which is 8
    // bytes; for w = 200 the 4800 bits already fit, giving 600.
    const std::int32_t stride = ((w * 24 + 31) / 32) * 4;
    // The pixels follow 54 bytes of headers, 14 for the file and 40 for the info header. A
    // negative height marks a top-down bitmap, so only its magnitude counts for the size.
    std::string bytes(54 + static_cast<std::size_t>(stride * (h < 0 ? -h : h)), '\x40');
    // Copied bytewise because fields such as the one at offset 2 are not aligned for a direct
    // 32-bit write.
    const auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    const auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&bytes[at], &v, 2); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    // The string was created full of 0x40, so the remaining header fields need clearing; left
    // alone, the compression field at 30 would not be 0.
    for (std::size_t at = 30; at < 54; ++at)
        bytes[at] = 0;
    return bytes;
}

// Guards each test against leaked handles, and offers a way to see what an image draws.
class pictures : public file_sandbox_test
{
  protected:
    void SetUp() override
    {
        file_sandbox_test::SetUp();
        bind_host(vqhost_function_table());
        // Taken after the host is bound and before the test body, as the level to return to.
        handles = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        // Images that are local to a test body are destroyed by now, so pictures they kept are
        // freed before the count is compared.
        EXPECT_EQ(vqhost::live_handle_count(), handles) << "every picture handle is freed";
        file_sandbox_test::TearDown();
    }
    // Draws the image into a recording context; answers the drawing calls.
    static std::vector<std::string> drawn(const Archi_image& image, std::int16_t width, std::int16_t height)
    {
        HDC dc = vqhost::gdi_create_context();
        image.draw(drawing_target{dc, width, height, 0, 0});
        // The calls are copied out before the context that recorded them is deleted.
        std::vector<std::string> calls = vqhost::gdi_calls(dc);
        vqhost::gdi_delete_context(dc);
        return calls;
    }
    std::int64_t handles = 0;
};
} // namespace

// The 94 bytes are 14 + 40 for the headers, 8 for two palette entries and 8 rows of 4 bytes. A row
// of 8 one-bit pixels needs a single byte but is padded to 4, and the pixels start at 54 + 8 = 62.
TEST_F(pictures, a_swatch_is_a_94_byte_bitmap_in_its_colour)
{
    struct row
    {
        Archi_image image;
        unsigned char blue, green, red;
    };
    const row rows[] = {{Archi_image(), 0, 0, 0}, {Archi_image(255, 0, 0, "", ""), 0, 0, 255}};
    for (const row& r : rows)
    {
        picture_record* record = r.image.load_picture();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->format, 1);
        ASSERT_EQ(BMGetHandleSize(record->data), 94);
        const auto* bytes = reinterpret_cast<const unsigned char*>(*record->data);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 2), "BM");
        EXPECT_EQ(bytes[10], 62);
        EXPECT_EQ(bytes[18], 8);
        EXPECT_EQ(bytes[22], 8);
        // Palette entries are stored as blue, green, red and a zero byte. Both hold the same
        // colour, so the swatch looks the same whichever entry a pixel picks.
        for (int entry = 0; entry < 2; ++entry)
        {
            EXPECT_EQ(bytes[54 + 4 * entry], r.blue);
            EXPECT_EQ(bytes[55 + 4 * entry], r.green);
            EXPECT_EQ(bytes[56 + 4 * entry], r.red);
            EXPECT_EQ(bytes[57 + 4 * entry], 0);
        }
        for (int at = 62; at < 94; ++at)
            EXPECT_EQ(bytes[at], 255);
        Archi_image::free_picture(record);
    }
}

// The extension decides, whatever its case, and not the content: plan.png holds a valid bitmap and
// is still refused. A name with a second dot does not load either.
TEST_F(pictures, files_are_read_by_extension_and_converted_unless_bitmaps)
{
    put_file("C:\\Pictures\\plan.Tiff", std::string(40, '\x11'));
    put_file("C:\\Pictures\\plan.bmp", bitmap(200, 100));
    put_file("C:\\Pictures\\plan.png", bitmap(2, 2));
    put_file("C:\\Pictures\\my.photo.jpg", std::string(40, '\x11'));
    struct row
    {
        const char* name;
        bool loads;
        int conversions;
    };
    for (const row& r : {row{"plan.Tiff", true, 1}, row{"plan.bmp", true, 0}, row{"plan.png", false, 0},
                         row{"my.photo.jpg", false, 0}, row{"missing.gif", false, 0}})
    {
        // The host's counter keeps running across rows, so each row looks at the difference.
        const std::int32_t before = vqhost::picture_conversions();
        picture_record* record = Archi_image(r.name, "C:\\Pictures\\").load_picture();
        EXPECT_EQ(record != nullptr, r.loads) << r.name;
        EXPECT_EQ(vqhost::picture_conversions() - before, r.conversions) << r.name;
        if (record != nullptr)
        {
            EXPECT_EQ(record->format, 1);
        }
        // Also reached with null for the rows that do not load, so free_picture has to accept
        // null.
        Archi_image::free_picture(record);
    }
    EXPECT_EQ(Archi_image::format_of("a.JPEG"), 4);
    EXPECT_EQ(Archi_image::format_of("a.pict"), 5);
    EXPECT_EQ(Archi_image::format_of("a.gif"), 2);
    EXPECT_EQ(Archi_image::format_of("noextension"), 0);
}

// Each file breaks one thing, and all have to end alike: no picture, no drawing call, and a list
// image of type 0 and value 0.
TEST_F(pictures, damaged_and_zero_size_bitmaps_show_nothing)
{
    std::string bad_signature = bitmap(4, 4);
    bad_signature[0] = 'X';
    std::string short_data = bitmap(4, 4);
    // A width of 1000 needs 3000 bytes a row, or 12000 for four rows, while the file has only 48
    // bytes of pixels.
    const std::uint32_t wide = 1000;
    std::memcpy(&short_data[18], &wide, 4);
    std::string huge_header = bitmap(4, 4);
    // Close to the largest signed 32-bit value, so adding as little as 16 in 32-bit arithmetic
    // would overflow and could make the header seem to fit.
    const std::uint32_t header = 0x7FFFFFF0;
    std::memcpy(&huge_header[14], &header, 4);
    put_file("C:\\P\\signature.bmp", bad_signature);
    put_file("C:\\P\\short.bmp", short_data);
    put_file("C:\\P\\header.bmp", huge_header);
    put_file("C:\\P\\zero_width.bmp", bitmap(0, 4));
    put_file("C:\\P\\zero_height.bmp", bitmap(4, 0));
    put_file("C:\\P\\truncated.bmp", std::string("BM\x10", 3));
    put_file("C:\\P\\empty.bmp", "");
    put_file("C:\\P\\undecodable.gif", std::string(20, '\0'));
    for (const char* name : {"signature.bmp", "short.bmp", "header.bmp", "zero_width.bmp", "zero_height.bmp",
                             "truncated.bmp", "empty.bmp", "undecodable.gif"})
    {
        Archi_image image(name, "C:\\P\\");
        EXPECT_EQ(image.load_picture(), nullptr) << name;
        EXPECT_TRUE(drawn(image, 100, 100).empty()) << name;
        // Starts at 9 so that the 0 expected below proves the call wrote both outputs.
        std::int16_t type = 9;
        std::intptr_t value = 9;
        image.get_list_image(type, value);
        EXPECT_EQ(type, 0) << name;
        EXPECT_EQ(value, 0) << name;
        EXPECT_EQ(image.get_picture_data(), nullptr) << name;
    }
}

// The larger side fills the target and the other is centred. 200 x 100 in a 100 x 100 area is
// halved to 100 x 50, which leaves (100 - 50) / 2 = 25 above; the tall one gets the 25 at the
// left. The source rectangle remains the whole bitmap.
TEST_F(pictures, drawing_fits_and_centres_the_whole_bitmap)
{
    put_file("C:\\P\\wide.bmp", bitmap(200, 100));
    put_file("C:\\P\\tall.bmp", bitmap(100, 200));
    EXPECT_EQ(drawn(Archi_image("wide.bmp", "C:\\P\\"), 100, 100),
              (std::vector<std::string>{"StretchDIBits(0, 25, 100, 50, 0, 0, 200, 100, 0, 13369376)"}));
    EXPECT_EQ(drawn(Archi_image("tall.bmp", "C:\\P\\"), 100, 100),
              (std::vector<std::string>{"StretchDIBits(25, 0, 50, 100, 0, 0, 100, 200, 0, 13369376)"}));
}

// A resource is passed on as type 3 with its id as the value, so no handle is created. A swatch
// gives type 2, and its value is the address of a bitmap info header.
TEST_F(pictures, list_images_of_resources_load_nothing_and_loaded_pictures_stay_with_the_image)
{
    Archi_image resource(32415);
    std::int16_t type = 0;
    std::intptr_t value = 0;
    const std::int64_t before = vqhost::live_handle_count();
    resource.get_list_image(type, value);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(value, 32415);
    EXPECT_EQ(vqhost::live_handle_count(), before);
    {
        Archi_image swatch(1, 2, 3, "", "");
        swatch.get_list_image(type, value);
        EXPECT_EQ(type, 2);
        BITMAPINFOHEADER info;
        // The address points into the picture the image keeps, so it is read while the swatch is
        // alive. Copying the header out avoids relying on its alignment.
        std::memcpy(&info, reinterpret_cast<const void*>(value), sizeof(info));
        EXPECT_EQ(info.biSize, 40u);
        EXPECT_EQ(info.biWidth, 8);
        GSHandle* data = swatch.get_picture_data();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(BMGetHandleSize(*data), 94);
    }
}

TEST_F(pictures, library_pictures_come_from_the_parts_gif_section_or_its_picture_file)
{
    put_file("C:\\Library\\photo.gif", std::string("GIF89a\x01\x02", 8));
    put_file("C:\\Library\\photo.png", std::string("png data", 8));
    put_file("C:\\Library\\plan.bmp", bitmap(4, 2));
    // The model is shared by the whole program, so the parts are cleared here and again at the end
    // to keep them out of other tests.
    vqhost::model().library.parts.clear();
    vqhost::library_part with_section;
    with_section.name = u"Logo";
    with_section.sections.push_back({host_fourcc("GIFF"), -1, std::string("GIF89a\x01\x02", 8), {}});
    vqhost::model().library.add(with_section);
    vqhost::library_part without_section;
    without_section.name = u"Plain";
    vqhost::model().library.add(without_section);
    // Picture-file parts (type 11): the file at the part's location, by the extension of its name.
    const auto picture_part = [](const char16_t* name, const char16_t* file, const char* location)
    {
        vqhost::library_part part;
        part.type = HOST_LIBPART_TYPE_11;
        part.name = name;
        part.file_name = file;
        // Without a location the part exists but leads to no file, as in "Nowhere loaded".
        if (location != nullptr)
            part.location = std::make_shared<IO::Location>(location);
        vqhost::model().library.add(part);
    };
    picture_part(u"Photo", u"photo.gif", "C:\\Library\\photo.gif");
    picture_part(u"Plan", u"plan.bmp", "C:\\Library\\plan.bmp");
    picture_part(u"Nowhere loaded", u"photo.gif", nullptr);
    picture_part(u"Gone", u"gone.gif", "C:\\Library\\gone.gif");
    picture_part(u"Portable", u"photo.png", "C:\\Library\\photo.png");
    // The file at this location exists and loads for "Photo". It fails here because the format is
    // taken from the part's file name, which has two dots.
    picture_part(u"Dotted", u"my.photo.gif", "C:\\Library\\photo.gif");

    struct row
    {
        const char* name;
        bool loads;
        int conversions;
    };
    for (const row& r : {row{"Logo", true, 1}, row{"Photo", true, 1}, row{"Plan", true, 0},
                         row{"Plain", false, 0}, row{"Nowhere loaded", false, 0}, row{"Gone", false, 0},
                         row{"Portable", false, 0}, row{"Dotted", false, 0}, row{"Nowhere", false, 0}})
    {
        const std::int32_t before = vqhost::picture_conversions();
        picture_record* record = Archi_image(r.name, "").load_picture();
        EXPECT_EQ(record != nullptr, r.loads) << r.name;
        EXPECT_EQ(vqhost::picture_conversions() - before, r.conversions) << r.name;
        if (record != nullptr)
        {
            EXPECT_EQ(record->format, 1) << r.name;
        }
        Archi_image::free_picture(record);
    }
    vqhost::model().library.parts.clear();
}

// Copying takes over the description of the picture but never the loaded handle, since two owners
// of one handle would free it twice.
TEST_F(pictures, a_copy_takes_every_field_but_loads_its_own_picture)
{
    put_file("C:\\P\\wide.bmp", bitmap(200, 100));
    // Held by pointer so that it can be destroyed while the copy lives on.
    auto original = std::make_unique<Archi_image>(10, 20, 30, "wide.bmp", "C:\\P\\");
    GSHandle* shown = original->get_picture_data();
    ASSERT_NE(shown, nullptr);
    const std::int64_t loaded = vqhost::live_handle_count();

    Archi_image copy(*original);
    EXPECT_EQ(copy.get_file_name(), "wide.bmp");
    EXPECT_EQ(copy.get_folder(), "C:\\P\\");
    EXPECT_EQ(copy.get_kind(), Archi_image::kind_picture);
    EXPECT_EQ(vqhost::live_handle_count(), loaded) << "the copy holds no picture of the original";
    original.reset(); // frees the original's picture once
    GSHandle* own = copy.get_picture_data();
    ASSERT_NE(own, nullptr);
    // The copy reads the file anew and gets all of it: 54 + 600 * 100 = 60054 bytes.
    EXPECT_EQ(BMGetHandleSize(*own), static_cast<std::int64_t>(bitmap(200, 100).size()));

    // Assignment drops the target's loaded picture and takes the source's fields, not its picture.
    Archi_image resource(32415);
    Archi_image target(1, 2, 3, "", "");
    ASSERT_NE(target.get_picture_data(), nullptr);
    // Counted with the target's own picture loaded; the assignment has to bring the number down by
    // exactly one.
    const std::int64_t before = vqhost::live_handle_count();
    target = resource;
    EXPECT_EQ(vqhost::live_handle_count(), before - 1) << "the target's picture is freed";
    EXPECT_EQ(target.get_kind(), Archi_image::kind_resource);
    EXPECT_EQ(target.get_resource_id(), 32415);
    target = copy;
    EXPECT_EQ(target.get_file_name(), "wide.bmp");
    EXPECT_EQ(vqhost::live_handle_count(), before - 1) << "the source's picture stays the source's";
    // Assigning through this reference is a self-assignment, and the fields have to survive it.
    const Archi_image& same = target;
    target = same;
    EXPECT_EQ(target.get_file_name(), "wide.bmp");
}
