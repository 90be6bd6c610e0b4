// Labels of section elements, which the host does not link: placed with the owner GUID of the model
// element behind the section element and found again by it; a note applied to a section element
// goes to that model element. Notes reached through the attributes of building elements.
#include "labels_session.h"

namespace
{
// Runs the add-on against a simulated host and checks which labels exist afterwards and which keys
// they show. The fixture opens a project with three notes and adds a section database. The first
// three tests place objects with notes, section elements that carry the object's GUID as parent,
// and labels whose user data holds an owner GUID. Placing and reading depend on the host's current
// database, front window and selection, so a test sets these before it runs a command or fires an
// event. The last two tests leave the section aside and cover labels requested by an element's own
// notes and notes inherited from attributes.
class section_labels_session : public labels_session
{
  protected:
    void SetUp() override
    {
        labels_session::SetUp();
        open_with_notes(three_notes());
        // Only the info is kept: assigning it to current_database or front_window is how a test
        // switches to the section.
        section = vqhost::elements().add_database(HOST_DB_SECTION, 2, 1, "Section A").info;
    }
    // A section element in the section database cut from the floor-plan element.
    host_element_head section_element_of(const host_element_head& parent)
    {
        // Stays switched after the return. Labels placed next therefore land in the section, and a
        // test that goes on in the floor plan has to switch back itself.
        host().current_database = section;
        host_element record{};
        auto& s = reinterpret_cast<host_section_element_record&>(record);
        s.head.type_id = HOST_TYPE_SECTION_ELEMENT;
        s.parent_type = parent.type_id;
        s.parent_guid = parent.guid;
        vqhost::elements().place(record);
        return record.head;
    }
    // A notes label in the current database showing the rows, owned by `owner`.
    host_element_head owned_label(const host_guid& owner, const std::vector<std::u16string>& keys)
    {
        const auto n = static_cast<std::int32_t>(keys.size());
        // Each array has one row per key: two keys give Keys, Guids and key_on of 2 by 1, with
        // every row switched on.
        const host_element_head l = place_notes_label(
            label_part,
            {vqhost::stored_parameter::text("viewType", u"All Keys"),
             vqhost::stored_parameter::text_array("Keys", n, 1, keys),
             vqhost::stored_parameter::text_array("Guids", n, 1, std::vector<std::u16string>(keys.size())),
             vqhost::stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, n, 1,
                                                    std::vector<double>(keys.size(), 1))});
        // The owner is stored as the 16 raw bytes of the GUID, not as text. The explicit length
        // matters because a zero byte inside the GUID would otherwise end the string early.
        vqhost::elements().find(l.guid)->user_data =
            vqhost::stored_user_data{2, 0x5757, 0, std::string(reinterpret_cast<const char*>(&owner), 16)};
        return l;
    }
    std::vector<std::u16string> keys_of(const host_element_head& label)
    {
        const vqhost::element_entry* e = vqhost::elements().find(label.guid);
        // A missing or deleted label gives an empty list, so comparing it with the expected keys
        // fails cleanly instead of reading through a null entry.
        if (e == nullptr || e->deleted)
            return {};
        const std::vector<vqhost::stored_parameter> p = params_of(e);
        return param(p, "Keys").strings;
    }
    // Reports one element event. The tests frame events of kind 3 between -1 and -2 and expect the
    // label work to be done after -2.
    GSErrCode notify(const host_element_head& head, std::int32_t event)
    {
        host_element_notify n{};
        n.notification_id = event;
        n.head = head;
        return host().fire_element_observer(n);
    }
    static constexpr std::int32_t section_neig = 61;
    host_database_info section{};
};

TEST_F(section_labels_session, a_section_element_is_labelled_by_owner_guid_and_its_labels_found_again)
{
    const host_element_head desk = object_with_notes({"D2", "W1"});
    const host_element_head cut = section_element_of(desk);
    host().front_window = section;
    select({cut});
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Single Label Mode"), NoError);
    ASSERT_EQ(attach(), NoError);
    const std::vector<const vqhost::element_entry*> placed = labels();
    ASSERT_EQ(placed.size(), 1u) << "placed in the section, with the notes of the desk";
    ASSERT_TRUE(placed[0]->user_data.has_value());
    EXPECT_EQ(placed[0]->user_data->version, 2);
    // The owner is the desk, not the selected section element, which is what lets a later run find
    // the label from any cut of the same desk.
    EXPECT_EQ(placed[0]->user_data->bytes, std::string(reinterpret_cast<const char*>(&desk.guid), 16));
    EXPECT_EQ(host().current_database.database_id.number, section.database_id.number);

    // The next run finds that label by its owner GUID and asks about it.
    vqhost::dg_push_alert_answer(2);
    // The answer is queued beforehand because the alert opens and is answered inside attach.
    ASSERT_EQ(attach(), NoError);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].title, "Existing Notes");
    EXPECT_EQ(labels().size(), 1u) << "the old one removed, a new one placed";
}

