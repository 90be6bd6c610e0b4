/*
 * Checks the one-time move of settings from the old INI file into the per-user XML file. Each test
 * lays out the files the application may find, calls migrate_ini_settings and compares the
 * per-user file byte for byte. An existing per-user file blocks the move; otherwise the INI values
 * are added to the settings found beside the add-ons, if there are any.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/app/addon_application.h"
#include "framework/io/ini_migration.h"
#include "settings_fixture.h"

using namespace Archi_frame;

namespace
{
class ini_migration_test : public settings_test
{
  protected:
    const std::string ini_path = "C:\\Program Files\\Host\\Add-Ons\\VntTools.ini";
    std::string user_file() const { return std::string(user_folder) + "VntTools.xml"; }

    addon_application application;
};

TEST_F(ini_migration_test, zone_categories_and_base_hotspots_move_once)
{
    // The prefix ZoneCat- counts in any letter case, and the rest of the key becomes the element
    // name. "Open Space" has a blank, which an element name cannot hold, and does not appear in
    // the result; neither does Other.
    put_file(ini_path, "; old settings\r\nZoneCat-Office=12\r\nzonecat-Hall = 3 \r\nBaseHotSpots=0\r\n"
                       "ZoneCat-Open Space=5\r\nOther=1\r\n");
    application.migrate_ini_settings();
    const std::string migrated = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                 "<Vantrel>\r\n"
                                 "   <ZoneCategory>\r\n"
                                 "      <Office>12</Office>\r\n"
                                 "      <Hall>3</Hall>\r\n"
                                 "   </ZoneCategory>\r\n"
                                 "   <BaseHotspots>0</BaseHotspots>\r\n"
                                 "</Vantrel>";
    EXPECT_EQ(file_bytes(user_file()), migrated);

    // The per-user file now exists: later calls leave it alone, whatever the INI file says.
    put_file(ini_path, "ZoneCat-Office=99\r\n");
    application.migrate_ini_settings();
    EXPECT_EQ(file_bytes(user_file()), migrated);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ini_migration_test, nothing_moves_without_an_ini_file_or_with_a_per_user_file)
{
    application.migrate_ini_settings();
    EXPECT_FALSE(on_disk(user_file()));

    put_file(ini_path, "BaseHotspots=4\r\n");
    // A bare root without settings is enough to block the move. It also stays in its short form,
    // which shows that the file is not written again.
    put_file(user_file(), "<Vantrel/>");
    application.migrate_ini_settings();
    EXPECT_EQ(file_bytes(user_file()), "<Vantrel/>");
}

TEST_F(ini_migration_test, a_settings_file_beside_the_add_ons_is_migrated_into_the_per_user_file)
{
    put_file(ini_path, "BaseHotspots=-3\r\n");
    put_file(std::string(addon_folder) + "VntTools.xml", "<Vantrel><Kept/></Vantrel>");
    application.migrate_ini_settings();
    // Kept comes from the file beside the add-ons and is written with separate start and end tags.
    // The migrated value follows it, negative sign included, and the source file itself stays as
    // it was.
    EXPECT_EQ(file_bytes(user_file()), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                       "<Vantrel>\r\n"
                                       "   <Kept></Kept>\r\n"
                                       "   <BaseHotspots>-3</BaseHotspots>\r\n"
                                       "</Vantrel>");
    EXPECT_EQ(file_bytes(std::string(addon_folder) + "VntTools.xml"), "<Vantrel><Kept/></Vantrel>");
}
} // namespace
