// Notes of placed elements: which attributes an element's notes come through (and with what
// source), and the element's own user data read from the stand-in's element database, with the
// extra byte taken from that data alone and the rest of the record stored back as it was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "addon/notes/attached_notes.h"
#include "addon/notes/element_notes.h"
#include "addon/notes/notes_list.h"
#include "framework/core/host_binding.h"
#include "framework/elements/archi_beam.h"
#include "framework/elements/archi_column.h"
#include "framework/elements/archi_wall.h"
#include "host/elements.h"
#include "host/project.h"

namespace
{
using element_notes::attribute_ref;

const std::string door_guid = "0a1b2c3d-0000-4000-8000-00000000000a";

// Fills each text with NULs to the entry width, 37 for version 2 or 10 for version 1, and joins
// them.
std::string entries(const std::vector<std::string>& texts, std::size_t width = 37)
{
    std::string out;
    for (std::string t : texts)
    {
        t.resize(width, '\0');
        out += t;
    }
    return out;
}

// Five attribute types have a source of their own; others, such as 1, 7 and 0, give 0, the same
// source as notes from the element's own data.
TEST(element_notes_test, the_attribute_types_give_the_attachment_sources)
{
    const std::vector<std::pair<std::int32_t, std::int32_t>> table = {{3, 3},  {4, 2}, {5, 1}, {6, 4},
                                                                      {11, 5}, {1, 0}, {7, 0}, {0, 0}};
    for (const auto& [type, source] : table)
        EXPECT_EQ(element_notes::source_of_attribute(type), source) << "attribute type " << type;
}

// The wrappers hand over their records' materials and profile.
TEST(element_notes_test, walls_columns_and_beams_give_their_profile_and_materials)
{
    // The wrapper takes a whole host_element, so each record is zeroed at full size and then
    // filled through a reference of its specific type.
    host_element wall_full{};
    auto& wall = reinterpret_cast<host_wall_record&>(wall_full);
    wall.head.type_id = HOST_TYPE_WALL;
    wall.profile = 7;
    wall.material_1 = 10;
    wall.material_2 = 11;
    host_element column_full{};
    auto& column = reinterpret_cast<host_column_record&>(column_full);
    column.head.type_id = HOST_TYPE_COLUMN;
    column.profile = 4;
    column.material = 9;
    host_element beam_full{};
    auto& beam = reinterpret_cast<host_beam_record&>(beam_full);
    beam.head.type_id = HOST_TYPE_BEAM;
    beam.profile = 0; // no profile: not consulted
    beam.material_1 = 3;

    Archi_frame::Archi_wall wall_element(wall_full, nullptr, nullptr);
    Archi_frame::Archi_column column_element(column_full, nullptr, nullptr);
    Archi_frame::Archi_beam beam_element(beam_full, nullptr, nullptr);
    EXPECT_EQ(element_notes::indices_of(wall_element).profile_index, 7);
    EXPECT_EQ(element_notes::indices_of(column_element).profile_index, 4);
    EXPECT_EQ(element_notes::indices_of(beam_element).profile_index, 0);
    const auto refs = element_notes::consulted_attributes(element_notes::indices_of(column_element));
    // The pair is attribute type 11, the profile, with the column's profile index 4.
    EXPECT_NE(std::find(refs.begin(), refs.end(), attribute_ref{11, 4}), refs.end());
}

// The results are compared as ordered lists, so a change in the order of consulting fails here as
// much as a missing attribute.
TEST(element_notes_test, each_element_type_consults_its_attributes_in_order)
{
    struct row
    {
        const char* what;
        element_notes::attribute_indices element;
        std::vector<attribute_ref> consulted;
    };
    // In the input, a negative second number is a composite and a positive one a fill: -3 on a
    // wall gives {5, 3}, while 12 on a hatch gives {4, 12}. The wall's third material, the beam's
    // fifth and the slab's second are filled in to show that they are not consulted, and the
    // roof's profile 3 likewise. The zone has every kind of index set and still gives nothing.
    const std::vector<row> rows = {
        {"a wall of composite 3, profile 7, materials 10 11 12",
         {1, -3, 0, 7, {10, 11, 12}},
         {{5, 3}, {11, 7}, {6, 10}, {6, 11}}},
        {"a wall with fill 3 consults no fill", {1, 3, 0, 0, {10, 0, 0}}, {{6, 10}}},
        {"a column", {2, 0, 0, 4, {9}}, {{11, 4}, {6, 9}}},
        {"a beam: materials two, four, one, three",
         {3, 0, 0, 0, {1, 2, 3, 4, 5}},
         {{6, 2}, {6, 4}, {6, 1}, {6, 3}}},
        {"an object", {6, 0, 0, 0, {8}}, {{6, 8}}},
        {"a slab: materials one and three", {8, -2, 0, 0, {5, 6, 7}}, {{5, 2}, {6, 5}, {6, 7}}},
        {"a roof", {9, 0, 0, 3, {5, 0, 7}}, {{6, 5}, {6, 7}}},
        {"a hatch: its fill", {18, 12, 0, 0, {}}, {{4, 12}}},
        {"an arc: its line type", {21, 0, 4, 0, {}}, {{3, 4}}},
        {"a line", {19, 0, 2, 0, {}}, {{3, 2}}},
        {"a zone consults nothing", {14, -2, 3, 3, {1, 2}}, {}},
        {"indices of 0 or below are left out", {1, 0, 0, -1, {0, -2, 9}}, {}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(element_notes::consulted_attributes(r.element), r.consulted);
    }
}

class element_user_data_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::model().project.open = true;
        Archi_frame::bind_host(vqhost_function_table());
        // Counted after the reset; TearDown compares it before resetting the model again.
        handles_before = vqhost::live_handle_count();
        // One note with a GUID and one with a key alone, so both ways of naming a note are found
        // in the project.
        note_record door, k12;
        door.key = u"D1";
        door.guid = u"0a1b2c3d-0000-4000-8000-00000000000a";
        k12.key = u"K12";
        project.add(door);
        project.add(k12);
    }
    void TearDown() override
    {
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "handles leaked";
        vqhost::model().reset();
    }

