#pragma once
// The one-time move of the older INI tools settings ("VntTools.ini") into the shared tools
// settings file. The application object's migrate_ini_settings finds the files and runs it; nothing
// calls that at start-up, or anywhere else yet: the add-on reads only the tools settings file.
namespace Archi_frame
{
class ini_file;
class tools_settings_file;

// Copies the settings that have a place in the tools settings file: "ZoneCat-<key>" lines (prefix in
// any letter case) become zone categories and "BaseHotspots" (any letter case) the base hotspots;
// other lines are left behind.
void copy_ini_settings(const ini_file& ini, tools_settings_file& settings);
} // namespace Archi_frame
