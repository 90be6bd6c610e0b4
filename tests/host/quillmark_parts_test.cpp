// The stand-in's notes library parts: the parameters the add-on relies on, with their types and
// shapes; leaving them out of the loaded libraries; the label's script work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/project.h"
#include "host/quillmark_parts.h"

namespace
{
using vqhost::stored_parameter;

// Returns a pointer into the caller's vector, so it is good only while that vector lives and keeps
// its elements in place. The first match wins if a name occurs twice, and an absent name gives
// null.
const stored_parameter* find(const std::vector<stored_parameter>& parameters, const std::string& name)
{
    for (const stored_parameter& p : parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

struct shape
{
    const char* name;
    std::int32_t type;
    bool array;
};

// Checks only the parameters listed, so a part may carry further ones without failing. A missing
// parameter ends this helper at once, leaving the later shapes unchecked, but the calling test
// goes on.
void expect_shapes(const std::vector<stored_parameter>& parameters, const std::vector<shape>& shapes)
{
    for (const shape& s : shapes)
    {
        // Puts the parameter's name into each failure message below, which would otherwise show
        // only bare type numbers.
        SCOPED_TRACE(s.name);
        const stored_parameter* p = find(parameters, s.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type, s.type);
        // Compares whether the modifier is the array one with the expected flag, so any other
        // modifier counts as not an array.
        EXPECT_EQ(p->modifier == HOST_PARAM_ARRAY, s.array);
    }
}

TEST(quillmark_parts_test, the_schedule_carries_the_notes_store_parameters)
{
    const vqhost::library_part part = vqhost::quillmark_schedule_part();
    EXPECT_EQ(part.name, u"Vantrel Quillmark Schedule");
    EXPECT_EQ(part.type, HOST_LIBPART_OBJECT);
    expect_shapes(part.parameters, {{"data_from_labels", HOST_PARAM_TYPE_BOOLEAN, false},
                                    {"update_schedule", HOST_PARAM_TYPE_BOOLEAN, false},
                                    {"hide", HOST_PARAM_TYPE_BOOLEAN, false},
                                    {"all_keys_desc", HOST_PARAM_TYPE_STRING, true},
                                    {"all_keys_duplicate", HOST_PARAM_TYPE_BOOLEAN, true},
                                    {"all_keys_guid", HOST_PARAM_TYPE_STRING, true}});
    // Each row of descriptions in the schedule has eight columns; the label's "Descriptions" has
    // seven, so the two tables cannot be copied across column for column.
    EXPECT_EQ(find(part.parameters, "all_keys_desc")->dim2, 8);
}

TEST(quillmark_parts_test, the_label_carries_its_rows_own_notes_script_arrays_and_layout)
{
    const vqhost::library_part part = vqhost::quillmark_label_part();
    EXPECT_EQ(part.name, u"Vantrel Quillmark Label");
    EXPECT_EQ(part.type, HOST_LIBPART_LABEL);
    expect_shapes(part.parameters, {{"viewType", HOST_PARAM_TYPE_STRING, false},
                                    {"Keys", HOST_PARAM_TYPE_STRING, true},
                                    {"Guids", HOST_PARAM_TYPE_STRING, true},
                                    {"Descriptions", HOST_PARAM_TYPE_STRING, true},
                                    {"key_on", HOST_PARAM_TYPE_BOOLEAN, true},
                                    {"own_ncat", HOST_PARAM_TYPE_INTEGER, false},
                                    {"own_nkeys", HOST_PARAM_TYPE_INTEGER, true},
                                    {"own_long_desc_4", HOST_PARAM_TYPE_STRING, true},
                                    {"updateNotes", HOST_PARAM_TYPE_BOOLEAN, false},
                                    {"all_ncat", HOST_PARAM_TYPE_INTEGER, false},
                                    {"all_long4", HOST_PARAM_TYPE_STRING, true},
                                    {"all_ref", HOST_PARAM_TYPE_STRING, true},
                                    {"horiz", HOST_PARAM_TYPE_BOOLEAN, false},
                                    {"label_width", HOST_PARAM_TYPE_LENGTH, false},
                                    {"tab_width_real", HOST_PARAM_TYPE_LENGTH, false},
                                    {"mask_pen", HOST_PARAM_TYPE_PEN, false},
                                    {"framePen", HOST_PARAM_TYPE_PEN, false},
                                    {"boxShape", HOST_PARAM_TYPE_INTEGER, false},
                                    {"show", HOST_PARAM_TYPE_BOOLEAN, true}});
    // Seven columns is also the row length that the script test below fills in: column 2 comes out
    // as all_long1, column 6 as all_ref and column 7 as the category.
    EXPECT_EQ(find(part.parameters, "Descriptions")->dim2, 7);
    EXPECT_EQ(find(part.parameters, "show")->dim1, 5);
    EXPECT_EQ(find(part.parameters, "show")->dim2, 4);
}

TEST(quillmark_parts_test, a_session_can_leave_the_parts_out_without_moving_the_others)
{
    // The model is shared by the whole test program, so it is emptied before the indices are
    // compared and again at the end.
    vqhost::model().reset();
    vqhost::library_part other;
    other.name = u"Chair";
    const std::int32_t chair = vqhost::model().library.add(other);
    const std::int32_t schedule = vqhost::load_quillmark_parts();
    // The parts go in behind what is already there, and the schedule's index is the one returned:
    // with the chair at index n, the schedule is at n + 1.
    EXPECT_EQ(schedule, chair + 1);
    // The second load finds the parts present and answers with the same index. The three parts
    // counted next are therefore the chair, the schedule and the label.
    EXPECT_EQ(vqhost::load_quillmark_parts(), schedule) << "loading twice adds nothing";
    EXPECT_EQ(vqhost::model().library.parts.size(), 3u);

    vqhost::unload_quillmark_parts();
    // The chair is looked up by the index it got before loading, since placed elements may refer
    // to a library part by index and unloading must not shift it.
    EXPECT_EQ(vqhost::model().library.at(chair)->name, u"Chair");
    for (const vqhost::library_part& p : vqhost::model().library.parts)
        EXPECT_TRUE(p.name.find(u"Quillmark") == std::u16string::npos);
    vqhost::model().reset();
}

TEST(quillmark_parts_test, the_label_script_keeps_the_shown_rows_by_category)
{
    // Starts from the label's own parameters, so that the evaluation finds its whole set and only
    // the inputs below differ from the defaults.
    std::vector<stored_parameter> p = vqhost::quillmark_label_part().parameters;
    // Replaces a parameter of the same name as a whole, dimensions included. A name the label does
    // not carry changes nothing and raises no failure.
    auto set = [&](const stored_parameter& value)
    {
        for (stored_parameter& q : p)
            if (q.name == value.name)
                q = value;
    };
    set(stored_parameter::text_array("Keys", 3, 1, {u"D1", u"D2", u"W1"}));
    set(stored_parameter::text_array("Guids", 3, 1, {u"g1", u"", u"g3"}));
    set(stored_parameter::text_array("Descriptions", 3, 7,
                                     {u"Door",   u"long", u"", u"", u"", u"S1", u"Doors", //
                                      u"Door 2", u"",     u"", u"", u"", u"S2", u"Doors", //
                                      u"Wall",   u"",     u"", u"", u"", u"S3", u"Walls"}));
    set(stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, 3, 1, {1, 0, 1}));
    // Works in place: the inputs are read from the vector and the results stored in it. Of the
    // rows D1, D2 and W1, the second has key_on 0 and appears in none of the outputs.
    vqhost::evaluate_quillmark_label(p);
    // D1 is under Doors and W1 under Walls, which makes two categories.
    EXPECT_EQ(find(p, "all_ncat")->numbers, std::vector<double>{2});
    EXPECT_EQ(find(p, "all_cat")->strings, (std::vector<std::u16string>{u"Doors", u"Walls"}));
    // One count for each category, in the order of all_cat. The lists of keys, guids and texts run
    // on across the categories, so these counts tell where one category ends and the next begins.
    EXPECT_EQ(find(p, "all_nkey")->numbers, (std::vector<double>{1, 1}));
    EXPECT_EQ(find(p, "all_key")->strings, (std::vector<std::u16string>{u"D1", u"W1"}));
    EXPECT_EQ(find(p, "all_guid")->strings, (std::vector<std::u16string>{u"g1", u"g3"}));
    // W1 has no long text, yet keeps an empty entry, so that position i means the same row in
    // all_key, all_guid, all_long1 and all_ref.
    EXPECT_EQ(find(p, "all_long1")->strings, (std::vector<std::u16string>{u"long", u""}));
    EXPECT_EQ(find(p, "all_ref")->strings, (std::vector<std::u16string>{u"S1", u"S3"}));
}
} // namespace
