#pragma once
// Resource manager of the base library: one resource store per loaded module and one active module.
// Resources are the module's text resource files compiled into it (see resources/README.md):
// string lists ('STR#') and dialogs ('DLG ') with their items, icons ('ICON') and embedded files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GS/types.h"
#include "host/embedded.h"

constexpr GSResModule InvalidResModule = -1;
constexpr GSResModule SysResModule = 0; // the host application's own resources (empty here)

// A module makes its compiled resource files known when it is loaded; answers its module id.
VQHOST_API GSResModule RSRegisterModule(const char* module_name, const vq_embedded_file* files, std::size_t count);
VQHOST_API void RSUnregisterModule(GSResModule module);
VQHOST_API GSResModule RSGetModule(const char* module_name); // InvalidResModule when unknown
VQHOST_API GSResModule RSSetActiveModule(GSResModule module); // answers the previously active module
VQHOST_API GSResModule RSGetActiveModule();

// Item `index` (1-based) of string list `id` of the active module, UTF-8 decoded into narrow
// ANSI text in `buffer` (at most `capacity` bytes, zero-terminated). False when the list or item is missing.
VQHOST_API bool RSGetIndString(char* buffer, std::size_t capacity, std::int16_t id, std::int16_t index, GSResModule module);
VQHOST_API bool RSGetIndUniString(std::u16string& text, std::int16_t id, std::int16_t index, GSResModule module);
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
VQHOST_API bool RSSearchResource(std::uint32_t type, std::int16_t id, GSResModule module); // 'STR#', 'DLG ', 'ICON'
// An embedded file of the module by its relative name (library parts); null when missing.
VQHOST_API const vq_embedded_file* RSGetEmbeddedFile(const char* name, GSResModule module);