TEST_F(section_labels_session,
       a_change_in_a_section_window_updates_the_labels_of_the_selected_section_elements)
{
    const host_element_head desk = object_with_notes({"D2"});
    const host_element_head chair = object_with_notes({"D2"}, 10, 2);
    const host_element_head desk_cut = section_element_of(desk);
    // Placed but its head is dropped: the chair's cut exists in the section and stays out of the
    // selection.
    section_element_of(chair);
    const host_element_head desk_label = owned_label(desk.guid, {u"D2"});
    const host_element_head chair_label = owned_label(chair.guid, {u"D2"});
    host().front_window = section;
    host().neig_types[section_neig] = HOST_TYPE_SECTION_ELEMENT;
    host_neig picked = vqhost::neig_of(desk_cut);
    picked.neig_id = section_neig;
    vqhost::elements().selection = {picked};
    ASSERT_EQ(host().fire_selection_change(picked), NoError);

    // Both objects gain W1 in the floor plan; the batch is reported while the section is in front.
    for (const host_element_head& o : {desk, chair})
    {
        host().current_database = vqhost::elements().databases[0].info;
        // An entry is 37 bytes, the key padded with zeros, so the appended W1 starts exactly where
        // the D2 entry ends.
        std::string entry = "W1";
        entry.resize(37, '\0');
        vqhost::elements().find(o.guid)->user_data->bytes += entry;
    }
    host().current_database = vqhost::elements().databases[0].info;
    ASSERT_EQ(notify(desk, -1), NoError);
    ASSERT_EQ(notify(desk, 3), NoError);
    ASSERT_EQ(notify(chair, 3), NoError);
    // The section becomes current before the batch ends, so the labels are updated in another
    // database than the one in which the objects changed.
    host().current_database = section;
    ASSERT_EQ(notify(desk, -2), NoError);
    EXPECT_EQ(keys_of(desk_label), (std::vector<std::u16string>{u"D2", u"W1"}));
    EXPECT_EQ(keys_of(chair_label), std::vector<std::u16string>{u"D2"})
        << "its section element was not selected";
    EXPECT_TRUE(host().errors.empty());
}

TEST_F(section_labels_session, bringing_a_section_to_the_front_refreshes_the_labels_owned_by_model_elements)
{
    const host_element_head desk = object_with_notes({"D2", "W1"});
    section_element_of(desk);
    const host_element_head stale = owned_label(desk.guid, {u"D2"});
    // Has the same owner as the stale label, so only its row can tell the two apart.
    const host_element_head own_note = owned_label(desk.guid, {u""});
    const host_element_head free_label = owned_label(host_guid{}, {u"X9"});
    host().front_window = section;
    ASSERT_EQ(project_event(0x80000), NoError);
    EXPECT_EQ(keys_of(stale), (std::vector<std::u16string>{u"D2", u"W1"}));
    EXPECT_EQ(keys_of(own_note), std::vector<std::u16string>{u""}) << "a label of its own note is left alone";
    EXPECT_EQ(keys_of(free_label), std::vector<std::u16string>{u"X9"}) << "a label without owner too";
    EXPECT_EQ(undo_titles(), std::vector<std::string>{"Update Labels"});
    EXPECT_EQ(host().current_database.database_id.number, section.database_id.number);

    // The floor plan in front touches no label.
    host().current_database = vqhost::elements().databases[0].info;
    ASSERT_EQ(project_event(0x80000), NoError);
    // Titles add up over the test: the count stays at the one from the section run because the
    // second event opens no undo step.
    EXPECT_EQ(undo_titles().size(), 1u);
}

TEST_F(section_labels_session, an_element_whose_notes_ask_for_labels_gets_them_at_the_end_of_the_batch)
{
    const host_element_head desk = object_with_notes({"D2", "W1"});
    vqhost::elements().find(desk.guid)->user_data->bytes += '\x01'; // the tools' notes page's trailing byte
    // In this mode the two notes of the desk are expected on one label, hence the count of 1
    // below.
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Single Label Mode"), NoError);
    ASSERT_EQ(notify(desk, -1), NoError);
    ASSERT_EQ(notify(desk, 3), NoError);
    EXPECT_TRUE(labels().empty()) << "placed when the batch ends";
    ASSERT_EQ(notify(desk, -2), NoError);
    ASSERT_EQ(labels().size(), 1u);
    // Two entries of 37 bytes make 74; with the extra byte the data was 75 long before the batch.
    EXPECT_EQ(vqhost::elements().find(desk.guid)->user_data->bytes.size(), 74u)
        << "the trailing byte is gone";
}

TEST_F(section_labels_session, notes_reach_a_slab_through_its_composite_and_materials)
{
    const std::int16_t build_up = host().attributes.add_composite("Floor build-up", {{0.2, true}});
    const std::int16_t tiles = host().attributes.add_material("Tiles", 1, 1, 1);
    // An entry holds either a GUID as text or a key. The GUID's 36 characters and one zero fill 37
    // bytes, as W1 and 35 zeros do below.
    host().attributes.find(HOST_ATTR_COMPOSITE, build_up)->user_data =
        vqhost::stored_user_data{2, 0x5757, 0, std::string(d1_guid) + std::string(1, '\0')};
    host().attributes.find(HOST_ATTR_MATERIAL, tiles)->user_data =
        vqhost::stored_user_data{2, 0x5757, 0, "W1" + std::string(35, '\0')};
    host_element record{};
    auto& slab = reinterpret_cast<host_slab_record&>(record);
    slab.head.type_id = HOST_TYPE_SLAB;
    // The sign selects the attribute kind: composite 3 would be stored as -3. Negation yields an
    // int, hence the cast.
    slab.fill_or_composite = static_cast<std::int16_t>(-build_up);
    slab.material_1 = tiles;
    vqhost::elements().place(record);
    select({record.head});
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Single Label Mode"), NoError);
    ASSERT_EQ(attach(), NoError);
    const std::vector<const vqhost::element_entry*> placed = labels();
    ASSERT_EQ(placed.size(), 1u);
    const std::vector<vqhost::stored_parameter> p = params_of(placed[0]);
    // The slab has no user data of its own, so D1 can only come from the composite and W1 from the
    // material.
    EXPECT_EQ(param(p, "Keys").strings, (std::vector<std::u16string>{u"D1", u"W1"}));
}
} // namespace
