// Placed notes labels follow their element through the loaded add-on: a changed element gets its
// linked labels rewritten by their view type (or removed), an edited element takes the labels that
// were not selected with it, and a project whose notes could not be read keeps its labels.
#include <cstring>
#include <string>
#include <vector>

#include "../addon/notes_block_bytes.h"
#include "../addon/notes_label_fixture.h"
#include "GS/memory.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/quillmark_parts.h"
#include "support/host_fixture.h"

namespace
{
using vqhost::stored_parameter;

// The GUID that two_notes gives D1, as narrow text because user data hold their entries as bytes.
const std::string door_guid = "d1000000-0000-4000-8000-000000000000";

// Places walls, links labels to them by hand and then fires the element observer itself, so a test
// decides exactly which notifications the add-on gets and in which order.
class note_manager_session : public host_session
{
  protected:
    void SetUp() override
    {
        host_session::SetUp();
        label_part = vqhost::load_quillmark_parts() + 1;
        vqhost::model().project.untitled = false;
    }

    // A project whose notes block holds D1 (a door, with GUID) and W1 (a wall, without).
    void open_with_notes(const std::string& block)
    {
        host().set_module_data(GS::UniString(), {12, 0x5757, block});
        open_project("Labels");
    }
    static std::string two_notes()
    {
        // D1 has a GUID and W1 has none, so a wall can name the first by GUID text and the second
        // only by its key.
        return block_bytes()
            .i32(2)
            .wide(u"d1000000-0000-4000-8000-000000000000")
            .wide(u"D1")
            .wide(u"Door")
            .wide(u"")
            .wide(u"")
            .wide(u"Doors")
            .wide(u"")
            .wide(u"W1")
            .wide(u"Wall")
            .wide(u"")
            .wide(u"")
            .wide(u"Walls")
            .i32(0)
            .i32(0)
            .bytes;
    }

    // A wall whose own user data names the given notes.
    host_element_head wall(const std::vector<std::string>& entries)
    {
        host_element record{};
        record.head.type_id = 1;
        vqhost::element_entry& entry = vqhost::elements().place(record);
        std::string bytes;
        for (std::string e : entries)
        {
            // The entries lie one after another in slots of 37 bytes, padded with zeros, so the
            // n-th one starts at byte 37 * n, counted from 0.
            e.resize(37, '\0');
            bytes += e;
        }
        entry.user_data = vqhost::stored_user_data{2, 0x5757, 0x0100000D, bytes};
        return record.head;
    }

    // A notes label linked to the element, with its view type and rows.
    host_element_head label(const host_element_head& element, const std::u16string& view_type,
                            const std::vector<std::u16string>& keys, const std::vector<std::u16string>& guids,
                            const std::vector<double>& on)
    {
        // The row count comes from keys alone, so guids and on must have as many values as keys.
        const auto rows = static_cast<std::int32_t>(keys.size());
        const host_element_head head = place_notes_label(
            label_part, {stored_parameter::text("viewType", view_type),
                         stored_parameter::text_array("Keys", rows, 1, keys),
                         stored_parameter::text_array("Guids", rows, 1, guids),
                         stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, rows, 1, on)});
        // The link is stored on the element, not on the label. The element must be placed before
        // its label, since the result of find is used unchecked.
        vqhost::elements().find(element.guid)->links.push_back(head.guid);
        return head;
    }

    // A label that is gone gives an empty list, for which param returns null.
    static std::vector<stored_parameter> params_of(const host_element_head& head)
    {
        const vqhost::element_entry* entry = vqhost::elements().find(head.guid);
        if (entry == nullptr || entry->deleted)
            return {};
        host_element_memo memo{};
        EXPECT_EQ(vqhost::fill_memo(entry->memo, memo), NoError);
        std::vector<stored_parameter> params = vqhost::read_parameter_handle(memo.handles[HOST_MEMO_PARAMS]);
        vqhost::dispose_memo(memo);
        return params;
    }
    // The pointer leads into params. Used on a temporary, as in param(params_of(l),
    // "Keys")->strings, it holds until the end of that full expression and no longer.
    static const stored_parameter* param(const std::vector<stored_parameter>& params, const std::string& name)
    {
        for (const stored_parameter& p : params)
            if (p.name == name)
                return &p;
        return nullptr;
    }
    static bool exists(const host_element_head& head)
    {
        const vqhost::element_entry* entry = vqhost::elements().find(head.guid);
        return entry != nullptr && !entry->deleted;
    }

    // Hands the add-on one notification directly and returns the observer's own result. Event 3 is
    // the default; the drag test sends -1, 4 and -2 in that order for one edit.
    GSErrCode changed(const host_element_head& element, std::int32_t event = 3)
    {
        host_element_notify n{};
        n.notification_id = event;
        n.head = element;
        return host().fire_element_observer(n);
    }

    std::int32_t label_part = 0;
};

