// A favourite made from a placed notes label and applied to another: the layout parameters, the
// text settings at their record positions, the show matrix and the lengths by the plan's scale.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GS/time.h"
#include "addon/notes/label_settings.h"
#include "addon/notes/notes_context.h"
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/project_context.h"
#include "framework/library/archi_parameter_memo.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_label.h"
#include "host/elements.h"
#include "host/project.h"
#include "host/quillmark_parts.h"
#include "notes_label_fixture.h"

namespace
{
using vqhost::stored_parameter;

// Runs against a global host model and the application's single shared object, so both are brought
// to a known state around each test.
class label_settings_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::model().project.open = true;
        label_part = vqhost::load_quillmark_parts() + 1;
        Archi_frame::bind_host(vqhost_function_table());
        // The application object outlives a test; a project kept from the one before would
        // describe a model that has been reset.
        Archi_frame::the_application().drop_project();
    }
    void TearDown() override
    {
        // The project is dropped before the model is reset, so it is not left behind without the
        // host data it was made from.
        Archi_frame::the_application().drop_project();
        vqhost::model().reset();
    }

    // A notes label with the layout `changes` and text settings written into its record.
    std::unique_ptr<Archi_frame::Archi_label> place(const std::vector<stored_parameter>& changes,
                                                    bool with_text_settings, std::int16_t text_font = 0)
    {
        // All zero unless asked otherwise, so a target label starts without text settings. The
        // font is set in either case.
        host_label_record settings{};
        settings.text_font = text_font;
        if (with_text_settings)
        {
            // The upper half (7) differs from the lower (5), so it shows which 16 bits a favourite
            // takes.
            settings.style_336 = 0x00070005;
            // This flag is reached by its byte position. The value 2 counts as true, and being
            // neither 0 nor 1 it shows below that applying writes a plain 1 and does not pass the
            // byte on.
            reinterpret_cast<std::uint8_t*>(&settings)[360] = 2;
            settings.style_364 = -4;
            settings.style_368 = 2.5;
            settings.pen_1 = 11;
            settings.style_386 = 12;
            settings.style_388 = 1;
            settings.style_389 = 0;
            settings.style_390 = 0xAB;
            settings.style_392 = 13;
            settings.pen_3 = 14;
            settings.style_400 = 3.25;
        }
        // The label is first placed in the host and then made again from its guid through the
        // floor plan, so the tests read what the host holds. The returned pointer owns the label
        // object; it is not the host's element.
        const host_element_head head = place_notes_label(label_part, changes, &settings);
        Archi_frame::Archi_element* made =
            Archi_frame::the_application().get_project(0)->get_plan(0, false)->make_element_by_guid(head.guid,
                                                                                                    16);
        return std::unique_ptr<Archi_frame::Archi_label>(Archi_frame::Archi_label::from_element(made));
    }

    std::int32_t label_part = 0;
};

TEST_F(label_settings_test, a_favourite_takes_the_labels_layout_and_gives_it_to_another_label)
{
    std::unique_ptr<Archi_frame::Archi_label> source =
        place({stored_parameter::text("viewType", u"Single Category"),
               stored_parameter::number("horiz", HOST_PARAM_TYPE_BOOLEAN, 0),
               stored_parameter::number("ref_on_new_line", HOST_PARAM_TYPE_BOOLEAN, 1),
               stored_parameter::number("label_width", HOST_PARAM_TYPE_LENGTH, 3.0),
               stored_parameter::number("cell_pad", HOST_PARAM_TYPE_LENGTH, 0.2),
               stored_parameter::number("tab_width", HOST_PARAM_TYPE_LENGTH, 1.0),
               stored_parameter::number("mask_pen", HOST_PARAM_TYPE_PEN, 7),
               stored_parameter::number("framePen", HOST_PARAM_TYPE_PEN, 8),
               stored_parameter::number("boxShape", HOST_PARAM_TYPE_INTEGER, 2),
               stored_parameter::number_array("show", HOST_PARAM_TYPE_BOOLEAN, 5, 4,
                                              {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1})},
              true);
    ASSERT_NE(source, nullptr);
    // The clock is held only while the favourite is made, because the constructor takes the time
    // stamp.
    vqhost::set_fixed_time(1234567);
    const label_settings f("Door layout", *source);
    vqhost::set_fixed_time(0);
    EXPECT_EQ(f.name, "Door layout");
    // The guid is made anew, so only its length can be checked: 32 digits and 4 hyphens.
    EXPECT_EQ(f.guid_text.size(), 36u);
    EXPECT_EQ(f.time_stamp, 1234567);
    EXPECT_EQ(f.view_type, "Single Category");
    EXPECT_FALSE(f.horiz);
    EXPECT_TRUE(f.ref_on_new_line);
    // Taken over as it stands in the label, without the scale; the division comes only when the
    // favourite is applied.
    EXPECT_EQ(f.label_width, 3.0);
    EXPECT_EQ(f.mask_pen, 7);
    EXPECT_EQ(f.frame_pen, 8);
    EXPECT_EQ(f.box_shape, 2);
    // Each number packs one row of four switches with the first column in the lowest bit: {1, 0,
    // 0, 0} is 1, {0, 1, 0, 0} is 2 and {1, 1, 1, 1} is 15.
    EXPECT_EQ(f.show, (std::array<std::int16_t, 5>{1, 2, 4, 8, 15}));
    EXPECT_EQ(f.text_a, 5) << "the low 16 bits";
    EXPECT_TRUE(f.text_b);
    EXPECT_EQ(f.text_c, -4);
    EXPECT_EQ(f.text_d, 2.5);
    EXPECT_EQ(f.text_e, 11);
    EXPECT_EQ(f.text_f, 12);
    EXPECT_TRUE(f.text_g);
    EXPECT_FALSE(f.text_h);
    EXPECT_EQ(f.text_i, 0xAB);
    EXPECT_EQ(f.text_j, 13);
    EXPECT_EQ(f.text_k, 14);
    EXPECT_EQ(f.text_l, 3.25);

    // Placed without layout changes or text settings, so the values found below come from the
    // favourite.
    std::unique_ptr<Archi_frame::Archi_label> target = place({}, false);
    ASSERT_TRUE(label_settings::apply_to_label(f, target.get()));
    Archi_frame::Archi_parameter_memo& p = *target;
    EXPECT_EQ(p.get_string("viewType"), u"Single Category");
    EXPECT_TRUE(p.get_boolean("verti")) << "the negation of horiz";
    // The width 3.0 divided by the scale 100.
    EXPECT_EQ(p.get_length("label_width_real"), 0.03) << "the plan's scale 100";
    // A cell on the diagonal is on and its neighbour in the same row is off, so a row unpacked
    // with its bits in the wrong order would fail.
    EXPECT_TRUE(p.get_boolean("show", 3, 3));
    EXPECT_FALSE(p.get_boolean("show", 3, 2));
    const host_label_record& r = target->get_label_record();
    EXPECT_EQ(r.style_336, 5);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&r)[360], 1) << "written as 0 or 1";
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&r)[120], 1);
    EXPECT_EQ(r.style_400, 3.25);
    EXPECT_EQ(label_settings(f.name, *target).show, f.show) << "read back the same";
    // A null label is answered with false instead of being followed.
    EXPECT_FALSE(label_settings::apply_to_label(f, nullptr));
}

