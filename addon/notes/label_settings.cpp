#include "addon/notes/label_settings.h"

#include "framework/core/memory_stream.h"

using Archi_frame::memory_stream;

namespace
{
// One direction of the stored form: the same field order serves writing and reading.
struct writer
{
    memory_stream& s;
    void operator()(std::string& v) { s.write_string(v); }
    void operator()(bool& v) { s.write_bool(v); }
    void operator()(std::uint8_t& v) { s.write_byte(v); }
    void operator()(std::int16_t& v) { s.write_short(v); }
    void operator()(std::int32_t& v) { s.write_int(v); }
    void operator()(double& v) { s.write_real(v); }
};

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
