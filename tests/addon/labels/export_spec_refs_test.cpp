// The export of the specification references of the notes the layouts' labels show, collected as
// the add-on collects them (through the schedule task, over every layout): the exact bytes of the
// file, the order of the references, the answers when there are none, when the dialog is
// cancelled and when the file cannot be written.
#include <string>
#include <vector>

#include "FTM/ftm_control.h"
#include "IO/location.h"
#include "addon/labels/export_spec_refs.h"
#include "addon/labels/schedule_notes.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/core/task_event.h"
#include "host/api_attributes.h"
#include "labels_fixture.h"

namespace
{
class export_spec_refs_test : public labels_test
{
  protected:
    void SetUp() override
    {
        labels_test::SetUp();
        vqhost::ftm_reset();
        put_folder("C:\\Out");
    }
    void TearDown() override
    {
        vqhost::ftm_reset();
        labels_test::TearDown();
    }

    // A layout with labels showing these notes; the floor plan is current again afterwards.
    void layout_showing(std::int32_t number, const std::vector<note_record>& notes, std::int16_t layer = 1)
    {
        vqhost::element_database& layout =
            vqhost::elements().add_database(HOST_DB_LAYOUT, 5, number, "Layout");
        const host_database_info plan = vqhost::model().current_database;
        vqhost::model().current_database = layout.info;
        place_label_showing(notes, placement(0, 0, layer));
        vqhost::model().current_database = plan;
    }

    // The windows opened while the task ran: one progress window for each layout read.
    static std::size_t progress_windows_opened()
    {
        std::size_t opened = 0;
        for (const vqhost::dg_dialog_record& r : vqhost::dg_dialog_log())
            opened += r.moment == "opened" && r.title == "Updating Schedule" ? 1 : 0;
        return opened;
    }

    // Picks "Export Specification References" (item 14 of the add-on's submenu).
    bool pick(export_spec_refs& task)
    {
        host_menu_params params{};
        params.menu_res_id = 32401;
        params.item_index = export_spec_refs::menu_item;
        Archi_frame::menu_event event(&params);
        return task.on_menu_command(event);
    }

    notes_context holder;
    schedule_notes schedules{&holder};
    export_spec_refs task{&schedules};
};

TEST_F(export_spec_refs_test, the_file_holds_each_reference_once_in_byte_order)
{
    layout_showing(1, {label_note(u"Doors", u"D1", u"", u"B2"), label_note(u"Doors", u"D2", u"", u"A10")});
    // Another layout: a reference met again, one that begins another, a note without reference; a
    // label on a locked layer does not count on a layout.
    layout_showing(2, {label_note(u"Walls", u"W1", u"", u"A2"), label_note(u"Walls", u"W2", u"", u"A10"),
                       label_note(u"Walls", u"W3", u"", u"A1"), label_note(u"Walls", u"W4", u"", u"A1 rev"),
                       label_note(u"Walls", u"W5")});
    const std::int16_t locked = vqhost::model().attributes.add_layer("Locked", HOST_LAYER_LOCKED);
    layout_showing(3, {label_note(u"Roofs", u"R1", u"", u"ZZ")}, locked);

    vqhost::dg_push_file_dialog_answer("C:\\Out\\refs.txt");
    EXPECT_TRUE(pick(task));
    EXPECT_EQ(file_bytes("C:\\Out\\refs.txt"), "A1\r\nA1 rev\r\nA10\r\nA2\r\nB2\r\n");
    ASSERT_EQ(vqhost::dg_file_dialog_log().size(), 1u);
    const vqhost::dg_file_dialog_record& dialog = vqhost::dg_file_dialog_log()[0];
    ASSERT_EQ(dialog.filters.size(), 1u);
    EXPECT_EQ(dialog.filters[0].description, "Text Files");
    EXPECT_EQ(dialog.filters[0].extension, "txt");
    // The one text file type, in the group "Text Files" of its own manager, takes any file.
    const vqhost::ftm_type_record* type = vqhost::ftm_find_type(dialog.filters[0].type_id);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->manager, "Specification References");
    EXPECT_EQ(type->type.GetTypeCode(), 0x54455854u); // 'TEXT'
    ASSERT_EQ(vqhost::ftm_groups().size(), 1u);
    EXPECT_EQ(vqhost::ftm_groups()[0].name, "Text Files");
    EXPECT_EQ(type->group, vqhost::ftm_groups()[0].id);
    put_file("C:\\Out\\notes.xml", "<?xml version=\"1.0\"?>\n<Notes>\n");
    put_file("C:\\Out\\picture.bin", std::string("\x89PNG\0\1", 6));
    for (const char* other : {"C:\\Out\\notes.xml", "C:\\Out\\picture.bin"})
        EXPECT_TRUE(vqhost::ftm_type_recognises(type->id, IO::Location(other))) << other;
    EXPECT_TRUE(vqhost::dg_alert_log().empty());
    EXPECT_EQ(vqhost::model().front_window.type_id, HOST_DB_LAYOUT) << "the last layout stays in front";
    EXPECT_EQ(progress_windows_opened(), 3u) << "each layout read in its own progress window";
    EXPECT_TRUE(vqhost::dg_open_dialogs().empty());

    host_menu_params other{};
    other.menu_res_id = 32401;
    other.item_index = 13;
    Archi_frame::menu_event event(&other);
    EXPECT_FALSE(task.on_menu_command(event));
}

TEST_F(export_spec_refs_test, the_references_are_narrow_texts_ordered_by_unsigned_bytes)
{
    notes_list notes(1);
    for (const char16_t* ref : {u"B2", u"A10", u"A2", u"\u00e9t\u00e9", u"A10", u"z"})
        notes.add(label_note(u"C", std::u16string(u"K") + ref, u"", ref));
    const export_spec_refs::reference_set refs = export_spec_refs::collect_references(notes);
    // \xE9 (the code page's e acute) sorts after every ASCII byte.
    EXPECT_EQ(export_spec_refs::references_text(refs), "A10\r\nA2\r\nB2\r\nz\r\n\xE9t\xE9\r\n");
}

TEST_F(export_spec_refs_test, no_references_cancel_and_a_failed_write_are_each_told_apart)
{
    layout_showing(1, {label_note(u"Doors", u"D1")});
    EXPECT_TRUE(pick(task));
    ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
    EXPECT_EQ(vqhost::dg_alert_log()[0].title, "Information");
    EXPECT_EQ(vqhost::dg_alert_log()[0].large_text,
              "No Specification References were found in this project.");
    EXPECT_TRUE(vqhost::dg_file_dialog_log().empty()) << "no dialog without references";

    export_spec_refs::reference_set refs;
    refs.insert("R1");
    vqhost::dg_push_file_dialog_cancel();
    EXPECT_FALSE(task.write_references_file(refs));

    // A file that cannot be written: the user is told, and no file is left.
    vqhost::dg_push_file_dialog_answer("C:\\Missing\\refs.txt");
    EXPECT_FALSE(task.write_references_file(refs));
    ASSERT_EQ(vqhost::dg_alert_log().size(), 2u);
    EXPECT_NE(vqhost::dg_alert_log()[1].large_text.find("C:\\Missing\\refs.txt"), std::string::npos);
    EXPECT_FALSE(on_disk("C:\\Missing\\refs.txt"));
}
} // namespace
