#pragma once
// Fixture of the drafting element tests (placed drawings, hatches, texts, splines, polylines): the
// framework bound to the stand-in host with an open, empty project; elements placed straight into
// the host with the memo a polygon or path gives; the project's plan that makes wrappers as the
// label placement does; and a check that no test leaves a host handle, pointer block or location.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "GS/memory.h"
#include "IO/location.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/polygon_fixtures.h" // the geometry tests' small polygons
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_element.h"
#include "framework/model/archi_polygon_memo.h"
#include "host/api_elements.h"
#include "host/elements.h"
#include "host/project.h"

namespace drafting
{
using geometry_fixtures::polygon;
using geometry_fixtures::vertex;

// A polygon written the way the framework writes element polygons, to place into the host.
class polygon_writer : public Archi_frame::Archi_polygon_memo
{
  public:
    explicit polygon_writer(const Archi_frame::Archi_polygon& p) { polygon = p; }
    bool ensure_loaded() override { return true; }
    bool load() override { return true; }
    bool reload_from_host() override { return true; }
    bool write_to_host_memo(host_element_memo&) override { return false; }
};

class drafting_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::model().reset();
        vqhost::model().project.open = true;
        vqhost::model().project.untitled = false;
        handles_before = vqhost::live_handle_count();
        pointers_before = vqhost::live_pointer_count();
        locations_before = IO::live_location_count();
    }
    void TearDown() override
    {
        Archi_frame::the_application().drop_project();
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "a host handle leaked";
        EXPECT_EQ(vqhost::live_pointer_count(), pointers_before) << "a host pointer block leaked";
        EXPECT_EQ(IO::live_location_count(), locations_before) << "a location object leaked";
        vqhost::model().reset();
    }
    static vqhost::element_store& db() { return vqhost::elements(); }
    static Archi_frame::Archi_drawing& plan()
    {
        return *Archi_frame::the_application().get_project(0)->get_plan(0, false);
    }

    // Places a record of a kind into the host, with a polygon memo when given (its counts written
    // into `counts` of the record); answers the full record as the host keeps it.
    template <class R>
    static host_element place(R& record, host_polygon_counts* counts = nullptr,
                              const Archi_frame::Archi_polygon* outline = nullptr)
    {
        vqhost::stored_memo stored;
        if (outline != nullptr)
        {
            host_element_memo memo{};
            polygon_writer writer(*outline);
            EXPECT_TRUE(writer.Archi_polygon_memo::write_to_host_memo(*counts, memo, false, false));
            stored = vqhost::store_memo(memo);
            vqhost::dispose_memo(memo);
            record.head.has_memo = 1;
        }
        host_element full{};
        std::memcpy(static_cast<void*>(&full), &record, sizeof record);
        db().place(full, stored);
        std::memcpy(static_cast<void*>(&record), &full, sizeof record);
        return full;
    }
    // The wrapper the project's plan makes for the element, as the label placement gets it.
    static std::unique_ptr<Archi_frame::Archi_element> wrapper(const host_element& full)
    {
        return std::unique_ptr<Archi_frame::Archi_element>(
            plan().make_element_by_guid(full.head.guid, full.head.type_id));
    }
    static std::size_t calls_of(const std::string& operation)
    {
        std::size_t n = 0;
        for (const auto& c : db().calls)
            n += c == operation ? 1 : 0;
        return n;
    }
    static std::string slot_bytes(const host_guid& guid, int slot)
    {
        const vqhost::element_entry* entry = db().find(guid);
        if (entry == nullptr || !entry->memo.slots[slot])
            return "<none>";
        return *entry->memo.slots[slot];
    }

    std::int64_t handles_before = 0;
    std::int64_t pointers_before = 0;
    std::int64_t locations_before = 0;
};
} // namespace drafting
