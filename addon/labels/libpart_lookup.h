#pragma once
// The look-up of a notes library part by name in the loaded libraries, with the alert that asks the
// user to load the notes library when the part is missing.
#include <cstdint>
#include <string>

constexpr const char16_t* label_libpart_name = u"Vantrel Quillmark Label";
constexpr const char16_t* schedule_libpart_name = u"Vantrel Quillmark Schedule";

// The part's library index, made afresh at every call; 0 after the "Loaded Libraries" alert when
// the part is not loaded (without the alert when `tell_user` is false).
std::int32_t find_libpart_index(const std::u16string& name, bool tell_user = true);
