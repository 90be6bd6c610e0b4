// The stand-in's attribute, layer-combination and story operations, called as an add-on calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GS/memory.h"
#include "host/api.h"
#include "host/api_attributes.h"
#include "host/elements.h"
#include "host/project.h"

namespace
{
// Each test fills a host record, sends it through the function table and checks the returned code,
// then the record or the in-memory model behind the table. The tests also reach into that model
// directly, to set up a state or to see what a call left there. Since all of them share the one
// model, the fixture starts each test from a reset model with an open project. Handles passed in
// or received have to be released before a test ends, because the fixture compares the number of
// live handles.
const host_function_table& api()
{
    return *vqhost_function_table();
}

class host_attributes : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::model().project.open = true;
        // Counted after the reset, so the baseline is what a fresh model itself holds.
        handles = vqhost::live_handle_count();
    }
    // The model is not reset before this comparison, so a handle it still keeps counts just like
    // one a test forgot to kill.
    void TearDown() override { EXPECT_EQ(vqhost::live_handle_count(), handles); }

    // Everything but type and name stays zero. With index 0 a get has only the name to go by. The
    // name must fit the head's field with its terminator, as strcpy checks no length.
    static host_attribute_record named(std::int32_t type_id, const char* name)
    {
        host_attribute_record r{};
        r.head.type_id = type_id;
        std::strcpy(r.head.name, name);
        return r;
    }
    vqhost::attribute_store& store() { return vqhost::model().attributes; }
    std::int64_t handles = 0;
};
} // namespace

TEST_F(host_attributes, create_read_by_name_and_index_modify_and_refusals)
{
    host_attribute_record layer = named(HOST_ATTR_LAYER, "Walls");
    ASSERT_EQ(api().host_attribute_create(&layer, nullptr), NoError);
    EXPECT_EQ(layer.head.index, 2) << "after the default layer";
    // The OR is nonzero as soon as either part is, which shows that create wrote a GUID into the
    // caller's record.
    EXPECT_NE(layer.head.guid.data1 | layer.head.guid.data2, 0u);

    // Differs from the stored "Walls" only in case, and that is enough to clash.
    host_attribute_record again = named(HOST_ATTR_LAYER, "WALLS");
    EXPECT_EQ(api().host_attribute_create(&again, nullptr), HOST_ERR_NAME_USED);
    host_attribute_record unnamed = named(HOST_ATTR_LAYER, "");
    EXPECT_EQ(api().host_attribute_create(&unnamed, nullptr), HOST_ERR_BADPARS);

    host_attribute_record by_name = named(HOST_ATTR_LAYER, "walls");
    ASSERT_EQ(api().host_attribute_get(&by_name), NoError);
    EXPECT_EQ(by_name.head.index, 2);
    EXPECT_EQ(std::memcmp(&by_name.head.guid, &layer.head.guid, 16), 0);

    by_name.head.flags = HOST_LAYER_HIDDEN;
    // The record came from a get, so apart from the flags only the GUID differs from what is
    // stored. Clearing it shows that modify does not take the GUID from the caller.
    by_name.head.guid = host_guid{};
    ASSERT_EQ(api().host_attribute_modify(&by_name, nullptr), NoError);
    host_attribute_record by_index{};
    by_index.head.type_id = HOST_ATTR_LAYER;
    by_index.head.index = 2;
    ASSERT_EQ(api().host_attribute_get(&by_index), NoError);
    EXPECT_EQ(by_index.head.flags, HOST_LAYER_HIDDEN);
    EXPECT_EQ(std::memcmp(&by_index.head.guid, &layer.head.guid, 16), 0) << "modify keeps the GUID";

    // Index 2 selects "Walls", and the new name already belongs to the layer at index 1.
    std::strcpy(by_index.head.name, "Default Layer");
    EXPECT_EQ(api().host_attribute_modify(&by_index, nullptr), HOST_ERR_NAME_USED);

    std::int16_t count = 0;
    ASSERT_EQ(api().host_attribute_get_count(HOST_ATTR_LAYER, &count), NoError);
    EXPECT_EQ(count, 2);
    // Removal leaves a gap and does not renumber: index 1 then reports a deleted attribute, while
    // 3, past the last layer, is a bad index.
    store().remove(HOST_ATTR_LAYER, 1);
    by_index.head.index = 1;
    EXPECT_EQ(api().host_attribute_get(&by_index), HOST_ERR_DELETED);
    by_index.head.index = 3;
    EXPECT_EQ(api().host_attribute_get(&by_index), HOST_ERR_BADINDEX);
    by_index.head.type_id = 15;
    EXPECT_EQ(api().host_attribute_get(&by_index), HOST_ERR_BADID);

    vqhost::model().project.open = false;
    EXPECT_EQ(api().host_attribute_get_count(HOST_ATTR_LAYER, &count), HOST_ERR_NOPLAN);
}

