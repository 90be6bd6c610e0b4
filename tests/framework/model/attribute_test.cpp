// The attribute base and the wrapper family: type names, the head's accessors, store, clone and
// reload through the stand-in host, and the material's own fields.
#include <cstring>
#include <memory>
#include <typeinfo>

#include "attribute_fixture.h"
#include "framework/app/project_context.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_comp_wall.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_layer.h"
#include "framework/model/archi_specification.h"

using namespace Archi_frame;

TEST(attribute_type_names, look_up_ignores_case_and_stops_at_the_end_row)
{
    // The rows giving 0 probe the edges of the match: "Fill" is only the start of a known name and
    // "Layers" is one letter longer than one, so the whole name has to agree.
    const struct
    {
        const char* name;
        std::int32_t id;
    } cases[] = {
        {"Pen", 1},      {"layer", 2}, {"LINETYPE", 3},   {"FillType", 4},   {"composite", 5},
        {"Material", 6}, {"city", 7},  {"layercombo", 8}, {"LAYERCOMBO", 8}, {"Zone", 9},
        {"font", 10},    {"Fill", 0},  {"", 0},           {"Layers", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attribute_type_id_from_name(c.name), c.id) << c.name;
    // The end row carries an empty name and id 0, so searching for an empty text gives 0 whether
    // it matches this row or nothing.
    EXPECT_EQ(attribute_type_table[10].type_id, 0);
    EXPECT_STREQ(attribute_type_table[10].name, "");
}

TEST_F(attribute_test, head_accessors_and_the_modified_flag)
{
    // A layer record goes into a pen wrapper on purpose. If the type id came from the class, the
    // next checks would see a pen.
    Archi_pen pen(host_record(HOST_ATTR_LAYER, 1), nullptr);
    EXPECT_FALSE(pen.is_modified());
    EXPECT_TRUE(pen.is_type(HOST_ATTR_LAYER)) << "the head comes from the record";
    EXPECT_TRUE(pen.is_type_named("LAYER"));

    pen.set_index(7);
    EXPECT_EQ(pen.get_index(), 7);
    EXPECT_FALSE(pen.is_modified()) << "set_index does not mark the wrapper";

    // The flag was still clear after set_index, so only this call can have set it. Writing back
    // the same value shows that the setter does not compare old and new.
    pen.set_flags(pen.get_flags());
    EXPECT_TRUE(pen.is_modified()) << "set_flags marks it even with the same flags";

    Archi_font font;
    // Of the 40 characters given, the head keeps the first 31 and drops the rest without reporting
    // it.
    font.set_name(std::string(40, 'x'));
    EXPECT_EQ(font.get_head_name(), std::string(31, 'x'));
    EXPECT_TRUE(font.is_modified());
    EXPECT_EQ(font.get_type_id(), HOST_ATTR_FONT);
}

TEST_F(attribute_test, store_creates_a_new_attribute_and_changes_an_existing_one_in_place)
{
    // One wrapper takes both paths: its first store creates the attribute and writes the new index
    // back, and that index makes the second store a modify.
    Archi_layer fresh;
    fresh.set_name("Notes");
    forget_calls();
    ASSERT_TRUE(fresh.store(nullptr));
    // A log entry holds the call, the type id and the index. Layers are type 2, and layer 1 exists
    // after a reset, so the new one gets index 2.
    EXPECT_EQ(calls(), std::vector<std::string>{"create 2 2"});
    EXPECT_EQ(fresh.get_index(), 2) << "the new attribute's index comes back";
    EXPECT_FALSE(fresh.is_modified());
    EXPECT_EQ(
        reinterpret_cast<const host_layer_record&>(attributes().find(HOST_ATTR_LAYER, 2)->record).field_296,
        1)
        << "a default layer carries 1 after the head";

    fresh.set_flags(HOST_LAYER_LOCKED);
    forget_calls();
    ASSERT_TRUE(fresh.store(nullptr));
    EXPECT_EQ(calls(), std::vector<std::string>{"modify 2 2"});
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 2), HOST_LAYER_LOCKED);
    // One layer from the reset plus the one created here; a second create instead of a modify
    // would make it three.
    EXPECT_EQ(attributes().count(HOST_ATTR_LAYER), 2);

    // The scripted error makes the host's modify fail. Since the flag is cleared anyway, the
    // return value of store is the only sign here that the change did not arrive.
    attributes().failures["modify"] = HOST_ERR_GENERAL;
    fresh.set_flags(0);
    EXPECT_FALSE(fresh.store(nullptr));
    EXPECT_FALSE(fresh.is_modified()) << "a failed store clears the flag all the same";
}

