// Section and elevation lines: their record fields and attributes, the cut line in the memo, the
// view they make, their markers and texts, and the search for the line of the front window.
#include <string>

#include "framework/elements/archi_cut_plane.h"
#include "framework/geometry/archi_path.h"
#include "framework/library/archi_object.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_drawing.h"
#include "views_fixture.h"

using namespace Archi_frame;

namespace
{
// Drives section and elevation lines through the fake host, comparing what the wrapper reports
// with the record, the memo and the view database behind it. The points live outside the record:
// get_path fetches them on first use, reload drops them, and create and store send them back, with
// the record's point count having to agree with the array. Tests that need a stale or broken host
// state edit the database entry directly and then build or reload a wrapper. The last test goes
// the other way, from the front window's database to the line that made it.
class cut_plane_test : public views_test
{
  protected:
    static Archi_path path_of(std::initializer_list<Archi_point> points)
    {
        Archi_path path(5);
        for (const Archi_point& p : points)
            path.add_point(p, -1, false);
        return path;
    }
    // Copies the bytes of the general element record into the specific one. The result is a
    // separate copy, so a test that alters it must copy it back into the entry for the host to see
    // the change.
    static host_cut_plane_record line_record(const host_element& full)
    {
        host_cut_plane_record r;
        std::memcpy(&r, &full, sizeof r);
        return r;
    }
    // The parent handed to the wrappers; as a fixture member it outlives the lines made in a test
    // body.
    Archi_drawing drawing{nullptr, 0, true};
};

TEST_F(cut_plane_test, pens_line_type_fill_and_height_come_from_their_fields)
{
    host_cut_plane_record r{};
    r.head.type_id = HOST_TYPE_CUT_PLANE;
    // Each field gets a different number, so a pen read from the wrong field or left out of the
    // search shows up.
    r.pen_3 = 3;
    r.pen_4 = 4;
    r.line_type = 7;
    r.pen_1 = 1;
    r.pen_2 = 2;
    r.fill = 9;
    // A line made from a host element starts unmodified, and the flag rises only with the first
    // setter below.
    Archi_cut_plane line(place_kind(r), &drawing, nullptr);
    EXPECT_FALSE(line.is_modified());
    for (std::int16_t pen : {1, 2, 3, 4})
    {
        const Archi_pen p = attribute<Archi_pen>(pen);
        EXPECT_TRUE(line.uses_attribute(&p)) << pen;
    }
    const Archi_pen other = attribute<Archi_pen>(5);
    EXPECT_FALSE(line.uses_pen(&other));
    const Archi_line_type dashed = attribute<Archi_line_type>(7);
    EXPECT_TRUE(line.uses_line_type(&dashed));
    EXPECT_EQ(line.get_fill_index(0), 9);
    EXPECT_EQ(line.get_fill_index(1), 9) << "the side is not used";

    // One setter per field, in the class's order; set_pen writes all four.
    const Archi_pen p8 = attribute<Archi_pen>(8);
    line.set_pen_1(&p8);
    EXPECT_EQ(line.get_record().pen_1, 8);
    // Pen 3 is looked at as well, to show that the setter of pen 1 writes no other field there.
    EXPECT_EQ(line.get_record().pen_3, 3);
    EXPECT_TRUE(line.is_modified());
    line.set_pen_4(&p8);
    EXPECT_EQ(line.get_record().pen_4, 8);
    const Archi_line_type solid = attribute<Archi_line_type>(2);
    line.set_line_type_1(&solid);
    EXPECT_EQ(line.get_record().line_type, 2);
    const Archi_pen p6 = attribute<Archi_pen>(6);
    line.set_pen(&p6);
    for (std::int16_t v :
         {line.get_record().pen_1, line.get_record().pen_2, line.get_record().pen_3, line.get_record().pen_4})
        EXPECT_EQ(v, 6);

    // The -1 is a marker: a refused call must leave the caller's variable alone.
    double height = -1;
    EXPECT_FALSE(line.get_height(height)) << "the vertical range is not limited";
    EXPECT_EQ(height, -1);
    struct row
    {
        double lower, upper, height;
    };
    // The height is the upper limit minus the lower: 3.0 - 0.5 = 2.5, and for limits in the wrong
    // order 1.0 - 3.0 = -2.0, handed out negative.
    for (const row& c : {row{0.5, 3.0, 2.5}, row{3.0, 1.0, -2.0}})
    {
        // Without this flag the limits are ignored and get_height answers false, as above.
        r.range_limited = 1;
        r.lower_limit = c.lower;
        r.upper_limit = c.upper;
        Archi_cut_plane limited(full_of(r), &drawing, nullptr);
        ASSERT_TRUE(limited.get_height(height));
        EXPECT_DOUBLE_EQ(height, c.height) << "nothing is clamped";
    }
}

TEST_F(cut_plane_test, the_view_of_the_line_by_its_database_id)
{
    host_database_info view{};
    // The view is an output of place_line, filled with the database that belongs to the new line.
    const host_element full = place_line({{0, 0}, {4, 0}}, view);
    Archi_cut_plane line(full, &drawing, nullptr);
    host_database_id id{};
    // The id comes back both as the return value and through the argument, and one part of each is
    // checked.
    EXPECT_EQ(line.get_database_id(id).number, view.database_id.number);
    EXPECT_EQ(id.family, view.database_id.family);

    host_database_info info{};
    // A stray byte set beforehand shows that get_database_info clears the whole structure and does
    // not just fill in its own fields.
    info.reserved[0] = 0xAB;
    line.get_database_info(info);
    EXPECT_EQ(info.type_id, HOST_DB_SECTION);
    EXPECT_EQ(info.reserved[0], 0) << "all else zero";
    EXPECT_TRUE(line.is_own_database(info));
    EXPECT_TRUE(line.is_own_database(view));

    // Only the second 16-bit part and the 32-bit part are compared.
    struct row
    {
        std::int16_t first, second;
        std::int32_t number;
        bool own;
    };
    // The first row differs in the first part, 99, and still matches; the others each raise one
    // compared part by 1 and must not.
    for (const row& c :
         {row{99, view.database_id.family, view.database_id.number, true},
          row{0, static_cast<std::int16_t>(view.database_id.family + 1), view.database_id.number, false},
          row{0, view.database_id.family, view.database_id.number + 1, false}})
    {
        host_database_info other{};
        other.database_id = host_database_id{c.first, c.second, c.number};
        EXPECT_EQ(line.is_own_database(other), c.own) << c.first << " " << c.second << " " << c.number;
    }

    // The type is chosen by the element's type id: an elevation's view is an elevation.
    host_database_info elevation_view{};
    Archi_elevation elevation(place_line({{0, 0}, {0, 4}}, elevation_view, HOST_TYPE_ELEVATION), &drawing,
                              nullptr);
    // The same info still holds the section's data, so the type and the id both have to be
    // overwritten.
    elevation.get_database_info(info);
    EXPECT_EQ(info.type_id, HOST_DB_ELEVATION);
    EXPECT_TRUE(elevation.is_own_database(info));
    EXPECT_FALSE(elevation.is_own_database(view));
}

TEST_F(cut_plane_test, writing_three_points_gives_count_3_and_a_48_byte_handle)
{
    // Not from the host, so there is nothing to load: the points can come only from set_path.
    Archi_cut_plane line;
    line.set_path(Archi_path(5));
    EXPECT_FALSE(line.has_path()) << "an empty path changes nothing";
    line.set_path(path_of({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}));
    const Archi_path* path = line.get_path();
    ASSERT_NE(path, nullptr) << "a new line with points counts as loaded";
    EXPECT_EQ(path->point_count(), 3);

    host_element_memo memo{};
    ASSERT_TRUE(line.write_to_host_memo(memo));
    ASSERT_NE(memo.handles[HOST_MEMO_COORDS], nullptr);
    // Three points of two doubles take 3 * 2 * 8 = 48 bytes; z is not sent.
    EXPECT_EQ(BMGetHandleSize(memo.handles[HOST_MEMO_COORDS]), 48);
    double xy[6];
    // A handle is a pointer to a pointer, hence the one dereference to reach the coordinates.
    std::memcpy(xy, *memo.handles[HOST_MEMO_COORDS], sizeof xy);
    EXPECT_EQ(std::vector<double>(xy, xy + 6), (std::vector<double>{0, 0, 4, 0, 4, 3})) << "0-based";
    EXPECT_EQ(line.get_record().cut_point_count, 3);
    // The handle belongs to this local memo, and the host's own dispose function releases it once
    // the bytes have been checked.
    vqhost_function_table()->host_element_memo_dispose(&memo);

    // Created in the host, the points are the line's cut-line array there.
    ASSERT_TRUE(line.create(&drawing));
    ASSERT_NE(line.get_index(), 0);
    const vqhost::element_entry* entry = in_plan(line.get_guid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(line_record(entry->record).cut_point_count, 3);
    // The host keeps the points under the cut-line slot, although the wrapper hands them over in
    // the plain coordinate handle checked above.
    EXPECT_EQ(entry->memo.slot_size(HOST_MEMO_CUT_COORDS), 48);
    EXPECT_EQ(vqhost::cut_line_of(*entry).back().y, 3.0);

    // A new line without points has nothing to send.
    Archi_cut_plane empty;
    EXPECT_FALSE(empty.create(&drawing));
    // Still the one call of the first line: the empty line is refused before the host is asked.
    EXPECT_EQ(calls_of("create"), 1u);
}

TEST_F(cut_plane_test, a_line_from_the_host_loads_on_use_and_reload_empties_it)
{
    host_database_info view{};
    const host_element full = place_line({{1, 1}, {5, 1}, {5, 4}}, view);
    Archi_cut_plane line(full, &drawing, nullptr);
    // Asking has_path does not load anything, while get_path does, so the order of these two
    // checks matters.
    EXPECT_FALSE(line.has_path());
    const Archi_path* path = line.get_path();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->point_count(), 3);
    EXPECT_EQ(path->point(2), Archi_point(5, 4, 0));

    // A copy starts empty, then reads the source's line by the shared GUID.
    Archi_cut_plane copy(line);
    EXPECT_FALSE(copy.has_path());
    EXPECT_FALSE(copy.is_loaded());
    ASSERT_NE(copy.get_path(), nullptr);
    EXPECT_EQ(copy.get_path()->point_count(), 3);

    // The host's line changes to two points; reload drops the line read before.
    vqhost::element_entry* entry = in_plan(line.get_guid());
    // Two points of 16 bytes make 32. The count in the record is lowered to 2 as well, because
    // array and count have to agree.
    entry->memo.slots[HOST_MEMO_CUT_COORDS]->resize(32);
    host_cut_plane_record r = line_record(entry->record);
    r.cut_point_count = 2;
    std::memcpy(static_cast<void*>(&entry->record), &r, sizeof r);
    ASSERT_TRUE(line.reload());
    // These two checks must come before get_path, which would load the line again.
    EXPECT_FALSE(line.has_path()) << "reload empties the line";
    EXPECT_FALSE(line.is_loaded());
    ASSERT_NE(line.get_path(), nullptr) << "read again from the host";
    EXPECT_EQ(line.get_path()->point_count(), 2);

    // Storing sends the line back: the host keeps the same points.
    ASSERT_TRUE(line.store(nullptr, nullptr));
    EXPECT_EQ(vqhost::cut_line_of(*in_plan(line.get_guid())).size(), 2u);
    EXPECT_EQ(calls_of("change_parameters"), 1u);
}

TEST_F(cut_plane_test, a_count_the_array_cannot_back_gives_no_line)
{
    struct row
    {
        std::int16_t count;
        bool with_array;
        const char* what;
    };
    // The array always holds three points at first, so the count 4 is one too many, while 0 and -2
    // are wrong whatever the array holds. The last row has a plausible count but loses its array.
    for (const row& c : {row{0, true, "count 0"}, row{-2, true, "a negative count"},
                         row{4, true, "more points than the array holds"}, row{2, false, "no array"}})
    {
        host_database_info view{};
        host_element full = place_line({{0, 0}, {1, 0}, {2, 0}}, view);
        vqhost::element_entry* entry = in_plan(full.head.guid);
        host_cut_plane_record r = line_record(entry->record);
        r.cut_point_count = c.count;
        // The altered record is written to the entry, so the host's copy and the one the wrapper
        // is built from carry the same count.
        std::memcpy(static_cast<void*>(&entry->record), &r, sizeof r);
        if (!c.with_array)
            entry->memo.slots[HOST_MEMO_CUT_COORDS].reset();
        Archi_cut_plane line(entry->record, &drawing, nullptr);
        EXPECT_EQ(line.get_path(), nullptr) << c.what;
        EXPECT_FALSE(line.has_path()) << c.what;
        // A failed read must not count as loaded, or the line would pass for one that has been
        // read.
        EXPECT_FALSE(line.is_loaded()) << c.what;
    }
}

TEST_F(cut_plane_test, texts_are_cut_at_255_units_never_inside_a_surrogate_pair)
{
    Archi_cut_plane line(full_of(host_cut_plane_record{}), &drawing, nullptr);
    line.set_text_1(std::u16string(300, u'a'));
    const std::u16string first(line.get_record().text_1);
    EXPECT_EQ(first.size(), 255u);
    EXPECT_FALSE(line.is_modified()) << "the text setters leave the flag as it is";

    // A pair whose high half would be the 255th unit is left out whole.
    std::u16string text(254, u'b');
    text += u"\U0001F600tail";
    line.set_text_2(text);
    const std::u16string second(line.get_record().text_2);
    EXPECT_EQ(second, std::u16string(254, u'b'));
    // A pair that fits is kept.
    text = std::u16string(253, u'c') + u"\U0001F600" + u"d";
    line.set_text_2(text);
    EXPECT_EQ(std::u16string(line.get_record().text_2), text.substr(0, 255));
    // A shorter text replaces the longer one entirely; nothing of the old letters may follow it.
    line.set_text_1(u"short");
    EXPECT_EQ(std::u16string(line.get_record().text_1), u"short");
}

TEST_F(cut_plane_test, markers_are_object_elements_of_the_plan)
{
    host_element object = place(HOST_TYPE_OBJECT);
    host_cut_plane_record r{};
    r.head.type_id = HOST_TYPE_CUT_PLANE;
    // The record names its marker by element index, not by GUID, so the index given by the host on
    // placing is used.
    r.marker_1 = object.head.index;
    r.marker_2 = 7; // no object of that index
    Archi_cut_plane line(full_of(r), &drawing, nullptr);
    Archi_object* marker = line.get_marker_1();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->get_index(), object.head.index);
    // The getter makes a wrapper that the caller owns.
    delete marker;
    EXPECT_EQ(line.get_marker_2(), nullptr);
    // The marker_3 field was left at zero, which stands for no marker.
    EXPECT_EQ(line.get_marker_3(), nullptr) << "index 0";
}

