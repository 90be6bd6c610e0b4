// Dimensions of the four kinds: their records and pens, the linear dimension's font and its
// dimension points in the memo.
#include <memory>

#include "framework/elements/archi_dimension.h"
#include "framework/geometry/archi_point.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_drawing.h"
#include "views_fixture.h"

using namespace Archi_frame;

namespace
{
class dimension_test : public views_test
{
  protected:
    host_dimension_record linear_record() const
    {
        host_dimension_record r{};
        r.head.type_id = HOST_TYPE_DIMENSION;
        r.pen_1 = 1;
        r.pen_2 = 2;
        r.pen_3 = 3;
        r.font = 5;
        r.new_point_setting = 42;
        r.new_point_value = 0.25;
        return r;
    }
    static host_dimension_point point_record(const Archi_dimension_point& p)
    {
        host_dimension_point r{};
        p.get_record(r);
        return r;
    }
    Archi_drawing drawing{nullptr, 0, true};
};

TEST_F(dimension_test, the_four_kinds_by_type_with_their_pens)
{
    host_radial_dimension_record radial{};
    radial.head.type_id = HOST_TYPE_RADIAL_DIMENSION;
    radial.pen_1 = 1;
    radial.pen_2 = 2;
    radial.pen_3 = 3;
    host_level_dimension_record level{};
    level.head.type_id = HOST_TYPE_LEVEL_DIMENSION;
    level.pen_1 = 1;
    level.pen_2 = 2;
    host_angle_dimension_record angle{};
    angle.head.type_id = HOST_TYPE_ANGLE_DIMENSION;
    angle.pen_1 = 1;
    angle.pen_2 = 2;
    angle.pen_3 = 3;
    struct row
    {
        host_element record;
        // A level dimension has two pens, so pen 3 must answer false for it and true for the other
        // kinds.
        std::int16_t pens; // pens 1 .. pens are used
    };
    for (const row& c : {row{place_kind(linear_record()), 3}, row{place_kind(radial), 3},
                         row{place_kind(level), 2}, row{place_kind(angle), 3}})
    {
        const std::int32_t type = c.record.head.type_id;
        // The factory makes each kind from its record in the host.
        const std::unique_ptr<Archi_element> made(drawing.make_element_by_guid(c.record.head.guid, type));
        ASSERT_NE(dynamic_cast<Archi_dimension_base*>(made.get()), nullptr) << type;
        EXPECT_EQ(made->get_type_id(), type);
        // The loop runs one past the largest count, so the kinds with three pens also meet an
        // index they must deny: with pens = 3, pens 1 to 3 answer true and 4 false.
        for (std::int16_t pen = 1; pen <= 4; ++pen)
        {
            const Archi_pen p = attribute<Archi_pen>(pen);
            EXPECT_EQ(made->uses_pen(&p), pen <= c.pens) << type << " pen " << pen;
        }
        const Archi_pen p9 = attribute<Archi_pen>(9);
        made->set_pen(&p9);
        EXPECT_TRUE(made->is_modified());
        // A pen field that set_pen missed would still answer to its old index here.
        for (std::int16_t pen = 1; pen <= 3; ++pen)
        {
            const Archi_pen p = attribute<Archi_pen>(pen);
            EXPECT_FALSE(made->uses_pen(&p)) << type << ": set_pen writes every pen";
        }
        EXPECT_TRUE(made->uses_pen(&p9));
        // Written back and read again, the pens stay.
        ASSERT_TRUE(made->store(nullptr, nullptr)) << type;
        ASSERT_TRUE(made->reload()) << type;
        EXPECT_TRUE(made->uses_pen(&p9)) << type;
        // The ones are a marker: get_centre must answer false and leave the caller's point
        // untouched.
        Archi_point centre(1, 1, 1);
        EXPECT_FALSE(made->get_centre(centre)) << type << ": a dimension has no centre";
        EXPECT_EQ(centre, Archi_point(1, 1, 1));
    }

    // The single-pen setters each write their own field.
    Archi_dimension_level level_dimension(full_of(level), &drawing, nullptr);
    // Index 7 occurs in none of the records, so a setter that wrote the wrong field would show in
    // the neighbour checked next to it.
    const Archi_pen p7 = attribute<Archi_pen>(7);
    level_dimension.set_pen_2(&p7);
    EXPECT_EQ(level_dimension.get_record().pen_2, 7);
    EXPECT_EQ(level_dimension.get_record().pen_1, 1);
    Archi_dimension_angle angle_dimension(full_of(angle), &drawing, nullptr);
    angle_dimension.set_pen_3(&p7);
    EXPECT_EQ(angle_dimension.get_record().pen_3, 7);
    EXPECT_EQ(angle_dimension.get_record().pen_2, 2);
    // Without a host record only the type id is set; no defaults are read.
    host_radial_dimension_record defaults{};
    defaults.head.type_id = HOST_TYPE_RADIAL_DIMENSION;
    defaults.pen_1 = 44;
    // The planted default has pen 44, so a constructor that read it would give 44 instead of the 0
    // expected below.
    db().defaults[{HOST_TYPE_RADIAL_DIMENSION, 0}].record = full_of(defaults);
    Archi_dimension_radial fresh;
    EXPECT_EQ(fresh.get_type_id(), HOST_TYPE_RADIAL_DIMENSION);
    EXPECT_EQ(fresh.get_record().pen_1, 0);
}

TEST_F(dimension_test, the_linear_dimensions_pens_and_font)
{
    Archi_dimension dimension(full_of(linear_record()), &drawing, nullptr);
    const Archi_font font = attribute<Archi_font>(5);
    EXPECT_TRUE(dimension.uses_font(&font));
    const Archi_font other = attribute<Archi_font>(6);
    dimension.set_font_1(&other);
    // Taken by value before the second setter runs. Comparing all bytes then shows that set_font
    // changes nothing beyond what set_font_1 had already written.
    const host_dimension_record by_one = dimension.get_record();
    dimension.set_font(&other);
    EXPECT_EQ(std::memcmp(&by_one, &dimension.get_record(), sizeof by_one), 0) << "one field";
    EXPECT_TRUE(dimension.uses_attribute(&other));
    const Archi_pen p8 = attribute<Archi_pen>(8);
    dimension.set_pen_2(&p8);
    EXPECT_EQ(dimension.get_record().pen_2, 8);
    dimension.set_pen_3(&p8);
    EXPECT_EQ(dimension.get_record().pen_3, 8);
    dimension.set_pen_1(&p8);
    EXPECT_EQ(dimension.get_record().pen_1, 8);

    // A new linear dimension takes the host's defaults.
    db().defaults[{HOST_TYPE_DIMENSION, 0}].record = full_of(linear_record());
    Archi_dimension fresh;
    EXPECT_EQ(fresh.get_record().new_point_setting, 42);
    EXPECT_EQ(fresh.get_index(), 0);
}

TEST_F(dimension_test, add_points_makes_dimension_points_and_store_counts_them)
{
    db().defaults[{HOST_TYPE_DIMENSION, 0}].record = full_of(linear_record());
    Archi_dimension dimension;
    // create gives up before it reaches the host, which is why the count of create calls stays 0.
    EXPECT_FALSE(dimension.create(&drawing)) << "no points: nothing to send";
    EXPECT_EQ(calls_of("create"), 0u);

    // x and y of each point go into both the location and the second coordinate: (3, 4, 9) gives
    // 3, 4 in each.
    ASSERT_TRUE(dimension.add_points(std::vector<Archi_point>{{1, 2, 9}, {3, 4, 9}, {5, 6, 9}}));
    ASSERT_EQ(dimension.point_count(), 3);
    const host_dimension_point second = point_record(dimension.get_point(1));
    EXPECT_EQ(second.location[0], 3);
    EXPECT_EQ(second.location[1], 4);
    EXPECT_EQ(second.second[0], 3);
    EXPECT_EQ(second.second[1], 4);
    EXPECT_EQ(second.setting, 42) << "the dimension's new-point setting";
    EXPECT_EQ(second.value, 0.25);
    EXPECT_EQ(second.flag, 0);

    // From a dimension point: its reference, location and second coordinate, the dimension's own
    // setting and value, everything else zero.
    host_dimension_point given{};
    // Entries 0 and 39 are both set to show that the reference is copied beyond its start. The
    // setting, value, flag and reserved byte differ from what the new point must hold, so copying
    // them along would be noticed.
    given.reference[0] = 19;
    given.reference[39] = 7;
    given.location[0] = 8;
    given.second[1] = -1;
    given.setting = 5;
    given.value = 9.5;
    given.flag = 1;
    given.reserved1[0] = 0x55;
    ASSERT_TRUE(dimension.add_point(Archi_dimension_point(given)));
    const host_dimension_point made = point_record(dimension.get_point(3));
    EXPECT_EQ(made.reference[0], 19);
    EXPECT_EQ(made.reference[39], 7);
    EXPECT_EQ(made.location[0], 8);
    EXPECT_EQ(made.second[1], -1);
    EXPECT_EQ(made.setting, 42);
    EXPECT_EQ(made.value, 0.25);
    EXPECT_EQ(made.flag, 0);
    EXPECT_EQ(made.reserved1[0], 0);

    // The four points held so far are dropped, so the count is 3 and not 7.
    ASSERT_TRUE(dimension.replace_points(std::vector<Archi_point>{{1, 2, 0}, {3, 4, 0}, {5, 6, 0}}));
    EXPECT_EQ(dimension.point_count(), 3);
    ASSERT_TRUE(dimension.create(&drawing));
    ASSERT_NE(dimension.get_index(), 0);
    const vqhost::element_entry* entry = db().find(dimension.get_guid());
    ASSERT_NE(entry, nullptr);
    host_dimension_record stored;
    // The host keeps a general element record, so its bytes are copied into the linear kind's
    // record to read the count that create wrote.
    std::memcpy(&stored, &entry->record, sizeof stored);
    EXPECT_EQ(stored.point_count, 3);
    EXPECT_EQ(entry->memo.slot_size(HOST_MEMO_DIM_POINTS), 3 * 344);

    // A copy keeps the points until its first memo use, which reads the host's by the shared GUID.
    entry = nullptr;
    vqhost::element_entry* live = db().find(dimension.get_guid());
    // The host's entry is cut to one point behind the wrapper's back. Memo size and record count
    // change together, so the entry stays consistent while it disagrees with the three points in
    // the wrapper.
    live->memo.slots[HOST_MEMO_DIM_POINTS]->resize(344);
    stored.point_count = 1;
    std::memcpy(static_cast<void*>(&live->record), &stored, sizeof stored);
    Archi_dimension copy(dimension);
    EXPECT_EQ(copy.point_count(), 3);
    EXPECT_FALSE(copy.is_loaded());
    // After reload the points must come from the host again, so ensure_loaded brings the count
    // from 3 down to 1.
    ASSERT_TRUE(copy.reload());
    ASSERT_TRUE(copy.ensure_loaded());
    EXPECT_EQ(copy.point_count(), 1);

    // Replacing the points of a dimension read from the host replaces what the host holds.
    Archi_dimension from_host(live->record, &drawing, nullptr);
    // The host holds one point at this time; two afterwards, not three, shows that it was replaced
    // and not added to.
    ASSERT_TRUE(from_host.replace_points(std::vector<Archi_point>{{7, 7, 0}, {8, 8, 0}}));
    ASSERT_EQ(from_host.point_count(), 2);
    EXPECT_EQ(point_record(from_host.get_point(0)).location[0], 7);

    // The record and points become the defaults of linear dimensions.
    ASSERT_TRUE(dimension.store_as_default(&drawing));
    const vqhost::tool_default& row = db().defaults[{HOST_TYPE_DIMENSION, 0}];
    EXPECT_EQ(row.memo.slot_size(HOST_MEMO_DIM_POINTS), 3 * 344);
}
} // namespace
