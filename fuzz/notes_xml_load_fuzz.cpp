// Arbitrary bytes as an XML notes file, loaded as the user loads one into the Notes Manager ("Load
// Database..."), then added to the project's notes and written at OK. Whatever the file holds, no
// failure reaches the host and the add-on reports no internal error; the project's notes stay
// readable afterwards.
#include <cstddef>
#include <cstdint>

#include "addon_fuzz_host.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace addon_fuzz;
    addon();
    open_project(&put_small_notes);
    fuzz_support::put_file("C:\\Notes\\loaded.xml", data, size);
    vqhost::dg_push_file_dialog_answer("C:\\Notes\\loaded.xml");
    queue_click(12); // Load Database...
    queue_click(4);  // >> Add All >>
    queue_click(1);  // OK, or the duplicate window's choice when one opens
    queue_click(1);  // OK after the duplicate window, else the update of labels the manager offers
    queue_click(2);  // no update of labels (when the duplicate window took the first OK)
    (void)vqhost::model().fire_menu_command("Vantrel/Quillmarks", "Notes Manager...");
    check_clean();
    // The notes the project holds now open again.
    forget_logs();
    queue_click(2);
    (void)vqhost::model().fire_menu_command("Vantrel/Quillmarks", "Notes Manager...");
    check_clean();
    return 0;
}
