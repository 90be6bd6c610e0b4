// Any GDL request on a small notes set: a request name and parameter bytes as the notes parts'
// scripts send them through the GDL extension (which hands them to the add-on's GDXEntryPoint), and
// the same name with a whole request record (number, parameter, nested table) straight into
// GDXEntryPoint as the extension calls it. The add-on answers every request with a code and never
// lets a failure out; an unknown request is refused with its own code.
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "addon/labels/gdl_request.h"
#include "addon_fuzz_host.h"
#include "host/gdl_extensions.h"

namespace
{
gdl_protocol::entry_point_fn entry_point()
{
    static const gdl_protocol::entry_point_fn entry = []
    {
        const std::string path =
            (std::filesystem::path(addon_fuzz::addon().loader.folder()) / gdl_protocol::addon_file_name)
                .string();
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        addon_fuzz::check(module != nullptr);
        auto* found =
            reinterpret_cast<gdl_protocol::entry_point_fn>(::dlsym(module, gdl_protocol::entry_point_name));
        ::dlclose(module); // the loader keeps its own reference
        addon_fuzz::check(found != nullptr);
        return found;
    }();
    return entry;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace addon_fuzz;
    addon();
    static bool opened = false;
    if (!opened)
    {
        open_project(&put_small_notes);
        opened = true;
    }
    forget_logs();
    input_reader in(data, size);
    const std::uint8_t how = in.byte();
    const std::string name = in.text(64);
    if ((how & 1) == 0)
    {
        const std::string parameter = in.rest();
        const auto count = static_cast<std::int32_t>(static_cast<std::int8_t>(how) >> 1);
        const vqhost::gdl_answer answer = vqhost::gdl_request("QUILLMARK_DATA", GS::UniString(name.c_str()),
                                                              GS::UniString(parameter.c_str()), count);
        check(answer.reached);
    }
    else
    {
        gdl_request request;
        request.value = static_cast<std::int32_t>(in.u32());
        request.parameter = in.text();
        const std::size_t rows = in.byte() % 8;
        for (std::size_t r = 0; r < rows && !in.done(); ++r)
        {
            std::vector<GS::UniString> row;
            const std::size_t cells = in.byte() % 8;
            for (std::size_t c = 0; c < cells; ++c)
            {
                const std::u16string cell = in.wide(64);
                row.emplace_back(cell.data(), cell.size());
            }
            request.table.push_back(std::move(row));
        }
        gdl_result_table result;
        const std::int16_t code = entry_point()(name.c_str(), &request, &result);
        check(code == gdl_protocol::understood || code == gdl_protocol::unknown_request ||
              code == gdl_protocol::failed);
        check(code == gdl_protocol::understood || result.empty());
    }
    check_clean();
    return 0;
}
