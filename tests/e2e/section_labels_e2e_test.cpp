// Labels of section elements, which the host does not link: placed with the owner GUID of the model
// element behind the section element and found again by it; a note applied to a section element
// goes to that model element. Notes reached through the attributes of building elements.
#include "labels_session.h"

namespace
{
class section_labels_session : public labels_session
{
  protected:
    void SetUp() override
    {
        labels_session::SetUp();
        open_with_notes(three_notes());
        section = vqhost::elements().add_database(HOST_DB_SECTION, 2, 1, "Section A").info;
    }
    // A section element in the section database cut from the floor-plan element.
    host_element_head section_element_of(const host_element_head& parent)
    {
        host().current_database = section;
        host_element record{};
        auto& s = reinterpret_cast<host_section_element_record&>(record);
        s.head.type_id = HOST_TYPE_SECTION_ELEMENT;
        s.parent_type = parent.type_id;
        s.parent_guid = parent.guid;
        vqhost::elements().place(record);
        return record.head;
    }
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
    EXPECT_EQ(placed[0]->user_data->bytes, std::string(reinterpret_cast<const char*>(&desk.guid), 16));
    EXPECT_EQ(host().current_database.database_id.number, section.database_id.number);

    // The next run finds that label by its owner GUID and asks about it.
    vqhost::dg_push_alert_answer(2);
    ASSERT_EQ(attach(), NoError);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].title, "Existing Notes");
    EXPECT_EQ(labels().size(), 1u) << "the old one removed, a new one placed";
}

TEST_F(section_labels_session, notes_reach_a_slab_through_its_composite_and_materials)
{
    const std::int16_t build_up = host().attributes.add_composite("Floor build-up", {{0.2, true}});
    const std::int16_t tiles = host().attributes.add_material("Tiles", 1, 1, 1);
    host().attributes.find(HOST_ATTR_COMPOSITE, build_up)->user_data =
        vqhost::stored_user_data{2, 0x5757, 0, std::string(d1_guid) + std::string(1, '\0')};
    host().attributes.find(HOST_ATTR_MATERIAL, tiles)->user_data =
        vqhost::stored_user_data{2, 0x5757, 0, "W1" + std::string(35, '\0')};
    host_element record{};
    auto& slab = reinterpret_cast<host_slab_record&>(record);
    slab.head.type_id = HOST_TYPE_SLAB;
    slab.fill_or_composite = static_cast<std::int16_t>(-build_up);
    slab.material_1 = tiles;
    vqhost::elements().place(record);
    select({record.head});
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Single Label Mode"), NoError);
    ASSERT_EQ(attach(), NoError);
    const std::vector<const vqhost::element_entry*> placed = labels();
    ASSERT_EQ(placed.size(), 1u);
    const std::vector<vqhost::stored_parameter> p = params_of(placed[0]);
    EXPECT_EQ(param(p, "Keys").strings, (std::vector<std::u16string>{u"D1", u"W1"}));
}
} // namespace
