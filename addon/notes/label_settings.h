#pragma once
// One favourite: a named, saved layout of a placed label object, and its stored form; made from a
// placed label and applied to one.
#include <array>
#include <cstdint>
#include <string>

namespace Archi_frame
{
class Archi_label;
class memory_stream;
} // namespace Archi_frame
struct host_label_record;

class label_settings
{
  public:
    label_settings() = default;
    // A new favourite of that name from a placed label: a new GUID, the time now, and the label's
    // layout. Raises the parameter exception when the label's part lacks a layout parameter.
    label_settings(const std::string& name, Archi_frame::Archi_label& label);
    // The layout read again from the label; name, GUID, time stamp and deleted flag stay.
    static void refresh_from_label(label_settings& favourite, Archi_frame::Archi_label& label);
    // The favourite's layout written into the label (not stored in the host: the caller does
    // that). False without a label.
    static bool apply_to_label(const label_settings& favourite, Archi_frame::Archi_label* label);
    // Sets the flag of the label record (its byte 120) that applying a favourite sets; the label
    // tool's defaults prepared for one note set it too.
    static void mark_applied(host_label_record& record);

    std::string name;
    std::string guid_text; // identifies the favourite across projects
    std::int32_t time_stamp = 0;
    bool deleted = false; // a deleted favourite stays in the list
    std::string view_type;
    bool horiz = false;
    bool ref_on_new_line = false;
    double label_width = 0;
    double cell_pad = 0;
    double tab_width = 0;
    std::int16_t mask_pen = 0;
    std::int16_t frame_pen = 0;
    std::int16_t box_shape = 0;
    // Text settings copied from the label's host record as they are.
    std::int16_t text_a = 0;
    bool text_b = false;
    std::string font_name;
    std::int16_t text_c = 0;
    double text_d = 0;
    std::int16_t text_e = 0;
    std::int16_t text_f = 0;
    bool text_g = false;
    bool text_h = false;
    std::uint8_t text_i = 0;
    std::int16_t text_j = 0;
    std::int16_t text_k = 0;
    double text_l = 0;
    // The 5 by 4 "show" matrix: bit c of row r.
    std::array<std::int16_t, 5> show{};

    const std::string& get_guid_text() const { return guid_text; }

    // The fewest bytes a stored favourite takes: every text empty.
    static constexpr std::int32_t smallest_stored_size = 83;

    // Writes (write true) or reads one favourite in its stored form. A read that runs out leaves
    // the stream failed; the favourite then holds what was read before.
    static void serialise(label_settings& favourite, Archi_frame::memory_stream& stream, bool write);

    bool operator==(const label_settings&) const = default;
};
