// The stand-in's element database through the function table: identity, memo copies, user data,
// selection, Teamwork and the parameter requests.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "host/api.h"
#include "host/api_elements.h"
#include "host/elements.h"
#include "host/project.h"

namespace
{
// Besides resetting the shared model, the fixture balances handles: the number alive after a test
// must equal the number before it. Each test therefore has to free the handles it allocates and
// those the requests hand to it, or it fails in TearDown even when its own checks pass.
class element_db_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::model().project.open = true;
        // This is counted after the reset, so that handles freed by the reset itself can't upset
        // the balance.
        before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        EXPECT_EQ(vqhost::live_handle_count(), before) << "a handle leaked";
        vqhost::model().reset();
    }
    // The result belongs to the caller. Empty input still gives a handle, of size zero, and the
    // copy is skipped.
    static GSHandle handle_of(const std::string& bytes)
    {
        GSHandle h = BMAllocateHandle(static_cast<std::int64_t>(bytes.size()), ALLOCATE_CLEAR, 0);
        if (!bytes.empty())
            std::memcpy(*h, bytes.data(), bytes.size());
        return h;
    }
    // A null handle gives a marker text, so a failed comparison tells a missing handle from an
    // empty one.
    static std::string bytes_of(GSConstHandle h)
    {
        return h == nullptr ? "<null>" : std::string(*h, static_cast<std::size_t>(BMGetHandleSize(h)));
    }
    // The element goes through the function table, so the checks and ownership rules of a real
    // create apply. The memo stays the caller's to dispose. The record is returned with the guid
    // and index that the request filled in.
    host_element create(std::int32_t type_id, host_element_memo* memo = nullptr)
    {
        host_element record{};
        record.head.type_id = type_id;
        record.head.has_memo = memo != nullptr ? 1 : 0;
        EXPECT_EQ(api.host_element_create(&record, memo), NoError);
        return record;
    }

    const host_function_table& api = *vqhost_function_table();
    std::int64_t before = 0;
};

TEST_F(element_db_test, a_read_by_guid_fills_in_the_true_type_and_indexes_count_per_type)
{
    const host_element wall = create(1);
    const host_element label_1 = create(16);
    const host_element label_2 = create(16);
    // The wall and the first label can both have index 1, because each type counts by itself; the
    // second label gets 2.
    EXPECT_EQ(wall.head.index, 1);
    EXPECT_EQ(label_2.head.index, 2);
    EXPECT_FALSE(vqhost::same_guid(label_1.head.guid, label_2.head.guid));

    host_element read{};
    read.head.type_id = 6; // a wrong type: the GUID decides
    read.head.guid = label_2.head.guid;
    ASSERT_EQ(api.host_element_get(&read), NoError);
    EXPECT_EQ(read.head.type_id, 16);
    EXPECT_EQ(read.head.index, 2);

    host_element by_index{};
    by_index.head.type_id = 16;
    // Only two labels exist, so 3 is the first index out of range.
    by_index.head.index = 3;
    EXPECT_EQ(api.host_element_get(&by_index), HOST_ERR_BADINDEX);
    std::int32_t count = 0;
    EXPECT_EQ(api.host_element_query_112(16, &count), NoError);
    EXPECT_EQ(count, 2);

    vqhost::model().project.open = false;
    EXPECT_EQ(api.host_element_get(&read), HOST_ERR_NOPLAN);
}

