// Arbitrary bytes as the add-on's preference block in the host's preferences: read as the add-on
// reads it at every palette start, the values are all zeros or a block that stores and reads again.
#include <cstring>

#include "addon/notes/addon_preferences.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::fresh_host();
    const std::int32_t version = size > 0 ? data[0] % 3 : 1;
    const std::uint16_t sign = size > 1 && (data[1] & 1) != 0 ? 0x4D4D : 0x5757;
    const std::size_t skip = size > 2 ? 2 : size;
    vqhost::model().preferences = vqhost::module_data_entry{
        version, sign, std::string(reinterpret_cast<const char*>(data) + skip, size - skip)};
    std::uint8_t buffer[addon_preferences::buffer_size] = {};
    const addon_preferences::block read = addon_preferences::get(buffer);
    addon_preferences::set(buffer, read);
    const addon_preferences::block again = addon_preferences::get(buffer);
    fuzz_support::check(std::memcmp(&read, &again, sizeof read) == 0);
    return 0;
}
