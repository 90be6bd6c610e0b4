/*
 * Checks how the add-on's 16 preference values travel between a caller's buffer, addon_preferences
 * and the host's stored preferences. The set call writes 32 bytes with a version and a platform
 * sign to the host and fills the buffer; get reads them back, swaps the bytes of the other
 * platform and falls back to zeros. The tests share one global host model, reset before and after
 * each of them, and either go through set or plant an entry with store before calling get. The
 * last test calls the host's functions directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "addon/notes/addon_preferences.h"
#include "framework/core/host_binding.h"
#include "host/project.h"

using Archi_frame::bind_host;

namespace
{
class preferences_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        bind_host(vqhost_function_table());
    }
    void TearDown() override { vqhost::model().reset(); }

    // Replaces the stored entry without going through set, so a test can choose a version,
    // platform or length that set does not produce.
    static void store(std::int32_t version, GSPlatformSign platform, const std::string& bytes)
    {
        vqhost::model().preferences = vqhost::module_data_entry{version, platform, bytes};
    }

    // A buffer as Initialize makes it, its block filled with a pattern so that zeroing shows.
    std::uint8_t buffer[addon_preferences::buffer_size] = {};
    void soil_buffer()
    {
        for (std::size_t i = addon_preferences::block_offset; i < addon_preferences::buffer_size; ++i)
            buffer[i] = 0xEE;
    }
    addon_preferences::block buffered_block() const
    {
        addon_preferences::block values{};
        std::memcpy(values.data(), buffer + addon_preferences::block_offset, addon_preferences::block_size);
        return values;
    }
};
} // namespace

TEST_F(preferences_test, stores_the_32_byte_block_as_version_1_and_reads_it_back)
{
    addon_preferences::block values{};
    values[addon_preferences::notes_palette_open] = 1;
    values[addon_preferences::notes_palette_state] = 0x0203;
    values[addon_preferences::favorites_palette_open] = 1;
    values[15] = 0xFFFE;
    addon_preferences::set(buffer, values);

    const auto& stored = vqhost::model().preferences;
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->version, 1);
    EXPECT_EQ(stored->platform, 0x5757);
    std::string expected(32, '\0');
    expected[0] = 1;
    // Value 1 is 0x0203, so its low byte 3 lies at byte 2 and its high byte 2 at byte 3.
    expected[2] = 3, expected[3] = 2;
    expected[16] = 1;
    expected[30] = static_cast<char>(0xFE), expected[31] = static_cast<char>(0xFF);
    EXPECT_EQ(stored->bytes, expected); // Windows byte order, value 8 at byte 16
    EXPECT_EQ(buffer[addon_preferences::loaded_offset], 1);
    EXPECT_EQ(buffered_block(), values);

    // A fresh buffer has its loaded flag at 0, so get has to fetch the values from the host and
    // then set the flag. A null buffer still returns the values.
    std::uint8_t other[addon_preferences::buffer_size] = {};
    EXPECT_EQ(addon_preferences::get(other), values);
    EXPECT_EQ(other[addon_preferences::loaded_offset], 1);
    EXPECT_EQ(addon_preferences::get(nullptr), values);
}

TEST_F(preferences_test, a_block_of_the_other_byte_order_is_swapped_into_this_one)
{
    std::string bytes(32, '\0');
    bytes[0] = 0, bytes[1] = 1;       // value 0 is 1
    bytes[2] = 0x12, bytes[3] = 0x34; // value 1 is 0x1234
    bytes[16] = 0, bytes[17] = 1;     // value 8 is 1
    store(1, GS_MAC_PLATFORM_SIGN, bytes);
    const addon_preferences::block values = addon_preferences::get(buffer);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 0x1234);
    EXPECT_EQ(values[8], 1);
    EXPECT_EQ(buffered_block(), values);
}

TEST_F(preferences_test, nothing_stored_another_version_or_a_failed_read_give_zeros)
{
    const addon_preferences::block zeros{};
    soil_buffer();
    EXPECT_EQ(addon_preferences::get(buffer), zeros); // nothing stored
    EXPECT_EQ(buffered_block(), zeros);
    EXPECT_EQ(buffer[addon_preferences::loaded_offset], 0);

    // With the version ignored, these bytes would read as 0x0101 in each value, so zeros prove
    // that version 2 is refused.
    store(2, GS_WIN_PLATFORM_SIGN, std::string(32, '\x01'));
    soil_buffer();
    EXPECT_EQ(addon_preferences::get(buffer), zeros);
    EXPECT_EQ(buffered_block(), zeros);

    store(1, GS_WIN_PLATFORM_SIGN, std::string());
    EXPECT_EQ(addon_preferences::get(buffer), zeros);
}

TEST_F(preferences_test, reads_no_further_than_the_stored_bytes)
{
    // Shorter than a block: only its own values are taken (the sanitizer run checks the reads).
    store(1, GS_WIN_PLATFORM_SIGN, std::string("\x05\x00\x06", 3));
    // The bytes 05 00 06 give value 0 = 0x0005; value 1 has just its low byte 06, and the missing
    // high byte counts as zero.
    addon_preferences::block expected{};
    expected[0] = 5;
    expected[1] = 6;
    EXPECT_EQ(addon_preferences::get(buffer), expected);

    // Longer: the first 32 bytes.
    std::string longer(40, '\x07');
    store(1, GS_WIN_PLATFORM_SIGN, longer);
    addon_preferences::block sevens{};
    sevens.fill(0x0707);
    EXPECT_EQ(addon_preferences::get(buffer), sevens);
}

TEST_F(preferences_test, the_host_reports_size_and_version_and_copies_no_more_than_asked)
{
    const host_function_table& api = *vqhost_function_table();
    std::int32_t version = -1, size = -1;
    ASSERT_EQ(api.host_preferences_get(&version, &size, nullptr, nullptr), NoError);
    EXPECT_EQ(version, 0);
    EXPECT_EQ(size, 0);

    const char block[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(api.host_preferences_set(3, 6, block), NoError);
    ASSERT_EQ(api.host_preferences_get(&version, &size, nullptr, nullptr), NoError);
    EXPECT_EQ(version, 3);
    EXPECT_EQ(size, 6);

    char out[8] = {};
    // On input size is the room in out: 4 of the 6 stored bytes are copied, and the zeros behind
    // them show that nothing more was written.
    size = 4;
    GSPlatformSign platform = 0;
    ASSERT_EQ(api.host_preferences_get(&version, &size, out, &platform), NoError);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(std::string(out, 8), std::string("\x01\x02\x03\x04\0\0\0\0", 8));
    EXPECT_EQ(platform, GS_WIN_PLATFORM_SIGN);

    // Version must not be null, data cannot be fetched without a platform pointer, and set refuses
    // a negative size or a null block with a size above zero.
    EXPECT_EQ(api.host_preferences_get(nullptr, &size, nullptr, nullptr), HOST_ERR_BADPARS);
    size = -1;
    EXPECT_EQ(api.host_preferences_get(&version, &size, out, nullptr), HOST_ERR_BADPARS);
    EXPECT_EQ(api.host_preferences_set(1, -1, block), HOST_ERR_BADPARS);
    EXPECT_EQ(api.host_preferences_set(1, 2, nullptr), HOST_ERR_BADPARS);
}