TEST_F(element_db_test, create_and_change_keep_deep_copies_of_the_memo)
{
    host_element_memo memo{};
    // The explicit length of 4 keeps the terminator, which a plain string literal would drop.
    memo.handles[HOST_MEMO_TEXT] = handle_of(std::string("abc\0", 4));
    memo.handles[HOST_MEMO_COORDS] = handle_of(""); // a zero-size handle is a real handle
    // A parameter record whose array values live in a handle of their own.
    std::string param(HOST_PARAM_RECORD_SIZE, '\0');
    // With the modifier set to array, the value field of the record is read as a handle and not as
    // a number.
    const std::int16_t array = HOST_PARAM_ARRAY;
    std::memcpy(&param[HOST_PARAM_MODIFIER_OFFSET], &array, sizeof array);
    std::memcpy(&param[8], "cells", 5);
    memo.handles[HOST_MEMO_PARAMS] = handle_of(param);
    GSHandle cells = handle_of("12345678");
    // From here the parameter handle owns the cells: disposing the memo frees them, so the test
    // must not kill them itself.
    std::memcpy(*memo.handles[HOST_MEMO_PARAMS] + HOST_PARAM_VALUE_OFFSET, &cells, sizeof cells);

    const host_element made = create(16, &memo);
    // The caller's memo is disposed before anything is read back. What comes out afterwards can
    // therefore only be the store's own copy, including the nested array.
    EXPECT_EQ(api.host_element_memo_dispose(&memo), NoError); // frees the array handle too
    EXPECT_EQ(api.host_element_memo_dispose(&memo), NoError); // and twice is harmless
    EXPECT_EQ(memo.handles[HOST_MEMO_TEXT], nullptr);

    host_element_memo read{};
    ASSERT_EQ(api.host_element_get_memo(&made.head.guid, &read, HOST_MEMO_ALL), NoError);
    EXPECT_EQ(bytes_of(read.handles[HOST_MEMO_TEXT]), std::string("abc\0", 4));
    ASSERT_NE(read.handles[HOST_MEMO_COORDS], nullptr);
    EXPECT_EQ(BMGetHandleSize(read.handles[HOST_MEMO_COORDS]), 0);
    EXPECT_EQ(read.handles[HOST_MEMO_GABLES], nullptr);
    // The inner handle is part of the memo that was read and goes with it when that is disposed;
    // it is only looked at here.
    GSHandle inner = nullptr;
    std::memcpy(&inner, *read.handles[HOST_MEMO_PARAMS] + HOST_PARAM_VALUE_OFFSET, sizeof inner);
    EXPECT_EQ(bytes_of(inner), "12345678");

    // A change replaces the slots the new memo holds and keeps the others.
    host_element_memo change{};
    change.handles[HOST_MEMO_TEXT] = handle_of(std::string("xy\0", 3));
    host_element record = made;
    host_element mask;
    // With every bit set, the mask marks every field of the record as changed, the layer among
    // them.
    std::memset(&mask, 0xFF, sizeof mask);
    record.head.layer = 7;
    EXPECT_EQ(api.host_element_change(&record, &mask, &change, HOST_MEMO_ALL, true), NoError);
    api.host_element_memo_dispose(&change);
    // The memo is about to be filled again, so its handles have to be freed first, or they would
    // leak.
    api.host_element_memo_dispose(&read);
    ASSERT_EQ(api.host_element_get_memo(&made.head.guid, &read, HOST_MEMO_ALL), NoError);
    EXPECT_EQ(bytes_of(read.handles[HOST_MEMO_TEXT]), std::string("xy\0", 3));
    // The change held no parameters, so the slot from the creation must still be there, while the
    // text went from "abc" to "xy".
    EXPECT_NE(read.handles[HOST_MEMO_PARAMS], nullptr);
    EXPECT_EQ(record.head.layer, 7);
    EXPECT_EQ(record.head.index, made.head.index);
    api.host_element_memo_dispose(&read);
}

TEST_F(element_db_test, user_data_selection_and_deletion)
{
    const host_element a = create(6);
    const host_element b = create(6);

    host_user_data data{};
    data.version = 3;
    data.platform_sign = 0x5757;
    data.data = handle_of("notes");
    EXPECT_EQ(api.host_element_set_user_data(&a.head, &data), NoError);
    // The handle is killed before the data is read back, which shows that the store took a copy of
    // the bytes.
    BMKillHandle(&data.data);
    host_user_data back{};
    ASSERT_EQ(api.host_element_get_user_data(&a.head, &back, 0), NoError);
    EXPECT_EQ(back.version, 3);
    EXPECT_EQ(bytes_of(back.data), "notes");
    BMKillHandle(&back.data);
    // The second element has no user data, and that is answered with an error, not with an empty
    // handle.
    EXPECT_EQ(api.host_element_get_user_data(&b.head, &back, 0), HOST_ERR_BADNAME);

    host_selection_info info{};
    GSHandle neigs = nullptr;
    EXPECT_EQ(api.host_selection_get(&info, &neigs), HOST_ERR_NOTHING_SELECTED);
    EXPECT_EQ(info.type_id, 0);
    // Even the answer for an empty selection may have allocated these handles, so both are killed
    // for the leak count.
    BMKillHandle(&neigs);
    BMKillHandle(&info.marquee);

    // The selection call expects its entries packed one after another in a single handle, with
    // their number passed beside it.
    host_neig both[2] = {vqhost::neig_of(a.head), vqhost::neig_of(b.head)};
    GSHandle list = BMAllocateHandle(sizeof both, ALLOCATE_CLEAR, 0);
    std::memcpy(*list, both, sizeof both);
    EXPECT_EQ(api.host_element_select(list, 2, true), NoError);
    BMKillHandle(&list);
    EXPECT_EQ(vqhost::elements().selection.size(), 2u);

    GSHandle heads = BMAllocateHandle(sizeof(host_element_head), ALLOCATE_CLEAR, 0);
    std::memcpy(*heads, &a.head, sizeof a.head);
    EXPECT_EQ(api.host_element_delete(heads, 1), NoError);
    BMKillHandle(&heads);
    EXPECT_EQ(vqhost::elements().selection.size(), 1u) << "a deleted element leaves the selection";
    host_element gone = a;
    EXPECT_EQ(api.host_element_get(&gone), HOST_ERR_BADID);
    std::int32_t count = 0;
    api.host_element_query_112(6, &count);
    // The count is thus the highest index given out, not the number of living elements. A loop
    // from 1 to the count meets deleted elements and must cope with the refusal, while the indexes
    // of the others stay as they were.
    EXPECT_EQ(count, 2) << "the index of a deleted element stays taken";
}

