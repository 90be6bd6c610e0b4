// Attributes in element records: the dispatch by attribute type, signed indexes, a label's pens and
// fonts, and the layer check's alerts.
#include "DG/dg_control.h"
#include "element_fixture.h"
#include "framework/app/addon_application.h"
#include "framework/elements/archi_label.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_comp_wall.h"
#include "framework/model/archi_layer.h"

using namespace Archi_frame;

namespace
{
// Checks how attribute wrappers turn into the signed indexes an element record holds, and what
// check_layer asks and answers for layers in different states. One test sets wrappers that carry
// only an index and reads the record back. The other keeps a single layer, rewrites its flags
// between checks, and compares the result, the stored flags and the alert log. Alert answers have
// to be queued before check_layer runs, because the alerts take them from that queue.
class element_attributes_test : public element_test
{
  protected:
    void SetUp() override
    {
        element_test::SetUp();
        // The layer test reads the alert log by size and position, so entries left by an earlier
        // test would break it.
        vqhost::dg_reset();
    }
    template <typename Wrapper> static Wrapper attribute(std::int16_t index)
    {
        Wrapper w;
        w.set_index(index);
        return w;
    }
    std::int16_t check(std::uint16_t flags, std::initializer_list<std::int16_t> answers)
    {
        // One layer "Walls" for every check: the host refuses a change that would give a second
        // layer the name of another.
        std::int16_t index = layer_index;
        if (index == 0)
            index = vqhost::model().attributes.add_layer("Walls", flags);
        else
            vqhost::model().attributes.find(2, index)->record.head.flags = flags;
        // Answers are used in the order they are pushed: with {3, 2} the lock alert gets 3 and the
        // hidden alert gets 2.
        for (std::int16_t a : answers)
            vqhost::dg_push_alert_answer(a);
        plain_element e(1);
        e.set_layer(index);
        // Remembered so that the next check rewrites this layer's flags and flags_now can find its
        // record.
        layer_index = index;
        return e.check_layer();
    }
    std::uint16_t flags_now() const
    {
        return vqhost::model().attributes.find(2, layer_index)->record.head.flags;
    }
    std::int16_t layer_index = 0;
};

TEST_F(element_attributes_test, the_dispatch_by_type_and_signed_indexes)
{
    plain_element e(1);
    const Archi_layer layer = attribute<Archi_layer>(4);
    const Archi_pen pen = attribute<Archi_pen>(4);
    e.set_attribute(&layer);
    EXPECT_EQ(e.get_layer(), 4);
    EXPECT_TRUE(e.uses_attribute(&layer));
    EXPECT_FALSE(e.uses_attribute(&pen)) << "a plain element keeps no pen";
    EXPECT_FALSE(e.uses_attribute(nullptr));
    const Archi_comp_wall composite = attribute<Archi_comp_wall>(3);
    e.assign_layer(&composite);
    // Layers and composites share one index field, and the sign tells them apart: composite 3
    // reads back as -3, layer 3 would read as 3.
    EXPECT_EQ(e.get_layer(), -3) << "composites are kept negative";

    Archi_label label(host_element{}, nullptr, nullptr);
    label.set_pen(&pen);
    // set_pen writes its index to all three pens; the single setters below then change one pen
    // each.
    EXPECT_EQ(label.get_label_record().pen_1, 4);
    EXPECT_EQ(label.get_label_record().pen_2, 4);
    EXPECT_EQ(label.get_label_record().pen_3, 4);
    const Archi_pen other = attribute<Archi_pen>(9);
    label.set_third_pen_again(&other);
    EXPECT_EQ(label.get_label_record().pen_3, 9);
    label.set_second_pen(&other);
    EXPECT_EQ(label.get_label_record().pen_2, 9);
    EXPECT_TRUE(label.uses_pen(&other));
    const Archi_font font = attribute<Archi_font>(2);
    label.set_font(&font);
    EXPECT_TRUE(label.uses_font(&font));
    EXPECT_EQ(label.get_label_record().text_font, 0) << "the attribute font is not the text font";
}

TEST_F(element_attributes_test, layer_checks)
{
    EXPECT_EQ(check(0, {}), 3);
    EXPECT_TRUE(vqhost::dg_alert_log().empty());

    // Locked and hidden: both asked; "Unlock Layer" then "Cancel" leaves the layer as it was.
    EXPECT_EQ(check(0x0003, {3, 2}), 2);
    ASSERT_EQ(vqhost::dg_alert_log().size(), 2u);
    const auto& locked = vqhost::dg_alert_log()[0];
    EXPECT_EQ(locked.title, "Editing...");
    EXPECT_EQ(locked.kind, -2);
    EXPECT_EQ(locked.large_text,
              "The layer named \"Walls\" is locked. Please unlock it or choose another layer for this tool.");
    // Answers count from 1 and the button list from 0, so the queued answer 3 is buttons[2].
    EXPECT_EQ(locked.buttons[2], "Unlock Layer");
    EXPECT_EQ(vqhost::dg_alert_log()[1].large_text,
              "The layer named \"Walls\" is hidden. Please show it or choose another layer for this tool.");
    EXPECT_EQ(flags_now(), 0x0003);

    // "Choose Layer" then "Show Layer" clears every flag.
    EXPECT_EQ(check(0x0003, {1, 3}), 3);
    EXPECT_EQ(flags_now(), 0);

    EXPECT_EQ(check(0x0004, {2}), 2);
    EXPECT_EQ(vqhost::dg_alert_log().back().large_text,
              "The layer named \"Walls\" is not in you workspace. Please choose another layer.");

    plain_element cleared(1);
    // No layer has index 77, so the check finds nothing to test flags on and raises the "cleared"
    // alert instead.
    cleared.set_layer(std::int16_t(77));
    vqhost::dg_push_alert_answer(1);
    EXPECT_EQ(cleared.check_layer(), 1);
    EXPECT_EQ(vqhost::dg_alert_log().back().large_text,
              "The former layer of this tool has been cleared. Please choose another layer.");
    EXPECT_EQ(vqhost::dg_alert_log().back().buttons[1], "Cancel");
}
} // namespace
