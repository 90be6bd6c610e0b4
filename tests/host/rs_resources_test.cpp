/*
 * Registers small tables of in-memory files as resource modules and checks what the lookup
 * functions then return. Registration parses the .rc texts into string lists, dialogs, icons and
 * item help, and notes malformed blocks as errors with file and line. Lookups take the module's id
 * and a resource id, and the tests cover good, missing and broken input. The file table has to
 * stay alive while its module is registered, so each test declares the files before the module.
 * The active module is state shared by the process, so the test that switches it puts the former
 * one back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GS/resources.h"

namespace
{
// An embedded file table over texts held by the fixture.
class embedded_files
{
  public:
    // The text is moved in, but only the pointer of the name is kept, so names must outlive this
    // object; string literals do.
    void add(const char* name, std::string content)
    {
        contents.push_back(std::move(content));
        names.push_back(name);
    }
    // Pointers into the texts stay valid: the table is built once everything is added.
    const std::vector<vq_embedded_file>& table()
    {
        // Starting afresh lets the table be asked for again, as when one set of files is
        // registered twice, without doubling its entries.
        files.clear();
        for (std::size_t i = 0; i < names.size(); ++i)
            files.push_back(
                {names[i], reinterpret_cast<const unsigned char*>(contents[i].c_str()), contents[i].size()});
        return files;
    }

  private:
    // Runs in step with contents: entry i of both describes the same file.
    std::vector<const char*> names;
    std::vector<std::string> contents;
    std::vector<vq_embedded_file> files;
};

// Ties a registration to a scope, so a module is taken out again even when an ASSERT leaves the
// test early.
class registered_module
{
  public:
    registered_module(const char* name, embedded_files& files)
    {
        const auto& table = files.table();
        id = RSRegisterModule(name, table.data(), table.size());
    }
    ~registered_module() { RSUnregisterModule(id); }
    GSResModule id;
};

// One sample for the cases a line reader can trip over: a comment after a text, a # inside quotes,
// escaped quotes and a tab, characters of two and three UTF-8 bytes, an empty text, a CRLF line
// end and a negative coordinate.
const char* const english = "# the add-on's texts\n"
                            "STR# 32400 \"names\"\n"
                            "1 \"Vantrel Quillmarks\"   # trailing comment\n"
                            "2 \"Say \\\"hi\\\"\\tand # not a comment\"\n"
                            "3 \"Caf\xC3\xA9 \xE2\x82\xAC 5 \xE4\xB8\xAD\"\n"
                            "4 \"\"\n"
                            "END\r\n"
                            "\n"
                            "DLG 32426 \"Notes \xC3\x9C\" 400 300\n"
                            "ITEM 1 1 420 10 70 20 \"Close\"\n"
                            "ITEM 13 0 64 -10 342 50 \"^Text\"\n"
                            "END\n"
                            "ICON 32414 \"icons/page.png\"\n"
                            "ICON 32415 \"icons/shared.png\"\n";

embedded_files english_module()
{
    // The table is not built here, so returning the object by value leaves no entry pointing at
    // texts that have since moved.
    embedded_files files;
    files.add("en/strings.rc", english);
    files.add("en/icons/page.png", "PNG1");
    files.add("common/icons/shared.png", "PNG2");
    files.add("common/notes.gsm", "library part");
    return files;
}

std::string text_of(std::int16_t id, std::int16_t index, GSResModule module, std::size_t capacity = 256)
{
    // The '#' filling makes a missing terminator or unwritten bytes visible in the comparison,
    // where a zeroed buffer would hide them. A failed lookup gives "<missing>", which keeps it
    // apart from a text that is really empty, such as item 4.
    std::vector<char> buffer(capacity + 1, '#');
    if (!RSGetIndString(buffer.data(), capacity, id, index, module))
        return "<missing>";
    return buffer.data();
}
} // namespace

TEST(ResourceModule, StringListsDialogsAndIcons)
{
    embedded_files files = english_module();
    registered_module module("Test Module.apx", files);
    ASSERT_GT(module.id, 0);
    EXPECT_TRUE(vqhost::resource_errors(module.id).empty());
    EXPECT_EQ(RSGetModule("Test Module.apx"), module.id);

    EXPECT_EQ(text_of(32400, 1, module.id), "Vantrel Quillmarks");
    EXPECT_EQ(text_of(32400, 2, module.id), "Say \"hi\"\tand # not a comment");
    // In the Windows-1252 code page é is E9 and the euro sign is 80, while the Chinese character
    // has no place there and becomes a question mark.
    EXPECT_EQ(text_of(32400, 3, module.id), "Caf\xE9 \x80 5 ?"); // UTF-8 in, ANSI out
    EXPECT_EQ(text_of(32400, 4, module.id), "");
    // The capacity includes the terminator: 4 leaves room for "Caf" and the closing null.
    EXPECT_EQ(text_of(32400, 3, module.id, 4), "Caf"); // cut to the capacity
    std::u16string wide;
    // The wide lookup goes round the code page, so all three special characters survive.
    ASSERT_TRUE(RSGetIndUniString(wide, 32400, 3, module.id));
    EXPECT_EQ(wide, u"Caf\u00E9 \u20AC 5 \u4E2D");
    // The empty fourth text counts as an item.
    EXPECT_EQ(RSGetStringListCount(32400, module.id), 4);

    RSDialog dialog;
    ASSERT_TRUE(RSGetDialog(32426, module.id, dialog));
    EXPECT_EQ(dialog.title, "Notes \xDC");
    EXPECT_EQ(dialog.width, 400);
    EXPECT_EQ(dialog.height, 300);
    ASSERT_EQ(dialog.items.size(), 2u);
    EXPECT_EQ(dialog.items[0].type, 1);
    EXPECT_EQ(dialog.items[0].left, 420);
    EXPECT_EQ(dialog.items[0].text, "Close");
    EXPECT_EQ(dialog.items[1].top, -10);
    EXPECT_EQ(dialog.items[1].text, "^Text");

    EXPECT_TRUE(RSSearchResource(RS_STRING_LIST, 32400, module.id));
    EXPECT_TRUE(RSSearchResource(RS_DIALOG, 32426, module.id));
    EXPECT_TRUE(RSSearchResource(RS_GROUP_ICON, 32414, module.id));
    // Ids are looked up by kind: 32400 is a string list, so no dialog of that id is found.
    EXPECT_FALSE(RSSearchResource(RS_DIALOG, 32400, module.id));
    ASSERT_NE(RSGetIcon(32414, module.id), nullptr);
    // The script gives only "icons/page.png", which is found under en/. The next icon is absent
    // there and is taken from common/ instead.
    EXPECT_STREQ(RSGetIcon(32414, module.id)->name, "en/icons/page.png");
    ASSERT_NE(RSGetIcon(32415, module.id), nullptr);
    EXPECT_STREQ(RSGetIcon(32415, module.id)->name, "common/icons/shared.png");
    const vq_embedded_file* part = RSGetEmbeddedFile("common/notes.gsm", module.id);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(part->data), part->size), "library part");
}

TEST(ResourceModule, MissingResourcesAndUnknownModules)
{
    embedded_files files = english_module();
    registered_module module("Missing.apx", files);
    // In turn: an index below the first item, one past the last, a list that does not exist, and
    // an id that belongs to a dialog only.
    for (auto [id, index] :
         {std::pair<std::int16_t, std::int16_t>{32400, 0}, {32400, 5}, {32401, 1}, {32426, 1}})
    {
        // Packs both numbers into one for the trace: list 32400 and index 5 show as 3240005.
        SCOPED_TRACE(id * 100 + index);
        // Filled beforehand to prove that a failed lookup still writes an empty string rather than
        // leaving old text behind.
        char buffer[16] = "untouched";
        EXPECT_FALSE(RSGetIndString(buffer, sizeof buffer, id, index, module.id));
        EXPECT_STREQ(buffer, "");
    }
    // -1 tells an absent list from one that is present with no items.
    EXPECT_EQ(RSGetStringListCount(32401, module.id), -1);
    RSDialog dialog;
    EXPECT_FALSE(RSGetDialog(1, module.id, dialog));
    EXPECT_EQ(RSGetEmbeddedFile("en/none.rc", module.id), nullptr);

    const GSResModule unknown = module.id + 1000;
    EXPECT_EQ(text_of(32400, 1, unknown), "<missing>");
    EXPECT_EQ(RSGetStringListCount(32400, unknown), -1);
    EXPECT_FALSE(RSSearchResource(RS_STRING_LIST, 32400, unknown));
    EXPECT_EQ(RSGetModule("never registered"), InvalidResModule);
    // The host's own module exists and holds nothing.
    EXPECT_EQ(RSGetStringListCount(32400, SysResModule), -1);
    EXPECT_EQ(text_of(32400, 1, SysResModule), "<missing>");
}

TEST(ResourceModule, ActiveModuleSwitching)
{
    embedded_files files = english_module();
    const GSResModule start = RSGetActiveModule();
    GSResModule id;
    {
        // The inner scope makes the destructor unregister the module while it is still the active
        // one.
        registered_module module("Active.apx", files);
        id = module.id;
        // Switching returns the module that was active before, which lets a caller restore it
        // later.
        EXPECT_EQ(RSSetActiveModule(module.id), start);
        EXPECT_EQ(RSGetActiveModule(), module.id);
        EXPECT_EQ(text_of(32400, 1, RSGetActiveModule()), "Vantrel Quillmarks");
        // An unknown module leaves the active one as it is.
        EXPECT_EQ(RSSetActiveModule(module.id + 1000), InvalidResModule);
        EXPECT_EQ(RSGetActiveModule(), module.id);
    }
    // Unregistering the active module falls back to the host's; its id is not handed out again.
    EXPECT_EQ(RSGetActiveModule(), SysResModule);
    registered_module next("Active.apx", files);
    EXPECT_GT(next.id, id);
    // Later tests share the active module, so the one found at the start is set again.
    RSSetActiveModule(start);
}

TEST(ResourceModule, MalformedBlocksAreReportedAndSkipped)
{
    embedded_files files;
    // This file stands ahead of bad.rc, so its list 100 is the first definition and the one in
    // bad.rc is the repeat.
    files.add("en/good.rc", "STR# 100 \"good\"\n1 \"one\"\nEND\n");
    files.add("en/bad.rc", "STR# 200 \"gap\"\n"                 // 1
                           "1 \"one\"\n"                        // 2
                           "3 \"three\"\n"                      // 3: item 2 missing
                           "END\n"                              // 4
                           "STR# 201 \"after the bad one\"\n"   // 5
                           "1 \"kept\"\n"                       // 6
                           "END\n"                              // 7
                           "DLG 300 \"unclosed text 10 10\n"    // 8
                           "ITEM 1 1 0 0 10 10 \"x\"\n"         // 9
                           "END\n"                              // 10
                           "STR# 202 \"no end\"\n"              // 11
                           "1 \"lost\"\n"                       // 12
                           "ICON 5 \"icons/none.png\"\n"        // 13: also ends list 202 without END
                           "STR# 100 \"twice in the module\"\n" // 14
                           "1 \"x\"\n"                          // 15
                           "END\n"                              // 16
                           "1 \"bad \\q escape\"\n");           // 17
    // Holds a line that looks like a list header but has no .rc name. It adds nothing to the
    // errors, so it is not parsed.
    files.add("en/notes.txt", "STR# not a resource file\n");
    ::testing::internal::CaptureStderr();
    // Parsing happens during registration and also writes its errors to stderr, so the capture has
    // to surround this line.
    registered_module module("Broken.apx", files);
    const std::string reported = ::testing::internal::GetCapturedStderr();
    ASSERT_GT(module.id, 0);
    EXPECT_NE(reported.find("en/bad.rc:3: "), std::string::npos) << reported;

    const std::vector<std::string> errors = vqhost::resource_errors(module.id);
    const char* const expected_places[] = {
        "en/bad.rc:3:", "en/bad.rc:8:", "en/bad.rc:11:", "en/bad.rc:13:", "en/bad.rc:14:", "en/bad.rc:17:"};
    ASSERT_EQ(errors.size(), std::size(expected_places)) << ::testing::PrintToString(errors);
    // Finding the text at position 0 means the message starts with it; the wording after the place
    // is left free.
    for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_EQ(errors[i].rfind(expected_places[i], 0), 0u) << errors[i];

    EXPECT_EQ(text_of(100, 1, module.id), "one"); // the first definition stays
    // One bad line drops the whole list, including its sound first item.
    EXPECT_EQ(RSGetStringListCount(200, module.id), -1);
    // Reading picks up again after the END of the bad list.
    EXPECT_EQ(text_of(201, 1, module.id), "kept");
    RSDialog dialog;
    EXPECT_FALSE(RSGetDialog(300, module.id, dialog));
    EXPECT_EQ(RSGetStringListCount(202, module.id), -1);
    EXPECT_FALSE(RSSearchResource(RS_ICON, 5, module.id));
}

// Item help names the items that have a help text, in rising order; a block out of order or with
// a bad line is left out like any other malformed block.
TEST(ResourceModule, ItemHelpOfDialogs)
{
    embedded_files files;
    files.add("en/help.rc", "HELP 32402\n"                         // 1
                            "1 \"Keep all\\r\\nexisting notes\"\n" // 2
                            "21 \"List of keys \xE2\x82\xAC\"\n"   // 3
                            "END\n"                                // 4
                            "HELP 32403\n"                         // 5
                            "4 \"four\"\n"                         // 6
                            "2 \"two\"\n"                          // 7: not rising
                            "END\n"                                // 8
                            "HELP 32402\n"                         // 9: twice
                            "END\n");                              // 10
    ::testing::internal::CaptureStderr();
    registered_module module("Help.apx", files);
    ::testing::internal::GetCapturedStderr();
    const std::vector<std::string> errors = vqhost::resource_errors(module.id);
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("en/help.rc:7:", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("en/help.rc:9:", 0), 0u) << errors[1];

    std::u16string text;
    ASSERT_TRUE(RSGetItemHelp(text, 32402, 1, module.id));
    EXPECT_EQ(text, u"Keep all\r\nexisting notes");
    ASSERT_TRUE(RSGetItemHelp(text, 32402, 21, module.id));
    EXPECT_EQ(text, u"List of keys \u20AC");
    // Item 2 lies between the listed 1 and 21, so gaps in the numbering are allowed and simply
    // mean no help.
    EXPECT_FALSE(RSGetItemHelp(text, 32402, 2, module.id)); // an item without help
    EXPECT_FALSE(RSGetItemHelp(text, 32403, 4, module.id)); // the malformed block is left out
    EXPECT_FALSE(RSGetItemHelp(text, 32402, 1, module.id + 1000));
}
