// Merging a collection's overlapping polygons through the host polygon library.
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_poly_merge.h"

namespace Archi_frame
{
void Archi_poly_collection::merge_overlapping()
{
    // The framework's own union stays unused here: the host library's is the one relied on.
    const Archi_poly_merge unused;
    (void)unused;
    if (polygons.size() < 2)
        return;
    while (true)
    {
        const std::size_t before = polygons.size();
        std::unique_ptr<Archi_polygon> first = std::move(polygons.front());
        polygons.erase(polygons.begin());
        std::vector<std::unique_ptr<Archi_polygon>> stayed;
        for (std::unique_ptr<Archi_polygon>& other : polygons)
        {
            if (Archi_polygon::overlaps(*first, *other))
            {
                Archi_polygon united;
                (void)first->unite(*other, united);
                // A union that comes out empty would lose both: they stay apart instead.
                if (united.has_vertices())
                {
                    *first = united;
                    continue;
                }
            }
            stayed.push_back(std::move(other));
        }
        stayed.push_back(std::move(first));
        polygons = std::move(stayed);
        if (polygons.size() == before || polygons.size() < 2)
            return;
    }
}
} // namespace Archi_frame
