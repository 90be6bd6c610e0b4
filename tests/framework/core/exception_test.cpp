/*
 * Checks what the exception classes carry and which handlers they reach. Archi_exception and its
 * subclasses are thrown and read back through a base reference, comparing dynamic type, code and
 * both texts. A second family rooted in Archi_err serves as markers, and nested handlers show that
 * the markers tested pass by an Archi_exception handler.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "framework/core/archi_exception.h"

using namespace Archi_frame;

namespace
{
// A standard exception that has no description at all.
class no_description : public std::exception
{
  public:
    // The Archi_except_std row built from this class expects the same bare sentence as an empty
    // description, so the null pointer has to be checked for before it is used as text.
    const char* what() const noexcept override { return nullptr; }
};
} // namespace

TEST(archi_exception, constructors_carry_code_and_both_texts)
{
    const Archi_exception plain;
    EXPECT_EQ(plain.get_code(), 0);
    EXPECT_EQ(plain.get_user_message(), "");
    EXPECT_EQ(plain.get_system_message(), "");

    const Archi_exception two("user text", "system text");
    EXPECT_EQ(two.get_code(), 0);
    EXPECT_EQ(two.get_user_message(), "user text");
    EXPECT_EQ(two.get_system_message(), "system text");

    try
    {
        // The code does not fit a signed 32-bit value as a positive number; the cast turns
        // 0xC0000005 into -1073741819, and that bit pattern must survive the throw.
        throw Archi_exception("user text", "system text", static_cast<std::int32_t>(0xC0000005u));
    }
    catch (const Archi_exception& e)
    {
        // Copies the caught object and checks only the copy, so the code and both texts must each
        // be carried over.
        const Archi_exception copy(e);
        EXPECT_EQ(copy.get_code(), static_cast<std::int32_t>(0xC0000005u));
        EXPECT_EQ(copy.get_user_message(), "user text");
        EXPECT_EQ(copy.get_system_message(), "system text");
    }
}

// Every subclass reaches an Archi_exception handler as itself, with its composed text, code 0 and an
// empty user message.
TEST(archi_exception, subclasses_reach_a_base_handler_with_their_texts)
{
    struct row
    {
        // Each row throws inside its own callable, so the exception leaves with its concrete type.
        // Storing the exceptions as Archi_exception values would slice them.
        std::function<void()> raise;
        // std::type_info cannot be copied into a row; std::type_index wraps it in a value that can
        // be stored and compared.
        std::type_index type;
        std::string system_message;
    };
    // The expected texts are exact, including spacing: Archi_bad_cast puts one space before its
    // second sentence, Archi_except_badindex two. Passing an Archi_except_badindex to its own
    // constructor must give the same text, not a second suffix. Archi_except_param has no text at
    // all without arguments.
    const row rows[] = {
        {[] { throw Archi_except_badindex(); }, typeid(Archi_except_badindex),
         "Attempt to use invalid array index."},
        {[] { throw Archi_except_badindex("Polygon"); }, typeid(Archi_except_badindex),
         "Attempt to use invalid array index.  Error rasied by class Polygon."},
        {[] { throw Archi_except_badindex(Archi_except_badindex("Polygon")); }, typeid(Archi_except_badindex),
         "Attempt to use invalid array index.  Error rasied by class Polygon."},
        // Names go in unchanged: no quoting, no escaping.
        {[] { throw Archi_except_badindex("<a> & 'b'"); }, typeid(Archi_except_badindex),
         "Attempt to use invalid array index.  Error rasied by class <a> & 'b'."},
        {[] { throw Archi_except_param(); }, typeid(Archi_except_param), ""},
        {[] { throw Archi_except_param("keys", "unknown", "L"); }, typeid(Archi_except_param),
         "Attempt to access missing parameter in library part 'L'.\nThe missing parameter is 'keys', of type "
         "unknown."},
        {[] { throw Archi_except_std(); }, typeid(Archi_except_std),
         "Error reported in standard template library."},
        {[] { throw Archi_except_std(std::runtime_error("vector too long")); }, typeid(Archi_except_std),
         "Error reported in standard template library:   vector too long"},
        {[] { throw Archi_except_std(std::runtime_error("")); }, typeid(Archi_except_std),
         "Error reported in standard template library."},
        {[] { throw Archi_except_std(no_description()); }, typeid(Archi_except_std),
         "Error reported in standard template library."},
        {[] { throw Archi_except_geo(); }, typeid(Archi_except_geo), "Invalid geometry operation."},
        {[] { throw Archi_except_geo("Archi_path::normal_vector"); }, typeid(Archi_except_geo),
         "Invalid geometry operation.  Error rasied by class Archi_path::normal_vector."},
        {[] { throw Archi_missing_attribute(); }, typeid(Archi_missing_attribute), "Missing attribute."},
        {[] { throw Archi_missing_attribute("Archi_wall::centre_vector"); }, typeid(Archi_missing_attribute),
         "Missing attribute.  Error rasied by class Archi_wall::centre_vector."},
        {[] { throw Archi_bad_cast(); }, typeid(Archi_bad_cast), "Bad Cast."},
        {[] { throw Archi_bad_cast("Archi_value"); }, typeid(Archi_bad_cast),
         "Bad Cast. Error rasied by class Archi_value."},
        {[] { throw Archi_bad_oledb_cast(); }, typeid(Archi_bad_oledb_cast), "Bad OLEDB Cast."},
        {[] { throw Archi_bad_oledb_cast("Archi_record", "Name"); }, typeid(Archi_bad_oledb_cast),
         "Bad OLEDB Cast. Error rasied by class Archi_record, in field 'Name'."},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.system_message);
        // The checks sit inside the handler, so a row that threw nothing would pass unnoticed
        // without this flag.
        bool caught = false;
        try
        {
            r.raise();
        }
        catch (const Archi_exception& e)
        {
            caught = true;
            // typeid applied to a reference to a polymorphic object gives the dynamic type.
            // Catching by value would leave a plain Archi_exception here.
            EXPECT_EQ(std::type_index(typeid(e)), r.type);
            EXPECT_EQ(e.get_system_message(), r.system_message);
            EXPECT_EQ(e.get_user_message(), "");
            EXPECT_EQ(e.get_code(), 0);
        }
        EXPECT_TRUE(caught);
    }
}

TEST(archi_exception, markers_stay_outside_the_archi_exception_family)
{
    // Set only in the outer handler. If the inner Archi_exception handler took the marker, the
    // exception would end there and this would stay false.
    bool reached_marker_handler = false;
    try
    {
        try
        {
            throw User_abort_err();
        }
        catch (const Archi_exception&)
        {
            ADD_FAILURE() << "User_abort_err reached an Archi_exception handler";
        }
    }
    catch (const Archi_err&)
    {
        reached_marker_handler = true;
    }
    EXPECT_TRUE(reached_marker_handler);

    // The geometry markers: both leaves are Geometry_err and Archi_err, and neither is the other.
    bool bad_line_as_geometry = false;
    // The inner handlers must both let Bad_line through: it is neither the sibling leaf
    // No_intersect_err nor an Archi_exception. Only then does it reach the outer Geometry_err
    // handler.
    try
    {
        try
        {
            throw Bad_line();
        }
        catch (const No_intersect_err&)
        {
            ADD_FAILURE() << "Bad_line reached a No_intersect_err handler";
        }
        catch (const Archi_exception&)
        {
            ADD_FAILURE() << "Bad_line reached an Archi_exception handler";
        }
    }
    catch (const Geometry_err&)
    {
        bad_line_as_geometry = true;
    }
    EXPECT_TRUE(bad_line_as_geometry);

    bool no_intersect_as_root = false;
    try
    {
        // Handlers of one try block are tried in order, so User_abort_err has to stand before its
        // base Archi_err. The other way round, the base would take every marker and the first
        // handler could never report a wrong match.
        throw No_intersect_err();
    }
    catch (const User_abort_err&)
    {
        ADD_FAILURE() << "No_intersect_err reached a User_abort_err handler";
    }
    catch (const Archi_err&)
    {
        no_intersect_as_root = true;
    }
    EXPECT_TRUE(no_intersect_as_root);
}
