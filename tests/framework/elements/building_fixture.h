#pragma once
// Fixture of the wall and opening tests: the element fixture's open project and leak check, the
// project's plan, and walls and openings placed straight into the host's element database.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "GS/memory.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/geometry/archi_point.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/element_fixture.h"
#include "host/api_elements.h"
#include "host/elements.h"
#include "host/project.h"

namespace Archi_frame
{
inline void PrintTo(const Archi_point& p, std::ostream* os)
{
    *os << "(" << p.get_x() << ", " << p.get_y() << ", " << p.get_z() << ")";
}
} // namespace Archi_frame

class building_test : public element_test
{
  protected:
    void TearDown() override
    {
        vqhost::set_allocation_failure_after(-1);
        // The project's plan, specification and caches belong to this test's model only.
        Archi_frame::the_application().drop_project();
        element_test::TearDown();
    }
    static Archi_frame::Archi_plan* plan()
    {
        return Archi_frame::the_application().get_project(0)->get_plan(0, false);
    }

    // A straight wall on story 0, 3 high, 0.3 thick, centred on its line unless told otherwise.
    static host_wall_record wall_record(double x0, double y0, double x1, double y1, std::int32_t position = 1)
    {
        host_wall_record wall{};
        wall.head.type_id = HOST_TYPE_WALL;
        wall.head.layer = 1;
        wall.reference_line_position = position;
        wall.begin = {x0, y0};
        wall.end = {x1, y1};
        wall.thickness = 0.3;
        wall.end_thickness = 0.3;
        wall.height = 3;
        return wall;
    }
    static host_element place(const host_wall_record& wall)
    {
        host_element record;
        std::memcpy(static_cast<void*>(&record), &wall, sizeof record);
        db().place(record);
        return record;
    }
    static host_opening_record opening_record(std::int32_t type, const host_guid& wall, double position)
    {
        host_opening_record opening{};
        opening.head.type_id = type;
        opening.head.layer = 1;
        opening.owner_wall = wall;
        opening.wall_position = position;
        opening.width = 1;
        opening.bottom_height = 0.9;
        opening.height = 1.2;
        return opening;
    }
    static host_element place(const host_opening_record& opening)
    {
        host_element record;
        std::memcpy(static_cast<void*>(&record), &opening, sizeof record);
        db().place(record);
        return record;
    }
    // The live elements of a type in the host.
    static std::size_t live(std::int32_t type)
    {
        std::size_t n = 0;
        for (const vqhost::element_entry* e : db().current().live())
            n += e->record.head.type_id == type ? 1 : 0;
        return n;
    }
    static const host_wall_record& wall_in_host(const host_guid& guid)
    {
        return reinterpret_cast<const host_wall_record&>(db().find(guid)->record);
    }
    // A wrapper made by the plan's element factory for the element of the GUID (owned by the caller).
    template <class T> static std::unique_ptr<T> made(const host_guid& guid, std::int32_t type)
    {
        std::unique_ptr<Archi_frame::Archi_element> element(plan()->make_element_by_guid(guid, type));
        T* cast = dynamic_cast<T*>(element.get());
        if (cast != nullptr)
            element.release();
        return std::unique_ptr<T>(cast);
    }
};
