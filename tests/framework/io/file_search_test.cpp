/*
 * Checks how a folder is listed, how a search filter splits and compares file names, and how a
 * recursive search visits a folder tree. The tests build small trees with the sandbox fixture and
 * start the search with an inspector and a filter. The search offers matching files and the
 * sub-folders to the inspector, whose answers steer it: false for a file ends everything, false
 * for a folder leaves out just that folder. The recording inspector turns this into a list of
 * calls that can be compared in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/io/archi_file.h"
#include "framework/io/file_search.h"
#include "support/file_sandbox.h"

using Archi_frame::Archi_file;
using Archi_frame::file_search;
using Archi_frame::file_search_filter;

namespace
{
using FolderListing = file_sandbox_test;
using FileSearch = file_sandbox_test;

// Records every call in order; ends the search at the file `stop_at` and stays out of `skip`.
class recording_inspector : public Archi_frame::Archi_file_inspector
{
  public:
    std::vector<std::string> calls;
    std::string stop_at;
    std::string skip;

    // The call is recorded before the answer is given, so the file that ends the search is still
    // the last entry in the list.
    bool inspect_file(const Archi_file& file) override
    {
        calls.push_back("file " + file.get_path());
        return file.get_path() != stop_at;
    }
    bool inspect_folder(const Archi_file& folder) override
    {
        calls.push_back("folder " + folder.get_path());
        return folder.get_path() != skip;
    }
};

// Leaves inspect_folder to the base class, to show what it answers by default. Names are gathered
// as UTF-16 because one of the test files has a name the ANSI code page cannot hold.
class default_inspector : public Archi_frame::Archi_file_inspector
{
  public:
    std::vector<std::u16string> names;
    bool inspect_file(const Archi_file& file) override
    {
        std::u16string name;
        if (file.get_name(name))
            names.push_back(name);
        return true;
    }
};
} // namespace

// FolderListing and FileSearch are two aliases of one fixture, which gives the tests two suite
// names with the same setup.
TEST_F(FolderListing, FilesOfOneExtensionOrSubFolders)
{
    put_file("C:\\lib\\door.gsm", "");
    put_file("C:\\lib\\WINDOW.GSM", "");
    put_file("C:\\lib\\door.gsm.bak", "");
    put_file("C:\\lib\\.gsm", "");
    put_file("C:\\lib\\notes.xml", "");
    put_folder("C:\\lib\\objects.gsm");
    put_folder("C:\\lib\\Zone");

    const Archi_file lib("C:\\lib");
    // Names come back without their extension, so ".gsm" yields an empty name. The order is by
    // character code: "WINDOW" stands before "door" because capitals have lower codes.
    // door.gsm.bak is left out since its last extension is bak, and objects.gsm because it is a
    // folder.
    const std::vector<std::string> gsm{"", "WINDOW", "door"};
    EXPECT_EQ(lib.list_folder(false, "gsm"), gsm);
    EXPECT_EQ(lib.list_folder(false, ".gsm"), gsm);
    EXPECT_EQ(lib.list_folder(false, ".GSM"), gsm);
    EXPECT_EQ(lib.list_folder(false, "*"), std::vector<std::string>{}); // no wildcard in the extension
    // Folder names keep whatever follows the dot, and the extension argument has no effect when
    // folders are listed.
    const std::vector<std::string> folders{"Zone", "objects.gsm"};
    EXPECT_EQ(lib.list_folder(true, ""), folders);
    EXPECT_EQ(lib.list_folder(true, "gsm"), folders);
    EXPECT_TRUE(Archi_file("C:\\none").list_folder(true, "").empty());
    // Listing a path that is a file gives an empty list, just as for a folder that does not exist.
    EXPECT_TRUE(Archi_file("C:\\lib\\notes.xml").list_folder(false, "xml").empty());

    EXPECT_EQ(lib.get_sub_folder("Zone").get_path(), "C:\\lib\\Zone");
    EXPECT_EQ(lib.get_sub_folder("zone").get_location(), nullptr);     // exact names only
    EXPECT_EQ(lib.get_sub_folder("door.gsm").get_location(), nullptr); // a file
    EXPECT_EQ(Archi_file("C:\\lib\\door.gsm").get_sub_folder("x").get_location(), nullptr);
}

// Both patterns are compared without regard to letter case and must cover the whole part: "gs"
// does not match the extension gsm. A name whose last dot is followed by more than three
// characters counts as all base name, so page.html is found by the name pattern "page.html" but
// not by "page" with "html".
TEST_F(FileSearch, FilterMatchesBaseNameAndExtension)
{
    struct
    {
        const char* name_pattern;
        const char* extension_pattern;
        const char* file_name;
        bool matches;
    } cases[] = {
        {"*", "GSM", "Door.gsm", true},
        {"*", "GSM", "door.GSM", true},
        {"*", "GSM", "door.gsmx", false},
        {"*", "GSM", "door", false},
        {"*", "*", "door", true},
        {"*", "*", "a.b.c.longext", true},
        {"page.html", "", "page.html", true}, // four characters after the dot: no extension
        {"page", "html", "page.html", false},
        {"*", "", "name.", true},
        {"name", "*", "name.", true},
        {"d*r", "gsm", "DOOR.GSM", true},
        {"w*", "gsm", "door.gsm", false},
        {"*", "gs", "door.gsm", false},
    };
    for (const auto& c : cases)
    {
        const file_search_filter filter(c.name_pattern, c.extension_pattern, "????", "????");
        EXPECT_EQ(filter.matches(Archi_file(std::string("C:\\x\\") + c.file_name)), c.matches)
            << c.name_pattern << "." << c.extension_pattern << " on " << c.file_name;
    }
    // Even the widest filter refuses a file object that has no name.
    EXPECT_FALSE(file_search_filter("*", "*", "????", "????").matches(Archi_file())); // no name
    // The text form shows the patterns in lower case and leaves out the last two arguments. An
    // empty pattern is shown as a star.
    EXPECT_EQ(file_search_filter("Door*", "GSM", "GSAC", "????").text(), "door*.gsm");
    EXPECT_EQ(file_search_filter("", "", "????", "????").text(), "*.*");

    std::string base, extension;
    // The last dot decides: archive.tar.gz splits into archive.tar and gz.
    Archi_frame::split_search_name("archive.tar.gz", base, extension);
    EXPECT_EQ(base + "|" + extension, "archive.tar|gz");
    Archi_frame::split_search_name("page.html", base, extension);
    EXPECT_EQ(base + "|" + extension, "page.html|");
}

TEST_F(FileSearch, DepthFirstFilesBeforeSubFoldersWithEarlyStop)
{
    put_file("C:\\t\\b.gsm", "");
    put_file("C:\\t\\a.gsm", "");
    put_file("C:\\t\\skip.txt", "");
    put_file("C:\\t\\s1\\c.gsm", "");
    put_file("C:\\t\\s1\\deep\\d.gsm", "");
    put_file("C:\\t\\s1\\e.gsm", "");
    put_file("C:\\t\\s2\\f.gsm", "");
    put_file("C:\\t\\s3\\g.gsm", "");
    const file_search_filter filter("*", "gsm", "GSAC", "????");

    file_search search;
    recording_inspector all;
    // Answering false for s2 keeps the search out of that folder but does not end it: s3 is still
    // visited and the result stays true.
    all.skip = "C:\\t\\s2";
    EXPECT_TRUE(search.find_files(Archi_file("C:\\t"), all, filter));
    EXPECT_EQ(all.calls,
              (std::vector<std::string>{"file C:\\t\\a.gsm", "file C:\\t\\b.gsm", "folder C:\\t\\s1",
                                        "file C:\\t\\s1\\c.gsm", "file C:\\t\\s1\\e.gsm",
                                        "folder C:\\t\\s1\\deep", "file C:\\t\\s1\\deep\\d.gsm",
                                        "folder C:\\t\\s2", // skipped: its file is not offered
                                        "folder C:\\t\\s3", "file C:\\t\\s3\\g.gsm"}));
    // The search still hands out the addresses of the caller's own inspector and filter after the
    // call, so these pointers are good only while those objects live.
    EXPECT_EQ(search.get_inspector(), &all);
    EXPECT_EQ(search.get_filter(), &filter);

    // A false from inspect_file deep down ends the whole search at once.
    recording_inspector stopping;
    stopping.stop_at = "C:\\t\\s1\\deep\\d.gsm";
    EXPECT_FALSE(search.find_files(Archi_file("C:\\t"), stopping, filter));
    EXPECT_EQ(stopping.calls.back(), "file C:\\t\\s1\\deep\\d.gsm");
    // The seven calls are files a and b, folder s1, files c and e, folder deep and file d. Neither
    // s2 nor s3 is offered, so the stop passes up through both folder levels.
    EXPECT_EQ(stopping.calls.size(), 7u);

    // Stopping at the first file: no sub-folder is entered.
    recording_inspector first;
    first.stop_at = "C:\\t\\a.gsm";
    EXPECT_FALSE(search.find_files(Archi_file("C:\\t"), first, filter));
    EXPECT_EQ(first.calls, std::vector<std::string>{"file C:\\t\\a.gsm"});
}

TEST_F(FileSearch, StartsAndDefaults)
{
    put_file("C:\\t\\a.gsm", "");
    put_file("C:\\t\\b.gsm", "");
    put_file("C:\\t\\sub\\\xe6\x96\x87.gsm", ""); // a name outside the ANSI code page
    const file_search_filter filter("*", "gsm", "????", "????");
    file_search search;

    // Started on a file: the whole folder that holds it; the base inspector descends everywhere.
    default_inspector names;
    EXPECT_TRUE(search.find_files(Archi_file("C:\\t\\b.gsm"), names, filter));
    // The result also holds a.gsm and the file in sub, so starting on b.gsm does not limit the
    // search to that file. The bytes e6 96 87 in the path are the UTF-8 form of U+6587.
    EXPECT_EQ(names.names, (std::vector<std::u16string>{u"a.gsm", u"b.gsm", u"\u6587.gsm"}));

    // Neither a file nor a readable folder: true, nothing visited.
    recording_inspector none;
    EXPECT_TRUE(search.find_files(Archi_file("C:\\missing"), none, filter));
    EXPECT_TRUE(search.find_files(Archi_file(), none, filter));
    EXPECT_TRUE(none.calls.empty());
}
