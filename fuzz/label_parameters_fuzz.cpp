// A placed notes label whose Keys, Guids, key_on and Descriptions arrays (and, in the own form,
// own_ncat, own_cat, own_nkeys, own_keys, own_guids and own_short_desc) have any sizes and texts
// (each of its own kind), read by "Find & Replace Keys" (Find & Replace All over the current view,
// with a find key and replacement keys from the input) and rewritten by "Update Labels" over the
// current view. No failure reaches the host and the add-on reports no internal error.
#include <cstddef>
#include <cstdint>

#include "../tests/addon/notes_label_fixture.h"
#include "addon_fuzz_host.h"
#include "host/api_elements.h"

namespace
{
using namespace addon_fuzz;
using vqhost::stored_parameter;

stored_parameter text_array(input_reader& in, const char* name)
{
    const std::int32_t rows = in.byte() % 12;
    const std::int32_t columns = in.byte() % 9;
    std::vector<std::u16string> cells;
    for (std::int32_t i = 0; i < rows * columns; ++i)
        cells.push_back(in.done() ? std::u16string() : in.wide(80));
    return stored_parameter::text_array(name, rows, columns, cells);
}

std::int16_t open_window()
{
    (void)vqhost::model().fire_menu_command("Vantrel/Quillmarks", "Find & Replace Keys...");
    for (const vqhost::dg_dialog_record& d : vqhost::dg_dialog_log())
        if (d.resource_id == 32405 && d.moment == "opened")
            return d.dialog_id;
    return 0;
}

void play(std::int16_t window, vqhost::dg_action::kind what, std::int16_t item, std::string text = {},
          std::vector<std::int32_t> rows = {})
{
    queue(what, item, std::move(text), std::move(rows));
    (void)vqhost::dg_run_modeless_action(window);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    addon();
    input_reader in(data, size);
    const std::uint8_t how = in.byte();
    const std::string find = in.text(40);
    const std::string replace = in.text(80);
    std::vector<stored_parameter> params;
    params.push_back(text_array(in, "Keys"));
    params.push_back(text_array(in, "Guids"));
    params.push_back(text_array(in, "Descriptions"));
    {
        const std::int32_t rows = in.byte() % 12;
        const std::int32_t columns = in.byte() % 4;
        std::vector<double> on;
        for (std::int32_t i = 0; i < rows * columns; ++i)
            on.push_back(in.byte() & 1);
        params.push_back(
            stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, rows, columns, on));
    }
    if ((how & 1) != 0)
        params.push_back(stored_parameter::text("viewType", in.wide(20)));
    if ((how & 2) != 0)
    {
        // The own form: categories with their key counts, and the keys' arrays.
        params.push_back(stored_parameter::number("own_ncat", HOST_PARAM_TYPE_INTEGER,
                                                  static_cast<std::int32_t>(in.u32())));
        params.push_back(text_array(in, "own_cat"));
        const std::int32_t rows = in.byte() % 12;
        std::vector<double> counts;
        for (std::int32_t i = 0; i < rows; ++i)
            counts.push_back(static_cast<std::int32_t>(in.u32()));
        params.push_back(
            stored_parameter::number_array("own_nkeys", HOST_PARAM_TYPE_INTEGER, rows, 1, counts));
        params.push_back(text_array(in, "own_keys"));
        params.push_back(text_array(in, "own_guids"));
        params.push_back(text_array(in, "own_short_desc"));
    }
    open_project(
        [&]
        {
            put_small_notes();
            host_label_record settings{};
            settings.head.layer = 1;
            (void)place_notes_label(addon().label_part, params, &settings);
        });

    const std::int16_t window = open_window();
    check(window != 0);
    play(window, vqhost::dg_action::kind::set_text, 8, find);
    play(window, vqhost::dg_action::kind::set_text, 9, replace);
    play(window, vqhost::dg_action::kind::click, 11); // Find & Replace All, on the current view
    play(window, vqhost::dg_action::kind::close, 0);
    check_clean();

    forget_logs();
    queue_click(1); // Update Labels, on the current view
    (void)vqhost::model().fire_menu_command("Vantrel/Quillmarks", "Update Labels...");
    check_clean();
    return 0;
}
