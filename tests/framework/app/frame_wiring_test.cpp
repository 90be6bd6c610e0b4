// The module's wiring: what the lower folders need of the ones above is installed while the module
// loads. A missing installation is a fault of the build, and it must show at its first use rather
// than as a quiet wrong answer.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "framework/elements/element_classes.h"
#include "framework/library/lib_part_creators.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/element_factory.h"
#include "host/project.h"

using namespace Archi_frame;

namespace
{
class frame_wiring : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        bind_host(vqhost_function_table());
        vqhost::model().reset();
        // Both registries are filled once per process: start each case from empty ones.
        saved_factory = std::exchange(element_factory_for_fill(), {});
        saved_creators = std::exchange(lib_part_creator_registry(), {});
    }
    void TearDown() override
    {
        install_element_factory_fill(&register_element_classes);
        install_lib_part_creators_fill(&register_lib_part_classes);
        element_factory_for_fill() = saved_factory;
        lib_part_creator_registry() = saved_creators;
        vqhost::model().reset();
        bind_host(nullptr);
    }
    element_factory_map saved_factory;
    std::map<std::int32_t, lib_part_creator> saved_creators;
};

TEST_F(frame_wiring, a_drawing_without_the_element_classes_installed_fails_loudly)
{
    install_element_factory_fill(nullptr);
    EXPECT_THROW(Archi_drawing(nullptr, 0, true), Archi_exception);
    EXPECT_TRUE(element_factory().empty());
    // Installed, the first drawing fills the factory.
    install_element_factory_fill(&register_element_classes);
    Archi_drawing drawing(nullptr, 0, true);
    EXPECT_NE(find_element_creator(HOST_TYPE_WALL), nullptr);
}

TEST_F(frame_wiring, library_part_creators_without_the_classes_installed_fail_loudly)
{
    install_lib_part_creators_fill(nullptr);
    EXPECT_THROW(register_lib_part_creators(), Archi_exception);
    EXPECT_THROW(create_libpart_definition(1, 0, 0), Archi_exception);
    install_lib_part_creators_fill(&register_lib_part_classes);
    register_lib_part_creators();
    EXPECT_EQ(lib_part_creator_registry().count(HOST_LIBPART_WINDOW), 1u);
}
} // namespace