TEST_F(cut_plane_test, elevations_are_cut_planes_of_their_own_type)
{
    host_cut_plane_record defaults{};
    defaults.head.type_id = HOST_TYPE_ELEVATION;
    defaults.pen_1 = 12;
    // Defaults are kept by type id, so the pen 12 reaches the elevation and the cut plane made
    // below still reads 0.
    db().defaults[{HOST_TYPE_ELEVATION, 0}].record = full_of(defaults);
    Archi_elevation elevation;
    EXPECT_EQ(elevation.get_type_id(), HOST_TYPE_ELEVATION);
    EXPECT_EQ(elevation.get_record().pen_1, 12) << "the elevation's own defaults";
    EXPECT_EQ(elevation.get_index(), 0);
    Archi_cut_plane plane;
    EXPECT_EQ(plane.get_type_id(), HOST_TYPE_CUT_PLANE);
    EXPECT_EQ(plane.get_record().pen_1, 0);

    // Neither has a centre of its own to place labels at.
    for (Archi_cut_plane* line : {static_cast<Archi_cut_plane*>(&elevation), &plane})
    {
        // Arbitrary values, all three of which must survive the refusal.
        Archi_point centre(4, 5, 6);
        EXPECT_FALSE(line->get_centre(centre));
        EXPECT_EQ(centre, Archi_point(4, 5, 6));
    }

    // The cast works along the class hierarchy: an elevation is also a cut plane, but a plain cut
    // plane is no elevation.
    EXPECT_NE(Archi_cut_plane::cast(&elevation), nullptr);
    EXPECT_NE(Archi_elevation::cast(&elevation), nullptr);
    EXPECT_EQ(Archi_elevation::cast(&plane), nullptr);
}

