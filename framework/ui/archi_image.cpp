/*
 * Turns a picture named by file, library part or plain colour into a Windows bitmap in memory, and
 * draws it or lends it to dialogs. Loading picks the source, has the host convert other formats,
 * and passes on only data whose headers fit its size. The result is a whole bitmap file image, so
 * its users skip the 14-byte file header themselves. Lent pictures stay in shown, and pointers to
 * them end with the next load or assignment; drawing loads a record of its own and frees it. A
 * resource number is only passed on to lists.
 */
#include "framework/ui/archi_image.h"
#include "framework/core/host_requests.h"

#include <cstring>
#include <memory>
#include <utility>

#include "GS/memory.h"
#include "IO/file.h"
#include "IO/location.h"
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/project_context.h"
#include "framework/core/string_utils.h"
#include "framework/library/archi_libpart_definition.h"
#include "framework/library/archi_library.h"
#include "host/api_dialogs.h"
#include "win/gdi.h"

namespace Archi_frame
{
namespace
{
constexpr std::int64_t file_header_size = 14;
constexpr std::int64_t info_header_size = 40;

// Bitmap fields lie at offsets that need not be aligned, so they are copied byte by byte, in the
// little-endian order of both Windows and the bitmap format.
void put16(unsigned char* at, std::uint16_t value)
{
    std::memcpy(at, &value, 2);
}
void put32(unsigned char* at, std::uint32_t value)
{
    std::memcpy(at, &value, 4);
}

// The 8 x 8 swatch: a complete 94-byte bitmap file image whose two colours are both the swatch's.
GSHandle make_swatch(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // The 94 bytes are 14 + 40 for the headers, 8 for two colours and 32 for the pixels, which
    // therefore start at 62. Eight pixels of one bit take one byte, but rows are padded to four,
    // so 8 rows make 32. Fields not set below stay zero, among them the compression.
    GSHandle handle = BMAllocateHandle(94, ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return nullptr;
    auto* bytes = reinterpret_cast<unsigned char*>(*handle);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes + 2, 94);
    put32(bytes + 10, 62);
    put32(bytes + 14, 40);
    put32(bytes + 18, 8);
    put32(bytes + 22, 8);
    put16(bytes + 26, 1);
    put16(bytes + 28, 1);
    for (int entry = 0; entry < 2; ++entry)
    {
        // Colour entries are stored blue first, then green and red, with a fourth byte left zero.
        bytes[54 + 4 * entry] = blue;
        bytes[55 + 4 * entry] = green;
        bytes[56 + 4 * entry] = red;
    }
    std::memset(bytes + 62, 255, 32);
    return handle;
}

// The whole file into a new handle; null when it cannot be read (nothing is left allocated).
GSHandle read_file(const IO::Location& location)
{
    IO::File file(location, IO::FailWhenNotFound);
    if (file.GetStatus() != NoError || file.Open(IO::File::ReadMode) != NoError)
        return nullptr;
    std::uint64_t length = 0;
    // An empty file counts as unreadable, and the upper limit keeps the length within the 32 bits
    // that ReadBin is given.
    if (file.GetDataLength(&length) != NoError || length == 0 || length > 0x7FFFFFFF)
        return nullptr;
    GSHandle handle = BMAllocateHandle(static_cast<std::int64_t>(length), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return nullptr;
    BMModifyHandleState(handle, BM_HANDLE_LOCKED);
    const GSErrCode read = file.ReadBin(*handle, static_cast<std::uint32_t>(length), nullptr);
    BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
    if (read != NoError)
        BMKillHandle(&handle);
    return handle;
}

std::uint32_t get32(const char* at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, at, 4);
    return value;
}
} // namespace

Archi_image::Archi_image() = default;

Archi_image::Archi_image(std::int32_t resource_id) : kind(kind_resource), resource_id(resource_id) {}

// With a folder this is a file on disk, and folder and name are joined as they are, so the folder
// must end with its separator. With an empty folder the name is looked up in the library.
Archi_image::Archi_image(std::string file_name, std::string folder)
    : file_name(std::move(file_name)), folder(std::move(folder))
{
}

// The colour counts only when file_name is empty; load_picture then makes a swatch of it.
Archi_image::Archi_image(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::string file_name,
                         std::string folder)
    : file_name(std::move(file_name)), folder(std::move(folder)), red(red), green(green), blue(blue)
{
}

// The loaded picture is not copied: the new image loads its own when it is first shown, so the two
// never share a handle.
Archi_image::Archi_image(const Archi_image& other)
    : file_name(other.file_name), folder(other.folder), red(other.red), green(other.green), blue(other.blue),
      kind(other.kind), resource_id(other.resource_id)
{
}

Archi_image& Archi_image::operator=(const Archi_image& other)
{
    // Without this test, assigning an image to itself would drop its loaded picture and end the
    // pointers lent from it.
    if (this == &other)
        return *this;
    file_name = other.file_name;
    folder = other.folder;
    red = other.red;
    green = other.green;
    blue = other.blue;
    kind = other.kind;
    resource_id = other.resource_id;
    // The picture loaded for the former description is not this one's any more.
    shown.reset();
    return *this;
}

Archi_image::~Archi_image() = default;

// Maps the extension, in any case, to the format number used in picture records; 0 means unknown
// and makes loading fail. The extension is all that follows the first dot.
std::int32_t Archi_image::format_of(const std::string& name)
{
    const std::size_t dot = name.find('.');
    const std::string extension =
        dot == std::string::npos ? std::string() : convert_to_lower(name.substr(dot + 1));
    if (extension == "bmp")
        return 1;
    if (extension == "jpeg" || extension == "jpg")
        return 4;
    if (extension == "tiff" || extension == "tif")
        return 3;
    if (extension == "gif")
        return 2;
    if (extension == "pict")
        return 5;
    return 0;
}

// Returns the info header inside the given data, or null if the data is no usable bitmap. The
// result points into data and is valid only as long as that stays in place.
const void* Archi_image::bitmap_info(const char* data, std::int64_t size)
{
    // Bitmaps come from files and library parts: every size is checked against the data.
    if (data == nullptr || size < file_header_size + info_header_size || data[0] != 'B' || data[1] != 'M')
        return nullptr;
    const char* info = data + file_header_size;
    BITMAPINFOHEADER header;
    std::memcpy(&header, info, sizeof(header));
    const std::int64_t offset = get32(data + 10);
    // A negative height marks a bitmap stored from the top down, so only zero is refused. The
    // limit of 32767 also keeps the products in fit within 32 bits.
    if (header.biSize < info_header_size || header.biSize > size - file_header_size || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biPlanes != 1 || header.biWidth > 32767 || header.biHeight > 32767 ||
        header.biHeight < -32767)
        return nullptr;
    const std::int64_t bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return nullptr;
    // Zero colours used means the full table for up to 8 bits, 256 entries at 8 bits, and none
    // above that.
    const std::int64_t colours = header.biClrUsed != 0 ? header.biClrUsed : (bits < 9 ? (1 << bits) : 0);
    // Compression 3 puts three four-byte colour masks, 12 bytes, in front of the pixels.
    const std::int64_t table = colours * 4 + (header.biCompression == 3 ? 12 : 0);
    const std::int64_t pixels = file_header_size + header.biSize + table;
    const std::int64_t rows = header.biHeight < 0 ? -std::int64_t(header.biHeight) : header.biHeight;
    // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits or 30 bytes, and take 32.
    const std::int64_t stride = ((header.biWidth * bits + 31) / 32) * 4;
    // Only uncompressed pixels have a length that follows from the size, so for the others just
    // their start is checked.
    if (colours > 256 || pixels > size || offset > size ||
        (header.biCompression == 0 && pixels + stride * rows > size))
        return nullptr;
    return info;
}

void Archi_image::load_library_picture(picture_record& record) const
{
    project_context* project = the_application().get_project(0);
    Archi_library* library = project != nullptr ? project->get_library() : nullptr;
    if (library == nullptr)
        return;
    // The definition owns the location used below, so the file has to be read before this goes out
    // of scope.
    std::unique_ptr<Archi_libpart_definition> definition(
        library->make_definition_by_name(to_wide(file_name)));
    if (definition == nullptr)
        return;
    if (definition->get_record().type_id == HOST_LIBPART_TYPE_11)
    {
        // A picture-file part: its file, read from where the part was loaded.
        const IO::Location* location = definition->get_file_location();
        record.format = format_of(to_narrow(definition->get_file_name()));
        if (record.format != 0 && location != nullptr)
            record.data = read_file(*location);
        return;
    }
    // The handle now belongs to the record, and load_picture frees it once it is converted.
    record.data = definition->get_section(host_fourcc("GIFF"), -1);
    if (record.data != nullptr)
        record.format = 2;
}

// Returns a new record with a checked bitmap, format 1, which the caller must release with
// free_picture, or null if any step fails. An empty file name means a swatch, a folder means a
// file, and a name alone means a library part.
picture_record* Archi_image::load_picture() const
{
    auto* record = new picture_record();
    if (file_name.empty())
    {
        record->data = make_swatch(red, green, blue);
        record->format = record->data != nullptr ? 1 : 0;
    }
    else if (!folder.empty())
    {
        record->format = format_of(file_name);
        if (record->format != 0)
            record->data = read_file(IO::Location((folder + file_name).c_str()));
    }
    else
        load_library_picture(*record);
    if (record->format == 0 || record->data == nullptr)
    {
        free_picture(record);
        return nullptr;
    }
    if (record->format != 1)
    {
        host_picture source{record->format, record->data};
        host_picture target{1, nullptr};
        const GSErrCode converted = host_request::convert_picture(source, target);
        // The source is done with whether or not the conversion worked, so it is freed before the
        // result is tested. That is why the failure branch deletes the record directly and frees
        // only the target's data.
        BMKillHandle(&record->data);
        if (converted != NoError || target.data == nullptr)
        {
            BMKillHandle(&target.data);
            delete record;
            return nullptr;
        }
        record->format = 1;
        record->data = target.data;
    }
    if (bitmap_info(*record->data, BMGetHandleSize(record->data)) == nullptr)
    {
        // A damaged bitmap shows nothing.
        free_picture(record);
        return nullptr;
    }
    return record;
}

void Archi_image::free_picture(picture_record* record)
{
    if (record == nullptr)
        return;
    BMKillHandle(&record->data);
    delete record;
}

picture_record* Archi_image::show_picture()
{
    // Releasing the former picture first avoids holding both in memory during the load, and leaves
    // shown empty if the load fails.
    shown.reset();
    shown.reset(load_picture());
    return shown.get();
}

GSHandle* Archi_image::get_picture_data()
{
    picture_record* record = show_picture();
    return record != nullptr ? &record->data : nullptr;
}

// Gives a list either the resource number, or type 2 with the address of the info header in the
// loaded picture, or zeros when nothing could be loaded. The address lasts only as long as the
// picture in shown.
void Archi_image::get_list_image(std::int16_t& type, std::intptr_t& value)
{
    if (kind == kind_resource)
    {
        type = kind_resource;
        value = resource_id;
        return;
    }
    picture_record* record = show_picture();
    if (record == nullptr)
    {
        type = 0;
        value = 0;
        return;
    }
    type = 2;
    value = reinterpret_cast<std::intptr_t>(*record->data + file_header_size);
}

void Archi_image::fit(drawing_target& target, std::int32_t pw, std::int32_t ph)
{
    const std::int32_t tw = target.width, th = target.height;
    if (pw <= 0 || ph <= 0)
        return;
    // Compares the proportions by cross-multiplying, without division. A 100 x 50 picture in a 60
    // x 60 target gives 6000 against 3000, so the full width is used, the height becomes 30 and
    // the top 15. A 50 x 100 one gets width 30 and left 15 instead.
    if (pw * th < ph * tw)
    {
        const auto width = static_cast<std::int32_t>(double(pw) * th / ph + 0.5);
        target.left = static_cast<std::int16_t>((tw - width) / 2);
        target.width = static_cast<std::int16_t>(width);
    }
    else
    {
        const auto height = static_cast<std::int32_t>(double(ph) * tw / pw + 0.5);
        target.top = static_cast<std::int16_t>((th - height) / 2);
        target.height = static_cast<std::int16_t>(height);
    }
}

// The target is passed by value, so fit changes only this copy and not the caller's.
void Archi_image::draw(drawing_target target) const
{
    picture_record* record = load_picture();
    if (record == nullptr)
        return;
    // Whatever is thrown in here, control still reaches free_picture below, which releases the
    // record loaded for this one drawing.
    try
    {
        const char* data = *record->data;
        const auto* info = static_cast<const char*>(bitmap_info(data, BMGetHandleSize(record->data)));
        // The info header follows the 14-byte file header: it is read by copy, never in place.
        BITMAPINFOHEADER header;
        std::memcpy(&header, info, sizeof(header));
        const std::int64_t bits = header.biBitCount;
        const std::int64_t colours = header.biClrUsed != 0 ? header.biClrUsed : (bits < 9 ? (1 << bits) : 0);
        // The pixel start is worked out exactly as in bitmap_info, which checked that it lies
        // within the data; a change to one must be made in the other.
        const char* pixels = info + header.biSize + colours * 4 + (header.biCompression == 3 ? 12 : 0);
        const std::int32_t height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        fit(target, header.biWidth, height);
        // The height is passed as a positive number of rows; the sign that tells their order stays
        // in the info header.
        StretchDIBits(static_cast<HDC>(target.dc), target.left, target.top, target.width, target.height, 0, 0,
                      header.biWidth, height, pixels, reinterpret_cast<const BITMAPINFO*>(info), 0, SRCCOPY);
    }
    catch (...)
    {
        // Drawing is best effort: a failure leaves the item unpainted.
    }
    free_picture(record);
}
} // namespace Archi_frame