    // A wall in the floor plan carrying `bytes` as its user data of `version`.
    host_element_head wall_with(std::int16_t version, const std::string& bytes,
                                std::int32_t flags = 0x0100000D, std::uint16_t sign = 0x5757)
    {
        host_element record{};
        record.head.type_id = 1;
        vqhost::element_entry& entry = vqhost::elements().place(record);
        // The data go straight into the model and not through the add-on's writer, so a test can
        // choose old versions, foreign flags and signs, and stray bytes.
        entry.user_data = vqhost::stored_user_data{version, sign, flags, bytes};
        // The head is taken after the placing, since stored() finds the element by its GUID.
        return record.head;
    }
    static const vqhost::stored_user_data& stored(const host_element_head& head)
    {
        // Both the element and its user data must exist, as neither step is checked.
        return *vqhost::elements().find(head.guid)->user_data;
    }
    static std::vector<std::u16string> keys(notes_list& list)
    {
        std::vector<std::u16string> out;
        // Rewinds first, so the list can have been read before.
        list.reset_cursor();
        note_record r;
        while (list.get_next(r))
            out.push_back(r.key);
        return out;
    }

    std::int64_t handles_before = 0;
    notes_list project{0};
};

// Only the stray byte goes: the record keeps its version, its own flags and its platform sign.
TEST_F(element_user_data_test, the_extra_byte_is_taken_off_the_element_and_the_record_keeps_the_rest)
{
    struct row
    {
        const char* what;
        std::int16_t version;
        std::string bytes;
        std::string stored_after;
        std::int32_t flags;
        std::uint16_t sign;
    };
    // The sizes are 2 x 37 + 1 = 75 and 2 x 10 + 1 = 21; taking one byte off gives 74 and 20. The
    // version 1 row would lose its meaning if it were rewritten as version 2, because the width
    // used for reading follows from the version.
    const std::vector<row> rows = {
        {"version 2: 75 bytes become 74", 2, entries({door_guid, "K12"}) + '\0', entries({door_guid, "K12"}),
         0x0100000D, 0x5757},
        {"version 1 stays version 1 with its 10-byte entries", 1, entries({"D1", "K12"}, 10) + '\0',
         entries({"D1", "K12"}, 10), 0x0100000D, 0x5757},
        {"flags and sign of another writer stay", 2, entries({door_guid, "K12"}) + '\0',
         entries({door_guid, "K12"}), 0x00000042, 0x4D4D},
        {"without the extra byte nothing is written", 2, entries({door_guid, "K12"}),
         entries({door_guid, "K12"}), 0x0100000D, 0x5757},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        const host_element_head head = wall_with(r.version, r.bytes, r.flags, r.sign);
        notes_list list(1);
        element_notes::add_own_notes(list, head, &project);
        // In a list of order 1 "D1" comes first; by GUID, in order 0, "K12" would.
        EXPECT_EQ(keys(list), (std::vector<std::u16string>{u"D1", u"K12"}));
        // The flag tells what was found in the data and stays set after the byte has been removed
        // from the element.
        EXPECT_EQ(list.has_extra_byte(), r.bytes.size() != r.stored_after.size());
        EXPECT_EQ(stored(head).bytes, r.stored_after);
        EXPECT_EQ(stored(head).version, r.version);
        EXPECT_EQ(stored(head).flags, r.flags);
        EXPECT_EQ(stored(head).platform_sign, r.sign);

        // Read again: the notes are all still there.
        notes_list again(1);
        // A second read finds no extra byte, which shows that the shortened data were really
        // stored and not just cut in the working handle.
        element_notes::add_own_notes(again, head, &project);
        EXPECT_EQ(keys(again), (std::vector<std::u16string>{u"D1", u"K12"}));
        EXPECT_FALSE(again.has_extra_byte());
    }
}

