// Columns: the tool's defaults, sizes and origin, the gables across reload and copy, and the
// attribute fields with fills and composites sharing the two fill fields.
#include "framework/elements/archi_column.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_comp_wall.h"
#include "posts_fixture.h"

using namespace Archi_frame;

namespace
{
// Follows a column wrapper between its own record and the fake host: constructed from the tool's
// defaults or from a placed element, changed through setters, then created, stored, reloaded or
// copied. The record and the gables travel separately, the gables being read from the host's memo
// on demand, so several tests watch the host calls or the loaded flag as well as the values. The
// attribute tests work on zeroed or hand-filled records and need no placed column.
class column_test : public posts_test
{
  protected:
    // The memo holds a single gable of 88 bytes, each 0x33, a pattern the tests look for after a
    // store or a copy. The GUID in the returned head is the way back to the element.
    host_element_head place_column()
    {
        host_column_record column{};
        column.head.type_id = HOST_TYPE_COLUMN;
        column.head.has_memo = 1;
        column.origin = {3, 4};
        column.width = 0.4;
        column.length = 0.6;
        column.height = 3.0;
        return place_kind(column, gables_memo({0x33}));
    }
};

TEST_F(column_test, a_new_column_takes_the_tools_defaults_and_is_created_with_its_record)
{
    host_column_record defaults{};
    defaults.head.type_id = HOST_TYPE_COLUMN;
    defaults.head.layer = 2;
    defaults.width = 0.35;
    defaults.material = 8;
    // The constructor reads the defaults, so they must be in place before the column below is
    // made.
    db().defaults[{HOST_TYPE_COLUMN, 0}].record = full_of(defaults);

    Archi_column column;
    EXPECT_EQ(column.get_record().width, 0.35);
    EXPECT_EQ(column.get_layer(), 2) << "the defaults' head";
    // A column that is not yet in the host counts as modified from the start, without a setter
    // having run.
    EXPECT_TRUE(column.is_modified());
    // Clears the calls made so far, so that the count of 1 below covers create alone.
    forget_calls();
    ASSERT_TRUE(column.create(&plan));
    EXPECT_EQ(calls_of("create"), 1u);
    const host_column_record stored = host_kind<host_column_record>(column.get_guid());
    EXPECT_EQ(stored.width, 0.35);
    EXPECT_EQ(stored.material, 8);
    EXPECT_EQ(stored.head.has_memo, 1) << "a column goes to the host with its gables";

    // Refused defaults: the record stays zeroed, the head holds the type id.
    db().fail_next["get_defaults"] = HOST_ERR_BADPARS;
    Archi_column bare;
    EXPECT_EQ(bare.get_type_id(), HOST_TYPE_COLUMN);
    EXPECT_EQ(bare.get_record().width, 0.0);
}

TEST_F(column_test, sizes_centre_and_short_text_come_from_the_record)
{
    const host_element_head head = place_column();
    auto column = read_back<Archi_column>(head.guid);
    ASSERT_NE(column, nullptr);
    double width = 0, length = 0, height = 0;
    EXPECT_TRUE(column->get_width(width) && column->get_length(length) && column->get_height(height));
    EXPECT_EQ(width, 0.4);
    EXPECT_EQ(length, 0.6);
    EXPECT_EQ(height, 3.0);
    // The z starts at 2, so the expected 0 shows that the column writes it.
    Archi_point centre(0, 0, 2);
    EXPECT_TRUE(column->get_centre(centre));
    EXPECT_EQ(centre, Archi_point(3, 4, 0)) << "a column's centre lies at z 0";

    // Only the text is changed, yet the store must not cost the column its gables, which were
    // never asked for here.
    column->set_short_string("C-12");
    ASSERT_TRUE(column->store(nullptr, nullptr));
    EXPECT_EQ(std::string(host_kind<host_column_record>(head.guid).short_text), "C-12");
    EXPECT_EQ(stored_gables(head.guid), std::string(88, '\x33')) << "the gables read for the store go back";
}

TEST_F(column_test, reload_keeps_the_loaded_gables_and_a_copy_reads_them_from_the_host)
{
    const host_element_head head = place_column();
    auto column = read_back<Archi_column>(head.guid);
    ASSERT_TRUE(column->ensure_loaded());
    // The emptied list serves as a marker: had reload read the memo again, the one gable of the
    // host would be back.
    column->set_gables({});
    forget_calls();
    ASSERT_TRUE(column->reload());
    EXPECT_EQ(calls_of("get_memo"), 0u);
    EXPECT_TRUE(column->is_loaded());
    EXPECT_TRUE(column->get_gables().empty()) << "gables read before a reload stay in memory";

    // The copy takes over the GUID but neither the gables nor the loaded flag. Loading it gives
    // one gable although the source's list is empty, so the data comes from the host and not from
    // the source.
    Archi_column copy(*column);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_TRUE(copy.get_gables().empty());
    ASSERT_TRUE(copy.ensure_loaded());
    ASSERT_EQ(copy.get_gables().size(), 1u) << "the copy reads the gables of the shared GUID";
    EXPECT_EQ(copy.get_gables()[0][87], 0x33);
}

TEST_F(column_test, fills_and_composites_share_the_two_fill_fields)
{
    Archi_column column(host_element{}, &plan, nullptr);
    // The composite and the fill share the index 5 on purpose, so only the sign tells them apart
    // in the field: -5 is the composite, 5 the fill.
    const Archi_comp_wall composite = attribute<Archi_comp_wall>(5);
    const Archi_fill_type fill = attribute<Archi_fill_type>(5);
    column.set_attribute(&composite);
    EXPECT_EQ(column.get_record().fill_side_0, -5);
    EXPECT_EQ(column.get_record().fill_side_1, -5);
    EXPECT_TRUE(column.uses_composite(&composite));
    EXPECT_FALSE(column.uses_fill(&fill));
    EXPECT_EQ(column.get_fill_index(0), -5);

    // Side 1 becomes 5 while side 0 keeps -5, so the column now uses both; one matching side is
    // enough for uses_fill.
    column.set_fill_2(&fill);
    EXPECT_EQ(column.get_record().fill_side_1, 5);
    EXPECT_EQ(column.get_record().fill_side_0, -5);
    EXPECT_TRUE(column.uses_fill(&fill));
    EXPECT_EQ(column.get_fill_index(1), 5);
    EXPECT_EQ(column.get_fill_index(7), 5) << "any side but 0 is side 1";
    // The kind of attribute passed in decides the sign, not the setter's name: a fill given here
    // is stored as 5, not -5.
    column.set_composite_1(&fill);
    EXPECT_EQ(column.get_record().fill_side_0, 5);
}

TEST_F(column_test, a_side_names_a_fill_even_when_the_field_holds_a_composite)
{
    vqhost::model().attributes.add(HOST_ATTR_FILL, "Brick");
    const std::int16_t concrete = vqhost::model().attributes.add(HOST_ATTR_FILL, "Concrete");
    const std::int16_t wall = vqhost::model().attributes.add(HOST_ATTR_COMPOSITE, "Cavity wall");
    host_column_record kind{};
    kind.fill_side_0 = concrete;
    // A composite with index 1, for example, is stored as -1, and that reads as 65535 when taken
    // as an unsigned 16-bit fill index.
    kind.fill_side_1 = static_cast<std::int16_t>(-wall);
    Archi_column column(full_of(kind), &plan, nullptr);

    Archi_attribute* side_0 = column.get_fill_attribute(0);
    ASSERT_NE(side_0, nullptr);
    EXPECT_EQ(side_0->get_index(), concrete);
    EXPECT_EQ(side_0->index_sign(), 1);
    EXPECT_EQ(column.get_fill_attribute(1), nullptr)
        << "the negated composite read as an unsigned fill index names no fill";
}

TEST_F(column_test, kind_wide_setters_write_every_field_of_the_kind_and_single_setters_one)
{
    Archi_column column(host_element{}, &plan, nullptr);
    // This is a reference to the column's own record, so the values written by later setters show
    // through it.
    const host_column_record& r = column.get_record();
    const Archi_pen pen = attribute<Archi_pen>(6);
    column.set_pen(&pen);
    for (std::int16_t field : {r.pen_1, r.pen_2, r.pen_3, r.pen_4, r.pen_5, r.pen_6})
        EXPECT_EQ(field, 6);
    EXPECT_TRUE(column.is_modified());

    Archi_column single(host_element{}, &plan, nullptr);
    // Pen 3 for field 3; the other five fields must stay at 0.
    const Archi_pen third = attribute<Archi_pen>(3);
    single.set_pen_3(&third);
    const host_column_record& s = single.get_record();
    EXPECT_EQ(s.pen_3, 3);
    EXPECT_EQ(s.pen_1 + s.pen_2 + s.pen_4 + s.pen_5 + s.pen_6, 0);
    EXPECT_TRUE(single.uses_attribute(&third));
    EXPECT_TRUE(single.is_modified());

    const Archi_line_type line = attribute<Archi_line_type>(2);
    const Archi_material material = attribute<Archi_material>(9);
    single.set_line_type_1(&line);
    single.set_material_1(&material);
    EXPECT_EQ(s.line_type, 2);
    EXPECT_EQ(s.material, 9);
    EXPECT_TRUE(single.uses_line_type(&line) && single.uses_material(&material));
    // The index equals that of the material just set, so a comparison by index alone would wrongly
    // find it in use.
    const Archi_zone_cat category = attribute<Archi_zone_cat>(9);
    EXPECT_FALSE(single.uses_attribute(&category)) << "a column keeps no zone category";
}
} // namespace
