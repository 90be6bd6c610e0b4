// Worksheets and details: the polygon of their memo (loaded on demand, not copied, kept by
// reload), create and store with and without a memo, the database each owns, and the creation
// together with a marker object.
#include <string>

#include "framework/elements/archi_worksheet.h"
#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_rect.h"
#include "framework/library/archi_object.h"
#include "framework/library/lib_part_creators.h"
#include "framework/model/archi_attributes.h"
#include "host/library_parts.h"
#include "lines_fixture.h"

using namespace Archi_frame;

namespace
{
// Worksheets and details share these helpers. The tests compare three places where a polygon can
// be: the object, the memo stored in the host, and a memo held by the caller. Squares of different
// sides show which of them an answer came from.
class worksheet_test : public lines_test
{
  protected:
    static Archi_polygon square(double side)
    {
        return Archi_polygon(Archi_rect(Archi_point(0, 0), Archi_point(side, side)));
    }
    // A worksheet in the host with the polygon of a square in its memo.
    std::unique_ptr<Archi_worksheet> placed_worksheet(double side)
    {
        Archi_worksheet w;
        w.set_polygon(square(side));
        EXPECT_TRUE(w.create(&drawing));
        // The object handed out is not the one that was created but a second one, made from the
        // element's head. It has not read its polygon yet, which the tests of loading rely on.
        auto made_one = made(w.get_head());
        return std::unique_ptr<Archi_worksheet>(dynamic_cast<Archi_worksheet*>(made_one.release()));
    }
    static double side_of(Archi_polygon* polygon)
    {
        // The squares start at the origin, so the largest x equals the side. No polygon gives -1,
        // which no square can have. The pointer stays owned by the sheet and is not freed here.
        return polygon == nullptr ? -1 : polygon->bounding_rect().max.get_x();
    }
    static void dispose(host_element_memo& memo)
    {
        vqhost_function_table()->host_element_memo_dispose(&memo);
    }
    // Sums the three host calls through which a sheet can be written, so a zero means that nothing
    // was sent by any of these routes.
    std::size_t sent()
    {
        return calls_of("create") + calls_of("create_linked") + calls_of("change_parameters");
    }
};

// The refusal is checked through both entrances, create on a worksheet and store on a detail. It
// has to come before any host call, so the index stays 0 and the model stays empty.
TEST_F(worksheet_test, an_empty_polygon_is_not_created_and_nothing_is_sent)
{
    Archi_worksheet w;
    Archi_detail d;
    db().calls.clear();
    EXPECT_FALSE(w.create(&drawing));
    EXPECT_FALSE(d.store(nullptr, nullptr));
    EXPECT_EQ(sent(), 0u);
    EXPECT_EQ(w.get_index(), 0);
    EXPECT_TRUE(db().current().live().empty());
}

TEST_F(worksheet_test, a_new_worksheet_is_created_with_its_polygon_and_a_database_of_its_own)
{
    Archi_worksheet w;
    w.set_polygon(square(3));
    ASSERT_TRUE(w.create(&drawing));
    ASSERT_NE(w.get_index(), 0);
    const vqhost::element_entry& entry = *db().find(w.get_guid());
    // Each slot takes 16 bytes. Four corners and the closing point make five, and the unused slot
    // 0 makes six, so 96 bytes in all. The record's own count below is 5, because it leaves slot 0
    // out.
    EXPECT_EQ(entry.memo.slot_size(HOST_MEMO_COORDS), 6 * 16) << "four corners, the closing point, slot 0";
    EXPECT_EQ(w.get_record().polygon.coordinates, 5);
    EXPECT_EQ(w.get_record().polygon.contours, 1);

    host_database_info info{};
    w.get_database_info(info);
    EXPECT_EQ(info.type_id, HOST_DB_WORKSHEET);
    // The id in the sheet's record must lead to a database that the host really holds, not merely
    // carry a plausible number.
    const vqhost::element_database* own = db().find_database(info.database_id);
    ASSERT_NE(own, nullptr) << "the host made the worksheet's database";
    EXPECT_EQ(own->info.type_id, HOST_DB_WORKSHEET);
    EXPECT_NE(info.database_id.number, 0);

    Archi_detail d;
    d.set_polygon(square(1));
    ASSERT_TRUE(d.create(&drawing));
    host_database_info detail_info{};
    // The info is filled in through the argument and also returned, so the call can be used inside
    // an expression.
    EXPECT_EQ(d.get_database_info(detail_info).type_id, HOST_DB_DETAIL);
    EXPECT_NE(detail_info.database_id.number, info.database_id.number) << "each a fresh id";
    EXPECT_EQ(db().find_database(detail_info.database_id)->info.type_id, HOST_DB_DETAIL);
}

// The detail is built from a bare record, so the whole answer comes from its fields. The database
// type follows the kind of element, and the three parts of the id are passed on unchanged.
TEST_F(worksheet_test, the_own_database_compares_the_second_part_and_the_number)
{
    host_worksheet_record r{};
    r.head.type_id = HOST_TYPE_DETAIL;
    r.own_database = {5, 3, 41};
    Archi_detail d(full(r), &drawing, nullptr);
    host_database_info info{};
    d.get_database_info(info);
    EXPECT_EQ(info.type_id, HOST_DB_DETAIL);
    EXPECT_EQ(info.database_id.reserved, 5);
    EXPECT_EQ(info.database_id.family, 3);
    EXPECT_EQ(info.database_id.number, 41);
    EXPECT_TRUE(d.is_own_database(info));
    info.database_id.reserved = 9;
    info.type_id = HOST_DB_SECTION;
    EXPECT_TRUE(d.is_own_database(info)) << "neither the first part nor the type counts";
    info.database_id.family = 4;
    EXPECT_FALSE(d.is_own_database(info));
    // The family is put back first, so the number, 42 against 41, is the one part left that can
    // cause the refusal.
    info.database_id.family = 3;
    info.database_id.number = 42;
    EXPECT_FALSE(d.is_own_database(info));
}

// Three rules for the polygon are checked here: a copy starts without it and fetches it from the
// host when first asked, a copy of an unplaced sheet has nowhere to fetch it from, and reload
// renews the record but not a polygon already in the object.
TEST_F(worksheet_test, the_polygon_is_read_on_first_use_not_copied_and_kept_by_reload)
{
    auto w = placed_worksheet(4);
    ASSERT_NE(w, nullptr);
    Archi_worksheet copy(*w);
    db().calls.clear();
    EXPECT_EQ(side_of(copy.get_polygon()), 4) << "the copy reads the polygon from the host";
    EXPECT_EQ(calls_of("get_memo"), 1u);

    Archi_worksheet fresh;
    fresh.set_polygon(square(2));
    Archi_worksheet fresh_copy(fresh);
    EXPECT_EQ(fresh_copy.get_polygon(), nullptr) << "a copy of one not in the host has no polygon";

    // Asking for the polygon loads it before it is replaced, so the reload below meets a sheet
    // whose memo has been read.
    ASSERT_NE(w->get_polygon(), nullptr);
    w->set_polygon(square(7));
    ASSERT_TRUE(w->reload());
    // The host still holds the square of side 4, as the new one was never stored. A reload that
    // read the memo again would answer 4 and lose the unsaved change.
    EXPECT_EQ(side_of(w->get_polygon()), 7) << "reload leaves the polygon loaded before";
}

// The record's count of coordinates decides whether a memo is sent, not whether the host has one
// to read. Sending it would pair a record that counts nothing with a memo of five points.
TEST_F(worksheet_test, a_record_without_coordinates_goes_without_a_memo)
{
    // In the host, with a memo, but its record counts no coordinates: the memo that can be read
    // from the host is not sent with it.
    host_worksheet_record r{};
    r.head.type_id = HOST_TYPE_WORKSHEET;
    host_element record = full(r);
    vqhost::stored_memo memo;
    memo.slots[HOST_MEMO_COORDS] = std::string(5 * 16, '\0');
    // The memo has to be non-empty so that there is something that could wrongly be sent; the
    // coordinates themselves are not looked at.
    db().place(record, memo);
    Archi_worksheet w(record, &drawing, nullptr);
    ASSERT_TRUE(w.create(&drawing));
    EXPECT_FALSE(vqhost::same_guid(w.get_guid(), record.head.guid)) << "created anew";
    EXPECT_TRUE(db().find(w.get_guid())->memo.empty());

    // The second sheet starts from the record the host now holds, which has no memo. Storing it
    // must still write the record, in one call.
    Archi_worksheet again(full(stored<host_worksheet_record>(w.get_guid())), &drawing, nullptr);
    db().calls.clear();
    ASSERT_TRUE(again.store(nullptr, nullptr));
    EXPECT_EQ(calls_of("change_parameters"), 1u);
}

// A memo passed to store is used for the write but stays with the caller, who frees it afterwards.
// If store freed it too, the same handles would be disposed of twice.
TEST_F(worksheet_test, a_memo_given_to_store_stays_the_callers)
{
    auto w = placed_worksheet(2);
    Archi_worksheet source;
    source.set_polygon(square(6));
    host_element_memo memo{};
    ASSERT_TRUE(source.write_to_host_memo(memo));
    ASSERT_TRUE(w->store(nullptr, &memo));
    EXPECT_NE(memo.handles[HOST_MEMO_COORDS], nullptr) << "not disposed by the store";
    EXPECT_EQ(db().find(w->get_guid())->memo.slots[HOST_MEMO_COORDS]->size(), 6u * 16);
    dispose(memo);
}

// The setters keep just the index of the attribute in the record and mark the sheet as modified.
// The host sees the change after store, which also clears the mark.
TEST_F(worksheet_test, pens_line_type_and_the_base_answers)
{
    auto w = placed_worksheet(2);
    Archi_pen pen;
    pen.set_index(4);
    Archi_line_type type;
    type.set_index(2);
    w->set_pen_1(&pen);
    w->set_line_type_1(&type);
    EXPECT_TRUE(w->uses_pen(&pen));
    EXPECT_TRUE(w->uses_attribute(&type));
    EXPECT_EQ(w->get_record().pen, 4);
    EXPECT_EQ(w->get_record().line_type, 2);
    EXPECT_TRUE(w->is_modified());
    ASSERT_TRUE(w->store(nullptr, nullptr));
    EXPECT_EQ(stored<host_worksheet_record>(w->get_guid()).pen, 4);
    EXPECT_FALSE(w->is_modified());

    double value = 5;
    // A sheet has no length or width to give, and a refusal must leave the caller's value of 5
    // alone. The collection form of get_polygon refuses as well, although this sheet has a polygon
    // that the form without arguments returns.
    EXPECT_FALSE(w->get_length(value));
    EXPECT_FALSE(w->get_width(value));
    EXPECT_EQ(value, 5);
    Archi_poly_collection polygons;
    EXPECT_FALSE(w->get_polygon(polygons));
    EXPECT_EQ(w->get_short_string(), "");
}

// Adds a library part that can serve as a marker. The table of subtype ids is shared by the whole
// program, so it is cleared before and after each test; otherwise ids found for one test's library
// would be used with the next one's.
class marker_test : public worksheet_test
{
  protected:
    void SetUp() override
    {
        worksheet_test::SetUp();
        lib_part_subtype_ids() = {};
        vqhost::library_part marker;
        marker.name = u"Worksheet Marker";
        marker.own_id = "{00000007-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";
        // The part needs at least one parameter, so that a marker made from it has a parameter
        // memo whose arrival can be checked.
        marker.parameters = {vqhost::stored_parameter::number("marker_size", HOST_PARAM_TYPE_LENGTH, 2.5)};
        marker_index = vqhost::model().library.add(marker);
        // Counted last, so handles taken while setting up are not mistaken for leaks of the test
        // itself.
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        lib_part_subtype_ids() = {};
        worksheet_test::TearDown();
    }
    std::unique_ptr<Archi_object> new_marker()
    {
        std::unique_ptr<Archi_element> made_one(create_libpart_definition(marker_index, 0, 0));
        auto* object = Archi_object::as_object(made_one.get());
        EXPECT_NE(object, nullptr);
        // Both pointers name the same object, so the first owner has to let go before the second
        // takes over; otherwise it would be deleted twice.
        made_one.release();
        return std::unique_ptr<Archi_object>(object);
    }
    std::int32_t marker_index = 0;
};

// One marker object serves both rounds. It acts as a pattern: each call puts a new marker element
// into the host and links the new sheet to it.
TEST_F(marker_test, the_marker_makes_two_elements)
{
    auto marker = new_marker();
    for (bool detail : {false, true})
    {
        SCOPED_TRACE(detail ? "detail" : "worksheet");
        std::unique_ptr<Archi_view_sheet> sheet;
        if (detail)
            sheet = std::make_unique<Archi_detail>();
        else
            sheet = std::make_unique<Archi_worksheet>();
        sheet->set_polygon(square(3));
        ASSERT_TRUE(sheet->create_with_marker(&drawing, *marker));
        const vqhost::element_entry& made_sheet = *db().find(sheet->get_guid());
        ASSERT_EQ(made_sheet.links.size(), 1u) << "linked to its marker";
        const vqhost::element_entry* made_marker = db().find(made_sheet.links.front());
        ASSERT_NE(made_marker, nullptr);
        EXPECT_EQ(made_marker->record.head.type_id, HOST_TYPE_OBJECT);
        EXPECT_EQ(reinterpret_cast<const host_object_record&>(made_marker->record).library_index,
                  marker_index);
        EXPECT_GT(made_marker->memo.slot_size(HOST_MEMO_PARAMS), 0) << "the marker's parameters";
        EXPECT_FALSE(made_sheet.memo.empty()) << "the sheet's polygon";
        host_database_info info{};
        EXPECT_NE(db().find_database(sheet->get_database_info(info).database_id), nullptr);
    }
    // Two rounds with a sheet and a marker each give four elements, so no call left an extra one
    // behind.
    EXPECT_EQ(db().current().live().size(), 4u);
    // The teardown's handle count shows that both memo copies were freed.
}

// A sheet already in the host is not changed in place: a new element with a new guid takes over
// and the old one goes. What other elements and users attached to the old one has to be moved
// across, or it would vanish with it.
TEST_F(marker_test, a_sheet_replaced_with_a_marker_keeps_its_labels_links_and_notes)
{
    auto marker = new_marker();
    for (bool detail : {false, true})
    {
        SCOPED_TRACE(detail ? "detail" : "worksheet");
        auto sheet = detail ? std::unique_ptr<Archi_view_sheet>(std::make_unique<Archi_detail>())
                            : std::unique_ptr<Archi_view_sheet>(std::make_unique<Archi_worksheet>());
        sheet->set_polygon(square(3));
        ASSERT_TRUE(sheet->create(&drawing));
        const host_guid old_guid = sheet->get_guid();
        db().find(old_guid)->user_data = vqhost::stored_user_data{2, 0x5757, 0, "notes"};
        // A label linked both ways, as placing one links it.
        host_element label{};
        label.head.type_id = HOST_TYPE_LABEL;
        db().place(label);
        // A link has a direction, from the first guid to the second, so a two-way link takes two
        // calls. Both ends must be carried over: the sheet's link to the label and the label's
        // link back.
        ASSERT_EQ(host().host_element_link(&old_guid, &label.head.guid), NoError);
        ASSERT_EQ(host().host_element_link(&label.head.guid, &old_guid), NoError);

        ASSERT_TRUE(sheet->create_with_marker(&drawing, *marker));
        const host_guid made_guid = sheet->get_guid();
        ASSERT_FALSE(vqhost::same_guid(made_guid, old_guid)) << "replaced by a new element";
        EXPECT_EQ(db().find(old_guid), nullptr);
        const vqhost::element_entry& made_sheet = *db().find(made_guid);
        ASSERT_TRUE(made_sheet.user_data.has_value());
        EXPECT_EQ(made_sheet.user_data->bytes, "notes");

        host_guid_list links;
        ASSERT_EQ(host().host_element_get_links(&made_guid, &links), NoError);
        ASSERT_EQ(links.guids.size(), 2u) << "its new marker and its label";
        EXPECT_EQ(db().find(links.guids[0])->record.head.type_id, HOST_TYPE_OBJECT);
        EXPECT_TRUE(vqhost::same_guid(links.guids[1], label.head.guid));
        host_guid_list back;
        ASSERT_EQ(host().host_element_get_links(&label.head.guid, &back), NoError);
        // One link means that the label's old one was replaced and not added to; a second would
        // still point at the deleted sheet.
        ASSERT_EQ(back.guids.size(), 1u);
        EXPECT_TRUE(vqhost::same_guid(back.guids[0], made_guid)) << "the label points at the new sheet";
    }
}

// The old sheet may go only after its links have been read and carried to the new one. Each round
// makes one of these steps fail once, and everything made so far must then be taken back.
TEST_F(marker_test, links_that_cannot_be_read_or_carried_keep_the_sheet_it_would_replace)
{
    auto marker = new_marker();
    for (const char* step : {"get_links", "link"})
    {
        SCOPED_TRACE(step);
        Archi_worksheet sheet;
        sheet.set_polygon(square(3));
        ASSERT_TRUE(sheet.create(&drawing));
        const host_guid old_guid = sheet.get_guid();
        host_element label{};
        label.head.type_id = HOST_TYPE_LABEL;
        db().place(label);
        // Without this link there would be nothing to carry over from the old sheet.
        ASSERT_EQ(host().host_element_link(&old_guid, &label.head.guid), NoError);
        // Taken anew in each round, because the sheet and label of the round before are still in
        // the model.
        const std::size_t live_before = db().current().live().size();
        db().fail_next[step] = HOST_ERR_REFUSED;
        EXPECT_FALSE(sheet.create_with_marker(&drawing, *marker));
        // The object has to name the surviving element again, since later calls on it go by its
        // guid.
        EXPECT_TRUE(vqhost::same_guid(sheet.get_guid(), old_guid));
        EXPECT_NE(db().find(old_guid), nullptr) << "the old sheet is still there";
        EXPECT_EQ(db().current().live().size(), live_before) << "nothing new is left behind";
    }
}

// The marker must not be made on its own when the sheet is refused. The calls are cleared after
// the marker object is built, so whatever that took does not count.
TEST_F(marker_test, without_a_polygon_nothing_is_sent)
{
    auto marker = new_marker();
    Archi_worksheet w;
    db().calls.clear();
    EXPECT_FALSE(w.create_with_marker(&drawing, *marker));
    EXPECT_EQ(sent(), 0u);
}
} // namespace
