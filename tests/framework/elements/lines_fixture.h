#pragma once
// Fixture of the line, arc, circle, worksheet, detail and camera tests: the element fixture's open
// project with a check for leaked handles, a plan drawing whose factory makes the wrappers, and
// records of each kind placed straight into the host's element database.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/app/addon_application.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/element_fixture.h"
#include "host/api_elements.h"

class lines_test : public element_test
{
  protected:
    void TearDown() override
    {
        Archi_frame::the_application().drop_project();
        element_test::TearDown();
    }

    // A full host record holding the kind's record.
    template <class R> static host_element full(const R& kind)
    {
        static_assert(sizeof(R) == sizeof(host_element));
        host_element record{};
        std::memcpy(static_cast<void*>(&record), &kind, sizeof kind);
        return record;
    }
    // The kind's record placed into the host (index and GUID set in the answer).
    template <class R> static R placed(R kind)
    {
        host_element record = full(kind);
        db().place(record);
        std::memcpy(static_cast<void*>(&kind), &record, sizeof kind);
        return kind;
    }
    template <class R> static const R& stored(const host_guid& guid)
    {
        return reinterpret_cast<const R&>(db().find(guid)->record);
    }
    // The wrapper the drawing's factory makes for the element.
    std::unique_ptr<Archi_frame::Archi_element> made(const host_element_head& head)
    {
        return std::unique_ptr<Archi_frame::Archi_element>(
            drawing.make_element_by_guid(head.guid, head.type_id));
    }
    // Host defaults of a type.
    static void set_defaults(const host_element& record)
    {
        db().defaults[{record.head.type_id, 0}].record = record;
    }

    static host_line_record line(double x1, double y1, double x2, double y2)
    {
        host_line_record r{};
        r.head.type_id = HOST_TYPE_LINE;
        r.head.layer = 1;
        r.begin = {x1, y1};
        r.end = {x2, y2};
        return r;
    }
    static host_circle_record circle(double x, double y, double radius, double ratio)
    {
        host_circle_record r{};
        r.head.type_id = HOST_TYPE_CIRCLE;
        r.head.layer = 1;
        r.centre = {x, y};
        r.radius = radius;
        r.ratio = ratio;
        return r;
    }
    static host_arc_record arc(double x, double y, double radius, double ratio)
    {
        host_arc_record r{};
        r.head.type_id = HOST_TYPE_ARC;
        r.head.layer = 1;
        r.centre = {x, y};
        r.radius = radius;
        r.ratio = ratio;
        r.begin_angle = 0.5;
        r.end_angle = 2.5;
        return r;
    }

    Archi_frame::Archi_drawing drawing{nullptr, 0, true};
};