TEST_F(host_attributes, definitions_travel_in_handles_the_caller_releases)
{
    host_attribute_defs defs{};
    host_skin_record skins[2] = {};
    skins[0].thickness = 0.2;
    skins[1].thickness = 0.1;
    skins[1].flags = HOST_SKIN_CORE;
    // No count is passed along; two 24-byte skins make a handle of 48 bytes, and the skin count of
    // 2 has to come from that size.
    defs.handles[HOST_DEFS_SKINS_SLOT] = BMAllocateHandle(sizeof skins, ALLOCATE_CLEAR, 0);
    std::memcpy(*defs.handles[HOST_DEFS_SKINS_SLOT], skins, sizeof skins);
    host_attribute_record composite = named(HOST_ATTR_COMPOSITE, "Cavity");
    ASSERT_EQ(api().host_attribute_create(&composite, &defs), NoError);
    EXPECT_EQ(reinterpret_cast<host_composite_record&>(composite).skin_count, 2);
    ASSERT_EQ(api().host_attribute_defs_dispose(&defs), NoError);
    EXPECT_EQ(defs.handles[HOST_DEFS_SKINS_SLOT], nullptr);

    // The caller's handle is already gone here, so the skins must come from the store's own copy.
    // They arrive in a new handle that the caller kills.
    host_attribute_defs_ext ext{};
    ASSERT_EQ(api().host_attribute_get_definitions_ext(HOST_ATTR_COMPOSITE, composite.head.index, &ext),
              NoError);
    ASSERT_NE(ext.handles[HOST_DEFS_SKINS_SLOT], nullptr);
    EXPECT_EQ(BMGetHandleSize(ext.handles[HOST_DEFS_SKINS_SLOT]), 48);
    EXPECT_DOUBLE_EQ(reinterpret_cast<host_skin_record*>(*ext.handles[HOST_DEFS_SKINS_SLOT])[1].thickness,
                     0.1);
    BMKillHandle(&ext.handles[HOST_DEFS_SKINS_SLOT]);

    // A type without definitions is no error: the call succeeds and leaves each slot null, so
    // there is nothing to release.
    host_attribute_defs_ext none{};
    ASSERT_EQ(api().host_attribute_get_definitions_ext(HOST_ATTR_LAYER, 1, &none), NoError);
    for (GSHandle h : none.handles)
        EXPECT_EQ(h, nullptr);
}

TEST_F(host_attributes, a_layer_combination_applies_its_entries_until_a_layer_is_changed_by_hand)
{
    const std::int16_t second = store().add_layer("Second", HOST_LAYER_LOCKED);
    // Both layers change: layer 1 becomes hidden and the second loses its lock, so an entry
    // replaces a layer's flags and does not add to them.
    const std::int16_t combination =
        store().add_layer_combination("Print", {{1, HOST_LAYER_HIDDEN, 0}, {second, 0, 0}});
    ASSERT_EQ(
        api().host_environment_request(host_fourcc("CCLC"), const_cast<std::int16_t*>(&combination), nullptr),
        NoError);
    EXPECT_EQ(store().flags_of(HOST_ATTR_LAYER, 1), HOST_LAYER_HIDDEN);
    EXPECT_EQ(store().flags_of(HOST_ATTR_LAYER, second), 0);
    // A start value that is no valid answer, so a request that wrote nothing would be noticed.
    std::int16_t current = -5;
    ASSERT_EQ(api().host_environment_request(host_fourcc("GCLC"), &current, nullptr), NoError);
    EXPECT_EQ(current, combination);

    // Copied from the store so that the modify changes nothing but the flags. That one change is
    // enough to make the current combination 0, meaning none.
    host_attribute_record layer = store().find(HOST_ATTR_LAYER, 1)->record;
    layer.head.flags = 0;
    ASSERT_EQ(api().host_attribute_modify(&layer, nullptr), NoError);
    ASSERT_EQ(api().host_environment_request(host_fourcc("GCLC"), &current, nullptr), NoError);
    EXPECT_EQ(current, 0);

    std::int16_t missing = 9;
    EXPECT_EQ(api().host_environment_request(host_fourcc("CCLC"), &missing, nullptr), HOST_ERR_BADINDEX);
}

