// Arbitrary text as a host path through the sandbox's mapping: drive letters, "..", links and odd
// names. A path that maps must stay inside the sandbox folder.
#include <string>

#include "GS/unistring.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string root = vqhost::file_sandbox();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const IO::Location& location :
         {IO::Location(vqhost::from_utf8(text)), IO::Location(GS::UniString(text.c_str()))})
    {
        std::string disk;
        if (vqhost::sandbox_path(location, &disk))
            fuzz_support::check(disk.compare(0, root.size() + 1, root + "/") == 0 &&
                                disk.find("/../") == std::string::npos);
    }
    return 0;
}
