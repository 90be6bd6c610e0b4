// The GDL request handler on notes a project may hold but a notes block cannot carry: categories
// that differ only in letter case, and naturally equal keys without GUID in two categories; and the
// requests seeing the notes as they are after each change.
#include <string>
#include <vector>

#include "addon/labels/gdl_request_handler.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "labels_fixture.h"

namespace
{
std::vector<std::string> cells(const gdl_result_table& table)
{
    std::vector<std::string> out;
    for (const auto& row : table)
        for (const GS::UniString& cell : row)
            out.push_back(vqhost::to_utf8(cell));
    return out;
}

class gdl_request_handler_test : public labels_test
{
  protected:
    void hold(const std::vector<note_record>& notes)
    {
        notes_list list(1);
        for (const note_record& n : notes)
            list.add(n);
        holder.replace_notes(&list);
    }
    std::vector<std::string> ask(const char* name, const std::string& parameter = "")
    {
        gdl_request request;
        request.parameter = parameter;
        gdl_result_table result;
        EXPECT_EQ(gdl_request_handler(&holder).dispatch(name, request, &result), 0) << name;
        return cells(result);
    }
    notes_context holder;
};

TEST_F(gdl_request_handler_test, categories_come_once_per_group_of_the_sort_and_keys_are_found_by_their_text)
{
    hold({label_note(u"Doors", u"D1"), label_note(u"doors", u"D2"), label_note(u"Doors", u"D3"),
          label_note(u"Misc", u"K01"), label_note(u"Other", u"K1"), label_note(u"", u"N1")});
    EXPECT_EQ(ask("CATEGORIES"), (std::vector<std::string>{"Doors", "Misc", "Other"}));
    EXPECT_EQ(ask("CATEGORY NOTES", "dOORS"),
              (std::vector<std::string>{"", "D1", "about D1", "", "D2", "about D2", "", "D3", "about D3"}));
    const std::vector<std::string> k1 = ask("KEY DESCRIPTION", "K1");
    const std::vector<std::string> k01 = ask("KEY DESCRIPTION", "K01");
    ASSERT_EQ(k1.size(), 9u);
    ASSERT_EQ(k01.size(), 9u);
    EXPECT_EQ(k1[8], "Other");
    EXPECT_EQ(k01[8], "Misc");
    // Notes that all lack a category: one empty row.
    hold({label_note(u"", u"A"), label_note(u"", u"B")});
    gdl_result_table result;
    EXPECT_EQ(gdl_request_handler(&holder).dispatch("CATEGORIES", gdl_request{}, &result), 0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].empty());
}

// A holder whose notes were loaded from the notes block keeps them in GUID order; the requests answer
// from them exactly as from the same notes handed over sorted: the same categories and rows, the
// long description in its four pieces, and a key shared by two notes answered by the first in GUID
// order.
TEST_F(gdl_request_handler_test, notes_read_from_a_block_answer_as_the_same_notes_sorted)
{
    const std::u16string long_text = std::u16string(250, u'a') + std::u16string(250, u'b') + u"c";
    const std::vector<note_record> notes = {
        label_note(u"Walls", u"W2", u"", u"R2", u"c0000000-0000-0000-0000-000000000002"),
        label_note(u"Doors", u"S1", u"door S1", u"", u"b0000000-0000-0000-0000-000000000001", long_text),
        label_note(u"Walls", u"S1", u"wall S1", u"", u"a0000000-0000-0000-0000-000000000001"),
        label_note(u"doors", u"D10", u"", u"", u"d0000000-0000-0000-0000-000000000010"),
        label_note(u"Doors", u"D9"),
        label_note(u"", u"N1", u"", u"", u"e0000000-0000-0000-0000-000000000001"),
    };
    hold(notes);
    holder.write_notes_block(nullptr); // into the project's module data
    notes_context from_block;
    ASSERT_TRUE(from_block.load_from_module_data());

    const auto ask_both = [&](const char* name, const std::string& parameter)
    {
        const std::vector<std::string> sorted = ask(name, parameter);
        gdl_request request;
        request.parameter = parameter;
        gdl_result_table result;
        EXPECT_EQ(gdl_request_handler(&from_block).dispatch(name, request, &result), 0);
        EXPECT_EQ(cells(result), sorted) << name << " " << parameter;
        return sorted;
    };
    EXPECT_EQ(ask_both("CATEGORIES", ""), (std::vector<std::string>{"Doors", "Walls"}));
    EXPECT_EQ(
        ask_both("CATEGORY NOTES", "DOORS"),
        (std::vector<std::string>{"", "D9", "about D9", "d0000000-0000-0000-0000-000000000010", "D10",
                                  "about D10", "b0000000-0000-0000-0000-000000000001", "S1", "door S1"}));
    const std::vector<std::string> full = ask_both("CATEGORY NOTES FULL", "doors");
    ASSERT_EQ(full.size(), 24u);
    EXPECT_EQ(full[19], std::string(250, 'a'));
    EXPECT_EQ(full[20], std::string(250, 'b'));
    EXPECT_EQ(full[21], "c");
    EXPECT_EQ(full[22], "");
    ask_both("CATEGORY NOTES FULL", "walls");
    ask_both("CATEGORY NOTES", "");
    const std::vector<std::string> shared = ask_both("KEY DESCRIPTION", "S1");
    ASSERT_EQ(shared.size(), 9u);
    EXPECT_EQ(shared[2], "wall S1");
    EXPECT_EQ(shared[8], "Walls");
    const std::vector<std::string> by_guid =
        ask_both("GUID DESCRIPTION", "b0000000-0000-0000-0000-000000000001");
    ASSERT_EQ(by_guid.size(), 9u);
    EXPECT_EQ(by_guid[2], "door S1");
    for (const char* key : {"W2", "D9", "D10", "N1", "X"})
        ask_both("KEY DESCRIPTION", key);
    ask_both("GUID DESCRIPTION", "");
    ask_both("GUID DESCRIPTION", "f0000000-0000-0000-0000-000000000000");
}