// A link goes with either of its ends: deleting a label takes it off its element, deleting the
// element takes its links with it.
TEST_F(element_db_test, deleting_either_end_of_a_link_drops_the_link)
{
    const host_element wall = create(1);
    const host_element label_1 = create(16);
    const host_element label_2 = create(16);
    ASSERT_EQ(api.host_element_link(&wall.head.guid, &label_1.head.guid), NoError);
    ASSERT_EQ(api.host_element_link(&wall.head.guid, &label_2.head.guid), NoError);
    // Deletion takes a handle of element heads, here holding a single one, which the caller still
    // has to free.
    const auto remove = [&](const host_element& element)
    {
        GSHandle heads = BMAllocateHandle(sizeof(host_element_head), ALLOCATE_CLEAR, 0);
        std::memcpy(*heads, &element.head, sizeof element.head);
        EXPECT_EQ(api.host_element_delete(heads, 1), NoError);
        BMKillHandle(&heads);
    };
    remove(label_1);
    const vqhost::element_entry* kept = vqhost::elements().find(wall.head.guid);
    ASSERT_NE(kept, nullptr);
    // The wall had two links, and only the one to the deleted label may go.
    ASSERT_EQ(kept->links.size(), 1u) << "what the host program shows of the element";
    EXPECT_TRUE(vqhost::same_guid(kept->links[0], label_2.head.guid));
    remove(wall);
    // The walk covers the entries of all types, so a link left on the remaining label would show
    // up as well as one on the wall.
    for (const auto& [type, entries] : vqhost::elements().current().types)
        for (const vqhost::element_entry& entry : entries)
            EXPECT_TRUE(entry.links.empty()) << "type " << type;
}

TEST_F(element_db_test, teamwork_reserve_reports_the_elements_other_members_hold)
{
    auto& p = vqhost::model().project;
    p.teamwork = p.teamwork_connected = true;
    p.user_id = 3;
    const host_element mine = create(6);
    const host_element theirs = create(6);
    // The requests create elements for the current user, so the foreign owner is written directly
    // into the stored record.
    vqhost::elements().find(theirs.head.guid)->record.head.owner_user = 9;

    host_guid_list list;
    list.guids = {mine.head.guid, theirs.head.guid};
    host_element_conflicts conflicts;
    // One foreign element is enough to refuse the list, but the conflicts name only that one,
    // paired with its holder 9.
    EXPECT_EQ(api.host_teamwork_reserve_elements(&list, &conflicts), HOST_ERR_REFUSED);
    ASSERT_EQ(conflicts.entries.size(), 1u);
    EXPECT_TRUE(vqhost::same_guid(conflicts.entries[0].first, theirs.head.guid));
    EXPECT_EQ(conflicts.entries[0].second, 9);
    // The mixed list is refused on release too. With the foreign element taken out, the release
    // succeeds and sets the owner to 0, which means free.
    EXPECT_EQ(api.host_teamwork_release_elements(&list), HOST_ERR_NOTMINE);
    list.guids = {mine.head.guid};
    EXPECT_EQ(api.host_teamwork_release_elements(&list), NoError);
    EXPECT_EQ(vqhost::elements().find(mine.head.guid)->record.head.owner_user, 0);
}

