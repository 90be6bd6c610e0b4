// Lamps: made from a part of the light base part with the lamp tool's defaults, created with their
// parameters, answering every element question as an object with the same record does.
#include "framework/elements/archi_lamp.h"
#include "posts_fixture.h"

using namespace Archi_frame;

namespace
{
class lamp_test : public posts_test
{
  protected:
    // Makes a lamp through the library part factory. The raw pointer goes into a unique_ptr at
    // once, so an element of another class is still freed; it is released only after the cast
    // succeeds, which keeps two owners from holding one lamp. The answer is null on failure, so
    // callers check it before use.
    std::unique_ptr<Archi_lamp> new_lamp()
    {
        std::unique_ptr<Archi_element> made(create_libpart_definition(lamp_part, 0, 0));
        auto* lamp = dynamic_cast<Archi_lamp*>(made.get());
        EXPECT_NE(lamp, nullptr) << "a part of the light base part makes a lamp";
        if (lamp != nullptr)
            made.release();
        return std::unique_ptr<Archi_lamp>(lamp);
    }
};

TEST_F(lamp_test, a_new_lamp_takes_the_lamp_tools_defaults_and_its_parts_parameters)
{
    host_object_record defaults{};
    defaults.head.type_id = HOST_TYPE_LAMP;
    defaults.pen = 5;
    defaults.x_scale = 0.5;
    // Set before new_lamp runs, since the factory copies pen 5 from the lamp defaults of variation
    // 0 into the new record.
    db().defaults[{HOST_TYPE_LAMP, 0}].record = full_of(defaults);

    auto lamp = new_lamp();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->get_type_id(), HOST_TYPE_LAMP);
    EXPECT_EQ(lamp->library_index_ref(), lamp_part);
    EXPECT_EQ(lamp->object_record().pen, 5);
    EXPECT_EQ(lamp->get_head().has_memo, 1);
    lamp->set_position(Archi_point(2, 3, 2.4));
    ASSERT_TRUE(lamp->create(&plan));

    const host_object_record stored = host_kind<host_object_record>(lamp->get_guid());
    EXPECT_EQ(stored.head.type_id, HOST_TYPE_LAMP);
    EXPECT_EQ(stored.library_index, lamp_part);
    EXPECT_EQ(stored.elevation, 2.4);
    // A second wrapper is read from the host, so the height shows what create stored and not what
    // the first lamp held in memory.
    auto again = read_back<Archi_lamp>(lamp->get_guid());
    ASSERT_NE(again, nullptr);
    double height = 0;
    EXPECT_TRUE(again->get_height(height));
    EXPECT_EQ(height, 0.3) << "the part's default zzyzx went along";

    Archi_lamp copy(*again);
    EXPECT_FALSE(copy.is_loaded()) << "a copy reads its parameters again";

    // The next request for defaults fails, and the factory then answers null instead of a lamp
    // with a zeroed record.
    db().fail_next["get_defaults"] = HOST_ERR_BADPARS;
    std::unique_ptr<Archi_element> refused(create_libpart_definition(lamp_part, 0, 0));
    EXPECT_EQ(refused, nullptr);
}

TEST_F(lamp_test, a_lamp_answers_as_an_object_with_the_same_record)
{
    host_object_record kind{};
    kind.head.type_id = HOST_TYPE_LAMP;
    kind.head.has_memo = 1;
    kind.library_index = lamp_part;
    kind.position[0] = 1;
    kind.position[1] = 1;
    kind.x_scale = 2;
    kind.y_scale = 0.5;
    kind.angle = 0.5;
    const vqhost::stored_memo none;
    const host_element_head head = place_kind(kind, none);
    auto lamp = read_back<Archi_lamp>(head.guid);
    ASSERT_NE(lamp, nullptr);
    // The object gets the very record placed for the lamp, lamp type included, so a difference in
    // the answers can only come from the classes.
    Archi_object object(full_of(kind), &plan, nullptr);

    // The two start values differ on purpose: if both calls refused and wrote nothing, -1 and -2
    // would fail the comparison of the lengths.
    double lamp_value = -1, object_value = -2;
    EXPECT_EQ(lamp->get_length(lamp_value), object.get_length(object_value));
    EXPECT_EQ(lamp_value, object_value);
    EXPECT_EQ(lamp->get_width(lamp_value), object.get_width(object_value));
    EXPECT_EQ(lamp_value, object_value);
    Archi_point lamp_centre(0, 0, 5), object_centre(0, 0, 5);
    EXPECT_TRUE(lamp->get_centre(lamp_centre));
    EXPECT_TRUE(object.get_centre(object_centre));
    EXPECT_EQ(lamp_centre, object_centre);
    // Rules out that both centres agree merely because neither call moved the point.
    EXPECT_NE(lamp_centre, Archi_point(0, 0, 5));
}
} // namespace
