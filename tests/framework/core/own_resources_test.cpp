// The guard that makes the add-on's own resources active: the former module comes back however the
// scope is left.
#include <gtest/gtest.h>

#include <stdexcept>

#include "GS/resources.h"
#include "framework/core/own_resources.h"

namespace
{
// Three modules are in play, the system's, the own one and the one active before the test. All
// settings are global, so the test saves what it changes.
TEST(own_resources_active, makes_the_own_module_active_and_restores_the_former_one_even_on_a_throw)
{
    const vq_embedded_file none[] = {{"en/empty.rc", reinterpret_cast<const unsigned char*>(""), 0}};
    const GSResModule own = RSRegisterModule("guard-test.apx", none, 1);
    const GSResModule saved_own = Archi_frame::get_own_resource_module();
    Archi_frame::set_own_resource_module(own);
    // The system module is made active first, so the guard has a former module that differs from
    // its own.
    const GSResModule before = RSSetActiveModule(SysResModule);
    {
        const Archi_frame::own_resources_active guard;
        EXPECT_EQ(RSGetActiveModule(), own);
    }
    EXPECT_EQ(RSGetActiveModule(), SysResModule);
    try
    {
        const Archi_frame::own_resources_active guard;
        throw std::runtime_error("a host call failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(RSGetActiveModule(), SysResModule);
    // The earlier settings return before the module is unregistered, so neither still refers to
    // it.
    RSSetActiveModule(before);
    Archi_frame::set_own_resource_module(saved_own);
    RSUnregisterModule(own);
}
} // namespace