TEST_F(cut_plane_test, the_front_window_finds_its_line_by_value)
{
    host_database_info view_a{};
    host_database_info view_b{};
    host_database_info north{};
    place_line({{0, 0}, {4, 0}}, view_a);
    place_line({{0, 2}, {6, 2}, {6, 5}}, view_b);
    // The final false marks a line that does not keep its direction, which the reversed result
    // further down depends on.
    place_line({{0, 0}, {0, 9}}, north, HOST_TYPE_ELEVATION, false);
    Archi_path line(5);

    // On the floor plan there is no line, and no database is switched for it.
    vqhost::model().requests.clear();
    EXPECT_FALSE(find_cut_plane_of_current_window(drawing, line));
    EXPECT_EQ(requests_of("CDAT"), 0u);
    EXPECT_FALSE(line.has_points());

    bring_forward(view_b);
    // The drawing holds three lines; the right one is recognised by its three points starting at
    // (0, 2).
    ASSERT_TRUE(find_cut_plane_of_current_window(drawing, line));
    ASSERT_EQ(line.point_count(), 3);
    EXPECT_EQ(line.point(0), Archi_point(0, 2, 0));
    EXPECT_EQ(vqhost::model().current_database.database_id.number, view_b.database_id.number)
        << "the section is current again";

    // A line that does not keep its direction is handed out reversed.
    bring_forward(north);
    // The line was placed from (0, 0) to (0, 9), so its far end now comes first. The same path
    // object is used again and must hold only the new points.
    ASSERT_TRUE(find_cut_plane_of_current_window(drawing, line));
    EXPECT_EQ(line.point(0), Archi_point(0, 9, 0));
    EXPECT_EQ(line.point(1), Archi_point(0, 0, 0));

    // A view whose line is gone.
    host_database_info orphan = db().add_database(HOST_DB_SECTION, 2, 77, "Section Z").info;
    bring_forward(orphan);
    EXPECT_FALSE(find_cut_plane_of_current_window(drawing, line));
    // The current database must be the front window's again after a failed search too.
    EXPECT_EQ(vqhost::model().current_database.database_id.number, 77);
}
} // namespace
