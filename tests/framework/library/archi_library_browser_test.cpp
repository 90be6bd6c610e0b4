/*
 * Checks the browser that lists library files by part type, against a simulated host and files put
 * into a sandbox. Choosing a type fills the list of names, a pattern narrows it, and reading a
 * name or looking up its library part goes by position in that list. The type therefore has to be
 * set first. The fixture compares the number of live host handles before and after each test, so a
 * library list that is not released fails the test that left it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GS/memory.h"
#include "IO/location.h"
#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "framework/library/archi_library_browser.h"
#include "host/api_views.h"
#include "host/project.h"
#include "support/file_sandbox.h"

using namespace Archi_frame;

namespace
{
// Sets up two library folders with three door files, one object file and a text file that belongs
// to no type asked for here. The base fixture is set up before this one and torn down after it.
class browser_test : public file_sandbox_test
{
  protected:
    void SetUp() override
    {
        file_sandbox_test::SetUp();
        bind_host(vqhost_function_table());
        vqhost::model().reset();
        vqhost::model().project.open = true;
        vqhost::model().libraries = {GS::UniString(u"C:\\Libs\\Main"), GS::UniString(u"C:\\Libs\\Extra")};
        put_file("C:\\Libs\\Main\\Doors\\Oak Door.dor", "d");
        put_file("C:\\Libs\\Main\\Doors\\Pine Door.DOR", "d");
        put_file("C:\\Libs\\Main\\Chair.gsm", "o");
        put_file("C:\\Libs\\Main\\notes.txt", "t");
        put_file("C:\\Libs\\Extra\\Oak Door.dor", "d");
        // Counted last, after the model and files are in place, so that the comparison in TearDown
        // covers just what the test itself leaves behind.
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "the library list is freed";
        vqhost::model().reset();
        file_sandbox_test::TearDown();
    }
    std::int64_t handles_before = 0;
};

TEST_F(browser_test, lists_the_files_of_a_type_in_every_library_folder)
{
    Archi_library_browser browser;
    browser.set_type(HOST_LIBPART_DOOR);
    // The names come folder by folder in the order of the host's list, Main before Extra, and the
    // ending .DOR counts as .dor.
    EXPECT_EQ(browser.get_names(),
              (std::vector<std::u16string>{u"Oak Door.dor", u"Pine Door.DOR", u"Oak Door.dor"}))
        << "the same file in two libraries is listed twice";
    browser.set_type(HOST_LIBPART_OBJECT);
    EXPECT_EQ(browser.get_names(), std::vector<std::u16string>{u"Chair.gsm"});
    // Changing to a type without files must also empty the list left by the type before it.
    for (std::int32_t type : {0, 11, 12})
    {
        browser.set_type(type);
        EXPECT_TRUE(browser.get_names().empty()) << type;
    }
}

TEST_F(browser_test, a_name_pattern_narrows_the_list)
{
    Archi_library_browser browser;
    EXPECT_FALSE(browser.set_name_pattern(u"*")) << "type 0 lists nothing";
    browser.set_type(HOST_LIBPART_DOOR);
    // The answer tells whether a name is left. The pattern ignores case: pine* finds Pine
    // Door.DOR.
    EXPECT_TRUE(browser.set_name_pattern(u"pine*"));
    EXPECT_EQ(browser.get_names(), std::vector<std::u16string>{u"Pine Door.DOR"});
    EXPECT_FALSE(browser.set_name_pattern(u"birch*"));
}

TEST_F(browser_test, names_are_read_by_index_and_looked_up_as_library_parts)
{
    // Of the three door files, just Oak Door.dor is made known to the host as a library part.
    vqhost::library_part door;
    door.type = HOST_LIBPART_DOOR;
    door.name = u"Oak Door.dor";
    vqhost::model().library.add(door);
    Archi_library_browser browser;
    browser.set_type(HOST_LIBPART_DOOR);
    EXPECT_EQ(browser.name_at(1), u"Pine Door.DOR");
    try
    {
        // Positions count from 0, so with three names 3 is the first invalid one.
        browser.name_at(3);
        ADD_FAILURE() << "no exception";
    }
    catch (const Archi_except_badindex& e)
    {
        EXPECT_EQ(e.get_system_message(),
                  "Attempt to use invalid array index.  Error rasied by class Archi_library_browser.");
    }
    EXPECT_THROW(browser.name_at(-1), Archi_except_badindex);
    host_libpart record{};
    EXPECT_TRUE(browser.find_libpart(record, 0));
    // The browser's position 0 leads to the host's index 1: the host numbers its parts from 1.
    EXPECT_EQ(record.index, 1);
    EXPECT_FALSE(browser.find_libpart(record, 1)) << "the host does not know that file";
    EXPECT_FALSE(browser.find_libpart(record, 3)) << "an index equal to the size";
}

TEST_F(browser_test, libraries_loaded_from_one_location_are_scanned_there_alone)
{
    put_file("C:\\Archive\\Library\\Doors\\Birch Door.dor", "d");
    vqhost::model().single_library = GS::UniString(u"C:\\Archive\\Library");
    // The host's list: the flag byte at 23 and the single location at 24.
    host_library_list list{};
    ASSERT_EQ(host().host_environment_get_libraries(&list), NoError);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&list);
    EXPECT_EQ(bytes[23], 1);
    IO::Location* single = nullptr;
    std::memcpy(&single, bytes + 24, sizeof single);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(*single, IO::Location("C:\\Archive\\Library"));
    // The caller owns what the host put in the list. The single location is a heap object, while
    // the entries' locations lie inside the handle's memory, so they are destroyed in place before
    // the handle is freed.
    delete single;
    auto* entries = reinterpret_cast<host_library_entry*>(*list.libraries);
    for (std::int32_t i = 0; i < list.count; ++i)
        entries[i].location().~Location();
    BMKillHandle(&list.libraries);

    // Taken after the test's own list is gone. The block below ends the browser's life before the
    // count is compared.
    const std::int64_t locations = IO::live_location_count();
    {
        Archi_library_browser browser;
        browser.set_type(HOST_LIBPART_DOOR);
        EXPECT_EQ(browser.get_names(), std::vector<std::u16string>{u"Birch Door.dor"})
            << "the entries' folders are not scanned";
    }
    EXPECT_EQ(IO::live_location_count(), locations) << "the single location is deleted";

    vqhost::model().single_library = GS::UniString();
    Archi_library_browser every;
    every.set_type(HOST_LIBPART_DOOR);
    EXPECT_EQ(every.get_names().size(), 3u) << "without the flag every entry is scanned";
}
} // namespace
