// The module command 'GTNT' with any parameter list and any answer. The answering side: the list
// (names, kinds and values from the input; optionally the floor plan's view GUID first) goes to the
// add-on's command as another add-on's call does, over a plan with notes labels. The calling side:
// "Create/Update Schedules..." on a layout with an external drawing asks the add-on in that file,
// and the input is what the command there appends. No failure reaches the host, the add-on reports
// no internal error, and a silent call shows nothing.
#include <cstddef>
#include <cstdint>

#include "../tests/addon/notes_label_fixture.h"
#include "GS/memory.h"
#include "addon_fuzz_host.h"
#include "framework/core/addon_command.h"
#include "host/api_elements.h"
#include "host/api_views.h"
#include "host/navigator.h"
#include "host/quillmark_drawing.h"

namespace
{
using namespace addon_fuzz;
using Archi_frame::command_parameter;
using Archi_frame::command_parameter_list;

constexpr std::uint32_t gtnt = 0x47544E54;

void add_parameters(input_reader& in, command_parameter_list& list)
{
    const std::size_t count = in.byte() % 64;
    for (std::size_t i = 0; i < count && !in.done(); ++i)
    {
        std::string name = in.text(32);
        switch (in.byte() % 3)
        {
        case 0:
            list.add(command_parameter(std::move(name), in.text()));
            break;
        case 1:
            list.add(command_parameter(std::move(name), static_cast<std::int32_t>(in.u32())));
            break;
        default:
            list.add(command_parameter(std::move(name), in.real()));
            break;
        }
    }
}

// A notes label on the plan showing D1 and W1.
void place_label()
{
    using vqhost::stored_parameter;
    host_label_record settings{};
    settings.head.layer = 1;
    settings.pointer_begin[0] = 1;
    settings.pointer_begin[1] = 1;
    std::vector<stored_parameter> params = {
        stored_parameter::text_array("Keys", 2, 1, {u"D1", u"W1"}),
        stored_parameter::text_array("Guids", 2, 1, {d1_guid, u""}),
        stored_parameter::text_array("Descriptions", 2, 7, std::vector<std::u16string>(14)),
        stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, 2, 1, {1, 1}),
    };
    (void)place_notes_label(addon().label_part, params, &settings);
}

void answering_side(input_reader& in, std::uint8_t how)
{
    open_project(
        []
        {
            put_small_notes();
            place_label();
        });
    // Drawing runs the label's script, which keeps the notes it shows.
    vqhost::draw_quillmark_objects();
    forget_logs();
    command_parameter_list list;
    check(list.get_handle() != nullptr);
    if ((how & 2) != 0)
    {
        const host_guid plan = vqhost::view_guid_of(vqhost::elements().databases.front());
        list.add(command_parameter("Drawing Guid", vqhost::guid_text(plan)));
    }
    add_parameters(in, list);
    const bool silent = (how & 4) != 0;
    GSHandle result = nullptr;
    (void)vqhost::model().fire_module_command(gtnt, 2, list.get_handle(), (how & 8) != 0 ? &result : nullptr,
                                              silent);
    if (result != nullptr)
        BMKillHandle(&result);
    if (std::getenv("VQ_FUZZ_TRACE") != nullptr)
        std::fprintf(stderr, "  answered %d parameters\n", static_cast<int>(list.count()));
    check_clean();
    if (silent)
        check(vqhost::dg_alert_log().empty() && vqhost::dg_dialog_log().empty());
}

// What the add-on's command in the other project file appends, for the input being run.
std::string external_answer;

void answer_from_input()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (vqhost::addon_registration& a : vqhost::model().addons)
        for (vqhost::addon_registration::command& c : a.commands)
            if (c.id == gtnt)
            {
                const vqhost::addon_command_fn own = c.run;
                c.run = [own](const vqhost::addon_command_call& call, GSHandle parameters, GSHandle* result)
                {
                    if (!call.later)
                        return own(call, parameters, result);
                    command_parameter_list list(parameters);
                    input_reader in(reinterpret_cast<const std::uint8_t*>(external_answer.data()),
                                    external_answer.size());
                    add_parameters(in, list);
                    return static_cast<GSErrCode>(static_cast<std::int8_t>(in.byte()) == -1 ? HOST_ERR_GENERAL
                                                                                            : NoError);
                };
            }
}

void calling_side(input_reader& in)
{
    answer_from_input();
    external_answer = in.rest();
    open_project(
        []
        {
            put_small_notes();
            vqhost::element_database& layout = vqhost::elements().add_database(HOST_DB_LAYOUT, 5, 1, "A-101");
            vqhost::model().current_database = layout.info;
            vqhost::model().front_window = layout.info;
            host_element drawing{};
            drawing.head.type_id = HOST_TYPE_PLACED_DRAWING;
            vqhost::element_entry& placed = vqhost::elements().place(drawing);
            vqhost::stored_drawing_link link;
            link.link_type = 2;
            link.location = "C:\\Projects\\Other.vqp";
            placed.drawing_link = link;
            // The layout's schedule lists the notes of its drawings.
            std::vector<vqhost::stored_parameter> params = vqhost::quillmark_schedule_part().parameters;
            for (vqhost::stored_parameter& p : params)
                if (p.name == "data_from_labels")
                    p.numbers = {1.0};
            host_element_memo memo{};
            memo.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
            const vqhost::stored_memo stored = vqhost::store_memo(memo);
            vqhost::dispose_memo(memo);
            host_element schedule{};
            auto& o = reinterpret_cast<host_object_record&>(schedule);
            o.head.type_id = HOST_TYPE_OBJECT;
            o.head.has_memo = 1;
            o.head.layer = 1;
            o.library_index = addon().schedule_part;
            vqhost::elements().place(schedule, stored);
        });
    queue_click(5); // Current Layout
    queue_click(8); // Always create a new schedule
    vqhost::dg_action external;
    external.what = vqhost::dg_action::kind::set_value;
    external.item = 11; // Check External Drawings for notes
    external.value = 1;
    vqhost::dg_push_action(external);
    queue_click(1);
    (void)vqhost::model().fire_menu_command("Vantrel/Quillmarks", "Create/Update Schedules...");
    check_clean();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    addon();
    input_reader in(data, size);
    const std::uint8_t how = in.byte();
    if ((how & 1) == 0)
        answering_side(in, how);
    else
        calling_side(in);
    return 0;
}
