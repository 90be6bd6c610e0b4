/*
 * Joins an element to the parameters and gables of its library part, with one loaded flag for both
 * lists. Names, ids and nominal values are looked up through the library index at each call, while
 * the lists are filled on demand by ensure_loaded. A new element keeps parameters already set on
 * it or takes the part's defaults; an element in the host is read from its memo.
 */
#include "framework/library/archi_lib_part.h"

#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/core/string_utils.h"
#include "framework/library/archi_library.h"
#include "framework/model/archi_drawing.h"

namespace Archi_frame
{
Archi_lib_part::Archi_lib_part(std::int32_t type_id) : Archi_element(type_id) {}

Archi_lib_part::Archi_lib_part(std::int32_t type_id, std::int32_t index)
    : Archi_element(type_id), library_index(index)
{
}

Archi_lib_part::Archi_lib_part(const host_element& record, std::int32_t index, Archi_drawing* drawing,
                               const host_neig* neig)
    : Archi_element(record, drawing, neig), library_index(index)
{
}

Archi_lib_part::Archi_lib_part(const Archi_lib_part& other)
    : Archi_memo(), Archi_element(other), Archi_parameter_memo(other), Archi_gable_memo(other),
      library_index(other.library_index)
{
    // Cleared after the bases are copied, so the next ensure_loaded reads a placed element from
    // the host again, while a new one keeps any parameters it has.
    set_loaded(false);
}

Archi_lib_part::~Archi_lib_part() = default;

void Archi_lib_part::set_modified()
{
    Archi_element::set_modified();
}

Archi_libpart_definition* Archi_lib_part::get_definition()
{
    return current_project()->get_library_cache()->cached_definition(library_index);
}

double Archi_lib_part::get_nominal_a()
{
    Archi_libpart_definition* definition = get_definition();
    // The 1.0 stands in only for a definition that is not there; one that fails to load answers
    // 0.0 itself.
    return definition != nullptr ? definition->get_a() : 1.0;
}

double Archi_lib_part::get_nominal_b()
{
    Archi_libpart_definition* definition = get_definition();
    return definition != nullptr ? definition->get_b() : 0.0;
}

std::string Archi_lib_part::get_lib_part_name()
{
    Archi_libpart_definition* definition = get_definition();
    return definition != nullptr ? to_narrow(definition->get_document_name()) : std::string();
}

std::string Archi_lib_part::get_own_unique_id()
{
    Archi_libpart_definition* definition = get_definition();
    return definition != nullptr ? definition->get_own_unique_id() : std::string();
}

std::string Archi_lib_part::get_parent_unique_id()
{
    Archi_libpart_definition* definition = get_definition();
    return definition != nullptr ? definition->get_parent_unique_id() : std::string();
}

bool Archi_lib_part::load_default_parameters()
{
    clear_parameters();
    set_loaded(false);
    double a = 0.0, b = 0.0;
    std::int32_t count = 0;
    GSHandle handle = nullptr;
    if (host().host_libpart_get_params(library_index, &a, &b, &count, &handle) != NoError)
    {
        host().host_memo_dispose_handle_array(&handle);
        return false;
    }
    host_element_memo memo{};
    memo.handles[HOST_MEMO_PARAMS] = handle;
    set_loaded(count > 0 ? read_parameters(memo, count) : read_parameters(memo, 0));
    host().host_memo_dispose_handle_array(&handle);
    return is_loaded();
}

bool Archi_lib_part::set_parameters_from_handle(GSHandle handle)
{
    set_loaded(read_parameter_handle(handle));
    return is_loaded();
}

bool Archi_lib_part::load_current_parameters()
{
    if (!is_new() && owner != nullptr)
    {
        host_get_params params{};
        // This refreshes the parameters but not the gables. Once the host has answered, a failed
        // read gives false; the defaults serve only an element that is new, has no owner or got no
        // answer.
        if (owner->get_element_parameters(head, params))
        {
            set_loaded(read_parameter_handle(params.params));
            host().host_memo_dispose_handle_array(&params.params);
            return is_loaded();
        }
        host().host_memo_dispose_handle_array(&params.params);
    }
    return load_default_parameters();
}

bool Archi_lib_part::ensure_loaded()
{
    if (is_loaded())
        return true;
    if (!is_new())
        return reload_from_host();
    // Parameters the caller set before the first load stay.
    if (!parameters.empty())
    {
        set_loaded(true);
        return true;
    }
    return load_default_parameters();
}

bool Archi_lib_part::load()
{
    // Unlike ensure_loaded, this discards parameters already set on a new element, because loading
    // the defaults starts by clearing the list.
    return is_new() ? load_default_parameters() : reload_from_host();
}

bool Archi_lib_part::reload_from_host()
{
    // This cannot recurse without end: ensure_loaded comes back here only for an element that is
    // in the host.
    if (is_new())
        return ensure_loaded();
    // Dropped first, so that a failed memo request does not leave the old lists marked as loaded.
    set_loaded(false);
    host_element_memo memo{};
    if (!get_memo(memo))
        return false;
    bool loaded = read_parameters(memo, 0);
    if (loaded)
        loaded = read_from_host_memo(memo);
    set_loaded(loaded);
    host().host_element_memo_dispose(&memo);
    return loaded;
}

bool Archi_lib_part::write_to_host_memo(host_element_memo& memo)
{
    if (!ensure_loaded())
        return false;
    // Reset only once loading has succeeded, so a failed load leaves the caller's memo untouched.
    // Pass a memo that owns no handles, since the reset forgets them.
    memo = host_element_memo{};
    if (!write_parameters(memo))
        return false;
    return write_gables_to_host_memo(memo);
}
} // namespace Archi_frame