// Each kind of change is run against the same element under four owners: 0 and 9 must be refused,
// while 3 and -3 both stand for the current user and must succeed. A new request that changes
// elements belongs in the table of changes below.
TEST_F(element_db_test, in_teamwork_only_what_the_user_holds_can_be_changed)
{
    auto& p = vqhost::model().project;
    p.teamwork = p.teamwork_connected = true;
    p.user_id = 3;
    host_element_memo memo{};
    std::string param(HOST_PARAM_RECORD_SIZE, '\0');
    // The name of a parameter starts at byte 8 of its record; the parameter steps below look for
    // "keys" by it.
    std::memcpy(&param[8], "keys", 4);
    memo.handles[HOST_MEMO_PARAMS] = handle_of(param);
    const host_element made = create(6, &memo);
    api.host_element_memo_dispose(&memo);
    EXPECT_EQ(vqhost::elements().find(made.head.guid)->record.head.owner_user, 3) << "the creator holds it";

    // Each change of an element, as the add-on makes them.
    const auto change = [&](const host_element& e)
    {
        // The request takes a record it may write to, so it gets a copy and the caller's element
        // stays as it was.
        host_element record = e;
        return api.host_element_change(&record, nullptr, nullptr, 0, false);
    };
    const auto change_parameters = [&](const host_element& e)
    { return api.host_element_change_parameters(&e.head, 1, &e, nullptr, nullptr); };
    const auto user_data = [&](const host_element& e)
    {
        host_user_data data{};
        data.data = handle_of("notes");
        const GSErrCode answer = api.host_element_set_user_data(&e.head, &data);
        BMKillHandle(&data.data);
        return answer;
    };
    const auto clear_user_data = [&](const host_element& e)
    { return api.host_element_clear_user_data(&e.head); };
    const auto edit = [&](const host_element& e)
    {
        const host_neig n = vqhost::neig_of(e.head);
        GSHandle neigs = handle_of(std::string(reinterpret_cast<const char*>(&n), sizeof n));
        host_edit_params move{};
        const GSErrCode answer = api.host_element_edit(neigs, 1, &move);
        BMKillHandle(&neigs);
        return answer;
    };
    // Opening the list and changing a value are expected to succeed whoever holds the element.
    // Ownership is tested only on closing, when the values would be written back, so that answer
    // is the one returned.
    const auto parameters = [&](const host_element& e)
    {
        host_param_owner owner{};
        owner.type_id = 6;
        owner.index = e.head.index;
        EXPECT_EQ(api.host_utility_request(host_fourcc("OPAR"), &owner, nullptr), NoError);
        host_change_param value{};
        std::memcpy(value.name, "keys", 4);
        value.real = 2.5;
        EXPECT_EQ(api.host_utility_request(host_fourcc("CHGP"), &value, nullptr), NoError);
        return api.host_utility_request(host_fourcc("CPAR"), nullptr, nullptr);
    };
    const auto remove = [&](const host_element& e)
    {
        GSHandle heads = handle_of(std::string(reinterpret_cast<const char*>(&e.head), sizeof e.head));
        const GSErrCode answer = api.host_element_delete(heads, 1);
        BMKillHandle(&heads);
        return answer;
    };
    // Deletion has to stay last, because the other entries need the element alive. The name is
    // used to label failures.
    const struct
    {
        const char* name;
        std::function<GSErrCode(const host_element&)> call;
    } changes[] = {{"change", change},
                   {"change_parameters", change_parameters},
                   {"set_user_data", user_data},
                   {"clear_user_data", clear_user_data},
                   {"edit", edit},
                   {"CPAR", parameters},
                   {"delete", remove}};

    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.name);
        vqhost::element_entry* entry = vqhost::elements().find(made.head.guid);
        // The user data is set again in each round, because an earlier change may have replaced or
        // cleared it, and the check for "kept" needs a known start.
        entry->user_data = vqhost::stored_user_data{1, 0x5757, 0, "kept"};
        for (const std::int16_t holder : {std::int16_t(0), std::int16_t(9)})
        {
            entry->record.head.owner_user = holder; // free, or held by another member
            EXPECT_EQ(c.call(made), HOST_ERR_NOTMINE) << "held by " << holder;
        }
        EXPECT_FALSE(entry->deleted);
        ASSERT_TRUE(entry->user_data);
        EXPECT_EQ(entry->user_data->bytes, "kept") << "nothing written";
        host_guid_list list;
        list.guids = {made.head.guid};
        // The element is freed first, since a reservation would be refused while member 9 holds
        // it. The reservation then makes user 3 the holder.
        entry->record.head.owner_user = 0;
        ASSERT_EQ(api.host_teamwork_reserve_elements(&list, nullptr), NoError);
        EXPECT_EQ(c.call(made), NoError) << "reserved";
        entry->record.head.owner_user = -3;
        // After a successful deletion there is nothing left to change, so the second call is left
        // out for that entry.
        if (!entry->deleted)
        {
            EXPECT_EQ(c.call(made), NoError) << "the same member by its negative id";
        }
    }
    // The edit ran four times, for the owners 0, 9, 3 and -3. Only the last two succeeded, so two
    // edits are recorded and the refused ones left no trace.
    EXPECT_EQ(vqhost::elements().edits.size(), 2u);

    // The tool's defaults belong to no one, and outside Teamwork everything may change.
    host_element_head defaults{};
    // A head with a type and this special index addresses the defaults of the tool, so it needs no
    // guid.
    defaults.type_id = 6;
    defaults.index = HOST_TOOL_DEFAULTS_INDEX;
    host_user_data data{};
    data.data = handle_of("tool");
    EXPECT_EQ(api.host_element_set_user_data(&defaults, &data), NoError);
    BMKillHandle(&data.data);
    const host_element other = create(6);
    // The owner is still member 9, but with Teamwork switched off the field must no longer block
    // the change.
    vqhost::elements().find(other.head.guid)->record.head.owner_user = 9;
    p.teamwork = p.teamwork_connected = false;
    EXPECT_EQ(change(other), NoError);
}