TEST_F(attribute_test, a_pen_stored_unchanged_sends_back_its_leading_bytes_with_the_base_head)
{
    const std::int16_t index = attributes().add(HOST_ATTR_PEN, "Pen 1");
    host_attribute_record& held = attributes().find(HOST_ATTR_PEN, index)->record;
    // The bytes run 1, 8, 15 and so on, wrapping at 256, so a shifted or shortened copy does not
    // compare equal.
    for (std::size_t i = 0; i < sizeof held.body; ++i)
        held.body[i] = static_cast<std::uint8_t>(i * 7 + 1);
    // This has to be a copy: held refers to the host's own record, which the store below
    // overwrites.
    const host_attribute_record before = held;

    Archi_pen pen(before, nullptr);
    pen.set_flags(0x0040);
    ASSERT_TRUE(pen.store(nullptr));

    const host_attribute_record& after = attributes().find(HOST_ATTR_PEN, index)->record;
    EXPECT_EQ(after.head.flags, 0x0040) << "the base head is the one that counts";
    // The comparison starts after the head, because the flags there were changed, and ends where
    // the pen's own record ends.
    EXPECT_EQ(std::memcmp(after.body, before.body, HOST_PEN_RECORD_SIZE - sizeof(host_attribute_head)), 0);
    // The host held mostly non-zero bytes here before the store, so zeros show that the full
    // generic record was sent and not just the pen's part of it.
    for (std::size_t i = HOST_PEN_RECORD_SIZE - sizeof(host_attribute_head); i < sizeof after.body; ++i)
        ASSERT_EQ(after.body[i], 0) << "bytes past the pen's record go out as zero, at " << i;
}

// Checks one wrapper class; its static record_size and host_type supply what differs between
// classes. A failed ASSERT leaves only this function, so the caller still goes on to the remaining
// classes.
template <typename Wrapper> void expect_clone_is_equal(const host_attribute_record& record)
{
    Wrapper original(record, nullptr);
    // Setting the flags also marks the original as modified, so the clone has to carry over a set
    // flag and not merely start with a clear one.
    original.set_flags(0x0003);
    // The caller owns what clone returns, hence the smart pointer.
    std::unique_ptr<Archi_attribute> copy(original.clone());
    ASSERT_NE(copy, nullptr);
    auto* same = dynamic_cast<Wrapper*>(copy.get());
    ASSERT_NE(same, nullptr) << typeid(Wrapper).name();
    // The cast above would also accept a class derived from Wrapper; comparing typeid demands
    // exactly this class.
    EXPECT_EQ(typeid(*copy), typeid(Wrapper));
    EXPECT_EQ(same->get_index(), original.get_index());
    EXPECT_EQ(same->get_flags(), original.get_flags());
    EXPECT_EQ(same->is_modified(), original.is_modified());
    EXPECT_EQ(std::memcmp(same->get_record(), original.get_record(), Wrapper::record_size), 0);
    EXPECT_EQ(same->index_sign(), Wrapper::host_type == HOST_ATTR_COMPOSITE ? -1 : 1);
}

TEST_F(attribute_test, every_wrapper_clones_into_its_own_class_and_only_composites_sign_negative)
{
    // One record serves all ten classes. The 0x5A filling makes a body byte lost in cloning
    // visible, whichever record size the class uses.
    host_attribute_record record{};
    record.head.index = 4;
    std::memset(record.body, 0x5A, sizeof record.body);
    expect_clone_is_equal<Archi_pen>(record);
    expect_clone_is_equal<Archi_layer>(record);
    expect_clone_is_equal<Archi_line_type>(record);
    expect_clone_is_equal<Archi_fill_type>(record);
    expect_clone_is_equal<Archi_comp_wall>(record);
    expect_clone_is_equal<Archi_material>(record);
    expect_clone_is_equal<Archi_city>(record);
    expect_clone_is_equal<Archi_layer_combo>(record);
    expect_clone_is_equal<Archi_zone_cat>(record);
    expect_clone_is_equal<Archi_font>(record);

    std::unique_ptr<Archi_attribute> made(Archi_material::new_from_record(record, nullptr));
    EXPECT_NE(dynamic_cast<Archi_material*>(made.get()), nullptr);
}

