// The GDL requests of the notes parts' scripts, answered end to end: the host's keyword
// QUILLMARK_DATA reaches the real extension, which finds the real add-on beside it and hands its
// result table back as values.
#include <dlfcn.h>

#include <string>
#include <vector>

#include "GS/resources.h"
#include "addon/labels/gdl_request.h"
#include "addon/notes_label_fixture.h"
#include "gdl_fixture.h"
#include "host/addon_loader.h"
#include "host/elements.h"
#include "host/quillmark_drawing.h"

namespace
{
using strings = std::vector<std::string>;

const std::u16string g1 = u"D1000000-0000-4000-8000-000000000001";
const std::u16string g2 = u"D2000000-0000-4000-8000-000000000002";
const std::u16string g3 = u"D3000000-0000-4000-8000-000000000003";
const std::u16string g5 = u"E5000000-0000-4000-8000-000000000005";

// 1200 characters in runs of one letter each, so a piece cut at the wrong place shows a mixed or
// wrong letter.
std::u16string long_text()
{
    return std::u16string(250, u'a') + std::u16string(250, u'b') + std::u16string(250, u'c') +
           std::u16string(250, u'd') + std::u16string(200, u'e');
}

class gdl_requests : public gdl_session
{
  protected:
    void SetUp() override
    {
        gdl_session::SetUp();
        // Written before the project is opened, or the add-on would not read them. The set holds
        // two spellings of one category, a note without a category, notes without a GUID, and
        // notes without a text, which make_note fills with "about " and the key.
        put_notes({
            make_note(u"Doors", u"D1", g1, u"Door, single leaf", long_text(), u"08 11 13"),
            make_note(u"doors", u"D2", g2),
            make_note(u"Doors", u"D3", g3),
            make_note(u"Misc", u"K01", u""),
            make_note(u"", u"N1", g5),
            make_note(u"Windows", u"W1", u""),
        });
        open_project("Requests");
    }
};

TEST_F(gdl_requests, every_request_answers_its_table_as_values)
{
    const std::string pieces[4] = {std::string(250, 'a'), std::string(250, 'b'), std::string(250, 'c'),
                                   std::string(250, 'd')};
    const std::string d1 = vqhost::to_utf8(GS::UniString(g1.c_str()));
    // The expected count is the number of values in all rows together. Category notes start with
    // two numbers, rows and columns, so "Doors" gives 2 + 3 * 3 = 11 and an unknown category, with
    // no rows, just 2. A description is one row of nine cells, or nothing when no note fits.
    const struct
    {
        const char* name;
        std::u16string parameter;
        std::int32_t count;
        strings values;
    } cases[] = {
        // One cell per category group, in sort order, under its first spelling; no empty category.
        {"CATEGORIES", u"", 3, {"Doors", "Misc", "Windows"}},
        // The category compared upper-cased: "Doors" and "doors" alike, in key order.
        {"CATEGORY NOTES",
         u"DOORS",
         11,
         {"3", "3", d1, "D1", "Door, single leaf", vqhost::to_utf8(GS::UniString(g2.c_str())), "D2",
          "about D2", vqhost::to_utf8(GS::UniString(g3.c_str())), "D3", "about D3"}},
        {"CATEGORY NOTES", u"Nowhere", 2, {"0", "0"}},
        {"CATEGORY NOTES", u"Windows", 5, {"1", "3", "", "W1", "about W1"}},
        // The long description in four pieces of 250; the last 200 characters are not returned.
        {"GUID DESCRIPTION",
         g1,
         9,
         {d1, "D1", "Door, single leaf", pieces[0], pieces[1], pieces[2], pieces[3], "08 11 13", "Doors"}},
        {"GUID DESCRIPTION", u"00000000-0000-4000-8000-00000000FFFF", 0, {}},
        {"KEY DESCRIPTION", u"W1", 9, {"", "W1", "about W1", "", "", "", "", "", "Windows"}},
        // Keys compare exactly: letter case counts, and so do leading zeros.
        {"KEY DESCRIPTION", u"w1", 0, {}},
        {"KEY DESCRIPTION", u"K1", 0, {}},
        {"KEY DESCRIPTION", u"K01", 9, {"", "K01", "about K01", "", "", "", "", "", "Misc"}},
        {"key description",
         u"N1",
         9,
         {vqhost::to_utf8(GS::UniString(g5.c_str())), "N1", "about N1", "", "", "", "", "", ""}},
        // Not a request: the count the host passed is overwritten with 0.
        {"NO SUCH REQUEST", u"", 0, {}},
    };
    for (const auto& c : cases)
    {
        const vqhost::gdl_answer answer = ask(c.name, c.parameter);
        SCOPED_TRACE(std::string(c.name) + " " + vqhost::to_utf8(GS::UniString(c.parameter.c_str())));
        // Tells an empty answer from the extension apart from a request that no extension took.
        EXPECT_TRUE(answer.reached);
        EXPECT_EQ(answer.code, NoError) << "the extension always reports success";
        EXPECT_EQ(answer.count, c.count);
        EXPECT_EQ(values(answer), c.values);
        EXPECT_FALSE(answer.bad_index);
    }

    const vqhost::gdl_answer full = ask("category notes full", u"doors");
    // The full form has eight cells a note: GUID, key, short text, four pieces of the long text
    // and the reference. The request name and the category are both in small letters here, and
    // still match.
    ASSERT_EQ(full.count, 3 * 8 + 2);
    const strings v = values(full);
    EXPECT_EQ(strings(v.begin(), v.begin() + 10), (strings{"3", "8", d1, "D1", "Door, single leaf", pieces[0],
                                                           pieces[1], pieces[2], pieces[3], "08 11 13"}));
    // Strings are handed over by their index in the request's string array, 0 upwards.
    EXPECT_TRUE(full.values[0].is_number);
    EXPECT_FALSE(full.values[2].is_number);
    EXPECT_TRUE(host().errors.empty());
}

TEST_F(gdl_requests, the_add_on_export_answers_codes_and_the_unknown_request)
{
    const std::string path = std::string(VQ_BIN_DIR) + "/" + vqhost::ADDON_FILE_NAME;
    // RTLD_NOLOAD gives a handle only if the module is already in the process, so the test talks
    // to the very add-on the host has loaded, with its notes, and not to a second load.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto entry =
        reinterpret_cast<gdl_protocol::entry_point_fn>(dlsym(module, gdl_protocol::entry_point_name));
    ASSERT_NE(entry, nullptr);
    gdl_request request;
    gdl_result_table result;
    // Called directly, the add-on reports an unknown request with a code of its own; through the
    // extension such a request reads as NoError with count 0.
    EXPECT_EQ(entry("SOMETHING ELSE", &request, &result), -7003);
    EXPECT_TRUE(result.empty());
    request.parameter = "D1";
    EXPECT_EQ(entry("Key Description", &request, &result), 0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].size(), 9u);
    EXPECT_EQ(request.parameter, "D1") << "the caller keeps its record";
    result.clear();
    EXPECT_EQ(entry("CATEGORIES", &request, &result), 0);
    ASSERT_EQ(result.size(), 1u) << "exactly one row";
    // Balances the dlopen above, which added to the module's reference count; the host's own
    // reference keeps it loaded.
    dlclose(module);
}