TEST_F(note_manager_session, a_changed_element_rewrites_its_labels_by_their_view_type)
{
    open_with_notes(two_notes());
    const host_element_head w = wall({door_guid, "W1"});
    const host_element_head all_keys =
        label(w, u"All Keys", {u"D1"}, {u"d1000000-0000-4000-8000-000000000000"}, {0});
    // The two labels start from different states: the first lists D1 alone and has it switched
    // off, the second shows W1. The wall names both notes, so each label lacks one row.
    const host_element_head single = label(w, u"Single Key", {u"W1"}, {u""}, {1});

    ASSERT_EQ(changed(w), NoError);
    const std::vector<stored_parameter> a = params_of(all_keys);
    ASSERT_NE(param(a, "Keys"), nullptr);
    // Both notes of the wall are listed now, and category Doors sorts before Walls, which puts D1
    // in row 0 and W1 in row 1.
    EXPECT_EQ(param(a, "Keys")->strings, (std::vector<std::u16string>{u"D1", u"W1"}))
        << "by category and key";
    EXPECT_EQ(param(a, "Guids")->strings,
              (std::vector<std::u16string>{u"d1000000-0000-4000-8000-000000000000", u""}));
    EXPECT_EQ(param(a, "key_on")->numbers, (std::vector<double>{0, 1})) << "the old row keeps its switch";
    const std::vector<stored_parameter> s = params_of(single);
    // The single-key label gets the row of D1 as well, but switched off; W1, the note it showed
    // before, stays its one visible row.
    EXPECT_EQ(param(s, "key_on")->numbers, (std::vector<double>{0, 1}));

    // W1 is taken off the wall: the single-key label showing it goes.
    vqhost::elements().find(w.guid)->user_data->bytes.resize(37);
    // The wall's data were two slots, 74 bytes. Cut to 37 they hold the GUID of D1 alone when this
    // notification arrives.
    ASSERT_EQ(changed(w), NoError);
    EXPECT_FALSE(exists(single));
    EXPECT_FALSE(exists(all_keys)) << "D1 was switched off and W1 is gone: a label showing nothing goes";
    EXPECT_TRUE(host().errors.empty());
}

// Two states that both leave the add-on without notes must be told apart: after a block that
// cannot be read, the labels stay as they are, while a project that is really empty loses them.
TEST_F(note_manager_session, labels_of_a_project_whose_notes_cannot_be_read_are_left_alone)
{
    // The count promises three notes of six strings each, but a single string follows, so reading
    // runs out of bytes.
    open_with_notes(block_bytes().i32(3).wide(u"x").bytes); // damaged
    const host_element_head w = wall({door_guid});
    const host_element_head l =
        label(w, u"Single Key", {u"D1"}, {u"d1000000-0000-4000-8000-000000000000"}, {1});
    ASSERT_EQ(changed(w), NoError);
    ASSERT_TRUE(exists(l));
    EXPECT_EQ(param(params_of(l), "Keys")->strings, std::vector<std::u16string>{u"D1"});

    // A project that truly holds no notes: no attached note resolves, so the label goes.
    close_project();
    // The module data are cleared between close and open, so the next project starts without a
    // block. The wall and its label stay in the element database, and the same notification now
    // leads to the other result.
    host().clear_module_data();
    open_project("Empty");
    ASSERT_EQ(changed(w), NoError);
    EXPECT_FALSE(exists(l));
}

TEST_F(note_manager_session, an_element_dragged_alone_takes_its_label_along_and_selected_labels_move_once)
{
    open_with_notes(two_notes());
    const host_element_head w = wall({door_guid});
    label(w, u"All Keys", {u"D1"}, {u"d1000000-0000-4000-8000-000000000000"}, {1});
    // The host's current edit is set before the notifications are fired, since the add-on has to
    // learn the kind of edit and its displacement from there.
    host_edit_operation drag{};
    drag.type_id = host_fourcc("DRAG");
    drag.displacement[0] = 2.0;
    drag.displacement[1] = 1.0;
    host().edit_operation = drag;

    ASSERT_EQ(changed(w, -1), NoError);
    ASSERT_EQ(changed(w, 4), NoError);
    ASSERT_EQ(changed(w, -2), NoError);
    // Three notifications were sent for one linked label, and exactly one move may come of them.
    ASSERT_EQ(vqhost::elements().edits.size(), 1u);
    EXPECT_EQ(vqhost::elements().edits[0].edit_type, host_fourcc("DRAG"));
    // The wall's own displacement is passed on: 2.0 along x.
    EXPECT_EQ(vqhost::elements().edits[0].end[0], 2.0);

    // Selected together with the wall, the label has moved already.
    vqhost::elements().selection = {vqhost::neig_of(w)};
    host_neig label_neig{};
    label_neig.neig_id = 32;
    // The wall has one link, so links[0] is the label placed above.
    label_neig.guid = vqhost::elements().find(w.guid)->links[0];
    vqhost::elements().selection.push_back(label_neig);
    ASSERT_EQ(changed(w, -1), NoError);
    ASSERT_EQ(changed(w, 4), NoError);
    ASSERT_EQ(changed(w, -2), NoError);
    // Still the single edit from the first drag; a second one would move the label twice as far as
    // the wall.
    EXPECT_EQ(vqhost::elements().edits.size(), 1u);

    // Resizing moves no label.
    vqhost::elements().selection.clear();
    // The displacement stays and the selection is empty again, so the kind of edit is the only
    // thing left that can hold the label back.
    drag.type_id = host_fourcc("RSIZ");
    host().edit_operation = drag;
    ASSERT_EQ(changed(w, 4), NoError);
    EXPECT_EQ(vqhost::elements().edits.size(), 1u);
}
} // namespace
