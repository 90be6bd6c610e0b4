#pragma once
// Turns a processor fault, delivered as a Windows exception code, into an Archi_exception that
// names the kind of fault and the tool in which it happened.
#include <string>

struct EXCEPTION_POINTERS;

namespace Archi_frame
{
// Raises an Archi_exception for the codes it knows; returns for every other code.
void translate_structured_exception(unsigned int code, EXCEPTION_POINTERS* info);
// The text before the tool name for a code; empty for codes that are not translated.
std::string structured_exception_text(unsigned int code);
} // namespace Archi_frame
