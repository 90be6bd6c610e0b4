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
#include "framework/core/string_utils.h"
#include "host/project.h"

namespace
{
// Puts the add-on's own resource module in place for the loaders and saves the global state they
// depend on: the own module, the active module and the language offset. The saved values are put
// back after each test, so a German offset set in one test cannot reach the next.
class resource_strings_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Archi_frame::bind_host(vqhost_function_table());
        // Emptied so that last_lookup can see just the look-ups made by the running test.
        vqhost::model().resource_lookups.clear();
        // Without a readable resource module the text comparisons would fail one by one, so the
        // test stops here and shows the module's errors instead.
        ASSERT_TRUE(vqhost::resource_errors(resources.module).empty());
        // Read before the next call overwrites it, as TearDown needs the former module.
        saved_own = Archi_frame::get_own_resource_module();
        Archi_frame::set_own_resource_module(resources.module);
        // Another module is active, as when the host calls in: the loader must switch and switch back.
        saved_active = RSSetActiveModule(SysResModule);
        saved_offset = language_offset;
    }
    void TearDown() override
    {
        // Checked before the former module is restored. It holds for every test of the fixture:
        // whatever a loader switched to, SysResModule must be active again once it has returned,
        // and that includes look-ups that found nothing.
        EXPECT_EQ(RSGetActiveModule(), SysResModule);
        RSSetActiveModule(saved_active);
        Archi_frame::set_own_resource_module(saved_own);
        language_offset = saved_offset;
    }
    // At least one look-up must have been made in the test, because back on an empty list is
    // undefined.
    static const vqhost::resource_lookup& last_lookup() { return vqhost::model().resource_lookups.back(); }

    // Constructed with the fixture object, before SetUp runs, so its module can already be used
    // there.
    addon_resources resources;
    GSResModule saved_own = InvalidResModule, saved_active = InvalidResModule;
    std::uint16_t saved_offset = 0;
};

// The item's text serves as a printf format. Item 15, "Phase %i of %i.", with 2 and 5 becomes
// "Phase 2 of 5.", and an item without conversions comes back as it is.
TEST_F(resource_strings_test, items_are_formatted_with_the_callers_arguments)
{
    EXPECT_EQ(load_localised_string(32430, 15, 2, 5), "Phase 2 of 5.");
    EXPECT_EQ(load_localised_string(32430, 14, 3), "3 Labels were modified");
    EXPECT_EQ(load_localised_string(32430, 13), "1 Label was modified");
    // A %s accepts a std::string as well as a plain character pointer, which the next check
    // passes.
    EXPECT_EQ(
        load_localised_string(32430, 1, std::string("A-Walls")),
        "The Layer named \"A-Walls\" is Hidden.  Please Show it or choose another layer for this tool.");
    EXPECT_EQ(load_localised_string(32430, 3, "Fixtures"),
              "The Layer named \"Fixtures\" is Inaccessible.  Please choose another layer for this tool.");
    EXPECT_EQ(load_localised_string(32400, 1), "Vantrel Quillmarks");
    // This call takes no arguments for the text; its last parameter chooses between the localised
    // look-up (true) and the fixed one (false).
    EXPECT_EQ(get_resource_string(32430, 16, true), "Getting Notes from Floor Plan.");
}

// A failed look-up gives neither an empty string nor an error code. The caller receives a readable
// sentence that can be shown as it stands, and its wording tells which of the two loaders was
// asked.
TEST_F(resource_strings_test, a_missing_item_gives_a_text_naming_id_and_index)
{
    EXPECT_EQ(load_localised_string(32430, 99),
              "Failed to load localised string resource (id = 32430, index = 99)");
    EXPECT_EQ(load_localised_string(32430, 81),
              "Failed to load localised string resource (id = 32430, index = 81)");
    // Items count from 1, so index 0 is a missing item and not the first one.
    EXPECT_EQ(load_localised_string(32430, 0),
              "Failed to load localised string resource (id = 32430, index = 0)");
    // A list id that finds nothing is reported in the same way as a missing item in a list that
    // exists.
    EXPECT_EQ(load_localised_string(32399, 1),
              "Failed to load localised string resource (id = 32399, index = 1)");
    EXPECT_EQ(load_fixed_string(32430, 99), "Failed to load fixed string resource (id = 32430, index = 99)");
    EXPECT_EQ(get_resource_string(32430, 99, false),
              "Failed to load fixed string resource (id = 32430, index = 99)");
    // Id and index are printed as signed values.
    EXPECT_EQ(load_localised_string(-5, -1),
              "Failed to load localised string resource (id = -5, index = -1)");
}

