// The resource-string loader over the add-on's real resource files, served by the stand-in's
// resource manager and string look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GS/resources.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/resource_strings.h"
#include "addon_resources.h"
#include "framework/core/host_binding.h"
#include "framework/core/own_resources.h"
#include "host/project.h"

namespace
{
class resource_strings_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::model().resource_lookups.clear();
        ASSERT_TRUE(vqhost::resource_errors(resources.module).empty());
        saved_own = Archi_frame::get_own_resource_module();
        Archi_frame::set_own_resource_module(resources.module);
        // Another module is active, as when the host calls in: the loader must switch and switch back.
        saved_active = RSSetActiveModule(SysResModule);
        saved_offset = language_offset;
    }
    void TearDown() override
    {
        EXPECT_EQ(RSGetActiveModule(), SysResModule);
        RSSetActiveModule(saved_active);
        Archi_frame::set_own_resource_module(saved_own);
        language_offset = saved_offset;
    }
    static const vqhost::resource_lookup& last_lookup() { return vqhost::model().resource_lookups.back(); }

    addon_resources resources;
    GSResModule saved_own = InvalidResModule, saved_active = InvalidResModule;
    std::uint16_t saved_offset = 0;
};

TEST_F(resource_strings_test, items_are_formatted_with_the_callers_arguments)
{
    EXPECT_EQ(load_localised_string(32430, 15, 2, 5), "Phase 2 of 5.");
    EXPECT_EQ(load_localised_string(32430, 14, 3), "3 Labels were modified");
    EXPECT_EQ(load_localised_string(32430, 13), "1 Label was modified");
    EXPECT_EQ(
        load_localised_string(32430, 1, std::string("A-Walls")),
        "The Layer named \"A-Walls\" is Hidden.  Please Show it or choose another layer for this tool.");
    EXPECT_EQ(load_localised_string(32430, 3, "Fixtures"),
              "The Layer named \"Fixtures\" is Inaccessible.  Please choose another layer for this tool.");
    EXPECT_EQ(load_localised_string(32400, 1), "Vantrel Quillmarks");
    EXPECT_EQ(get_resource_string(32430, 16, true), "Getting Notes from Floor Plan.");
}

TEST_F(resource_strings_test, a_missing_item_gives_a_text_naming_id_and_index)
{
    EXPECT_EQ(load_localised_string(32430, 99),
              "Failed to load localised string resource (id = 32430, index = 99)");
    EXPECT_EQ(load_localised_string(32430, 80),
              "Failed to load localised string resource (id = 32430, index = 80)");
    EXPECT_EQ(load_localised_string(32430, 0),
              "Failed to load localised string resource (id = 32430, index = 0)");
    EXPECT_EQ(load_localised_string(32399, 1),
              "Failed to load localised string resource (id = 32399, index = 1)");
    EXPECT_EQ(load_fixed_string(32430, 99), "Failed to load fixed string resource (id = 32430, index = 99)");
    EXPECT_EQ(get_resource_string(32430, 99, false),
              "Failed to load fixed string resource (id = 32430, index = 99)");
    // Id and index are printed as signed values.
    EXPECT_EQ(load_localised_string(-5, -1),
              "Failed to load localised string resource (id = -5, index = -1)");
}

TEST_F(resource_strings_test, the_german_offset_reads_the_german_lists)
{
    language_offset = 100;
    EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32401 + language_offset), 3),
              "Anmerkungs-Manager...^EL^ES^ED^EE^EI^EW^ET^32501");
    EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32430 + language_offset), 15, 1, 2),
              "Phase 1 of 2.");
    // The loader itself adds nothing: the caller's id is read as given.
    EXPECT_EQ(load_localised_string(32401, 3), "Notes Manager...^EL^ES^ED^EE^EI^EW^ET^32501");
    language_offset = 0;
    EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32401 + language_offset), 3),
              "Notes Manager...^EL^ES^ED^EE^EI^EW^ET^32501");
}

TEST_F(resource_strings_test, the_two_loaders_ask_the_host_with_their_own_lookup)
{
    load_localised_string(32430, 4);
    EXPECT_FALSE(last_lookup().converted);
    EXPECT_EQ(last_lookup().flags, 0);
    EXPECT_EQ(last_lookup().id, 32430);
    EXPECT_EQ(last_lookup().index, 4);
    EXPECT_EQ(load_fixed_string(32430, 4), "Show Layer");
    EXPECT_TRUE(last_lookup().converted);
    EXPECT_EQ(last_lookup().flags, 1);
    get_resource_string(32430, 5, true);
    EXPECT_FALSE(last_lookup().converted);
    get_resource_string(32430, 5, false);
    EXPECT_TRUE(last_lookup().converted);
}

TEST_F(resource_strings_test, arguments_that_do_not_match_the_item_leave_it_unformatted)
{
    const std::string hidden =
        "The Layer named \"%s\" is Hidden.  Please Show it or choose another layer for this tool.";
    EXPECT_EQ(load_localised_string(32430, 1), hidden);                // no argument for %s
    EXPECT_EQ(load_localised_string(32430, 1, 7), hidden);             // an integer for %s
    EXPECT_EQ(load_localised_string(32430, 15, 1), "Phase %i of %i."); // one argument short
    EXPECT_EQ(load_localised_string(32430, 15, 1.5, 2), "Phase %i of %i.");
    EXPECT_EQ(get_resource_string(32430, 14, true), "%i Labels were modified");
    // Arguments beyond the item's conversions are ignored, as printf ignores them.
    EXPECT_EQ(load_localised_string(32430, 14, 3, "extra"), "3 Labels were modified");
}
} // namespace

namespace
{
TEST_F(resource_strings_test, the_notes_database_is_named_alike_in_both_languages)
{
    for (std::uint16_t offset : {0, 100})
    {
        SCOPED_TRACE(offset);
        language_offset = offset;
        EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32430 + language_offset), 60),
                  "Quillmarks Full Set");
        EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32430 + language_offset), 65),
                  "New Schedule Window Created");
    }
    language_offset = 100;
    EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32430 + language_offset), 22),
              "Aktive Bibliotheken");
}

TEST_F(resource_strings_test, the_pictures_of_the_notes_windows_are_registered_for_both_languages)
{
    // Icons carry no language offset: both language's windows show the same ids.
    for (std::int16_t id :
         {32413, 32414, 32415, 32416, 32425, 32426, 32427, 32428, 32430, 32431, 32432, 32433, 32434, 32517,
          32518, 32519, 32520, 32521, 32522, 32523, 32524, 32525, 32526, 2701,  32701, 32702, 32703, 32704})
    {
        SCOPED_TRACE(id);
        EXPECT_TRUE(RSSearchResource(RS_GROUP_ICON, id, resources.module));
    }
}
} // namespace
