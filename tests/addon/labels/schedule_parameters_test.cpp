// The table a notes schedule object receives from a notes list: eight columns a row, the long
// description in four pieces of 250 units, the duplicate marks, and an empty table.
#include <memory>
#include <string>
#include <vector>

#include "addon/labels/schedule_parameters.h"
#include "addon/notes/notes_list.h"
#include "framework/app/project_context.h"
#include "framework/core/archi_exception.h"
#include "framework/library/archi_object.h"
#include "framework/model/archi_drawing.h"
#include "labels_fixture.h"

namespace
{
// Checks how a notes list becomes the parameter table of a placed library object. The fixture
// places a schedule whose arrays already hold old values, loads it through a plan of the first
// project and hands back the element; memo_of() then views that same element as the parameter memo
// the writer fills. The tests give the notes list away by unique_ptr and read the cells back by
// row and column, both counted from 0. As the text cells start out with old contents, one that the
// writer skips fails the comparison.
class schedule_parameters_test : public labels_test
{
  protected:
    // A placed schedule whose first row still holds what it listed before.
    std::unique_ptr<Archi_frame::Archi_element> schedule(bool with_duplicate_column = true)
    {
        // A copy, so changing the arrays below leaves the part's own definition alone.
        std::vector<vqhost::stored_parameter> params = vqhost::quillmark_schedule_part().parameters;
        for (vqhost::stored_parameter& p : params)
            if (p.name == "all_keys_desc")
                p = vqhost::stored_parameter::text_array("all_keys_desc", 1, 8,
                                                         std::vector<std::u16string>(8, u"OLD"));
            else if (p.name == "all_keys_duplicate")
                p = vqhost::stored_parameter::number_array("all_keys_duplicate", HOST_PARAM_TYPE_BOOLEAN, 1,
                                                           1, {1});
        // Removes the parameter itself, not just its value, so the stored memo has no entry of
        // that name.
        if (!with_duplicate_column)
            std::erase_if(params,
                          [](const vqhost::stored_parameter& p) { return p.name == "all_keys_duplicate"; });
        const vqhost::stored_memo stored = parameters_memo(params);
        host_element record{};
        // The object's fields are filled through a view of the same storage that place() receives
        // as a generic record.
        auto& o = reinterpret_cast<host_object_record&>(record);
        o.head.type_id = HOST_TYPE_OBJECT;
        o.head.has_memo = 1;
        o.library_index = part_index(vqhost::quillmark_schedule_name);
        // The GUID is never set in this function, so it is read for the lookup only after place()
        // has had the record.
        vqhost::elements().place(record, stored);
        Archi_frame::Archi_plan* plan = Archi_frame::the_application().get_project(0)->get_plan(0, false);
        std::unique_ptr<Archi_frame::Archi_element> element(
            plan->make_element_by_guid(record.head.guid, HOST_TYPE_OBJECT));
        // The reference cast throws std::bad_cast for an element of another kind. A failed load is
        // only recorded, and the element is still returned.
        EXPECT_TRUE(dynamic_cast<Archi_frame::Archi_object&>(*element).ensure_loaded());
        return element;
    }
    // The memo is part of the element, so the reference is good only while the caller keeps the
    // pointer from schedule().
    static Archi_frame::Archi_parameter_memo& memo_of(Archi_frame::Archi_element& e)
    {
        return dynamic_cast<Archi_frame::Archi_parameter_memo&>(e);
    }
};

// The wall is added first but expected in row 1, behind the door. The door's 300 units split into
// 250 and 50 and leave columns 4 and 5 empty; the wall's 1001 units fill all four pieces, 4 x 250
// = 1000.
TEST_F(schedule_parameters_test, each_note_fills_one_row_in_the_lists_order)
{
    auto element = schedule();
    Archi_frame::Archi_parameter_memo& s = memo_of(*element);
    auto notes = std::make_unique<notes_list>(1);
    note_record a = label_note(u"Walls", u"W1", u"Wall", u"R1", u"", std::u16string(1001, u'w'));
    note_record b = label_note(u"Doors", u"D1", u"Door", u"R2", u"",
                               std::u16string(250, u'a') + std::u16string(50, u'b'));
    b.source = 1; // met with other contents
    notes->add(a);
    notes->add(b);
    schedule_parameters::write_schedule_parameters(s, std::move(notes));
    EXPECT_TRUE(s.get_boolean("data_from_labels"));
    ASSERT_EQ(s.get_dim1("all_keys_desc"), 2);
    ASSERT_EQ(s.get_dim2("all_keys_desc"), 8);
    const std::vector<std::u16string> door = {
        u"D1", u"Door", std::u16string(250, u'a'), std::u16string(50, u'b'), u"", u"", u"R2", u"Doors"};
    for (std::int32_t c = 0; c < 8; ++c)
        EXPECT_EQ(s.get_string("all_keys_desc", 0, c), door[static_cast<std::size_t>(c)]) << c;
    for (std::int32_t c = 2; c <= 5; ++c)
        EXPECT_EQ(s.get_string("all_keys_desc", 1, c), std::u16string(250, u'w'))
            << "the 1001st unit is lost";
    // The mark follows the note, not the order of adding: the door, with source 1, now lies in row
    // 0.
    EXPECT_TRUE(s.get_boolean("all_keys_duplicate", 0, 0));
    EXPECT_FALSE(s.get_boolean("all_keys_duplicate", 1, 0));
}

// Without notes the table keeps one blank row instead of none, and both the OLD texts and the mark
// of 1 have to go.
TEST_F(schedule_parameters_test, an_emptied_schedule_keeps_nothing_of_what_it_listed)
{
    auto element = schedule();
    Archi_frame::Archi_parameter_memo& s = memo_of(*element);
    schedule_parameters::write_schedule_parameters(s, std::make_unique<notes_list>(1));
    EXPECT_TRUE(s.get_boolean("data_from_labels"));
    EXPECT_EQ(s.get_dim1("all_keys_desc"), 1);
    EXPECT_EQ(s.get_dim2("all_keys_desc"), 8);
    EXPECT_EQ(s.get_dim1("all_keys_duplicate"), 1);
    for (std::int32_t c = 0; c < 8; ++c)
        EXPECT_EQ(s.get_string("all_keys_desc", 0, c), u"") << c;
    EXPECT_FALSE(s.get_boolean("all_keys_duplicate", 0, 0));

    auto other = schedule(false);
    // Even an empty list needs the column: the writer throws instead of leaving the marks out.
    EXPECT_THROW(
        schedule_parameters::write_schedule_parameters(memo_of(*other), std::make_unique<notes_list>(1)),
        Archi_frame::Archi_exception)
        << "a part without the duplicate column";
}
} // namespace
