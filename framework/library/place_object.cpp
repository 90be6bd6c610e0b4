/*
 * Runs the host's object settings dialog on a template and builds an object from what the user
 * settles on. The template is first stored as the default; then dialog and layer check repeat
 * until the layer is usable, the user cancels or the host reports an error. Only after that is the
 * object created and given the dialog's record, parameters and layer, and a copy of it replaces
 * the template. The tool's former defaults can be saved beforehand and are put back last.
 */
#include "framework/library/place_object.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/library/archi_object.h"
#include "framework/library/lib_part_creators.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/element_record_fields.h"
#include "host/api_library.h"

namespace Archi_frame
{
namespace
{
// The host's attribute record (968 bytes), as far as the layer check reads and writes it.
struct layer_record
{
    std::int32_t type_id; // 0
    std::int16_t index;   // 4
    std::uint16_t flags;  // 6
    char name[256];       // 8
    std::uint8_t rest[968 - 264];
};
// The host treats the record as its full attribute record, so a smaller struct would let it read
// and write past the end.
static_assert(sizeof(layer_record) == 968);

constexpr std::int32_t layer_type = 2;

// Calls an attribute operation with the record, whatever record type its signature names; the
// further arguments are null.
template <typename Record, typename... Rest>
GSErrCode call_with_record(GSErrCode (*operation)(Record*, Rest...), layer_record& record)
{
    return operation(static_cast<Record*>(static_cast<void*>(&record)), Rest{}...);
}

std::string name_of(const layer_record& record)
{
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}
} // namespace

bool save_object_tool_defaults(host_element& record, host_element_memo& memo)
{
    record = host_element{};
    memo = host_element_memo{};
    record.head.type_id = HOST_TYPE_OBJECT;
    // After a false answer the memo is left to the caller, and both callers here dispose it
    // themselves.
    return host().host_element_get_defaults(&record, &memo) == NoError;
}

void restore_object_tool_defaults(host_element& record, host_element_memo& memo)
{
    host_element mask;
    std::memset(&mask, 0xFF, sizeof mask);
    host().host_element_change_defaults(&record, &memo, &mask);
    // Disposing here ends the saved state: one save allows one restore.
    host().host_element_memo_dispose(&memo);
}

object_tool_defaults::object_tool_defaults()
{
    saved = save_object_tool_defaults(record, memo);
    if (!saved)
        host().host_element_memo_dispose(&memo);
}

object_tool_defaults::~object_tool_defaults()
{
    // Without a successful save the memo is already disposed and the record holds no defaults to
    // write back.
    if (saved)
        restore_object_tool_defaults(record, memo);
}

bool report_layer_problem(GSErrCode& error, std::int32_t kind, const std::string& layer_name)
{
    const char* problem = "missing.  Please";
    const char* third = "";
    switch (kind)
    {
    case layer_hidden:
        problem = "hidden.  Please show it or";
        third = "Show Layer";
        break;
    case layer_locked:
        problem = "locked.  Please unlock it or";
        third = "Unlock Layer";
        break;
    case layer_not_in_workspace:
        problem = "not in the current workspace.  Please";
        break;
    default:
        break;
    }
    const std::string message =
        "The Layer named \"" + layer_name + "\" is " + problem + " select another layer for this tool.";
    // Button 1 leaves the error alone, button 3 answers true, and anything else counts as cancel.
    // For a locked layer "Walls" the text ends: is locked.  Please unlock it or select another
    // layer for this tool.
    const std::int16_t answer =
        application().alert(-2, "Editing...", message, "Choose Layer", "Cancel", third);
    if (answer == 1)
        return false;
    if (answer == 3)
        return true;
    error = HOST_ERR_CANCEL;
    return false;
}

Archi_object* place_object_interactively(Archi_object** templ, bool, bool keep_defaults,
                                         std::int32_t variation, bool check_layer)
{
    GSErrCode error = NoError;
    Archi_object* result = nullptr;
    if (templ == nullptr || *templ == nullptr)
        return nullptr;
    auto settings = std::make_unique<host_object_settings>();
    std::memset(settings.get(), 0, sizeof *settings);
    host_element& element = settings->element;
    element.head.type_id = HOST_TYPE_OBJECT;
    element.head.variation_id = variation;
    constexpr std::size_t library_index_at = offsetof(host_object_record, library_index);

    host_element saved_record{};
    host_element_memo saved_memo{};
    bool saved = false;
    if (keep_defaults)
    {
        // The save has to precede store_as_default, or the template's own settings would be put
        // back at the end.
        saved = save_object_tool_defaults(saved_record, saved_memo);
        if (!saved)
            host().host_element_memo_dispose(&saved_memo);
    }

    (*templ)->store_as_default(current_project()->get_plan(0, false));
    set_element_field<std::int32_t>(element, library_index_at, (*templ)->library_index_ref());

    bool settled = false;
    while (!settled && error == NoError)
    {
        error = host().host_interface_place_object(settings.get(), nullptr, nullptr);
        if (error != NoError || !check_layer)
            break;
        layer_record layer{};
        layer.type_id = layer_type;
        layer.index = element.head.layer;
        error = call_with_record(host().host_attribute_get, layer);
        if (error != NoError)
        {
            report_layer_problem(error, layer_missing, name_of(layer));
            continue;
        }
        // The kinds double as bits of flags. Being outside the workspace is tested first: flags 6
        // (4 + 2) is reported as that, not as locked, so unlocking is not offered.
        if ((layer.flags & layer_not_in_workspace) != 0)
            report_layer_problem(error, layer_not_in_workspace, name_of(layer));
        else if ((layer.flags & layer_locked) != 0 || (layer.flags & layer_hidden) != 0)
        {
            // A layer both locked and hidden is reported as locked; unlocking shows it too.
            const std::int32_t kind = (layer.flags & layer_locked) != 0 ? layer_locked : layer_hidden;
            settled = report_layer_problem(error, kind, name_of(layer));
            if (settled)
            {
                // Clearing flags removes the locked and hidden bits together; if the host refuses
                // the change, its error ends the loop and no object is built.
                layer.flags = 0;
                error = call_with_record(host().host_attribute_modify, layer);
            }
        }
        else
            settled = true;
    }

    if (error == NoError)
    {
        std::unique_ptr<Archi_element> made(
            create_libpart_definition(element_field<std::int32_t>(element, library_index_at), 0, 0));
        if (Archi_object* object = Archi_object::as_object(made.get()))
        {
            // From here the pointer is held by object; an element that is not an object stays with
            // made and is deleted, and the result stays null.
            made.release();
            object->set_record(settings->element);
            object->replace_parameters(settings->parameters);
            // The qualified call runs the base version even if set_layer is overridden.
            object->Archi_element::set_layer(element.head.layer);
            result = object;
            delete *templ;
            *templ = new Archi_object(*result);
        }
    }
    if (settings->parameters != nullptr)
        host().host_memo_dispose_handle_array(&settings->parameters);
    // Reached after a cancel as well, so the defaults come back whether or not an object was made.
    if (saved)
        restore_object_tool_defaults(saved_record, saved_memo);
    return result;
}
} // namespace Archi_frame