TEST_F(host_attributes, stories_are_read_into_a_new_handle_and_renumbered_by_commands)
{
    // Indices run from -1, so the entry at position p has index p - 1: position 2 is "F" with
    // index 1, the current story.
    vqhost::model().stories.set(-1, {{-3, "B"}, {0, "G"}, {3, "F"}}, 1);
    host_story_info info{};
    ASSERT_EQ(api().host_environment_request(host_fourcc("GSTO"), &info, nullptr), NoError);
    EXPECT_EQ(info.first_index, -1);
    EXPECT_EQ(info.last_index, 1);
    EXPECT_EQ(info.current_index, 1);
    ASSERT_EQ(BMGetHandleSize(info.entries), 3 * 64);
    EXPECT_STREQ(reinterpret_cast<host_story_entry*>(*info.entries)[2].name, "F");
    BMKillHandle(&info.entries);

    // The new level -6 lies below "B" at -3, so the story takes index -2 and the others keep
    // theirs: B2 -2, B -1, G 0, F 1.
    host_story_command insert{};
    insert.code = HOST_STORY_INSERT;
    insert.index = -1;
    insert.level = -6;
    std::strcpy(insert.name, "B2");
    ASSERT_EQ(api().host_environment_request(host_fourcc("CSTO"), &insert, nullptr), NoError);
    vqhost::story_table& t = vqhost::model().stories;
    ASSERT_EQ(t.stories.size(), 4u);
    EXPECT_EQ(t.stories.front().index, -2);
    EXPECT_EQ(t.stories.front().name, "B2") << "inserted below the lowest story";
    EXPECT_EQ(t.current, 1) << "the current story keeps its index";

    // Deleting "G" at 0 moves "F" from 1 to 0. The indices left are -2 to 0, which puts 7 out of
    // range below.
    host_story_command remove{};
    remove.code = HOST_STORY_DELETE;
    remove.index = 0;
    ASSERT_EQ(api().host_environment_request(host_fourcc("CSTO"), &remove, nullptr), NoError);
    EXPECT_EQ(t.find(0)->name, "F") << "the stories above move down";
    EXPECT_EQ(t.current, 0) << "and the current one with them";

    remove.index = 7;
    EXPECT_EQ(api().host_environment_request(host_fourcc("CSTO"), &remove, nullptr), HOST_ERR_BADINDEX);
    remove.code = 9;
    // A valid index again, so only the unknown code can cause the refusal.
    remove.index = 0;
    EXPECT_EQ(api().host_environment_request(host_fourcc("CSTO"), &remove, nullptr), HOST_ERR_BADPARS);
}

