#pragma once
// Placing one of the add-on's own objects: the user confirms or changes a template object's
// settings in the host's object settings dialog, the chosen layer is checked (it must exist, be in
// the current workspace, unlocked and shown) with an offer to unlock or show it or to choose
// another, and the chosen object is built with the dialog's settings, parameters and layer.
#include <cstdint>
#include <string>

#include "host/api.h"

namespace Archi_frame
{
class Archi_object;

// Layer problems of report_layer_problem.
constexpr std::int32_t layer_missing = 0;
constexpr std::int32_t layer_hidden = 1;
constexpr std::int32_t layer_locked = 2;
constexpr std::int32_t layer_not_in_workspace = 4;

// The object tool's defaults, saved for a scope and written back (full mask) when it ends.
class object_tool_defaults
{
  public:
    object_tool_defaults();
    ~object_tool_defaults();
    object_tool_defaults(const object_tool_defaults&) = delete;
    object_tool_defaults& operator=(const object_tool_defaults&) = delete;
    bool is_saved() const { return saved; }

  private:
    bool saved = false;
    host_element record{};
    host_element_memo memo{};
};

bool save_object_tool_defaults(host_element& record, host_element_memo& memo);
void restore_object_tool_defaults(host_element& record, host_element_memo& memo);
// Shows the layer alert; true when the user asks to show or unlock the layer. "Cancel" sets the
// error to the host's cancel code.
bool report_layer_problem(GSErrCode& error, std::int32_t kind, const std::string& layer_name);

// The new object with the dialog's settings, or null. On success *templ is replaced by a copy of
// the answered object (the old template is deleted); the caller owns both. On failure *templ stays.
Archi_object* place_object_interactively(Archi_object** templ, bool unused, bool keep_defaults,
                                         std::int32_t variation, bool check_layer);
} // namespace Archi_frame
