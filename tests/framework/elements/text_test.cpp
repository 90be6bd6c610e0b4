// Texts through the stand-in host: the plan box of the text block from its anchor, angle and box
// size at the plan's drawing scale, the text built from a description, the characters' memo round
// trip, and a new text without characters.
#include <numbers>
#include <vector>

#include "drafting_fixture.h"
#include "framework/elements/archi_text.h"
#include "framework/geometry/archi_rect.h"
#include "framework/model/archi_attributes.h"

using namespace Archi_frame;
using drafting::drafting_test;

namespace
{
// Fixture for texts. Box tests build a text straight from a record with no host element behind it;
// the others start from a description, whose fields are laid over the text tool's defaults.
class text_test : public drafting_test
{
  protected:
    // Only anchor and angle vary between the box tests; origin, width and height are fixed so that
    // the expected boxes can be worked out by hand.
    static host_element text_record(std::int32_t anchor, double angle)
    {
        alignas(8) host_element full{}; // read as a record with doubles
        auto& r = reinterpret_cast<host_text_record&>(full);
        r.head.type_id = HOST_TYPE_TEXT;
        r.anchor = anchor;
        r.angle = angle;
        r.origin = {10, 5};
        r.width = 20;
        r.height = 5;
        r.pen = 2;
        r.font = 4;
        return full;
    }
    static text_description description()
    {
        // Each field gets a value of its own, so that two fields swapped on the way into the
        // record would show up.
        text_description d;
        d.font = 6;
        d.second = 7;
        d.anchor = 3;
        d.third = 8;
        d.origin[0] = 1.5;
        d.origin[1] = 2.5;
        d.size = 3.0;
        d.width = 40.0;
        d.angle = 0.25;
        return d;
    }
};

TEST_F(text_test, the_outline_is_the_text_box_turned_about_its_anchor_at_the_plan_scale)
{
    ASSERT_EQ(plan().get_scale(), 100.0) << "the stand-in's plan is drawn at 1:100";
    struct row
    {
        const char* what;
        std::int32_t anchor;
        double angle;
        Archi_point min, max;
    };
    // At 1:100 the width 20 becomes 20 * 100 / 1000 = 2 and the height 5 becomes 0.5. About the
    // centre (10, 5) that gives x from 9 to 11 and y from 4.75 to 5.25. As a top left corner the
    // same point gives x from 10 to 12 and y from 4.5 to 5. A quarter turn swaps the half extents
    // 1 and 0.25.
    const std::vector<row> rows = {
        {"anchor 4 is the centre", 4, 0.0, {9, 4.75, 0}, {11, 5.25, 0}},
        {"anchor 0 is the top left corner", 0, 0.0, {10, 4.5, 0}, {12, 5, 0}},
        {"anchor 8 is the bottom right corner", 8, 0.0, {8, 5, 0}, {10, 5.5, 0}},
        {"a quarter turn stands the box up", 4, std::numbers::pi / 2, {9.75, 4, 0}, {10.25, 6, 0}},
        {"a full turn and a quarter is a quarter turn",
         4,
         2.5 * std::numbers::pi,
         {9.75, 4, 0},
         {10.25, 6, 0}},
        {"anchor 9 is taken as the centre", 9, 0.0, {9, 4.75, 0}, {11, 5.25, 0}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        Archi_text text(text_record(r.anchor, r.angle), nullptr, nullptr);
        Archi_rect box;
        ASSERT_TRUE(text.get_outline(box));
        // A tolerance is needed because the sine and cosine of a rounded pi / 2 are not exactly 1
        // and 0.
        EXPECT_NEAR(box.min.x, r.min.x, 1e-9);
        EXPECT_NEAR(box.min.y, r.min.y, 1e-9);
        EXPECT_NEAR(box.max.x, r.max.x, 1e-9);
        EXPECT_NEAR(box.max.y, r.max.y, 1e-9);
        EXPECT_EQ(box.min.z, 0.0);
        EXPECT_EQ(box.max.z, 0.0);
    }
}

TEST_F(text_test, the_box_follows_the_scale_of_the_plan)
{
    // The first database is the floor plan. With scale 50 the sizes halve against 1:100: 20 * 50 /
    // 1000 = 1 and 5 * 50 / 1000 = 0.25.
    db().databases.front().scale = 50.0;
    Archi_text text(text_record(4, 0.0), nullptr, nullptr);
    EXPECT_DOUBLE_EQ(text.get_text_width(), 1.0);
    EXPECT_DOUBLE_EQ(text.get_text_height(), 0.25);
}

TEST_F(text_test, a_text_from_a_description_takes_its_fields_and_characters)
{
    vqhost::tool_default defaults;
    auto& d = reinterpret_cast<host_text_record&>(defaults.record);
    d.head.type_id = HOST_TYPE_TEXT;
    d.pen = 11;
    // Set to something other than zero so that the check for flag 0 below proves the constructor
    // resets it and does not keep the default.
    d.flag = 5;
    // The defaults must be in the host before the text is constructed, because the constructor
    // reads them.
    db().defaults[{HOST_TYPE_TEXT, 0}] = defaults;

    Archi_text text(description(), "Plan notes");
    const host_text_record& r = text.get_record();
    // The description has no type field; without a head from the defaults the text would have no
    // type.
    EXPECT_EQ(text.get_type_id(), HOST_TYPE_TEXT) << "the defaults' head brings the type";
    EXPECT_EQ(r.pen, 11) << "from the defaults";
    EXPECT_EQ(r.font, 6);
    EXPECT_EQ(r.second, 7);
    EXPECT_EQ(r.anchor, 3);
    EXPECT_EQ(r.third, 8);
    EXPECT_EQ(r.origin.x, 1.5);
    EXPECT_EQ(r.origin.y, 2.5);
    EXPECT_EQ(r.width, 40.0);
    EXPECT_EQ(r.height, 3.0) << "the size is the height";
    EXPECT_EQ(r.size, 3.0);
    EXPECT_EQ(r.angle, 0.25);
    EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(r.mode, 1);
    ASSERT_NE(text.get_text(), nullptr);
    EXPECT_EQ(*text.get_text(), "Plan notes");
}

TEST_F(text_test, a_round_trip_through_the_host_keeps_the_texts_size)
{
    Archi_text text(description(), "Hello");
    ASSERT_TRUE(text.create(&plan()));
    // Six bytes: the five letters and the closing zero, which the host's memo keeps.
    EXPECT_EQ(slot_bytes(text.get_guid(), HOST_MEMO_TEXT), std::string("Hello", 6));

    auto read = wrapper(db().find(text.get_guid())->record);
    auto* again = dynamic_cast<Archi_text*>(read.get());
    ASSERT_NE(again, nullptr);
    // Two rounds, because a store that counted the closing zero as a character would grow the slot
    // from 6 to 7 bytes only when it wrote what it had read.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(again->store(nullptr, nullptr));
        EXPECT_EQ(slot_bytes(text.get_guid(), HOST_MEMO_TEXT), std::string("Hello", 6)) << "round " << round;
        ASSERT_TRUE(again->reload());
        // The next store therefore begins without loaded characters and must still leave the
        // host's six bytes as they were.
        EXPECT_FALSE(again->is_loaded()) << "reload makes the characters stale";
    }
    // get_text loads the stale characters again on demand.
    ASSERT_NE(again->get_text(), nullptr);
    EXPECT_EQ(*again->get_text(), "Hello");
}

TEST_F(text_test, a_new_text_without_characters_can_be_neither_created_nor_stored)
{
    Archi_text text(description(), "");
    EXPECT_FALSE(text.create(&plan()));
    EXPECT_FALSE(text.store(nullptr, nullptr));
    EXPECT_EQ(calls_of("create"), 0U);
    // Index 0 marks an element that is not in the host; the failed calls must leave it so.
    EXPECT_EQ(text.get_index(), 0);
    EXPECT_TRUE(db().current().types[HOST_TYPE_TEXT].empty());
}

TEST_F(text_test, a_copy_of_a_new_text_keeps_its_characters)
{
    Archi_text text(description(), "Copied");
    Archi_text copy(text);
    // The copy does not count as loaded, yet there is no host element to read from, so its
    // characters can only have come with the copy.
    EXPECT_FALSE(copy.is_loaded());
    ASSERT_NE(copy.get_text(), nullptr);
    EXPECT_EQ(*copy.get_text(), "Copied");
}

TEST_F(text_test, pen_and_font_are_separate_fields)
{
    Archi_text text(text_record(4, 0.0), nullptr, nullptr);
    Archi_font font;
    // Font and pen share the index 4 on purpose: the record holds font 4 and pen 2, so a query
    // that looked at the wrong field would give the wrong answer.
    font.set_index(4);
    Archi_pen pen;
    pen.set_index(4);
    EXPECT_TRUE(text.uses_font(&font));
    EXPECT_FALSE(text.uses_pen(&pen)) << "the pen field holds 2";
    text.set_pen_1(&pen);
    EXPECT_TRUE(text.uses_pen(&pen));
    EXPECT_TRUE(text.is_modified());
    EXPECT_EQ(text.get_short_string(), "") << "a text has no short text";
}
} // namespace