TEST_F(host_attributes, attribute_user_data_round_trip)
{
    host_attribute_head head{};
    head.type_id = HOST_ATTR_LAYER;
    head.index = 1;
    host_user_data data{};
    // The layer exists but has no user data yet, which has its own error, unlike the bad index at
    // the end.
    EXPECT_EQ(api().host_attribute_get_user_data(&head, &data), HOST_ERR_BADNAME);

    data.version = 2;
    data.platform_sign = 0x5757;
    data.data = BMAllocateHandle(3, ALLOCATE_CLEAR, 0);
    std::memcpy(*data.data, "abc", 3);
    ASSERT_EQ(api().host_attribute_set_user_data(&head, &data), NoError);
    // Killed before reading back, so the get must answer from a copy. The three bytes carry no
    // terminator, hence the explicit length when they are compared.
    BMKillHandle(&data.data);

    host_user_data read{};
    ASSERT_EQ(api().host_attribute_get_user_data(&head, &read), NoError);
    EXPECT_EQ(read.version, 2);
    EXPECT_EQ(read.platform_sign, 0x5757);
    ASSERT_EQ(BMGetHandleSize(read.data), 3);
    EXPECT_EQ(std::string(*read.data, 3), "abc");
    BMKillHandle(&read.data);

    head.index = 5;
    EXPECT_EQ(api().host_attribute_get_user_data(&head, &read), HOST_ERR_BADINDEX);
}

TEST_F(host_attributes, groups_keep_their_members_user_data_and_the_members_heads)
{
    auto place = []
    {
        host_element e{};
        e.head.type_id = 1;
        return vqhost::elements().place(e).record.head.guid;
    };
    // Reads the element's current head at each call, so it follows every regrouping. The element
    // must have been placed, since the result of find is used unchecked.
    auto group_of = [](const host_guid& element)
    { return vqhost::elements().find(element)->record.head.group_guid; };
    const host_guid a = place(), b = place(), c = place();

    host_guid_list inner_members{{a, b}};
    host_user_data data{};
    data.version = 1;
    data.data = BMAllocateHandle(2, ALLOCATE_CLEAR, 0);
    host_guid inner{};
    ASSERT_EQ(api().host_group_create(&inner_members, &data, &inner), NoError);
    BMKillHandle(&data.data);
    EXPECT_TRUE(vqhost::same_guid(group_of(a), inner));

    // Two members are already in the inner group, so the new group encloses it: a and b keep the
    // inner GUID in their heads, and only c gets the outer one.
    host_guid_list outer_members{{a, b, c}};
    host_guid outer{};
    ASSERT_EQ(api().host_group_create(&outer_members, nullptr, &outer), NoError);
    EXPECT_TRUE(vqhost::same_guid(group_of(a), inner)) << "a stays in its own group";
    EXPECT_TRUE(vqhost::same_guid(group_of(c), outer));

    // The list runs from the innermost group outwards, here inner and then outer.
    host_guid_list of_a;
    ASSERT_EQ(api().host_group_get_of_element(&a, &of_a), NoError);
    ASSERT_EQ(of_a.guids.size(), 2u);
    EXPECT_TRUE(vqhost::same_guid(of_a.guids[0], inner));
    host_guid_list all;
    // A null element GUID asks for all groups in the project.
    const host_guid none{};
    ASSERT_EQ(api().host_group_get_of_element(&none, &all), NoError);
    EXPECT_EQ(all.guids.size(), 2u);

    host_guid_list items;
    host_user_data read{};
    ASSERT_EQ(api().host_group_get_items(&inner, &items, &read), NoError);
    EXPECT_EQ(items.guids.size(), 2u);
    EXPECT_EQ(read.version, 1);
    EXPECT_EQ(BMGetHandleSize(read.data), 2);
    BMKillHandle(&read.data);

    ASSERT_EQ(api().host_group_delete(&inner), NoError);
    EXPECT_TRUE(vqhost::same_guid(group_of(a), outer)) << "a falls back to the enclosing group";
    EXPECT_EQ(api().host_group_delete(&inner), HOST_ERR_BADID);
    ASSERT_EQ(api().host_group_delete(&outer), NoError);
    EXPECT_TRUE(vqhost::is_null(group_of(c)));
    EXPECT_TRUE(vqhost::is_null(group_of(a)));

    // A GUID that no placed element has. An unknown member and an empty list are refused with
    // different errors.
    host_guid_list stranger{{host_guid{7, 0, 0, {}}}};
    host_guid refused{};
    EXPECT_EQ(api().host_group_create(&stranger, nullptr, &refused), HOST_ERR_BADID);
    host_guid_list empty;
    EXPECT_EQ(api().host_group_create(&empty, nullptr, &refused), HOST_ERR_BADPARS);
}
