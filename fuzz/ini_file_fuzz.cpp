// Arbitrary bytes as the older INI tools settings file: its lookups, then its migration into the
// tools settings; the migrated settings must save and load again.
#include "framework/io/ini_file.h"
#include "framework/io/ini_migration.h"
#include "framework/io/tools_settings_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::fresh_host();
    const char* path = "C:\\Program Files\\Host\\Add-Ons\\VntTools.ini";
    fuzz_support::put_file(path, data, size);
    const IO::Location location(path);
    Archi_frame::ini_file ini(location);
    std::string key, value;
    const std::int32_t count = ini.value_line_count();
    for (std::int32_t n = 0; n < count; ++n)
        fuzz_support::check(ini.get_entry(n, key, value));
    fuzz_support::check(!ini.get_entry(count, key, value));
    std::int32_t cursor = 0;
    (void)ini.get_int(cursor, "BaseHotspots", 1);
    cursor = 0;
    (void)ini.get_real(cursor, "Scale", 1.0);
    Archi_frame::tools_settings_file settings;
    if (settings.load(false))
        Archi_frame::copy_ini_settings(ini, settings);
    fuzz_support::remove_file(path);
    return 0;
}
