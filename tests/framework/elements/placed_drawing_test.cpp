// Placed drawings through the stand-in host: the boundary mapped back into the source's
// coordinates, the drawing-link queries with what the host hands out released, the texts, the
// linked object, and storing with and without the boundary.
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include "GS/memory.h"
#include "drafting_fixture.h"
#include "framework/elements/archi_placed_drawing.h"
#include "framework/library/archi_object.h"
#include "framework/model/archi_attributes.h"

using namespace Archi_frame;
using drafting::drafting_test;
using drafting::polygon;

namespace
{
// Fixture for placed drawings. Its helpers put a record into the host's store, attach a link to it
// and wrap it as the class under test, so a test can change what the host holds independently of
// the wrapper it queries.
class placed_drawing_test : public drafting_test
{
  protected:
    // A drawing on the sheet at the placement point, turned and scaled, with the boundary (when
    // given) in its memo.
    host_element place_drawing(double px, double py, double angle, double first, double second,
                               const Archi_polygon* boundary)
    {
        // Value initialisation leaves the unset fields at zero. That includes the two text source
        // fields, and with them at zero the texts are taken from the link.
        host_placed_drawing_record r{};
        r.head.type_id = HOST_TYPE_PLACED_DRAWING;
        r.placement = {px, py};
        r.angle = angle;
        r.first_scale = first;
        r.second_scale = second;
        r.has_boundary = boundary != nullptr ? 1 : 0;
        r.pen = 7;
        r.line_type = 3;
        // These texts differ from the ones in section_link, so an assertion can tell whether an
        // answer came from the record or from the link.
        std::strcpy(r.first_text, "Own first");
        std::strcpy(r.second_text, "Own second");
        return place(r, &r.boundary_counts, boundary);
    }
    // Writes straight into the host's stored entry, found by guid, so the element must already
    // have been placed. The wrapper keeps no part of the link, which is why the link may be set
    // before or after wrapping.
    void link(const host_element& drawing, const vqhost::stored_drawing_link& value)
    {
        db().find(drawing.head.guid)->drawing_link = value;
    }
    // Turns the factory's general result into an owner of the concrete type. The cast alone moves
    // no ownership, so made lets go of the element before the new unique_ptr takes it; otherwise
    // both would delete it.
    std::unique_ptr<Archi_placed_drawing> drawing_of(const host_element& full)
    {
        auto made = wrapper(full);
        auto* drawing = dynamic_cast<Archi_placed_drawing*>(made.get());
        EXPECT_NE(drawing, nullptr) << "the factory makes placed drawings for type 30";
        made.release();
        return std::unique_ptr<Archi_placed_drawing>(drawing);
    }
    static std::vector<Archi_point> vertices(const Archi_polygon& p)
    {
        std::vector<Archi_point> out;
        for (std::int32_t i = 0; i < p.vertex_count(); ++i)
            out.push_back(p.vertex(i));
        return out;
    }
    // Returned by value, so a test can alter its own copy, for example by clearing the location,
    // without affecting the others. Each field is non-zero or non-empty, which keeps real answers
    // distinct from the failure values.
    static vqhost::stored_drawing_link section_link()
    {
        vqhost::stored_drawing_link l;
        l.link_type = 1;
        l.link_guid = host_guid{0x11223344u, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
        l.location = "C:\\Projects\\Sheets\\section.pln";
        l.first_text = "Section A";
        l.second_text = "Level 1";
        l.link_value = 1;
        l.link_flag = true;
        return l;
    }
};

TEST_F(placed_drawing_test, the_boundary_comes_back_in_the_sources_coordinates)
{
    struct row
    {
        const char* what;
        double angle, first, second;
        std::vector<Archi_point> expected; // empty: no boundary
    };
    // The first vertex is the placement point itself, so it maps to the origin. The others are one
    // unit up and one unit left of it, which exposes a wrong turn direction or swapped axes.
    const Archi_polygon sheet = polygon({{10, 20}, {10, 21}, {9, 20}});
    // In the first row the offset (0, 1) turned back by a quarter turn is (1, 0), and dividing by
    // 0.01 * 1.0 gives (100, 0). In the third row the divisor is 0.5 * 0.5 = 0.25, so one unit
    // becomes 4. A zero factor would mean dividing by zero, hence the empty result.
    const std::vector<row> rows = {
        {"a quarter turn at 1:100 is turned back and 100 times larger",
         std::numbers::pi / 2,
         0.01,
         1.0,
         {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}},
        {"no turn at full size is only moved", 0.0, 1.0, 1.0, {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}}},
        {"both scale factors count", 0.0, 0.5, 0.5, {{0, 0, 0}, {0, 4, 0}, {-4, 0, 0}}},
        {"a first scale of 0 has no boundary", 0.0, 0.0, 1.0, {}},
        {"a second scale of 0 has no boundary", 0.0, 1.0, 0.0, {}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        auto drawing = drawing_of(place_drawing(10, 20, r.angle, r.first, r.second, &sheet));
        const Archi_polygon boundary = drawing->get_boundary_polygon();
        const std::vector<Archi_point> got = vertices(boundary);
        // The sizes must match before the loop indexes both vectors. For the zero-scale rows both
        // are empty and the loop does nothing.
        ASSERT_EQ(got.size(), r.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            // The tolerance is needed because pi / 2 is not exact in a double, so its cosine is a
            // tiny non-zero number. The z value takes no part in the turn and is compared exactly.
            EXPECT_NEAR(got[i].x, r.expected[i].x, 1e-9) << "vertex " << i;
            EXPECT_NEAR(got[i].y, r.expected[i].y, 1e-9) << "vertex " << i;
            EXPECT_EQ(got[i].z, 0.0);
        }
    }
}

TEST_F(placed_drawing_test, a_drawing_without_a_boundary_gives_an_empty_polygon)
{
    auto drawing = drawing_of(place_drawing(0, 0, 0, 1, 1, nullptr));
    EXPECT_FALSE(drawing->get_boundary_polygon().has_vertices());
    // A default-constructed drawing has not been placed in the host, so this covers the path
    // without an element behind the wrapper, unlike the placed one above.
    Archi_placed_drawing fresh;
    EXPECT_FALSE(fresh.get_boundary_polygon().has_vertices()) << "nothing to read for a new drawing";
}

TEST_F(placed_drawing_test, a_copy_reads_its_boundary_from_the_host_by_the_shared_guid)
{
    const Archi_polygon sheet = polygon({{0, 0}, {2, 0}, {2, 1}});
    auto drawing = drawing_of(place_drawing(0, 0, 0, 1, 1, &sheet));
    Archi_placed_drawing copy(*drawing);
    // The copy starts out not loaded, yet still yields three vertices. The boundary therefore
    // cannot have come from data copied along with the object; the guid it shares with the source
    // leads back to the host's element.
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_EQ(copy.get_boundary_polygon().vertex_count(), 3);
    EXPECT_EQ(copy.get_guid().data1, drawing->get_guid().data1);
}

TEST_F(placed_drawing_test, the_link_queries_answer_the_hosts_link_and_release_what_it_hands_out)
{
    const host_element full = place_drawing(0, 0, 0, 1, 1, nullptr);
    link(full, section_link());
    auto drawing = drawing_of(full);
    // The baselines are taken after the wrapper exists, so whatever it holds itself is already
    // counted and a later difference can come only from the queries.
    const std::int64_t pointers = vqhost::live_pointer_count();
    const std::int64_t locations = IO::live_location_count();

    EXPECT_EQ(drawing->get_link_type(), 1);
    EXPECT_EQ(drawing->get_link_guid().data1, 0x11223344u);
    EXPECT_EQ(drawing->get_link_guid().data4[7], 8);
    EXPECT_EQ(drawing->get_link_value(), 1);
    EXPECT_TRUE(drawing->get_link_flag());
    EXPECT_EQ(drawing->get_link_path(), "C:\\Projects\\Sheets\\section.pln");
    EXPECT_EQ(vqhost::live_pointer_count(), pointers) << "every answer's block is freed";
    EXPECT_EQ(IO::live_location_count(), locations) << "every answer's location is deleted";

    // Here the location is handed on to the caller instead of being deleted inside the query, so
    // the live count stays one higher until the reset below.
    std::unique_ptr<IO::Location> location = drawing->get_link_location();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(IO::live_location_count(), locations + 1) << "the caller owns the location";
    location.reset();
    // Type, guid twice, value, flag, path and location make seven. Adding another link query above
    // changes this number.
    EXPECT_EQ(calls_of("drawing_link"), 7U) << "each query asks the host again";
}

TEST_F(placed_drawing_test, a_failing_link_gives_the_failure_values_and_still_releases_the_record)
{
    const host_element full = place_drawing(0, 0, 0, 1, 1, nullptr);
    link(full, section_link());
    auto drawing = drawing_of(full);
    const std::int64_t pointers = vqhost::live_pointer_count();
    const std::int64_t locations = IO::live_location_count();
    struct row
    {
        const char* what;
        std::function<bool()> gives_failure_value;
    };
    // The lambdas delay each query until the loop has armed the failure. The two text rows expect
    // the record's own texts: when the link cannot be read, the texts fall back to those instead
    // of becoming empty.
    const std::vector<row> rows = {
        {"type", [&] { return drawing->get_link_type() == 0; }},
        {"guid",
         [&]
         {
             const host_guid guid = drawing->get_link_guid();
             return guid.data1 == 0 && guid.data4[7] == 0;
         }},
        {"value", [&] { return drawing->get_link_value() == 0; }},
        {"flag", [&] { return !drawing->get_link_flag(); }},
        {"location", [&] { return drawing->get_link_location() == nullptr; }},
        {"path", [&] { return drawing->get_link_path().empty(); }},
        {"first text", [&] { return drawing->get_first_text() == "Own first"; }},
        {"second text", [&] { return drawing->get_second_text() == "Own second"; }},
    };
    for (const row& r : rows)
    {
        // The failure is armed again for each row, since every row makes its own host call.
        // Because the record is already filled when the error comes back, a query that returned
        // early on the error would leave its blocks alive and the counts below would show it.
        SCOPED_TRACE(r.what);
        // The stand-in fills the record before it answers the failure.
        db().fail_next["drawing_link"] = HOST_ERR_GENERAL;
        EXPECT_TRUE(r.gives_failure_value());
        EXPECT_EQ(vqhost::live_pointer_count(), pointers);
        EXPECT_EQ(IO::live_location_count(), locations);
    }
    // A drawing the host no longer has.
    ASSERT_TRUE(drawing->remove());
    // No failure is armed here. The element itself is gone, and the queries must give the same
    // zero answers as for a failing call.
    EXPECT_EQ(drawing->get_link_type(), 0);
    EXPECT_EQ(drawing->get_link_guid().data1, 0U);
}

TEST_F(placed_drawing_test, a_link_without_a_file_has_no_location_and_no_path)
{
    const host_element full = place_drawing(0, 0, 0, 1, 1, nullptr);
    vqhost::stored_drawing_link l = section_link();
    // Only the location is emptied. The link type is still answered as 1 below, so a missing file
    // is not treated as a missing link.
    l.location.clear();
    link(full, l);
    auto drawing = drawing_of(full);
    EXPECT_EQ(drawing->get_link_location(), nullptr);
    EXPECT_EQ(drawing->get_link_path(), "");
    EXPECT_EQ(drawing->get_link_type(), 1);
}

TEST_F(placed_drawing_test, the_texts_come_from_the_link_unless_the_record_keeps_its_own)
{
    host_element full = place_drawing(0, 0, 0, 1, 1, nullptr);
    link(full, section_link());
    auto from_link = drawing_of(full);
    EXPECT_EQ(from_link->get_first_text(), "Section A");
    EXPECT_EQ(from_link->get_second_text(), "Level 1");

    // Edits the host's stored record in place. The new wrapper is made after the edit so that it
    // is built with the changed source fields.
    auto& own = reinterpret_cast<host_placed_drawing_record&>(db().find(full.head.guid)->record);
    own.first_text_source = HOST_DRAWING_OWN_TEXT;
    own.second_text_source = HOST_DRAWING_OWN_TEXT;
    auto keeps_own = drawing_of(full);
    // The earlier wrapper's text queries went through the link, so the log is cleared to let the
    // zero count below cover just the two own-text reads.
    db().calls.clear();
    EXPECT_EQ(keeps_own->get_first_text(), "Own first");
    EXPECT_EQ(keeps_own->get_second_text(), "Own second");
    EXPECT_EQ(calls_of("drawing_link"), 0U) << "its own texts need no host call";
}

TEST_F(placed_drawing_test, the_linked_object_is_an_object_or_nothing)
{
    host_object_record o{};
    o.head.type_id = HOST_TYPE_OBJECT;
    const host_element object = place(o);
    host_element full = place_drawing(0, 0, 0, 1, 1, nullptr);
    // A reference into the host's stored record, so each new index assigned through it is what the
    // next drawing_of call works from.
    auto& r = reinterpret_cast<host_placed_drawing_record&>(db().find(full.head.guid)->record);

    r.linked_object_index = object.head.index;
    // The temporary drawing is destroyed at the end of this statement while the result is used
    // afterwards, so the returned object must not depend on the drawing that produced it.
    std::unique_ptr<Archi_object> linked = drawing_of(full)->get_linked_object();
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->get_index(), object.head.index);

