// Structured exceptions over POSIX signals: a processor fault is mapped to its Windows exception
// code inside the signal handler, handed to the faulting thread's translator and, unless the
// translator throws, raised as vq_structured_exception. The exception unwinds out of the handler
// through the kernel's signal frame into the faulting code, which is built with
// -fnon-call-exceptions so that its faulting instructions have unwind information.
#include <csignal>
#include <mutex>

#include "win/windows.h"

namespace
{
thread_local _se_translator_function current_translator = nullptr;

unsigned int fpe_code(int si_code)
{
    switch (si_code)
    {
    case FPE_INTDIV:
        return 0xC0000094u;
    case FPE_INTOVF:
        return 0xC0000095u;
    case FPE_FLTDIV:
        return 0xC000008Eu;
    case FPE_FLTOVF:
        return 0xC0000091u;
    case FPE_FLTUND:
        return 0xC0000093u;
    case FPE_FLTRES:
        return 0xC000008Fu;
    case FPE_FLTINV:
        return 0xC0000090u;
    case FPE_FLTSUB:
        return 0xC000008Cu;
    default:
        return 0xC0000090u;
    }
}

unsigned int exception_code(int signal, int si_code)
{
    switch (signal)
    {
    case SIGSEGV:
        return 0xC0000005u;
    case SIGFPE:
        return fpe_code(si_code);
    case SIGILL:
        return 0xC000001Du;
    case SIGBUS:
        return si_code == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    default:
        return 0xC0000005u;
    }
}

[[noreturn]] void raise_structured(unsigned int code)
{
    if (_se_translator_function translator = current_translator)
        translator(code, nullptr);
    throw vq_structured_exception{code};
}

void fault_handler(int signal, siginfo_t* info, void*)
{
    // The handler is left by an exception, not by returning: make sure the signal can arrive again.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise_structured(exception_code(signal, info != nullptr ? info->si_code : 0));
}
} // namespace

_se_translator_function _set_se_translator(_se_translator_function translator)
{
    _se_translator_function previous = current_translator;
    current_translator = translator;
    return previous;
}

void RaiseException(DWORD code, DWORD, DWORD, const std::uintptr_t*)
{
    raise_structured(code);
}

namespace vqhost
{
void install_fault_handlers()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       struct sigaction action = {};
                       action.sa_sigaction = &fault_handler;
                       // No alternate stack: the exception must unwind the stack that faulted.
                       action.sa_flags = SA_SIGINFO | SA_NODEFER;
                       sigemptyset(&action.sa_mask);
                       for (int signal : {SIGSEGV, SIGFPE, SIGILL, SIGBUS})
                           sigaction(signal, &action, nullptr);
                   });
}
} // namespace vqhost
