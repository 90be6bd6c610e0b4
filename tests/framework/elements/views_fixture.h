#pragma once
// Fixture of the view element tests (cut planes, elevations, section elements, dimensions, groups):
// the element-model fixture with records of a kind placed whole, section and elevation lines in the
// floor plan with their views, and the front window set as the user would bring a view forward.
#include <cstring>
#include <vector>

#include "framework/app/addon_application.h"
#include "framework/model/element_fixture.h"
#include "host/cut_planes.h"

class views_test : public element_test
{
  protected:
    void TearDown() override
    {
        // The project's plan and attribute cache hold no host handles, but are made per test.
        Archi_frame::the_application().drop_project();
        element_test::TearDown();
    }

    // A record of a kind as a full host record (the rest zero).
    template <class R> static host_element full_of(const R& kind)
    {
        host_element full{};
        std::memcpy(static_cast<void*>(&full), &kind, sizeof kind);
        return full;
    }
    // Places the kind's record in the current database; answers it with its index and GUID.
    template <class R> static host_element place_kind(const R& kind, const vqhost::stored_memo& memo = {})
    {
        host_element full = full_of(kind);
        db().place(full, memo);
        return full;
    }
    template <class W> static W attribute(std::int16_t index)
    {
        W w;
        w.set_index(index);
        return w;
    }

    // A section (or elevation) line through the points, with its view.
    static host_element place_line(std::vector<host_coord> points, host_database_info& view,
                                   std::int32_t type_id = HOST_TYPE_CUT_PLANE, bool keeps_direction = true)
    {
        vqhost::cut_line_spec spec;
        spec.type_id = type_id;
        spec.name = type_id == HOST_TYPE_ELEVATION ? "North Elevation" : "Section A";
        spec.points = std::move(points);
        spec.keeps_direction = keeps_direction;
        return vqhost::place_cut_line(spec, &view);
    }
    // The view comes to the front and becomes the current database.
    static void bring_forward(const host_database_info& view)
    {
        vqhost::model().front_window = view;
        vqhost::model().current_database = view;
    }
    static vqhost::element_entry* in_plan(const host_guid& guid) { return db().databases.front().find(guid); }
    static std::size_t requests_of(const char (&code)[5])
    {
        std::size_t n = 0;
        for (std::uint32_t r : vqhost::model().requests)
            n += r == host_fourcc(code) ? 1 : 0;
        return n;
    }
};