TEST_F(attribute_test, reload_takes_the_host_state_and_keeps_the_wrapper_when_the_read_fails)
{
    const std::int16_t index = attributes().add_material("Brick", 0.5, 0.5, 0.5);
    Archi_material material(host_record(HOST_ATTR_MATERIAL, index), nullptr);
    // The wrapper and the host now differ: 0x0010 is set only here and 0x0020 only in the host.
    // Reading 0x0020 after the reload, and not 0x0030, shows that local changes are replaced and
    // not merged.
    material.set_flags(0x0010);

    attributes().find(HOST_ATTR_MATERIAL, index)->record.head.flags = 0x0020;
    std::strcpy(attributes().find(HOST_ATTR_MATERIAL, index)->record.head.name, "Clinker");
    ASSERT_TRUE(material.reload());
    EXPECT_EQ(material.get_flags(), 0x0020);
    EXPECT_EQ(material.get_name(), "Clinker");
    EXPECT_FALSE(material.is_modified());

    // With the attribute gone the host has nothing to read. The unsaved flags, the last name read
    // and the modified mark must all survive the failed reload.
    attributes().remove(HOST_ATTR_MATERIAL, index);
    material.set_flags(0x0001);
    EXPECT_FALSE(material.reload());
    EXPECT_EQ(material.get_flags(), 0x0001);
    EXPECT_EQ(material.get_name(), "Clinker");
    EXPECT_TRUE(material.is_modified());
}

TEST_F(attribute_test, material_fields_colour_and_texture)
{
    Archi_material blank;
    EXPECT_EQ(blank.get_record_index(), 0);
    EXPECT_EQ(blank.get_name(), "");
    EXPECT_EQ(blank.get_texture_path(), "");
    EXPECT_EQ(reinterpret_cast<const host_attribute_head*>(blank.get_record())->type_id, HOST_ATTR_MATERIAL);
    // Starting from 9 shows that get_colour writes all three outputs; the unsigned sum is 0 only
    // if each of them is 0.
    std::uint8_t r = 9, g = 9, b = 9;
    blank.get_colour(r, g, b);
    EXPECT_EQ(r + g + b, 0);

    // Components are scaled by 255 and cut, not rounded: 0.999 gives 254.745 and so 254, and 0.5
    // gives 127.5 and so 127.
    const struct
    {
        double components[3];
        std::uint8_t bytes[3];
    } cases[] = {
        {{1.0, 0.999, 0.0}, {255, 254, 0}},
        {{0.5, 0.25, 0.75}, {127, 63, 191}},
        {{1.5, -0.5, 2.0}, {255, 0, 255}}, // out of range is held at the ends
    };
    for (const auto& c : cases)
    {
        // The current count goes into the name, so each pass adds a material with a name of its
        // own.
        const std::int16_t index =
            attributes().add_material("M" + std::to_string(attributes().count(HOST_ATTR_MATERIAL)),
                                      c.components[0], c.components[1], c.components[2]);
        Archi_material material(host_record(HOST_ATTR_MATERIAL, index), nullptr);
        material.get_colour(r, g, b);
        EXPECT_EQ(r, c.bytes[0]);
        EXPECT_EQ(g, c.bytes[1]);
        EXPECT_EQ(b, c.bytes[2]);
        EXPECT_EQ(material.get_record_index(), index);
    }

    const std::int16_t textured = attributes().add_material("Oak", 0.1, 0.2, 0.3);
    attributes().set_texture(textured, "C:\\Textures\\oak.jpg");
    Archi_material oak(host_record(HOST_ATTR_MATERIAL, textured), nullptr);
    EXPECT_EQ(oak.get_texture_path(), "C:\\Textures\\oak.jpg");

    // The path has 3 + 300 + 4 = 307 characters. A new wrapper is needed to see it, because oak
    // was built from a copy of the earlier record.
    attributes().set_texture(textured, "C:\\" + std::string(300, 'a') + ".jpg");
    Archi_material long_path(host_record(HOST_ATTR_MATERIAL, textured), nullptr);
    EXPECT_EQ(long_path.get_texture_path(), "") << "a path that does not fit gives the empty text";
}

TEST_F(attribute_test, a_stored_material_keeps_its_record_index_until_reloaded)
{
    // The index exists twice, in the base head and in the material's own record. Creating updates
    // the first; the second stays 0 until reload reads the record back.
    Archi_material material;
    material.set_name("Glass");
    ASSERT_TRUE(material.store(nullptr));
    EXPECT_GT(material.get_index(), 0);
    EXPECT_EQ(material.get_record_index(), 0);
    ASSERT_TRUE(material.reload());
    EXPECT_EQ(material.get_record_index(), material.get_index());
}

