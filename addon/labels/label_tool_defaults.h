#pragma once
// The label tool's default settings after they were prepared for a label: `updateNotes` set to 1
// through the host's parameter editing, so that the label part's parameter script runs over the
// defaults and the changed parameters become the defaults.
#include <cstdint>

// Opens the parameters of the label tool's defaults of the part ('OPAR'), changes `updateNotes`
// to 1 ('CHGP'), reads the changed list and closes ('CPAR'); when all of it succeeded, the changed
// list goes into the label tool's defaults (written with an empty change mask). False, and the
// defaults as they were, when a step fails.
bool set_default_label_update_notes(std::int32_t label_part);
