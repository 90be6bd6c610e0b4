// Arbitrary bytes as a resource text file of the add-on, compiled into a module as the build does:
// a malformed block is reported and left out, the rest registered; look-ups answer or fail cleanly.
#include "GS/resources.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Compiled files end with one extra zero byte.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const vq_embedded_file files[] = {
        {"en/strings.rc", reinterpret_cast<const unsigned char*>(bytes.c_str()), bytes.size()}};
    const GSResModule module = RSRegisterModule("fuzz.apx", files, 1);
    (void)vqhost::resource_errors(module);
    (void)RSGetIcon(32414, module);
    char text[256];
    const std::int32_t count = RSGetStringListCount(32430, module);
    for (std::int32_t i = 1; i <= count && i < 1000; ++i)
        fuzz_support::check(RSGetIndString(text, sizeof text, 32430, static_cast<std::int16_t>(i), module));
    RSDialog dialog;
    (void)RSGetDialog(32426, module, dialog);
    RSUnregisterModule(module);
    return 0;
}
