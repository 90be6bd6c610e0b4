#pragma once
// Resource manager of the base library: one resource store per loaded module and one active module.
// Resources are the module's text resource files compiled into it (see resources/README.md):
// string lists ('STR#') and dialogs ('DLG ') with their items and item help ('HELP'), icons ('ICON')
// and embedded files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GS/types.h"
#include "host/embedded.h"

constexpr GSResModule InvalidResModule = -1;
constexpr GSResModule SysResModule = 0; // the host application's own resources (empty here)

// A module makes its compiled resource files known when it is loaded; answers its module id.
VQHOST_API GSResModule RSRegisterModule(const char* module_name, const vq_embedded_file* files,
                                        std::size_t count);
VQHOST_API void RSUnregisterModule(GSResModule module);
VQHOST_API GSResModule RSGetModule(const char* module_name); // InvalidResModule when unknown
// Answers the previously active module; an unknown module changes nothing and answers InvalidResModule.
VQHOST_API GSResModule RSSetActiveModule(GSResModule module);
VQHOST_API GSResModule RSGetActiveModule();

// Resource types of RSSearchResource.
constexpr std::uint32_t RS_STRING_LIST = 0x53545223u; // 'STR#'
constexpr std::uint32_t RS_DIALOG = 0x444C4720u;      // 'DLG '
constexpr std::uint32_t RS_ICON = 0x49434F4Eu;        // 'ICON'
constexpr std::uint32_t RS_GROUP_ICON = 14;           // the Windows group-icon type: the same icons

// Lookups read the resources of the module they are given (RSGetActiveModule() for the active one);
// an unknown module answers false, -1 or null like a missing resource.
// Item `index` (1-based) of string list `id`, UTF-8 decoded into narrow ANSI text in `buffer`
// (at most `capacity` bytes, zero-terminated, cut when longer). False when the list or item is missing.
VQHOST_API bool RSGetIndString(char* buffer, std::size_t capacity, std::int16_t id, std::int16_t index,
                               GSResModule module);
VQHOST_API bool RSGetIndUniString(std::u16string& text, std::int16_t id, std::int16_t index,
                                  GSResModule module);
VQHOST_API std::int32_t RSGetStringListCount(std::int16_t id, GSResModule module); // -1 when missing

struct RSDialogItem
{
    std::int16_t type = 0;
    std::int16_t subtype = 0;
    std::int16_t left = 0, top = 0, width = 0, height = 0;
    std::string text; // narrow ANSI
};
struct RSDialog
{
    std::int16_t id = 0;
    std::string title;
    std::int16_t width = 0, height = 0;
    std::vector<RSDialogItem> items;
};
// The dialog resource `id` of the module; false when missing.
VQHOST_API bool RSGetDialog(std::int16_t id, GSResModule module, RSDialog& dialog);
// The help text (the tooltip) of item `item` of dialog `id`, from the module's item-help resource of
// that id; false when the dialog has no item help or the item none.
VQHOST_API bool RSGetItemHelp(std::u16string& text, std::int16_t id, std::int16_t item, GSResModule module);
VQHOST_API bool RSSearchResource(std::uint32_t type, std::int16_t id,
                                 GSResModule module); // 'STR#', 'DLG ', 'ICON'
// An embedded file of the module by its relative name (library parts); null when missing.
VQHOST_API const vq_embedded_file* RSGetEmbeddedFile(const char* name, GSResModule module);
// The image file of icon `id` of the module; null when missing.
VQHOST_API const vq_embedded_file* RSGetIcon(std::int16_t id, GSResModule module);

namespace vqhost
{
// The problems found while registering the module, one "file:line: what" text each (also written
// to stderr); empty for a module whose resource files are all well formed.
VQHOST_API std::vector<std::string> resource_errors(GSResModule module);
} // namespace vqhost