TEST_F(element_user_data_test, an_attributes_extra_byte_does_not_reach_an_element_without_data)
{
    // What the attribute step leaves: an attribute without notes carries only the extra byte.
    notes_list list(1);
    // A single NUL holds no whole entry and leaves a remainder of one, so it sets the flag without
    // adding a note.
    GSHandle attribute_data = attached_notes::make_handle(std::string(1, '\0'));
    notes_list::add_attached_notes(list, attribute_data, 2, &project, 4);
    BMKillHandle(&attribute_data);
    ASSERT_TRUE(list.has_extra_byte());

    host_element record{};
    record.head.type_id = 1;
    vqhost::elements().place(record);
    element_notes::add_own_notes(list, record.head, &project);
    // The flag left by the attribute is cleared although the element has no data. If it survived,
    // a write-back could create a record on an element that never had one.
    EXPECT_FALSE(list.has_extra_byte());
    EXPECT_FALSE(vqhost::elements().find(record.head.guid)->user_data.has_value()) << "nothing written";

    // wall_with fills the model directly, so the failure is still waiting when add_own_notes asks
    // the host for the data.
    vqhost::elements().fail_next["get_user_data"] = HOST_ERR_GENERAL;
    const host_element_head head = wall_with(2, entries({"K12"}) + '\0');
    // Set by hand, since the step above cleared it; the check below then shows that a failed read
    // clears it too.
    list.set_extra_byte(true);
    element_notes::add_own_notes(list, head, &project);
    EXPECT_FALSE(list.has_extra_byte()) << "data that cannot be read carry no flag";
    // One entry and the extra byte, 37 + 1: after a failed read the element is left as it was.
    EXPECT_EQ(stored(head).bytes.size(), 38u);
}

TEST_F(element_user_data_test, notes_by_element_guid_read_the_elements_data_and_change_nothing)
{
    const host_element_head head = wall_with(2, entries({"K12", door_guid, "GONE"}) + '\0');
    // Reading by GUID finds the same notes as add_own_notes and sets the flag, but leaves the
    // stored data alone: three entries and the stray byte stay at 3 x 37 + 1 = 112. "GONE" matches
    // no project note and is dropped.
    notes_list list(head.guid, 1, &project);
    EXPECT_EQ(keys(list), (std::vector<std::u16string>{u"D1", u"K12"}));
    EXPECT_TRUE(list.has_extra_byte());
    EXPECT_EQ(stored(head).bytes.size(), 112u) << "nothing is written back";
    note_record first;
    list.reset_cursor();
    ASSERT_TRUE(list.get_next(first));
    // Source 0 marks notes from the element's own data, as opposed to those that come through an
    // attribute.
    EXPECT_EQ(first.source, 0);

    // A null GUID, no project notes and an element without user data each give an empty list and
    // no error.
    EXPECT_TRUE(notes_list(host_guid{}, 1, &project).empty()) << "the null GUID";
    EXPECT_TRUE(notes_list(head.guid, 1, nullptr).empty()) << "no project notes";
    host_element other{};
    other.head.type_id = 1;
    vqhost::elements().place(other);
    EXPECT_TRUE(notes_list(other.head.guid, 1, &project).empty()) << "an element without data";
}
} // namespace