    EXPECT_TRUE(vqhost::same_guid(linked->get_guid(), object.head.guid)) << "read whole, not the index alone";

    // An index of no element, of a deleted one, or below 1 names no object.
    host_object_record gone_record{};
    gone_record.head.type_id = HOST_TYPE_OBJECT;
    const host_element gone = place(gone_record);
    // The host's delete call takes a handle to an array of element heads and a count, here one.
    // The handle remains the test's to free, which happens after the call.
    GSHandle heads = BMAllocateHandle(sizeof gone.head, ALLOCATE_CLEAR, 0);
    std::memcpy(*heads, &gone.head, sizeof gone.head);
    ASSERT_EQ(vqhost_function_table()->host_element_delete(heads, 1), NoError);
    BMKillHandle(&heads);
    // 0 and -1 are below the valid range, 999 was never handed out in this test, and the last one
    // did belong to an object until the deletion above.
    for (const std::int32_t index : {0, -1, 999, gone.head.index})
    {
        r.linked_object_index = index;
        EXPECT_EQ(drawing_of(full)->get_linked_object(), nullptr) << index;
    }
}

TEST_F(placed_drawing_test, store_of_a_drawing_with_memo_data_fails_without_a_host_call)
{
    const Archi_polygon sheet = polygon({{0, 0}, {2, 0}, {2, 1}});
    const host_element full = place_drawing(0, 0, 0, 1, 1, &sheet);
    auto drawing = drawing_of(full);
    // The pen index 12 differs from the 7 that place_drawing stores, so the host's record shows
    // whether the change has arrived.
    const Archi_pen pen = []
    {
        Archi_pen p;
        p.set_index(12);
        return p;
    }();
    drawing->set_pen(&pen);
    db().calls.clear();
    // store refuses an element that has memo data before reaching the host. The empty call log
    // proves the refusal is made locally, and the host's pen staying 7 proves nothing was written.
    EXPECT_FALSE(drawing->store(nullptr, nullptr));
    EXPECT_TRUE(db().calls.empty()) << "the boundary is never sent by store";
    EXPECT_EQ(reinterpret_cast<host_placed_drawing_record&>(db().find(full.head.guid)->record).pen, 7);

    // change_with_memo sends the record with the boundary.
    ASSERT_TRUE(drawing->change_with_memo(nullptr));
    EXPECT_EQ(reinterpret_cast<host_placed_drawing_record&>(db().find(full.head.guid)->record).pen, 12);
    // A new wrapper is used so the vertex count reflects what the host holds after the change, not
    // what the first wrapper may have kept.
    auto again = drawing_of(full);
    EXPECT_EQ(again->get_boundary_polygon().vertex_count(), 3) << "the boundary is kept";
}

TEST_F(placed_drawing_test, a_drawing_without_memo_data_is_stored_and_created_without_a_memo)
{
    auto drawing = drawing_of(place_drawing(0, 0, 0, 1, 1, nullptr));
    EXPECT_TRUE(drawing->store(nullptr, nullptr));
    Archi_placed_drawing fresh;
    // After a successful create the wrapper carries the index and guid of the new element, which
    // the lookup and the reload below rely on.
    ASSERT_TRUE(fresh.create(&plan()));
    EXPECT_NE(fresh.get_index(), 0);
    EXPECT_EQ(db().find(fresh.get_guid())->record.head.has_memo, 0);
    EXPECT_TRUE(fresh.reload());
}

TEST_F(placed_drawing_test, pens_and_line_types_are_separate_fields)
{
    auto drawing = drawing_of(place_drawing(0, 0, 0, 1, 1, nullptr));
    Archi_pen pen;
    pen.set_index(7);
    Archi_line_type line_type;
    // Both attributes carry index 7 while the record holds pen 7 and line type 3. A query reading
    // the wrong field would therefore answer true for the line type.
    line_type.set_index(7);
    EXPECT_TRUE(drawing->uses_pen(&pen));
    EXPECT_FALSE(drawing->uses_line_type(&line_type)) << "the line-type field holds 3";
    line_type.set_index(3);
    EXPECT_TRUE(drawing->uses_line_type(&line_type));
    // A pen is passed on purpose: the setter takes the index from whatever attribute it gets, so 7
    // replaces the 3 in the line-type field.
    drawing->set_line_type_1(&pen);
    EXPECT_TRUE(drawing->is_modified());
    EXPECT_EQ(drawing->get_record().line_type, 7);
}
} // namespace
