/*
 * Copies a label's layout between three places: the placed label, a favourite in memory and a byte
 * stream. Reading a label gathers library part parameters together with text settings held at
 * fixed offsets of its host record; applying writes both back and adds parameters derived from
 * them. A single field walk serves both stream directions, so the order written and the order read
 * stay the same. The record offsets and the bit layout of the show rows must agree between
 * refresh_from_label and apply_to_label, since nothing else ties the two together.
 */
#include "addon/notes/label_settings.h"

#include <algorithm>
#include <cstring>

#include "GS/time.h"
#include "framework/core/addon_application.h"
#include "framework/core/memory_stream.h"
#include "framework/core/project_context.h"
#include "framework/core/string_utils.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_label.h"

using Archi_frame::Archi_label;
using Archi_frame::memory_stream;

namespace
{
// One direction of the stored form: the same field order serves writing and reading.
struct writer
{
    memory_stream& s;
    // These overloads take non-const references, so a field binds only to its exact type: its
    // declared type alone picks the stream call.
    void operator()(std::string& v) { s.write_string(v); }
    void operator()(bool& v) { s.write_bool(v); }
    void operator()(std::uint8_t& v) { s.write_byte(v); }
    void operator()(std::int16_t& v) { s.write_short(v); }
    void operator()(std::int32_t& v) { s.write_int(v); }
    void operator()(double& v) { s.write_real(v); }
};

// Needs an overload for every field type that writer has, or the reading walk no longer compiles.
struct reader
{
    memory_stream& s;
    void operator()(std::string& v) { s.read_string(v); }
    void operator()(bool& v) { s.read_bool(v); }
    void operator()(std::uint8_t& v) { s.read_byte(v); }
    void operator()(std::int16_t& v) { s.read_short(v); }
    void operator()(std::int32_t& v) { s.read_int(v); }
    void operator()(double& v) { s.read_real(v); }
};

// The order of these calls is the stored layout, with no tags between fields, so moving, adding or
// removing one makes favourites stored earlier read wrongly. The fields other than strings take 79
// bytes with one byte per bool, which leaves four of smallest_stored_size for the four empty
// strings.
template <typename Field> void walk(label_settings& f, Field&& field)
{
    field(f.name);
    field(f.guid_text);
    // The deleted flag comes before the time stamp.
    field(f.deleted);
    field(f.time_stamp);
    field(f.view_type);
    field(f.horiz);
    field(f.ref_on_new_line);
    field(f.label_width);
    field(f.cell_pad);
    field(f.tab_width);
    field(f.mask_pen);
    field(f.frame_pen);
    field(f.box_shape);
    field(f.text_a);
    field(f.text_b);
    field(f.font_name);
    field(f.text_c);
    field(f.text_d);
    field(f.text_e);
    field(f.text_f);
    field(f.text_g);
    field(f.text_h);
    field(f.text_i);
    field(f.text_j);
    field(f.text_k);
    field(f.text_l);
    for (std::int16_t& row : f.show)
        field(row);
}
} // namespace

void label_settings::serialise(label_settings& favourite, memory_stream& stream, bool write)
{
    if (write)
        walk(favourite, writer{stream});
    else
        walk(favourite, reader{stream});
}

namespace
{
// Text settings live at fixed byte positions of the label's host record.
template <typename T> T at(const host_label_record& record, std::size_t offset)
{
    // Copying bytes means the offset need not be aligned for T. The caller must keep offset plus
    // the size of T inside the record.
    T value{};
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

// Callers name T because it sets how many bytes are overwritten: at 336 a deduced type would write
// two bytes of a four-byte field.
template <typename T> void put(host_label_record& record, std::size_t offset, T value)
{
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + offset, &value, sizeof value);
}

constexpr std::int32_t show_rows = 5;
constexpr std::int32_t show_columns = 4;
} // namespace

void label_settings::mark_applied(host_label_record& record)
{
    put<std::uint8_t>(record, 120, 1);
}

label_settings::label_settings(const std::string& favourite_name, Archi_label& label)
    : name(favourite_name), time_stamp(static_cast<std::int32_t>(TIGetTime()))
{
    // Without a GUID the favourite is still made, with an empty text as its identifier.
    if (!Archi_frame::the_application().new_guid_text(guid_text))
        guid_text.clear();
    refresh_from_label(*this, label);
}