TEST_F(gdl_requests, a_drawn_label_shows_the_notes_as_the_project_now_has_them)
{
    const std::int32_t part = library_index(vqhost::quillmark_label_name);
    // Three rows: D1 has a GUID, W1 is switched off by key_on, and X9 is in no note of the
    // project. The stored descriptions all read "old", so fresh and stored text can be told apart.
    const host_element_head head = place_notes_label(
        part,
        {vqhost::stored_parameter::text("viewType", u"All Keys"),
         vqhost::stored_parameter::text_array("Keys", 3, 1, {u"D1", u"W1", u"X9"}),
         vqhost::stored_parameter::text_array("Guids", 3, 1, {g1, u"", u""}),
         vqhost::stored_parameter::text_array("Descriptions", 3, 7, std::vector<std::u16string>(21, u"old")),
         vqhost::stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, 3, 1, {1, 0, 1})});
    vqhost::element_entry* label = vqhost::elements().find(head.guid);
    ASSERT_NE(label, nullptr);
    // The count runs on across requests, so only the difference is checked. W1, being off, adds
    // none.
    const std::int64_t before = vqhost::gdl_request_count();
    vqhost::drawn_object drawn = vqhost::draw_quillmark_label(*label);
    EXPECT_EQ(drawn.title, "label 16:1 All Keys");
    // D1 shows the project's text; X9 finds no note and falls back on its stored cells.
    EXPECT_EQ(drawn.lines,
              (strings{"D1  Door, single leaf  [Doors]", "X9  old  [old]  (not in the project's notes)"}));
    EXPECT_EQ(vqhost::gdl_request_count() - before, 2) << "D1 by GUID; X9, without GUID, by key";

    // The note's text changes (the project is opened again with it): the next draw shows it.
    put_notes({make_note(u"Doors", u"D1", g1, u"Door, fire rated")});
    open_project("Requests");
    // Looked up again by GUID instead of through the earlier pointer, as the project has been
    // opened anew in between.
    drawn = vqhost::draw_quillmark_label(*vqhost::elements().find(head.guid));
    EXPECT_EQ(drawn.lines.front(), "D1  Door, fire rated  [Doors]");
    EXPECT_TRUE(host().errors.empty());
}

class gdl_without_notes : public gdl_session
{
};

