/*
 * Checks the raw replies a material picker gives the host, and the lifetime of the material lists
 * behind it. The fixture fills a project with known fills and materials, opens a modeless dialog
 * and makes item 9 a picker. A test then attaches a list of material indices, asks the control as
 * the host would and reads the bytes: a 176-byte header, then 3336 bytes for each index. Live
 * pointer and handle counts are taken before the dialog opens and compared after the final detach,
 * so a leaked list fails the test that made it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "dialog_fixture.h"
#include "host/api_attributes.h"
#include "host/api_dialogs.h"
#include "host/project.h"
#include "host/project_attributes.h"

using namespace Archi_frame;
using namespace dialog_testing;

namespace
{
constexpr std::int16_t picker = 9;

// The project's fills 1 (a pattern) and 2 (kind 3: none), and materials 1 to 4 with 2 deleted:
// Brick on the pattern fill, Glass textured on the solid fill, Steel on a fill that does not exist.
void add_fill(const std::string& name, std::int32_t kind)
{
    // The stored record is copied out, changed and copied back, so the fields that add has set
    // keep their values.
    const std::int16_t index = vqhost::model().attributes.add(HOST_ATTR_FILL, name);
    host_fill_record fill{};
    auto& record = vqhost::model().attributes.find(HOST_ATTR_FILL, index)->record;
    std::memcpy(&fill, &record, sizeof fill);
    fill.kind = kind;
    for (int i = 0; i < 8; ++i)
        fill.pattern[i] = static_cast<std::uint8_t>(0xA0 + i);
    std::memcpy(&record, &fill, sizeof fill);
}
// The fill index goes in after the add, since add_material takes only a name and a colour. It is
// not checked, which lets Steel point at fill 9 though only two exist.
void add_material(const std::string& name, double red, double green, double blue, std::int16_t fill_index,
                  const std::string& texture = "")
{
    vqhost::attribute_store& attributes = vqhost::model().attributes;
    const std::int16_t index = attributes.add_material(name, red, green, blue);
    auto& record = attributes.find(HOST_ATTR_MATERIAL, index)->record;
    host_material_record material{};
    std::memcpy(&material, &record, sizeof material);
    material.fill_index = fill_index;
    std::memcpy(&record, &material, sizeof material);
    attributes.set_texture(index, texture);
}
void add_project_attributes()
{
    vqhost::attribute_store& attributes = vqhost::model().attributes;
    attributes.clear();
    add_fill("Hatch 45 degrees, close lines and more", 1);
    add_fill("Solid", 3);
    add_material("Brick", 1.0, 0.5, 0.0, 1);
    add_material("Clay", 0.5, 0.5, 0.5, 1);
    add_material("Glass", 0.25, 0.25, 1.0, 2, "textures/glass.jpg");
    add_material("Steel", 0.0, 0.0, 0.0, 9);
    // Removed only after all four are added, so Glass and Steel keep 3 and 4 and index 2 is a gap.
    attributes.remove(HOST_ATTR_MATERIAL, 2);
}

// Copies the bytes instead of casting the pointer, so the offset need not suit the alignment of T.
// The reply must hold offset + sizeof(T) bytes; nothing here checks it.
template <typename T> T at(const std::vector<char>& reply, std::size_t offset)
{
    T value{};
    std::memcpy(&value, reply.data() + offset, sizeof(T));
    return value;
}
// Reads three zero-terminated strings packed at the start of an entry. An empty one still takes
// its terminator: for "Glass", "", "glass.jpg" the pointer moves by 6, 1 and 10.
std::vector<std::string> texts(const std::vector<char>& reply, std::size_t entry)
{
    std::vector<std::string> found;
    const char* p = reply.data() + 176 + 3336 * entry;
    for (int i = 0; i < 3; ++i)
    {
        found.emplace_back(p);
        p += found.back().size() + 1;
    }
    return found;
}

class pickers : public dialog_test
{
  protected:
    void SetUp() override
    {
        dialog_test::SetUp();
        vqhost::model().reset();
        vqhost::model().project.open = true;
        add_project_attributes();
        pointers = vqhost::live_pointer_count();
        handles = vqhost::live_handle_count();
        ASSERT_TRUE(dialog.open_modeless(false));
        id = dialog.get_dialog_id();
        dialog.init_material_picker(picker, true);
    }
    void TearDown() override
    {
        // Comes before the counts, because a test may leave its last list attached.
        dialog.detach_material_list(picker);
        EXPECT_EQ(vqhost::live_pointer_count(), pointers) << "every material list is freed";
        EXPECT_EQ(vqhost::live_handle_count(), handles) << "every index list is freed";
        dialog.close_modeless();
        vqhost::model().reset();
        dialog_test::TearDown();
    }
    // Declared before the dialog, which keeps a reference to it: members are destroyed in reverse
    // order, so the journal outlives the dialog.
    journal log;
    recording_dialog dialog{log, "attributes", lists_dialog, false};
    short id = 0;
    std::int64_t pointers = 0;
    std::int64_t handles = 0;
};
} // namespace

TEST_F(pickers, each_picker_asks_the_host_for_its_control_type)
{
    struct row
    {
        const char* what;
        std::function<void()> init;
        std::int32_t type;
    };
    // The two numberings do not run in parallel: fill 0 gives type 5 and fill 1 gives type 2. Fill
    // 8, profile 4 and the switched-off type 1 give 0, and the call is still made.
    const std::vector<row> rows = {
        {"fill 0", [&] { dialog.init_fill_picker(picker, 0); }, 5},
        {"fill 1", [&] { dialog.init_fill_picker(picker, 1); }, 2},
        {"fill 2", [&] { dialog.init_fill_picker(picker, 2); }, 6},
        {"fill 3", [&] { dialog.init_fill_picker(picker, 3); }, 8},
        {"fill 4", [&] { dialog.init_fill_picker(picker, 4); }, 7},
        {"fill 5", [&] { dialog.init_fill_picker(picker, 5); }, 3},
        {"fill 6", [&] { dialog.init_fill_picker(picker, 6); }, 4},
        {"fill 7", [&] { dialog.init_fill_picker(picker, 7); }, 9},
        {"fill 8", [&] { dialog.init_fill_picker(picker, 8); }, 0},
        {"line type", [&] { dialog.init_line_type_picker(picker, false); }, 14},
        {"line type option", [&] { dialog.init_line_type_picker(picker, true); }, 15},
        {"material", [&] { dialog.init_material_picker(picker, false); }, 10},
        {"material option", [&] { dialog.init_material_picker(picker, true); }, 11},
        {"profile 0", [&] { dialog.init_profile_picker(picker, 0); }, 20},
        {"profile 1", [&] { dialog.init_profile_picker(picker, 1); }, 17},
        {"profile 2", [&] { dialog.init_profile_picker(picker, 2); }, 19},
        {"profile 3", [&] { dialog.init_profile_picker(picker, 3); }, 18},
        {"profile 4", [&] { dialog.init_profile_picker(picker, 4); }, 0},
        {"type 1", [&] { dialog.init_type1_picker(picker, true); }, 1},
        {"type 1 off", [&] { dialog.init_type1_picker(picker, false); }, 0},
        {"type 12", [&] { dialog.init_type12_picker(picker); }, 12},
        {"type 13", [&] { dialog.init_type13_picker(picker); }, 13},
    };
    for (const row& r : rows)
    {
        // An empty log for each row lets the comparison prove that exactly one call was made.
        vqhost::dg_clear_call_log();
        r.init();
        EXPECT_EQ(calls("SUCC"), (std::vector<std::string>{"SUCC(" + std::to_string(r.type) + ", " +
                                                           std::to_string(id) + ", 9)"}))
            << r.what;
        EXPECT_EQ(vqhost::dg_get_user_control(id, picker).type, r.type) << r.what;
    }
}

TEST_F(pickers, a_custom_material_list_answers_its_materials_in_order)
{
    dialog.attach_material_list(picker, {3, 0});
    ASSERT_NE(vqhost::dg_get_user_control(id, picker).user_value, nullptr);
    const std::vector<char> reply = vqhost::dg_user_control_ask(id, picker);
    ASSERT_EQ(reply.size(), 6848u) << "176 + 3336 per index";
    EXPECT_EQ(at<std::uint32_t>(reply, 0), 128u);
    EXPECT_EQ(at<std::uint32_t>(reply, 4), 0u);
    EXPECT_EQ(at<std::uint32_t>(reply, 8), 2u);
    EXPECT_STREQ(reply.data() + 48, "MISSING");
    // The fill name is empty because Glass uses the solid fill, and only the file name of
    // textures/glass.jpg is kept.
    EXPECT_EQ(texts(reply, 0), (std::vector<std::string>{"Glass", "", "glass.jpg"}));
    EXPECT_EQ(at<std::uint32_t>(reply, 176 + 3300), 0x80050000u | 0x20000u) << "kind 3 fill: no pattern";
    EXPECT_EQ(at<std::int16_t>(reply, 176 + 3314), 3);
    EXPECT_EQ(at<std::int16_t>(reply, 176 + 3316), 3);
    // 0.25 * 255 is 63.75, and the byte expected is the nearest whole number.
    EXPECT_EQ(at<std::uint8_t>(reply, 176 + 2048), 64);
    EXPECT_EQ(at<std::uint8_t>(reply, 176 + 2050), 255);
    EXPECT_EQ(at<std::uint64_t>(reply, 176 + 2916), 0u);
    EXPECT_STREQ(reply.data() + 176 + 3336, "GENERAL");
    EXPECT_EQ(at<std::uint32_t>(reply, 176 + 3336 + 3300), 0x80010000u);

    // A reply buffer one byte short is left untouched.
    const std::vector<char> short_reply = vqhost::dg_user_control_ask(id, picker, 6847);
    // 6847 is one below the 6848 needed. Each byte must still read 0x7F, so not even the header
    // may be written when the whole reply does not fit.
    EXPECT_EQ(short_reply, std::vector<char>(6847, '\x7f'));
}

// The list made for an empty one puts index 0 second, after the first material, and skips the
// deleted 2. Glass is therefore entry 2 and Steel entry 3.
TEST_F(pickers, an_empty_list_offers_every_readable_material)
{
    dialog.attach_material_list(picker, {});
    const std::vector<char> reply = vqhost::dg_user_control_ask(id, picker);
    ASSERT_EQ(reply.size(), 176u + 4 * 3336u) << "the index list is 1, 0, 3, 4";
    EXPECT_EQ(at<std::uint32_t>(reply, 8), 4u);
    // The fill's name is cut to 31 characters.
    EXPECT_EQ(texts(reply, 0), (std::vector<std::string>{"Brick", "Hatch 45 degrees, close lines a", ""}));
    EXPECT_EQ(at<std::uint32_t>(reply, 176 + 3300), 0x80050000u | 0x80000u);
    EXPECT_EQ(at<std::uint8_t>(reply, 176 + 2048), 255) << "1.0 gives 255";
    EXPECT_EQ(at<std::uint8_t>(reply, 176 + 2049), 128) << "0.5 gives 128";
    EXPECT_EQ(at<std::uint8_t>(reply, 176 + 2916), 0xA0);
    EXPECT_STREQ(reply.data() + 176 + 3336, "GENERAL");
    EXPECT_EQ(texts(reply, 2)[0], "Glass");
    EXPECT_EQ(texts(reply, 3), (std::vector<std::string>{"Steel", "", ""})) << "its fill cannot be read";
}

TEST_F(pickers, materials_that_cannot_be_read_are_left_out)
{
    // Material 2 was deleted and 7 never existed. The entries close up, so Steel is entry 0
    // although it was second in the list.
    dialog.attach_material_list(picker, {2, 4, 7});
    const std::vector<char> reply = vqhost::dg_user_control_ask(id, picker);
    EXPECT_EQ(at<std::uint32_t>(reply, 8), 1u);
    EXPECT_EQ(texts(reply, 0)[0], "Steel");
}

TEST_F(pickers, attach_detach_and_attach_again_keep_the_host_and_the_memory_consistent)
{
    dialog.attach_material_list(picker, {1});
    void* first = vqhost::dg_get_user_control(id, picker).user_value;
    ASSERT_NE(first, nullptr);
    dialog.detach_material_list(picker);
    EXPECT_EQ(vqhost::dg_get_user_control(id, picker).user_value, nullptr) << "the host keeps no freed list";
    EXPECT_EQ(vqhost::live_pointer_count(), pointers);
    // The picker still asks: a missing list reads as all materials.
    EXPECT_EQ(vqhost::dg_user_control_ask(id, picker).size(), 176u + 4 * 3336u);
    dialog.detach_material_list(picker); // nothing to take back
    dialog.attach_material_list(picker, {1});
    dialog.attach_material_list(picker, {3, 4}); // the first list is freed
    // Two lists were attached since the detach, but only one more pointer is live than at the
    // start: {1} went when {3, 4} took its place.
    EXPECT_EQ(vqhost::live_pointer_count(), pointers + 1);
    const std::vector<char> reply = vqhost::dg_user_control_ask(id, picker);
    EXPECT_EQ(at<std::uint32_t>(reply, 8), 2u);
    // A list for an item without a picker is not kept by anyone: it is freed at once.
    dialog.attach_material_list(8, {1});
    EXPECT_EQ(vqhost::live_pointer_count(), pointers + 1);
}

TEST_F(pickers, without_an_open_project_every_material_list_is_empty)
{
    vqhost::model().project.open = false;
    dialog.attach_material_list(picker, {});
    const std::vector<char> reply = vqhost::dg_user_control_ask(id, picker);
    ASSERT_EQ(reply.size(), 176u) << "the host counts no materials";
    EXPECT_EQ(at<std::uint32_t>(reply, 8), 0u);
    dialog.attach_material_list(picker, {1, 0});
    const std::vector<char> listed = vqhost::dg_user_control_ask(id, picker);
    // The size follows the two indices asked for, while the count below tells how many entries are
    // filled. Material 1 cannot be read, so the general entry moves up to entry 0.
    ASSERT_EQ(listed.size(), 6848u);
    EXPECT_EQ(at<std::uint32_t>(listed, 8), 1u) << "only the general entry needs no material";
    EXPECT_STREQ(listed.data() + 176, "GENERAL");
}