// The requests share one open parameter list in a fixed order: OPAR opens it, CHGP and GPAR work
// on it, and CPAR writes it back and closes it. None of them but OPAR names the element.
TEST_F(element_db_test, parameters_open_change_and_close_back_into_the_element)
{
    host_element_memo memo{};
    std::string param(HOST_PARAM_RECORD_SIZE, '\0');
    std::memcpy(&param[8], "keys", 4);
    memo.handles[HOST_MEMO_PARAMS] = handle_of(param);
    const host_element object = create(6, &memo);
    api.host_element_memo_dispose(&memo);

    host_param_owner owner{};
    owner.type_id = 6;
    owner.index = object.head.index;
    ASSERT_EQ(api.host_utility_request(host_fourcc("OPAR"), &owner, nullptr), NoError);
    host_change_param change{};
    std::memcpy(change.name, "keys", 4);
    change.real = 2.5;
    EXPECT_EQ(api.host_utility_request(host_fourcc("CHGP"), &change, nullptr), NoError);
    // The new name has the same four characters in length, so it overwrites the old one
    // completely.
    std::memcpy(change.name, "none", 4);
    EXPECT_EQ(api.host_utility_request(host_fourcc("CHGP"), &change, nullptr), HOST_ERR_BADNAME);
    host_get_params got{};
    ASSERT_EQ(api.host_utility_request(host_fourcc("GPAR"), &got, nullptr), NoError);
    EXPECT_EQ(got.count, 1);
    // The list handed out is a copy owned by the caller, and this helper frees it together with
    // any array handles inside.
    vqhost::dispose_param_handle(got.params);
    EXPECT_EQ(api.host_utility_request(host_fourcc("CPAR"), nullptr, nullptr), NoError);
    // After closing, no list is open, so reading fails and hands out nothing that would need
    // freeing.
    EXPECT_EQ(api.host_utility_request(host_fourcc("GPAR"), &got, nullptr), HOST_ERR_GENERAL);

    double value = 0;
    // The value is copied out of the stored bytes, because the field need not be aligned for a
    // double.
    std::memcpy(&value,
                vqhost::elements().find(object.head.guid)->memo.slots[HOST_MEMO_PARAMS]->data() +
                    HOST_PARAM_VALUE_OFFSET,
                sizeof value);
    EXPECT_EQ(value, 2.5);
}