void label_settings::refresh_from_label(label_settings& f, Archi_label& label)
{
    label.ensure_loaded();
    // The label's parameters (its text memo has lengths of its own).
    Archi_frame::Archi_parameter_memo& p = label;
    f.view_type = Archi_frame::convert_to_narrow(p.get_string("viewType"));
    f.horiz = p.get_boolean("horiz");
    f.ref_on_new_line = p.get_boolean("ref_on_new_line");
    f.label_width = p.get_length("label_width");
    f.cell_pad = p.get_length("cell_pad");
    f.tab_width = p.get_length("tab_width");
    f.mask_pen = p.get_pen("mask_pen");
    f.frame_pen = p.get_pen("framePen");
    f.box_shape = static_cast<std::int16_t>(p.get_integer("boxShape"));
    const host_label_record& r = label.get_label_record();
    // Four bytes in the record but two in the favourite; applying widens the value again with its
    // sign. Offset 392 works the same way.
    f.text_a = static_cast<std::int16_t>(at<std::int32_t>(r, 336));
    f.text_b = at<std::uint8_t>(r, 360) != 0;
    f.font_name = label.get_font_name();
    f.text_c = at<std::int16_t>(r, 364);
    f.text_d = at<double>(r, 368);
    f.text_e = at<std::int16_t>(r, 104);
    f.text_f = at<std::int16_t>(r, 386);
    // A signed test: bytes 128 to 255 read as negative and count as off, unlike offset 360, where
    // any non-zero byte is on.
    f.text_g = at<std::int8_t>(r, 388) > 0;
    f.text_h = at<std::int8_t>(r, 389) > 0;
    f.text_i = at<std::uint8_t>(r, 390);
    f.text_j = static_cast<std::int16_t>(at<std::int32_t>(r, 392));
    f.text_k = at<std::int16_t>(r, 398);
    f.text_l = at<double>(r, 400);
    for (std::int32_t row = 0; row < show_rows; ++row)
    {
        // Column c becomes bit c, so a row with columns 0 and 2 on gives 1 + 4 = 5.
        std::int16_t bits = 0;
        for (std::int32_t column = 0; column < show_columns; ++column)
            if (p.get_boolean("show", row, column))
                bits = static_cast<std::int16_t>(bits | (1 << column));
        f.show[static_cast<std::size_t>(row)] = bits;
    }
}

bool label_settings::apply_to_label(const label_settings& f, Archi_label* label)
{
    if (label == nullptr)
        return false;
    label->ensure_loaded();
    Archi_frame::Archi_parameter_memo& p = *label;
    // The divisor for the "_real" lengths; at least 1, so a scale of zero cannot divide by zero.
    // With a scale of 50, a label_width of 100 gives a label_width_real of 2.
    const double scale =
        std::max(1.0, Archi_frame::the_application().get_project(0)->get_plan(0, false)->get_scale());
    p.set_string("viewType", Archi_frame::convert_to_wide(f.view_type));
    p.set_boolean("horiz", f.horiz);
    // Derived from horiz and not kept in the favourite, so the two are always written as
    // opposites.
    p.set_boolean("verti", !f.horiz);
    p.set_boolean("ref_on_new_line", f.ref_on_new_line);
    p.set_length("label_width", f.label_width);
    p.set_length("cell_pad", f.cell_pad);
    p.set_length("tab_width", f.tab_width);
    p.set_length("label_width_real", f.label_width / scale);
    p.set_length("cell_pad_real", f.cell_pad / scale);
    p.set_length("tab_width_real", f.tab_width / scale);
    p.set_pen("mask_pen", f.mask_pen);
    p.set_pen("framePen", f.frame_pen);
    p.set_integer("boxShape", f.box_shape);
    host_label_record& r = label->label_record();
    put<std::int32_t>(r, 336, f.text_a);
    put<std::uint8_t>(r, 360, f.text_b ? 1 : 0);
    put<std::int16_t>(r, 364, f.text_c);
    put<double>(r, 368, f.text_d);
    put<std::int16_t>(r, 104, f.text_e);
    put<std::int16_t>(r, 386, f.text_f);
    put<std::uint8_t>(r, 388, f.text_g ? 1 : 0);
    put<std::uint8_t>(r, 389, f.text_h ? 1 : 0);
    put<std::uint8_t>(r, 390, f.text_i);
    put<std::int32_t>(r, 392, f.text_j);
    put<std::int16_t>(r, 398, f.text_k);
    put<double>(r, 400, f.text_l);
    label->set_font_by_name(f.font_name);
    mark_applied(r);
    // Every cell is written, so no flag of the previous layout stays on. The shift binds before
    // the &: a row value of 5 turns on columns 0 and 2 and turns off 1 and 3.
    for (std::int32_t row = 0; row < show_rows; ++row)
        for (std::int32_t column = 0; column < show_columns; ++column)
            p.set_boolean("show", (f.show[static_cast<std::size_t>(row)] >> column & 1) != 0, row, column);
    return true;
}
