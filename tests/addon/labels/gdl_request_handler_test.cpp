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
} // namespace
