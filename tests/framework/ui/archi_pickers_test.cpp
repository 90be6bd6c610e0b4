#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "dialog_fixture.h"
#include "host/api_dialogs.h"

using namespace Archi_frame;
using namespace dialog_testing;

namespace
{
constexpr std::int16_t picker = 9;

struct material
{
    std::string name;
    double red, green, blue;
    std::int16_t fill;
    std::u16string texture; // empty: none
};
struct fill
{
    std::string name;
    std::int32_t kind;
};
// Materials 1 to 4, 2 deleted; fills 1 (a pattern) and 2 (kind 3: no pattern).
const std::map<std::int16_t, material> materials = {{1, {"Brick", 1.0, 0.5, 0.0, 1, u""}},
                                                    {3, {"Glass", 0.25, 0.25, 1.0, 2, u"glass.jpg"}},
                                                    {4, {"Steel", 0.0, 0.0, 0.0, 9, u""}}};
const std::map<std::int16_t, fill> fills = {{1, {"Hatch 45 degrees, close lines and more", 1}},
                                            {2, {"Solid", 3}}};

GSErrCode read_attribute(void* record)
{
    auto* bytes = static_cast<unsigned char*>(record);
    std::int32_t type = 0;
    std::int16_t index = 0;
    std::memcpy(&type, bytes, 4);
    std::memcpy(&index, bytes + 4, 2);
    if (type == 6 && materials.count(index) != 0)
    {
        const material& m = materials.at(index);
        std::strcpy(reinterpret_cast<char*>(bytes + 8), m.name.c_str());
        const double colour[3] = {m.red, m.green, m.blue};
        std::memcpy(bytes + 320, colour, sizeof(colour));
        std::memcpy(bytes + 392, &m.fill, 2);
        const std::uint16_t flags = m.texture.empty() ? 0 : 0x1000;
        std::memcpy(bytes + 400, &flags, 2);
        std::memcpy(bytes + 440, m.texture.c_str(), (m.texture.size() + 1) * 2);
        return NoError;
    }
    if (type == 4 && fills.count(index) != 0)
    {
        const fill& f = fills.at(index);
        std::strcpy(reinterpret_cast<char*>(bytes + 8), f.name.c_str());
        std::memcpy(bytes + 296, &f.kind, 4);
        for (int i = 0; i < 8; ++i)
            bytes[304 + i] = static_cast<unsigned char>(0xA0 + i);
        return NoError;
    }
    return HOST_ERR_BADINDEX;
}
std::int32_t count_attributes(std::int32_t type)
{
    return type == 6 ? 4 : 0;
}

template <typename T> T at(const std::vector<char>& reply, std::size_t offset)
{
    T value{};
    std::memcpy(&value, reply.data() + offset, sizeof(T));
    return value;
}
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
        Archi_dialog::set_attribute_services(&read_attribute, &count_attributes);
        pointers = vqhost::live_pointer_count();
        ASSERT_TRUE(dialog.open_modeless(false));
        id = dialog.get_dialog_id();
        dialog.init_material_picker(picker, true);
    }
    void TearDown() override
    {
        dialog.detach_material_list(picker);
        EXPECT_EQ(vqhost::live_pointer_count(), pointers) << "every material list is freed";
        dialog.close_modeless();
        Archi_dialog::set_attribute_services(nullptr, nullptr);
        dialog_test::TearDown();
    }
    journal log;
    recording_dialog dialog{log, "attributes", lists_dialog, false};
    short id = 0;
    std::int64_t pointers = 0;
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
    EXPECT_EQ(texts(reply, 0), (std::vector<std::string>{"Glass", "", "glass.jpg"}));
    EXPECT_EQ(at<std::uint32_t>(reply, 176 + 3300), 0x80050000u | 0x20000u) << "kind 3 fill: no pattern";
    EXPECT_EQ(at<std::int16_t>(reply, 176 + 3314), 3);
    EXPECT_EQ(at<std::int16_t>(reply, 176 + 3316), 3);
    EXPECT_EQ(at<std::uint8_t>(reply, 176 + 2048), 64);
    EXPECT_EQ(at<std::uint8_t>(reply, 176 + 2050), 255);
    EXPECT_EQ(at<std::uint64_t>(reply, 176 + 2916), 0u);
    EXPECT_STREQ(reply.data() + 176 + 3336, "GENERAL");
    EXPECT_EQ(at<std::uint32_t>(reply, 176 + 3336 + 3300), 0x80010000u);

    // A reply buffer one byte short is left untouched.
    const std::vector<char> short_reply = vqhost::dg_user_control_ask(id, picker, 6847);
    EXPECT_EQ(short_reply, std::vector<char>(6847, '\x7f'));
}

TEST_F(pickers, an_empty_list_offers_every_readable_material)
{
    dialog.attach_material_list(picker, {});
    const std::vector<char> reply = vqhost::dg_user_control_ask(id, picker);
    ASSERT_EQ(reply.size(), 176u + 4 * 3336u) << "the index list is 1, 0, 3, 4";
    EXPECT_EQ(at<std::uint32_t>(reply, 8), 4u);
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
    EXPECT_EQ(vqhost::live_pointer_count(), pointers + 1);
    const std::vector<char> reply = vqhost::dg_user_control_ask(id, picker);
    EXPECT_EQ(at<std::uint32_t>(reply, 8), 2u);
    // A list for an item without a picker is not kept by anyone: it is freed at once.
    dialog.attach_material_list(8, {1});
    EXPECT_EQ(vqhost::live_pointer_count(), pointers + 1);
}
