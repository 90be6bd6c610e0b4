// The add-on gives the host's geometry module back when the host unloads it.
#include "Geometry/polygon2d.h"
#include "support/host_fixture.h"

namespace
{
class geometry_module_session : public host_session
{
};

TEST_F(geometry_module_session, free_data_frees_the_geometry_module_once)
{
    const std::int32_t freed = vqhost::geometry_module().free_calls;
    ASSERT_TRUE(unload());
    EXPECT_EQ(vqhost::geometry_module().free_calls, freed + 1);
}
} // namespace