TEST_F(gdl_request_handler_test, every_listed_category_answers_all_its_notes_and_every_note_is_listed_once)
{
    // "Level 1" and "Level 01" sort as equals and interleave by key; letter case alone makes no
    // category of its own.
    hold({label_note(u"Level 1", u"A2"), label_note(u"Level 01", u"A1"), label_note(u"Level 1", u"A3"),
          label_note(u"Level 01", u"A4"), label_note(u"level 1", u"A5"), label_note(u"Doors", u"D1"),
          label_note(u"doors", u"D2")});
    const std::vector<std::string> listed = ask("CATEGORIES");
    EXPECT_EQ(listed, (std::vector<std::string>{"Doors", "Level 01", "Level 1"}));
    const struct
    {
        const char* category;
        std::vector<std::string> keys;
    } groups[] = {{"Doors", {"D1", "D2"}},
                  {"Level 01", {"A1", "A4"}},
                  {"Level 1", {"A2", "A3", "A5"}},
                  {"LEVEL 01", {"A1", "A4"}},
                  {"Level 001", {}}};
    std::size_t answered = 0;
    for (const auto& g : groups)
    {
        SCOPED_TRACE(g.category);
        const std::vector<std::string> rows = ask("CATEGORY NOTES", g.category);
        std::vector<std::string> keys;
        for (std::size_t r = 0; r + 2 < rows.size(); r += 3)
            keys.push_back(rows[r + 1]);
        EXPECT_EQ(keys, g.keys);
    }
    for (const std::string& category : listed)
        answered += ask("CATEGORY NOTES FULL", category).size() / 8;
    EXPECT_EQ(answered, 7u) << "the listed categories answer every note once";
}

TEST_F(gdl_request_handler_test, each_request_sees_the_notes_as_they_are_now)
{
    hold({label_note(u"Doors", u"D1", u"before")});
    EXPECT_EQ(ask("KEY DESCRIPTION", "D1")[2], "before");
    hold({label_note(u"Doors", u"D1", u"after"), label_note(u"Walls", u"W1")});
    EXPECT_EQ(ask("KEY DESCRIPTION", "D1")[2], "after");
    EXPECT_EQ(ask("CATEGORIES"), (std::vector<std::string>{"Doors", "Walls"}));
    holder.drop();
    EXPECT_TRUE(ask("CATEGORIES").empty()) << "no notes database: no row at all";
    EXPECT_TRUE(ask("KEY DESCRIPTION", "D1").empty());

    // Another holder with the same notes answers from its own notes.
    notes_context other;
    notes_list list(1);
    list.add(label_note(u"Other", u"O1"));
    other.replace_notes(&list);
    gdl_result_table result;
    gdl_request request;
    request.parameter = "O1";
    EXPECT_EQ(gdl_request_handler(&other).dispatch("KEY DESCRIPTION", request, &result), 0);
    EXPECT_EQ(result.size(), 1u);
    EXPECT_EQ(gdl_request_handler(&other).dispatch("KEY", request, &result), -7003);
    EXPECT_EQ(result.size(), 1u) << "an unknown request leaves the table as it was";
}
// The request's name is upper-cased and its parameter converted from the host's ANSI code page as
// the host does it, up to the parameter's first NUL.
TEST_F(gdl_request_handler_test, names_in_any_letter_case_and_narrow_parameters_find_their_notes)
{
    hold({label_note(u"Türen", u"Tür-1", u"door"), label_note(u"Doors", u"D1", u"plain")});
    const struct
    {
        const char* name;
        std::string parameter;
        std::int16_t code;
        std::string short_text; // empty: no row
    } cases[] = {
        {"key description", "T\xFCr-1", 0, "door"},
        {"Key Description", std::string("D1\0junk", 7), 0, "plain"},
        {"KEY DESCRIPTION", "T\xDCr-1", 0, ""}, // keys are exact
        {"category notes", "T\xFCREN", 0, "door"},
        {"KEY DESCRIPTION ", "D1", -7003, ""},
        {"", "D1", -7003, ""},
        {nullptr, "D1", -7003, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(none)");
        gdl_request request;
        request.parameter = c.parameter;
        gdl_result_table result;
        EXPECT_EQ(gdl_request_handler(&holder).dispatch(c.name, request, &result), c.code);
        ASSERT_EQ(result.size(), c.short_text.empty() ? 0u : 1u);
        if (!c.short_text.empty())
        {
            EXPECT_EQ(vqhost::to_utf8(result[0][2]), c.short_text);
        }
    }
    // A name longer than any request's is upper-cased the general way and is no request.
    const std::string long_name = "key description" + std::string(100, 'x');
    gdl_result_table result;
    gdl_request request;
    request.parameter = "D1";
    EXPECT_EQ(gdl_request_handler(&holder).dispatch(long_name.c_str(), request, &result), -7003);
    EXPECT_TRUE(result.empty());
}
} // namespace