// Owner index 0 opens the tool's default settings when they are a symbol label of the owner's
// part: the list read is the tool's, and closing hands it back to no one (the caller stores it as
// the defaults). Another part's label, or no defaults, opens the part's own defaults.
TEST_F(element_db_test, index_0_opens_the_tools_defaults_of_the_part_and_closing_stores_nothing)
{
    std::string param(HOST_PARAM_RECORD_SIZE, '\0');
    std::memcpy(&param[8], "keys", 4);
    double tool_value = 7.0;
    std::memcpy(&param[HOST_PARAM_VALUE_OFFSET], &tool_value, sizeof tool_value);
    host_element defaults{};
    // A label record lies over the storage of the general element, so the label's own fields can
    // be set in the record that the request takes.
    auto& label = reinterpret_cast<host_label_record&>(defaults);
    label.head.type_id = HOST_TYPE_LABEL;
    label.kind = HOST_LABEL_SYMBOL;
    label.library_index = 4;
    host_element_memo memo{};
    memo.handles[HOST_MEMO_PARAMS] = handle_of(param);
    ASSERT_EQ(api.host_element_change_defaults(&defaults, &memo, nullptr), NoError);
    api.host_element_memo_dispose(&memo);
    // This notes each part whose own defaults are asked for, so the test can tell which of the two
    // sources was used.
    std::vector<std::int32_t> asked;
    // The library model's hooks stand in for the part's defaults here; they are put back after.
    struct kept_hooks
    {
        decltype(vqhost::element_store::libpart_defaults) defaults = vqhost::elements().libpart_defaults;
        decltype(vqhost::element_store::libpart_defaults_changed) changed =
            vqhost::elements().libpart_defaults_changed;
        // Restoring in a destructor also covers a failed ASSERT, which leaves the test early. The
        // hooks are declared after the list they write to, so they are put back before that list
        // is destroyed.
        ~kept_hooks()
        {
            vqhost::elements().libpart_defaults = defaults;
            vqhost::elements().libpart_defaults_changed = changed;
        }
    } hooks;
    vqhost::elements().libpart_defaults = [&](std::int32_t index, vqhost::stored_memo& params)
    {
        asked.push_back(index);
        // The part's list is empty on purpose, so the one entry expected below can only come from
        // the tool.
        params.slots[HOST_MEMO_PARAMS] = std::string();
        return true;
    };
    vqhost::elements().libpart_defaults_changed = [&](std::int32_t, const vqhost::stored_memo&)
    { ADD_FAILURE() << "the library part is not changed"; };

    // The index stays 0 from the initialisation, which selects defaults and not a placed element.
    // Library index 4 matches the tool's label.
    host_param_owner owner{};
    owner.type_id = HOST_TYPE_LABEL;
    owner.library_index = 4;
    ASSERT_EQ(api.host_utility_request(host_fourcc("OPAR"), &owner, nullptr), NoError);
    host_get_params got{};
    ASSERT_EQ(api.host_utility_request(host_fourcc("GPAR"), &got, nullptr), NoError);
    ASSERT_EQ(got.count, 1) << "the tool's list";
    double value = 0;
    std::memcpy(&value, *got.params + HOST_PARAM_VALUE_OFFSET, sizeof value);
    EXPECT_EQ(value, 7.0);
    vqhost::dispose_param_handle(got.params);
    host_change_param change{};
    std::memcpy(change.name, "keys", 4);
    change.real = 1.0;
    EXPECT_EQ(api.host_utility_request(host_fourcc("CHGP"), &change, nullptr), NoError);
    EXPECT_EQ(api.host_utility_request(host_fourcc("CPAR"), nullptr, nullptr), NoError);
    // The changed value 1.0 existed only in the open list, so the stored defaults must still hold
    // 7.0 after closing.
    std::memcpy(&value,
                vqhost::elements().defaults[{HOST_TYPE_LABEL, 0}].memo.slots[HOST_MEMO_PARAMS]->data() +
                    HOST_PARAM_VALUE_OFFSET,
                sizeof value);
    EXPECT_EQ(value, 7.0) << "the defaults change only when the caller stores them";
    EXPECT_TRUE(asked.empty());

    // The tool's label uses part 4, so part 5 has to go through the hook, and the record must show
    // exactly one request, for 5.
    owner.library_index = 5; // another part than the tool's
    ASSERT_EQ(api.host_utility_request(host_fourcc("OPAR"), &owner, nullptr), NoError);
    EXPECT_EQ(api.host_utility_request(host_fourcc("CPAR"), nullptr, nullptr), NoError);
    EXPECT_EQ(asked, std::vector<std::int32_t>{5});
}

TEST_F(element_db_test, the_neighbour_table_answers_element_types)
{
    std::int32_t type = 0;
    host_neig neig{};
    neig.neig_id = 35;
    // Only the neighbour id is set, so the answer comes from the id alone: 35 gives type 17, while
    // 2 is refused.
    EXPECT_EQ(api.host_utility_request(host_fourcc("NTOE"), &neig, &type), NoError);
    EXPECT_EQ(type, 17);
    neig.neig_id = 2;
    EXPECT_EQ(api.host_utility_request(host_fourcc("NTOE"), &neig, &type), HOST_ERR_BADID);
}
} // namespace
