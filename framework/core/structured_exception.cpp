/*
 * Builds the message for a processor fault and throws it as an Archi_exception.
 * translate_structured_exception asks structured_exception_text for the opening words and adds the
 * current task's name to them. An empty answer stops it before the throw, so the switch alone
 * decides which codes are translated.
 */
#include "framework/core/structured_exception.h"

#include <cstdint>

#include "framework/core/application_services.h"
#include "framework/core/archi_exception.h"

namespace Archi_frame
{
// Each text ends with "in the " and its blank, because the caller appends the tool name straight
// after it.
std::string structured_exception_text(unsigned int code)
{
    switch (code)
    {
    case 0xC0000005u:
        return "An access violation error has occurred in the ";
    case 0x80000001u:
        return "A guard page error has occurred in the ";
    case 0x80000002u:
        return "A data type misalignment error has occurred in the ";
    case 0xC0000008u:
        return "An invalid handle error has occurred in the ";
    case 0xC000001Du:
        return "An illegal instruction error has occurred in the ";
    case 0xC0000025u:
        return "A noncontinuable error has occurred in the ";
    case 0xC0000026u:
        return "A disposition error has occurred in the ";
    case 0xC000008Cu:
        return "An array bounds error has occurred in the ";
    case 0xC000008Du:
        return "A float denormal operand error has occurred in the ";
    case 0xC000008Eu:
        return "A float divide by zero error has occurred in the ";
    case 0xC000008Fu:
        return "A float inexact result error has occurred in the ";
    case 0xC0000090u:
        return "A float invalid operation error has occurred in the ";
    case 0xC0000091u:
        return "A float overflow error has occurred in the ";
    case 0xC0000092u:
        return "A float stach check error has occurred in the ";
    case 0xC0000093u:
        return "A float underflow error has occurred in the ";
    case 0xC0000094u:
        return "An integer divide by zero error has occurred in the ";
    case 0xC0000095u:
        return "An integer overflow error has occurred in the ";
    case 0xC00000FDu:
        return "A stack overflow error has occurred in the ";
    default:
        return std::string();
    }
}

void translate_structured_exception(unsigned int code, EXCEPTION_POINTERS*)
{
    const std::string user_message = "An unexpected fault has occurred in the current tool.";
    std::string system_message = structured_exception_text(code);
    if (system_message.empty())
        return;
    // With a task named Wall, code 0xC0000094 gives "An integer divide by zero error has occurred
    // in the Wall tool."
    system_message += application().get_current_task_name();
    system_message += " tool.";
    // The cast turns the code negative, as the translated codes all lie above the signed 32-bit
    // range: 0xC0000005 is passed on as -1073741819.
    throw Archi_exception(user_message, system_message, static_cast<std::int32_t>(code));
}
} // namespace Archi_frame
