// The element factory's creators of the view classes, and a type without one.
#include <memory>
#include <typeinfo>

#include "framework/elements/archi_cut_plane.h"
#include "framework/elements/archi_dimension.h"
#include "framework/elements/archi_group_type.h"
#include "framework/elements/archi_section_element.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/element_factory.h"
#include "views_fixture.h"

using namespace Archi_frame;

namespace
{
// Fixture that pairs the host's records with a drawing that owns the elements made from them. Each
// test places a record, then asks the drawing for an element by GUID and type, which leads to the
// creator registered for that type.
class view_factory_test : public views_test
{
  protected:
    Archi_drawing drawing{nullptr, 0, true}; // fills the factory
};

TEST_F(view_factory_test, each_view_type_is_made_by_its_class)
{
    struct row
    {
        std::int32_t type;
        // A reference, since std::type_info cannot be copied; the objects that typeid names live
        // until the program ends.
        const std::type_info& made;
    };
    const row rows[] = {{HOST_TYPE_DIMENSION, typeid(Archi_dimension)},
                        {HOST_TYPE_RADIAL_DIMENSION, typeid(Archi_dimension_radial)},
                        {HOST_TYPE_LEVEL_DIMENSION, typeid(Archi_dimension_level)},
                        {HOST_TYPE_ANGLE_DIMENSION, typeid(Archi_dimension_angle)},
                        {HOST_TYPE_CUT_PLANE, typeid(Archi_cut_plane)},
                        {HOST_TYPE_GROUP, typeid(Archi_group_type)},
                        {HOST_TYPE_SECTION_ELEMENT, typeid(Archi_section_element)},
                        {HOST_TYPE_ELEVATION, typeid(Archi_elevation)}};
    for (const row& r : rows)
    {
        const host_element record = place(r.type);
        // The caller owns the element, so it goes into a unique_ptr at once.
        const std::unique_ptr<Archi_element> element(drawing.make_element_by_guid(record.head.guid, r.type));
        ASSERT_NE(element, nullptr) << r.type;
        // typeid of the dereferenced pointer gives the exact class, where a dynamic_cast would
        // also accept a class derived from it.
        EXPECT_EQ(typeid(*element), r.made) << r.type;
        EXPECT_EQ(element->get_index(), record.head.index);
        EXPECT_EQ(element->get_owner(), &drawing);
        EXPECT_FALSE(element->is_modified());
    }
}

TEST_F(view_factory_test, a_type_without_a_creator_makes_nothing)
{
    EXPECT_EQ(find_element_creator(27), nullptr);
    // The record does exist in the host, so the null below comes from the lack of a creator and
    // not from a failed lookup.
    const host_element record = place(27);
    EXPECT_EQ(drawing.make_element_by_guid(record.head.guid, 27), nullptr);
    EXPECT_EQ(element_factory().count(27), 0u) << "asking adds no entry";
}
} // namespace
