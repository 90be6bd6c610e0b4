/*
 * Defines the shared resource id offset, which starts out as English.
 */
#include "addon/notes/language_offset.h"

std::uint16_t language_offset = 0;
