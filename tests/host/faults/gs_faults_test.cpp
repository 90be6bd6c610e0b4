/*
 * Provokes a null write, an integer division by zero and an illegal instruction and checks which
 * exception reaches the caller. A translator set through translator_scope turns each fault code
 * into a test_fault, which translated_code catches. With no translator set, a
 * vq_structured_exception carrying the code is expected instead.
 */
#include <gtest/gtest.h>

#include "win/windows.h"

namespace
{
struct test_fault
{
    unsigned int code;
};

void throwing_translator(unsigned int code, EXCEPTION_POINTERS*)
{
    throw test_fault{code};
}

// Puts the earlier translator back on every way out of the test, so that the setting does not
// reach the tests run after it.
struct translator_scope
{
    explicit translator_scope(_se_translator_function t) : previous(_set_se_translator(t)) {}
    ~translator_scope() { _set_se_translator(previous); }
    _se_translator_function previous;
};

// Volatile operands keep the compiler from seeing the faults coming.
int* volatile null_pointer = nullptr;
volatile int zero = 0;
volatile int dividend = 7;
volatile int quotient = 0;

void write_through_null()
{
    *null_pointer = 1;
}
void divide_by_zero()
{
    quotient = dividend / zero;
}
void illegal_instruction()
{
    __builtin_trap();
}

// Answers 0 when the call comes back without a fault. An exception other than test_fault passes
// through to the caller.
template <typename F> unsigned int translated_code(F fault)
{
    try
    {
        fault();
    }
    catch (const test_fault& f)
    {
        return f.code;
    }
    return 0;
}
} // namespace

TEST(ProcessorFaults, ReachTheTranslatorAsWindowsCodes)
{
    translator_scope scope(&throwing_translator);
    struct fault_case
    {
        const char* name;
        void (*provoke)();
        unsigned int code;
    };
    const fault_case cases[] = {
        {"null write", &write_through_null, 0xC0000005u},
        {"integer division by zero", &divide_by_zero, 0xC0000094u},
        {"illegal instruction", &illegal_instruction, 0xC000001Du},
    };
    // Twice round: a fault after an earlier one was unwound out of the handler arrives again.
    for (int round = 0; round < 2; ++round)
        for (const fault_case& c : cases)
        {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(translated_code(c.provoke), c.code);
        }
}

TEST(ProcessorFaults, WithoutATranslatorTheFaultIsAStructuredException)
{
    translator_scope scope(nullptr);
    for (int round = 0; round < 2; ++round)
    {
        try
        {
            write_through_null();
            ADD_FAILURE() << "no fault";
        }
        catch (const vq_structured_exception& e)
        {
            EXPECT_EQ(e.code, 0xC0000005u);
        }
    }
}
