// Arbitrary bytes as the contents of the stand-in's own project file (sealed with their checksum),
// opened as `project open-file` opens one: the file is checked whole first; a file that is refused leaves the
// open project exactly as it was, one that is taken is opened with the add-on loaded (close, open, all input
// finished) and shown by the Notes Manager, and what the host writes for it reads back to the same file. No
// failure reaches the host and the add-on reports no internal error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "addon_fuzz_host.h"

namespace
{
using namespace addon_fuzz;

// The file the host reads for the input's contents: sealed with their checksum, so that the fuzzer
// works on the contents rather than on a checksum that refuses nearly every change. The first byte
// of the input, when it is '!', leaves the file unsealed (what a damaged or foreign file looks like).
std::string sealed(const std::string& input)
{
    if (!input.empty() && input[0] == '!')
        return input.substr(1);
    return vqhost::seal_project_text(input);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    addon();
    const std::string text = sealed(std::string(reinterpret_cast<const char*>(data), size));
    open_project(&put_small_notes);
    forget_logs();
    const std::string before = vqhost::write_project_text();
    std::string error;
    if (!vqhost::read_project_text(text, error, false))
    {
        check(!error.empty());
        check(vqhost::write_project_text() == before);
        return 0;
    }
    vqhost::host_model& m = vqhost::model();
    (void)m.fire_project_event(vqhost::PROJECT_EVENT_CLOSE);
    m.project = vqhost::project_state{};
    check(vqhost::read_project_text(text, error));
    m.project.open = true;
    m.project.untitled = false;
    m.project.name = GS::UniString(u"C:\\Projects\\Fuzz.vqp");
    m.project.path = m.project.name;
    (void)m.fire_project_event(vqhost::PROJECT_EVENT_OPEN);
    (void)m.fire_project_event(vqhost::PROJECT_EVENT_ALL_INPUT_FINISHED);
    check_clean();

    // What the host writes for the project it read reads back to the same file.
    const std::string written = vqhost::write_project_text();
    std::string again_error;
    check(vqhost::read_project_text(written, again_error, false));
    queue_click(2);
    (void)m.fire_menu_command("Vantrel/Quillmarks", "Notes Manager...");
    check_clean();
    return 0;
}