TEST_F(label_settings_test, the_favourites_font_goes_by_name_from_a_placed_label_to_another)
{
    // The label record holds the font's attribute index, while the favourite keeps its name;
    // applying has to look the name up again.
    const std::int16_t arial = vqhost::model().attributes.add(HOST_ATTR_FONT, "Arial");
    const std::int16_t mono = vqhost::model().attributes.add(HOST_ATTR_FONT, "Mono");
    std::unique_ptr<Archi_frame::Archi_label> source = place({}, false, mono);
    const label_settings f("Mono layout", *source);
    EXPECT_EQ(f.font_name, "Mono");

    // Starts with the other font, so that the change to Mono can be seen.
    std::unique_ptr<Archi_frame::Archi_label> target = place({}, false, arial);
    ASSERT_TRUE(label_settings::apply_to_label(f, target.get()));
    EXPECT_EQ(target->get_label_record().text_font, mono);
    // Until now only the label object was checked; after storing, the host's own record has to
    // carry the font as well.
    ASSERT_TRUE(target->store(nullptr, nullptr));
    EXPECT_EQ(reinterpret_cast<const host_label_record&>(vqhost::elements().find(target->get_guid())->record)
                  .text_font,
              mono)
        << "stored in the host with the label";

    // A font the project does not have, and a label whose font index names none.
    label_settings unknown = f;
    // A font that is not found is no failure: the call still answers true and the label keeps the
    // font it had.
    unknown.font_name = "Gone";
    ASSERT_TRUE(label_settings::apply_to_label(unknown, target.get()));
    EXPECT_EQ(target->get_label_record().text_font, mono) << "unchanged";
    // No font attribute has index 99, so the favourite gets an empty name.
    std::unique_ptr<Archi_frame::Archi_label> fontless = place({}, false, 99);
    EXPECT_EQ(label_settings("No font", *fontless).font_name, "");
}

TEST_F(label_settings_test, a_scale_below_one_counts_as_one)
{
    // Dividing by 0.5 would double the lengths, 2.0 to 4.0 and 0.4 to 0.8; with the scale raised
    // to 1 they stay as they are.
    vqhost::elements().current().scale = 0.5;
    std::unique_ptr<Archi_frame::Archi_label> target = place({}, false);
    label_settings f;
    f.label_width = 2.0;
    f.cell_pad = 0.4;
    f.tab_width = 1.0;
    ASSERT_TRUE(label_settings::apply_to_label(f, target.get()));
    Archi_frame::Archi_parameter_memo& p = *target;
    EXPECT_EQ(p.get_length("label_width_real"), 2.0);
    EXPECT_EQ(p.get_length("cell_pad_real"), 0.4);
}

TEST_F(label_settings_test, refreshing_a_favourite_keeps_its_identity_and_stores_the_list)
{
    std::unique_ptr<Archi_frame::Archi_label> label =
        place({stored_parameter::number("label_width", HOST_PARAM_TYPE_LENGTH, 9.0)}, false);
    notes_context holder;
    label_settings f;
    f.name = "Door";
    f.guid_text = "kept";
    f.time_stamp = 5;
    // A copy, so both entries share the name and only the guid and the deleted flag tell them
    // apart.
    label_settings gone = f;
    gone.guid_text = "gone";
    gone.deleted = true;
    // A deleted favourite of the same name after the live one is passed over.
    holder.favourites() = {f, gone};
    holder.update_favourite_from_label("Door", *label);
    // The layout now comes from the label, while guid and time stamp stay those of the favourite.
    // A favourite newly made from a label would have got new ones.
    EXPECT_EQ(holder.favourites()[0].label_width, 9.0);
    EXPECT_EQ(holder.favourites()[0].guid_text, "kept");
    EXPECT_EQ(holder.favourites()[0].time_stamp, 5);
    EXPECT_FALSE(holder.favourites()[0].deleted);
    EXPECT_EQ(holder.favourites()[1], gone);
    // The refresh stores the list by itself; the test makes no call to save it.
    EXPECT_NE(vqhost::model().get_module_data(GS::UniString(u"Favorites Data")), nullptr);
}
} // namespace