TEST_F(gdl_without_notes, a_project_without_notes_answers_empty_tables)
{
    open_project("No notes");
    EXPECT_EQ(ask("CATEGORIES").count, 0);
    const vqhost::gdl_answer notes = ask("CATEGORY NOTES FULL", u"Doors");
    // Even without notes the category table keeps its two leading numbers, rows and columns, both
    // 0.
    EXPECT_EQ(notes.count, 2);
    EXPECT_EQ(values(notes), (strings{"0", "0"}));
    EXPECT_EQ(ask("KEY DESCRIPTION", u"D1").count, 0);
}

TEST_F(gdl_without_notes, a_damaged_store_answers_as_no_notes_and_is_reported_once)
{
    // The notes schedule store's part lacks a parameter: the store cannot be read.
    vqhost::element_database& store =
        vqhost::elements().add_database(HOST_DB_WORKSHEET, 3, 1, "Quillmarks Full Set");
    // The object must land in the store's database, so that one is made current for the placing,
    // and the plan is put back before the project opens.
    const host_database_info plan = host().current_database;
    host().current_database = store.info;
    // A copy, so taking the parameter out leaves the library part itself as it was.
    std::vector<vqhost::stored_parameter> params = vqhost::quillmark_schedule_part().parameters;
    std::erase_if(params, [](const vqhost::stored_parameter& p) { return p.name == "all_keys_guid"; });
    host_element_memo memo{};
    memo.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
    const vqhost::stored_memo stored = vqhost::store_memo(memo);
    // The stored memo is used further down, after the handles of this one are freed, so it must
    // not depend on them.
    vqhost::dispose_memo(memo);
    host_element record{};
    // The general element record is filled in through its object view: type_id says which kind it
    // is, and has_memo that parameters go with it.
    auto& object = reinterpret_cast<host_object_record&>(record);
    object.head.type_id = HOST_TYPE_OBJECT;
    object.head.has_memo = 1;
    object.library_index = library_index(vqhost::quillmark_schedule_name);
    vqhost::elements().place(record, stored);
    host().current_database = plan;
    open_project("Damaged store");

    for (const char* name : {"CATEGORIES", "CATEGORY NOTES", "GUID DESCRIPTION", "KEY DESCRIPTION"})
    {
        const vqhost::gdl_answer answer = ask(name, u"D1");
        EXPECT_EQ(answer.code, NoError) << name;
        // As without notes: a category's table has no rows.
        const strings expected = std::string(name) == "CATEGORY NOTES" ? strings{"0", "0"} : strings{};
        EXPECT_EQ(values(answer), expected) << name;
    }
    EXPECT_TRUE(host().errors.empty()) << "nothing unwound into the host";
    // The user is told once, in the add-on's words, and no internal-error dialog opens.
    std::vector<std::string> titles;
    // Collects the titles of all alerts, so a second report, from the opening or from one of the
    // four requests, would show as a second entry.
    for (const vqhost::dg_alert_record& a : alerts())
        titles.push_back(a.title);
    EXPECT_EQ(titles, std::vector<std::string>{"Project Notes Damaged"});
    EXPECT_TRUE(dialogs().empty());
}
} // namespace

namespace
{
TEST_F(gdl_without_notes, the_extension_declares_its_keyword_in_its_keyword_resource)
{
    const vq_embedded_file* resource =
        RSGetEmbeddedFile("ACNF/32500", RSGetModule(vqhost::EXTENSION_FILE_NAME));
    ASSERT_NE(resource, nullptr);
    std::string expected;
    // Seven 4-byte numbers, four 4-byte tags and a 32-byte name make 28 + 16 + 32 = 76 bytes. The
    // numbers are appended as they lie in memory, so they are compared in the machine's own byte
    // order.
    for (const std::int32_t n : {72, 22, 8, 0, 3, 8, 1})
        expected.append(reinterpret_cast<const char*>(&n), 4);
    for (const std::uint32_t tag : {host_fourcc("date"), host_fourcc("offs"), host_fourcc("slen"), 0u})
        expected.append(reinterpret_cast<const char*>(&tag), 4);
    expected += std::string("QUILLMARK_DATA") + std::string(32 - 14, '\0');
    ASSERT_EQ(expected.size(), 76u);
    // Both strings carry their length, so the zeros inside are compared too.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(resource->data), resource->size), expected);
    EXPECT_EQ(vqhost::gdl_keywords(), std::vector<std::string>{"QUILLMARK_DATA"});
    // An assertion, because the two checks below mean something only once the extension is gone.
    ASSERT_TRUE(unload());
    EXPECT_TRUE(vqhost::gdl_keywords().empty()) << "an unloaded extension answers no keyword";
    EXPECT_FALSE(ask("CATEGORIES").reached);
}
} // namespace
