#pragma once
// The one-time move of the older INI tools settings ("VntTools.ini") into the shared tools
// settings file. The application object finds the files and runs it at start-up.
namespace Archi_frame
{
class ini_file;
class tools_settings_file;

// Copies the settings that have a place in the tools settings file: "ZoneCat-<key>" lines (prefix in
// any letter case) become zone categories and "BaseHotspots" (any letter case) the base hotspots;
// other lines are left behind.
void copy_ini_settings(const ini_file& ini, tools_settings_file& settings);
} // namespace Archi_frame
