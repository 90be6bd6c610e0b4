// Hotspots: a point with a pen, stored without a memo.
#include "framework/elements/archi_hotspot.h"
#include "framework/model/archi_attributes.h"
#include "posts_fixture.h"

using namespace Archi_frame;

namespace
{
using hotspot_test = posts_test;

TEST_F(hotspot_test, a_hotspot_is_created_and_changed_without_a_memo)
{
    host_hotspot_record defaults{};
    defaults.head.type_id = HOST_TYPE_HOTSPOT;
    defaults.pen = 2;
    // Defaults are keyed by type and variation, here variation 0. They must be in place before the
    // hotspot is constructed, because the constructor takes pen 2 from them.
    db().defaults[{HOST_TYPE_HOTSPOT, 0}].record = full_of(defaults);
    Archi_hotspot hotspot;
    EXPECT_EQ(hotspot.get_record().pen, 2);
    forget_calls();
    ASSERT_TRUE(hotspot.create(&plan));
    EXPECT_EQ(calls_of("create"), 1u);

    const Archi_pen pen = attribute<Archi_pen>(8);
    // The setter changes only the wrapper's record and marks it modified; the host gets pen 8 with
    // the store below.
    hotspot.set_pen_1(&pen);
    EXPECT_TRUE(hotspot.is_modified());
    // A memo handed to store is not this element's business: it is neither sent nor consumed.
    host_element_memo memo{};
    memo.handles[HOST_MEMO_TEXT] = handle_of("note");
    forget_calls();
    ASSERT_TRUE(hotspot.store(nullptr, &memo));
    EXPECT_EQ(calls_of("change_parameters"), 1u);
    EXPECT_EQ(host_kind<host_hotspot_record>(hotspot.get_guid()).pen, 8);
    EXPECT_FALSE(db().find(hotspot.get_guid())->memo.slots[HOST_MEMO_TEXT].has_value());
    EXPECT_EQ(bytes_of(memo.handles[HOST_MEMO_TEXT]), "note");
    // Since store left the memo alone, its text handle still belongs to the test and has to be
    // disposed of here.
    vqhost::dispose_memo(memo);
}

TEST_F(hotspot_test, set_pen_and_set_pen_1_write_the_one_pen)
{
    // Both hotspots start from a zeroed record, so pen 14 can only come from the setter: one finds
    // the field by the attribute's kind, the other names it.
    Archi_hotspot by_kind(host_element{}, &plan, nullptr);
    Archi_hotspot by_field(host_element{}, &plan, nullptr);
    const Archi_pen pen = attribute<Archi_pen>(14);
    by_kind.set_attribute(&pen);
    by_field.set_pen_1(&pen);
    EXPECT_EQ(by_kind.get_record().pen, 14);
    EXPECT_EQ(by_field.get_record().pen, 14);
    EXPECT_TRUE(by_kind.uses_attribute(&pen) && by_field.uses_pen(&pen));
    EXPECT_TRUE(by_kind.is_modified() && by_field.is_modified());
    EXPECT_EQ(by_kind.get_short_string(), "") << "a hotspot has no short text";
}
} // namespace
