// Arbitrary bytes as the attached-notes record in user data, read where the host hands them over: a
// composite's user data, a wall tool's defaults (the notes page of the tool's settings dialog reads
// them together with those of the composite the defaults use) and a placed wall ("Attach Notes"
// reads the wall's and its composite's). The first two bytes are the record's version and which of
// the three carry the record (and, in bit 3, whether it was stored with the other byte order's
// sign); the rest is the record. No failure reaches the host, the add-on
// reports no internal error, and reading never changes the stored records.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "addon_fuzz_host.h"
#include "host/api_attributes.h"
#include "host/api_elements.h"
#include "host/tool_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace addon_fuzz;
    addon();
    input_reader in(data, size);
    const auto version = static_cast<std::int16_t>(static_cast<std::int8_t>(in.byte()));
    const std::uint8_t holders = in.byte();
    const std::uint16_t sign = (holders & 8) != 0 ? 0x4D4D : 0x5757;
    const std::string bytes = in.rest();
    std::int16_t composite = 0;
    host_element_head wall_head{};
    open_project(
        [&]
        {
            put_small_notes();
            composite = vqhost::model().attributes.add(HOST_ATTR_COMPOSITE, "Brick");
            const vqhost::stored_user_data record{version, sign, 0, bytes};
            if ((holders & 1) != 0)
                vqhost::model().attributes.find(HOST_ATTR_COMPOSITE, composite)->user_data = record;
            host_wall_record wall{};
            wall.head.type_id = HOST_TYPE_WALL;
            wall.fill_or_composite = static_cast<std::int16_t>(-composite);
            wall.thickness = 0.3;
            wall.height = 3;
            wall.end.x = 4;
            host_element full{};
            static_assert(sizeof wall <= sizeof full);
            __builtin_memcpy(static_cast<void*>(&full), &wall, sizeof wall);
            auto& defaults = vqhost::elements().defaults[{HOST_TYPE_WALL, 0}];
            defaults.record = full;
            if ((holders & 2) != 0)
                defaults.user_data = vqhost::stored_user_data{version, sign, 0x0100000D, bytes};
            vqhost::element_entry& placed = vqhost::elements().place(full);
            if ((holders & 4) != 0)
                placed.user_data = vqhost::stored_user_data{version, sign, 0x0100000D, bytes};
            wall_head = full.head;
        });
    const std::optional<vqhost::stored_user_data> defaults_before =
        vqhost::elements().defaults[{HOST_TYPE_WALL, 0}].user_data;

    check(vqhost::tool_settings().open(HOST_TYPE_WALL, 0) == NoError);
    vqhost::tool_settings().show_page();
    vqhost::tool_settings().close();
    check_clean();
    const std::optional<vqhost::stored_user_data> defaults_after =
        vqhost::elements().defaults[{HOST_TYPE_WALL, 0}].user_data;
    check(defaults_before.has_value() == defaults_after.has_value());
    check(!defaults_before || defaults_before->bytes == defaults_after->bytes);

    vqhost::elements().selection = {vqhost::neig_of(wall_head)};
    (void)vqhost::model().fire_menu_command("Vantrel/Quillmarks", "Attach Notes");
    check_clean();
    return 0;
}