namespace
{
// A specification that keeps what it was asked to store and can refuse it.
class recording_specification : public Archi_specification
{
  public:
    // The index is noted before the refusal is looked at, so refused stores are listed too. When
    // refuse is set, the base class is not called and the host sees nothing.
    bool store(host_attribute_record& record, host_attribute_defs* definitions) override
    {
        stored.push_back(record.head.index);
        return !refuse && Archi_specification::store(record, definitions);
    }
    std::vector<std::int16_t> stored;
    bool refuse = false;
};
} // namespace

TEST_F(attribute_test, wrappers_found_by_name_and_index_store_through_the_specification)
{
    attributes().add_layer("Walls", HOST_LAYER_HIDDEN); // 2
    attributes().add_layer("Notes");                    // 3
    recording_specification specification;

    // The seek sets the position that make_current_attribute reads, so it has to succeed first.
    ASSERT_TRUE(specification.seek_by_name("Notes", HOST_ATTR_LAYER));
    std::unique_ptr<Archi_attribute> notes(specification.make_current_attribute());
    ASSERT_NE(dynamic_cast<Archi_layer*>(notes.get()), nullptr);
    EXPECT_EQ(notes->get_index(), 3);
    EXPECT_EQ(notes->get_owner(), &specification);

    // The index comes first and the type second, the reverse of the order in the host store's
    // find.
    std::unique_ptr<Archi_attribute> walls(specification.make_attribute(2, HOST_ATTR_LAYER));
    auto* layer = dynamic_cast<Archi_layer*>(walls.get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->get_head_name(), "Walls");
    // show clears the hidden flag and stores at once through the specification it is given, so one
    // call both changes the wrapper and reaches the host.
    ASSERT_TRUE(layer->show(&specification));
    EXPECT_EQ(specification.stored, std::vector<std::int16_t>{2});
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 2), 0);

    specification.refuse = true;
    forget_calls();
    EXPECT_FALSE(layer->lock(&specification)) << "the specification's refusal is the answer";
    EXPECT_EQ(specification.stored, (std::vector<std::int16_t>{2, 2}));
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 2), 0) << "nothing reached the host";
    EXPECT_FALSE(layer->is_modified());

    // A miss is an ordinary result: seeking returns false and making returns null, so callers must
    // test the pointer before using it.
    EXPECT_FALSE(specification.seek_by_name("Roofs", HOST_ATTR_LAYER));
    EXPECT_EQ(std::unique_ptr<Archi_attribute>(specification.make_attribute(9, HOST_ATTR_LAYER)), nullptr);
}

TEST_F(attribute_test, a_snapshot_walks_and_stores_the_layers_through_the_project_specification)
{
    attributes().add_layer("Hidden", HOST_LAYER_HIDDEN); // 2
    Archi_specification* project = the_application().get_project(0)->get_specification();
    layer_state_snapshot snapshot;
    snapshot.show_and_unlock_all_layers();
    // The walk leaves its layer filter set on the shared specification, so code that uses it
    // afterwards cannot count on the filter it had before.
    EXPECT_EQ(project->get_type_filter(), HOST_ATTR_LAYER) << "the walk ran on the project's specification";
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 2), 0);
    ASSERT_TRUE(snapshot.restore());
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 2), HOST_LAYER_HIDDEN);
}

TEST_F(attribute_test, the_plan_stores_the_second_line_type_back_through_the_specification)
{
    // Keeps only the log entries that start with modify or create, so any reads made on the way do
    // not disturb the comparison.
    const auto writes = [&]
    {
        std::vector<std::string> out;
        for (const std::string& c : calls())
            if (c.rfind("modify", 0) == 0 || c.rfind("create", 0) == 0)
                out.push_back(c);
        return out;
    };
    Archi_plan plan(nullptr, 0, true);
    forget_calls();
    plan.store_second_line_type();
    EXPECT_EQ(writes(), std::vector<std::string>{}) << "without a second line type nothing is stored";

    attributes().add(HOST_ATTR_LINE_TYPE, "Solid");
    attributes().add(HOST_ATTR_LINE_TYPE, "Dashed");
    // The two line types added above get indices 1 and 2, so this is "Dashed", copied before the
    // plan writes it back.
    const host_attribute_record before = host_record(HOST_ATTR_LINE_TYPE, 2);
    forget_calls();
    plan.store_second_line_type();
    EXPECT_EQ(writes(), std::vector<std::string>{"modify 3 2"});
    const host_attribute_record after = host_record(HOST_ATTR_LINE_TYPE, 2);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0) << "written back unchanged";
}