// A German list has the id of its English list plus 100: 32401 becomes 32501 and 32430 becomes
// 32530. Callers add language_offset themselves before they call the loader.
TEST_F(resource_strings_test, the_german_offset_reads_the_german_lists)
{
    language_offset = 100;
    // The sum of two 16-bit values is an int, so it is narrowed back explicitly. The highest list
    // id in these tests, 32431 + 100 = 32531, still fits a signed 16-bit value, whose limit is
    // 32767.
    EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32401 + language_offset), 3),
              "Anmerkungs-Manager...^EL^ES^ED^EE^EI^EW^ET^32501");
    EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32430 + language_offset), 15, 1, 2),
              "Phase 1 of 2.");
    // The loader itself adds nothing: the caller's id is read as given.
    EXPECT_EQ(load_localised_string(32401, 3), "Notes Manager...^EL^ES^ED^EE^EI^EW^ET^32501");
    // With offset 0 the same expression yields the English list again, so callers need no separate
    // branch for English.
    language_offset = 0;
    EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32401 + language_offset), 3),
              "Notes Manager...^EL^ES^ED^EE^EI^EW^ET^32501");
}

// Reads the host's log of look-ups to tell the loaders apart, since their texts may be equal. The
// localised loader is logged as not converted with flags 0, the fixed loader as converted with
// flags 1, and get_resource_string follows one or the other by its last argument.
TEST_F(resource_strings_test, the_two_loaders_ask_the_host_with_their_own_lookup)
{
    load_localised_string(32430, 4);
    EXPECT_FALSE(last_lookup().converted);
    EXPECT_EQ(last_lookup().flags, 0);
    EXPECT_EQ(last_lookup().id, 32430);
    EXPECT_EQ(last_lookup().index, 4);
    // The text is checked as well, to show that the converted look-up finds the same item of the
    // same list.
    EXPECT_EQ(load_fixed_string(32430, 4), "Show Layer");
    EXPECT_TRUE(last_lookup().converted);
    EXPECT_EQ(last_lookup().flags, 1);
    get_resource_string(32430, 5, true);
    EXPECT_FALSE(last_lookup().converted);
    get_resource_string(32430, 5, false);
    EXPECT_TRUE(last_lookup().converted);
}

// The arguments are compared with the conversions of the item before anything is formatted. On a
// mismatch the whole text comes back with its conversions in place, whereas handing a wrong or
// missing argument to printf would be undefined behaviour.
TEST_F(resource_strings_test, arguments_that_do_not_match_the_item_leave_it_unformatted)
{
    const std::string hidden =
        "The Layer named \"%s\" is Hidden.  Please Show it or choose another layer for this tool.";
    EXPECT_EQ(load_localised_string(32430, 1), hidden);                // no argument for %s
    EXPECT_EQ(load_localised_string(32430, 1, 7), hidden);             // an integer for %s
    // Nothing is filled in halfway: one integer for two %i gives back the whole item and not
    // "Phase 1 of %i.".
    EXPECT_EQ(load_localised_string(32430, 15, 1), "Phase %i of %i."); // one argument short
    // A floating-point value does not match %i and is not rounded to fit, although the second
    // argument would match.
    EXPECT_EQ(load_localised_string(32430, 15, 1.5, 2), "Phase %i of %i.");
    // Without a way to pass arguments, this function returns the item with its %i as stored.
    EXPECT_EQ(get_resource_string(32430, 14, true), "%i Labels were modified");
    // Arguments beyond the item's conversions are ignored, as printf ignores them.
    EXPECT_EQ(load_localised_string(32430, 14, 3, "extra"), "3 Labels were modified");
}
} // namespace

