/*
 * Loads a composite's skins from the host on first need and sums their thicknesses. Skin access
 * and both sums go through ensure_skins_loaded, which throws on a failed load, so they do not run
 * over a missing list.
 */
#include "framework/model/archi_comp_wall.h"

#include "framework/core/archi_exception.h"
#include "framework/model/definitions_handle.h"

namespace Archi_frame
{
Archi_comp_wall_fill::~Archi_comp_wall_fill() = default;

std::int32_t Archi_comp_wall::index_sign() const
{
    return -1;
}

Archi_comp_wall_fill& Archi_comp_wall::fill(std::int32_t position)
{
    ensure_skins_loaded();
    if (position < 0 || static_cast<std::size_t>(position) >= skins.size())
        throw Archi_except_badindex("Archi_comp_wall::fill");
    return skins[static_cast<std::size_t>(position)];
}

double Archi_comp_wall::core_thickness()
{
    ensure_skins_loaded();
    double sum = 0.0;
    for (const Archi_comp_wall_fill& skin : skins)
        if (skin.is_core())
            sum += skin.thickness();
    return sum;
}

double Archi_comp_wall::thickness_to_core()
{
    ensure_skins_loaded();
    double sum = 0.0;
    for (const Archi_comp_wall_fill& skin : skins)
    {
        // Skins of 0.02 and 0.10 before a core of 0.25 give 0.12; whatever follows the first core
        // skin is not added.
        if (skin.is_core())
            break;
        sum += skin.thickness();
    }
    return sum;
}

bool Archi_comp_wall::ensure_skins_loaded()
{
    if (definitions_loaded)
        return true;
    // load_skins only appends, so skins left from a direct call to it would otherwise be in the
    // list twice.
    skins.clear();
    if (!load_skins())
        throw Archi_exception("", "Error retrieving composite memo data.");
    // Set after the load has succeeded; when it throws, the next call tries again.
    definitions_loaded = true;
    return true;
}

bool Archi_comp_wall::load_skins()
{
    definitions_handle handle(HOST_ATTR_COMPOSITE, get_index(), HOST_DEFS_SKINS_SLOT);
    const host_skin_record* read = handle.records<host_skin_record>(skin_count());
    if (read == nullptr)
        return false;
    for (std::int16_t i = 0; i < skin_count(); ++i)
        skins.emplace_back(read[i]);
    return true;
}
} // namespace Archi_frame
