#pragma once
// A picture a dialog shows: an icon resource of the add-on (carried by id), a picture file, a
// picture library part, or a plain colour swatch. Everything but a resource is loaded on demand and
// converted by the host to a bitmap, then handed to a list view or picture item or drawn scaled.
#include <cstdint>
#include <memory>
#include <string>

#include "GS/types.h"

namespace Archi_frame
{
// The host's picture record: a format and the data (a memory handle).
struct picture_record
{
    std::int32_t format = 0; // 0 none, 1 bitmap (a whole BMP file image), 2 GIF, 3 TIFF, 4 JPEG, 5 PICT
    GSHandle data = nullptr;
};

// A device context and the destination rectangle to draw into.
struct drawing_target
{
    void* dc = nullptr;
    std::int16_t width = 0, height = 0, left = 0, top = 0;
};

class Archi_image
{
  public:
    static constexpr std::int16_t kind_resource = 3;
    static constexpr std::int16_t kind_picture = 6;

    Archi_image();                                  // a black swatch
    explicit Archi_image(std::int32_t resource_id); // an icon resource
    Archi_image(std::string file_name, std::string folder);
    Archi_image(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::string file_name,
                std::string folder);
    // A copy takes every field, but not the picture the other has loaded: it loads its own.
    Archi_image(const Archi_image& other);
    Archi_image& operator=(const Archi_image& other);
    virtual ~Archi_image();

    // A new record holding a bitmap, or null when nothing loads; the caller frees it with
    // free_picture. A damaged bitmap (bad signature, sizes that do not fit its data, a zero width
    // or height) loads as nothing.
    picture_record* load_picture() const;
    static void free_picture(picture_record* record);
    // The location of the loaded picture's data handle, or null. The record stays with this object
    // while it lives, as the host keeps showing the picture.
    GSHandle* get_picture_data();
    // For list views: type 3 and the id of a resource; type 2 and the bitmap's info header of a
    // loaded picture (kept by this object); type 0 and 0 when nothing loads.
    void get_list_image(std::int16_t& type, std::intptr_t& value);
    // Draws the whole picture into the target, fitted and centred; nothing when nothing loads.
    void draw(drawing_target target) const;

    const std::string& get_file_name() const { return file_name; }
    const std::string& get_folder() const { return folder; }
    std::int16_t get_kind() const { return kind; }
    std::int32_t get_resource_id() const { return resource_id; }

    // The picture format of a file name, by the text after its first full stop.
    static std::int32_t format_of(const std::string& file_name);
    // Fits a target to a picture of pw x ph, keeping proportions and centring it.
    static void fit(drawing_target& target, std::int32_t pw, std::int32_t ph);
    // A valid bitmap file image of `size` bytes: its info header, or null.
    static const void* bitmap_info(const char* data, std::int64_t size);

  private:
    struct picture_deleter
    {
        void operator()(picture_record* record) const { free_picture(record); }
    };
    using owned_picture = std::unique_ptr<picture_record, picture_deleter>;

    // A picture of the loaded libraries: a picture-file part's file, else the part's 'GIFF'
    // section, as a GIF.
    void load_library_picture(picture_record& record) const;
    // Loads the picture again as the one handed to the host; null when nothing loads.
    picture_record* show_picture();

    std::string file_name;
    std::string folder;
    std::uint8_t red = 0, green = 0, blue = 0;
    std::int16_t kind = kind_picture;
    std::int32_t resource_id = 0;
    // The record handed to the host (picture item or list view row), freed with the object.
    owned_picture shown;
};
} // namespace Archi_frame