namespace
{
// Items 60 and 65 hold the same English text in list 32430 and in list 32530. A name taken from
// item 60 therefore stays the same when the language offset changes.
TEST_F(resource_strings_test, the_notes_database_is_named_alike_in_both_languages)
{
    for (std::uint16_t offset : {0, 100})
    {
        // Names the offset in a failure message, as both passes run the same checks.
        SCOPED_TRACE(offset);
        language_offset = offset;
        EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32430 + language_offset), 60),
                  "Quillmarks Full Set");
        EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32430 + language_offset), 65),
                  "New Schedule Window Created");
    }
    // Item 22 does differ between the languages, which proves that offset 100 reaches another list
    // and the equal texts above do not come from reading the English one twice.
    language_offset = 100;
    EXPECT_EQ(load_localised_string(static_cast<std::int16_t>(32430 + language_offset), 22),
              "Aktive Bibliotheken");
}

// Looks for each icon group under its plain id. The module is passed in explicitly because the
// active module is SysResModule during a test, and the icons belong to the add-on.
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

namespace
{
// The texts the add-on's windows, menus and alerts are known by: each item of an English list
// (and, where it is given, its German copy 100 ids higher) holds exactly this text.
struct pinned_item
{
    // The id of the English list; the German id is not stored but calculated as this value plus
    // 100.
    std::int16_t list;
    // The position in the list, counted from 1. Separators written as "-" take a position too, so
    // adding or removing one shifts the items after it.
    std::int16_t item;
    // Kept as UTF-16 so that letters such as ü and ö compare independently of the source file's
    // narrow encoding.
    const char16_t* english;
    const char16_t* german; // null: the German text is the translator's
};

// The comparison is exact. The codes after a caret belong to the text, and so does spacing, such
// as the leading blank in the German text of list 32404. Positions left out of the table, for
// example 21, 24 and 28 of list 32430, are not checked by it. When a text changes in the resource
// files, its row here has to change with it.
const pinned_item pinned_items[] = {
    {32400, 1, u"Vantrel Quillmarks", u"Vantrel Quillmarks"},
    // The submenu: the menu path first, then the items as the menu events number them.
    {32401, 1, u"Vantrel", nullptr},
    {32401, 2, u"Quillmarks", nullptr},
    {32401, 3, u"Notes Manager...^EL^ES^ED^EE^EI^EW^ET^32501",
     u"Anmerkungs-Manager...^EL^ES^ED^EE^EI^EW^ET^32501"},
    {32401, 4, u"-", u"-"},
    {32401, 5, u"Label per Note Mode^M^EL^ES^ED^EE^EI^EW^ET^32503",
     u"Etikett pro Anmerkung Modus^M^EL^ES^ED^EE^EI^EW^ET^32503"},
    {32401, 6, u"Label per Category Mode^EL^ES^ED^EE^EI^EW^ET^32504",
     u"Etikett pro Kategorie Modus^EL^ES^ED^EE^EI^EW^ET^32504"},
    {32401, 7, u"Single Label Mode^EL^ES^ED^EE^EI^EW^ET^32505",
     u"Einzelne Etiketten Modus^EL^ES^ED^EE^EI^EW^ET^32505"},
    {32401, 8, u"Attach Notes^S^ES^ED^EE^EI^EW^ET^32510",
     u"Anmerkungen hinzufügen^ES^ES^ED^EE^EI^EW^ET^32510"},
    {32401, 9, u"Update Labels...^EL^ES^ED^EE^EI^EW^ET^32515",
     u"Update Labels...^EL^ES^ED^EE^EI^EW^ET^32515"},
    {32401, 10, u"-", u"-"},
    {32401, 11, u"Schedule per Layout Mode^M^EL^ES^ED^EE^EI^EW^ET^32508",
     u"Tabelle pro Layout Modus^M^EL^ES^ED^EE^EI^EW^ET^32508"},
    {32401, 12, u"Single Schedule Mode^EL^ES^ED^EE^EI^EW^ET^32509",
     u"Einzelne Tabellen Modus^EL^ES^ED^EE^EI^EW^ET^32509"},
    {32401, 13, u"Create/Update Schedules...^D2^EL^32502", u"Tabelle erstellen/aktualisieren^EL^D2^32502"},
    {32401, 14, u"-", u"-"},
    {32401, 15, u"Find & Replace Keys...^EL^ES^ED^EE^EI^EW^ET^32507",
     u"Kennnummern suchen und ersetzen...^EL^ES^ED^EE^EI^EW^ET^32507"},
    {32401, 16, u"Export Specification References^EL^ES^ED^EE^EI^EW^ET^32514",
     u"Spezifikationsreferenzen exportieren^EL^ES^ED^EE^EI^EW^ET^32514"},
    {32401, 17, u"-", u"-"},
    {32401, 18, u"Quillmarks Palette^ES^ED^EL^EE^EI^EW^ET^32511",
     u"Quillmarks Palette^ES^ED^EL^EE^EI^EW^ET^32511"},
    {32401, 19, u"Quillmark Favorites Palette^ES^ED^EL^EE^EI^EW^ET^32512",
     u"Quillmarks Favoriten Palette^ES^ED^EL^EE^EI^EW^ET^32512"},
    {32401, 20, u"Attribute Quillmarks...^ES^ED^EL^EE^EI^EW^ET^32513",
     u"Attribut-Anmerkungen...^ES^ED^EL^EE^EI^EW^ET^32513"},
    {32402, 1, u"Quillmarks^ES^ED^EL^EE^EI^EW^ET^32511", u"Quillmarks^ES^ED^EL^EE^EI^EW^ET^32511"},
    {32403, 1, u"Quillmark Favorites^ES^ED^EL^EE^EI^EW^ET^32512",
     u"Quillmarks Favoriten^ES^ED^EL^EE^EI^EW^ET^32512"},
    {32404, 1, u"Attribute Quillmarks...^ES^ED^EL^EE^EI^EW^ET^32513",
     u" Attribut-Anmerkungen^ES^ED^EL^EE^EI^EW^ET^32513"},
    {32408, 1, u"Quillmarks", u"Quillmarks"},
    // Alerts, undoable operations and progress.
    {32430, 1, u"The Layer named \"%s\" is Hidden.  Please Show it or choose another layer for this tool.",
     nullptr},
    {32430, 2, u"The Layer named \"%s\" is Locked.  Please Unlock it or choose another layer for this tool.",
     nullptr},
    {32430, 3, u"The Layer named \"%s\" is Inaccessible.  Please choose another layer for this tool.",
     nullptr},
    {32430, 4, u"Show Layer", nullptr},
    {32430, 5, u"Unlock Layer", nullptr},
    {32430, 6, u"Choose Layer", nullptr},
    {32430, 7, u"Cancel", nullptr},
    {32430, 8, u"Attach Notes...", nullptr},
    {32430, 9, u"Existing Notes", nullptr},
    {32430, 10,
     u"One or more of the selected elements have notes already attached, continuing with this process will "
     u"remove the existing notes.",
     nullptr},
    {32430, 11, u"Leave Existing", nullptr},
    {32430, 12, u"Remove Existing", nullptr},
    {32430, 13, u"1 Label was modified", nullptr},
    {32430, 14, u"%i Labels were modified", nullptr},
    {32430, 15, u"Phase %i of %i.", nullptr},
    {32430, 16, u"Getting Notes from Floor Plan.", nullptr},
    {32430, 17, u"Getting Notes from Section/Elevation.", nullptr},
    {32430, 18, u"Getting Notes from Detail.", nullptr},
    {32430, 19, u"Getting Notes from Internal View.", nullptr},
    {32430, 20, u"Getting Notes from External View.", nullptr},
    {32430, 22, u"Loaded Libraries", u"Aktive Bibliotheken"},
    {32430, 23,
     u"This tool requires '%s' to be in the loaded libraries.  Please add the Quillmarks Library to the "
     u"loaded "
     u"libraries using the Library Manager...dialog.",
     u"Dieses Werkzeug benötigt '%s' in den aktiven Bibliotheken.  Bitte fügen Sie die Quillmarks Bibliothek "
     u"zu "
     u"den aktiven Bibliotheken hinzu mit dem Bibliothekenmanager... Dialogfenster."},
    {32430, 25,
     u"The Default Label Settings are not a Vantrel Quillmark Label. Only label settings for Vantrel "
     u"Quillmark "
     u"Labels can be saved.",
     nullptr},
    {32430, 26, u"Attach Notes", nullptr},
    {32430, 27, u"Replace Keys", nullptr},
    {32430, 29, u"Update Quillmark Schedule", nullptr},
    {32430, 30, u"Update Labels", nullptr},
    {32430, 31, u"Quillmark Manager", u"Quillmark Manager"},
    {32430, 32, u"Add Note to Element", nullptr},
    {32430, 33, u"Detail >>", u"Detail >>"},
    {32430, 34, u"Detail <<", u"Detail <<"},
    {32430, 35, u"All", nullptr},
    {32430, 36, u"Select", nullptr},
    {32430, 37, u"Deselect", nullptr},
    {32430, 38, u"Multiple Elements Selected", nullptr},
    {32430, 41, u"Current View", nullptr},
    {32430, 42, u"All Plans", nullptr},
    {32430, 43, u"All Sections/Elevations", nullptr},
    {32430, 44, u"All Details", nullptr},
    {32430, 45, u"All Views", nullptr},
    {32430, 46, u"Current Layout's Views", nullptr},
    {32430, 48, u"Click for Schedule Position", nullptr},
    {32430, 49, u"Updating Schedule", nullptr},
    {32430, 50, u"Collecting Notes", nullptr},
    {32430, 51, u"Are you sure you want to remove all the Project Notes?",
     u"Wollen Sie wirklich alle Projektanmerkungen entfernen?"},
    {32430, 52, u"Change label Appearance", nullptr},
    {32430, 53,
     u"Attach Notes has not been implemented for Interior Elevations. Please use the Quillmark Palette "
     u"instead.",
     nullptr},
    {32430, 54, u"Updating Labels", nullptr},
    {32430, 55, u"Teamwork Conflict", nullptr},
    {32430, 56, u"One or more Labels could not be Reserved for updating.", nullptr},
    {32430, 57, u"The Schedule could not be Reserved for updating.", nullptr},
    {32430, 58, u"Failed to Create New Schedule", nullptr},
    {32430, 59,
     u"To automatically create schedules on all layouts, you need to have placed schedules on each Master "
     u"Layout used.",
     nullptr},
    {32430, 60, u"Quillmarks Full Set", nullptr},
    {32430, 61, u"Cannot Delete Schedule", nullptr},
    {32430, 62, u"This Quillmark Schedule is the container for the Project Notes, it cannot be deleted.",
     nullptr},
    {32430, 63, u"Cannot Create Schedule", nullptr},
    {32430, 64,
     u"Only one Quillmark Schedule is allowed in this View, this schedule is the container for the Project "
     u"Notes.",
     nullptr},
    {32430, 65, u"New Schedule Window Created", nullptr},
    {32430, 66,
     u"A new window has been created with a Quillmark Schedule to Contain all of the project Notes. This "
     u"allows the Project notes to be Reserved and Released in Teamwork.",
     nullptr},
    {32430, 67, u"No elements slected to attach notes to.", nullptr},
    // The Teamwork status panel.
    {32431, 1, u"Reserved", nullptr},
    {32431, 2, u"Editable", nullptr},
    {32431, 3, u"Not Accessible", nullptr},
    {32431, 4, u"by another member", nullptr},
    {32431, 5, u"by %s", nullptr},
    {32431, 6, u"Free for Reservation", nullptr},
    {32431, 7, u"No Access Right", nullptr},
    {32431, 9, u"You are offline", nullptr},
};

// Walks the table once and reads both languages through the ordinary loader, not from the resource
// files, so the result also depends on the list ids and on the conversion to UTF-16.
TEST_F(resource_strings_test, every_known_item_holds_its_text_in_english_and_where_given_in_german)
{
    for (const pinned_item& p : pinned_items)
    {
        // The loop uses one check for the whole table, so a failure could not be told apart
        // without the list and item number.
        SCOPED_TRACE(testing::Message() << p.list << " item " << p.item);
        // Read as the add-on reads them, without arguments: "%s" and "%i" stay as they stand.
        EXPECT_EQ(Archi_frame::convert_to_wide(get_resource_string(p.list, p.item, true)),
                  std::u16string(p.english));
        // A row without a German text is checked in English alone; its German item may hold
        // anything, or be absent, without failing this test.
        if (p.german != nullptr)
        {
            // For list 32401 this reads list 32501 at the same position, so both languages must
            // keep their items in the same order.
            EXPECT_EQ(Archi_frame::convert_to_wide(
                          get_resource_string(static_cast<std::int16_t>(p.list + 100), p.item, true)),
                      std::u16string(p.german))
                << "German";
        }
    }
}
} // namespace
