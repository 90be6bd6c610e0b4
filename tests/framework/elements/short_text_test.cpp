// The short text of the column, beam and zone: at most 15 characters, always zero-terminated, and
// the element is modified.
#include "framework/elements/archi_beam.h"
#include "framework/elements/archi_column.h"
#include "framework/elements/archi_zone.h"
#include "posts_fixture.h"

using namespace Archi_frame;

namespace
{
using short_text_test = posts_test;

// Drives the three element kinds through their common base pointer with one text that is too long
// and then a short one, checking both the getter and the raw bytes.
TEST_F(short_text_test, the_field_keeps_fifteen_characters)
{
    Archi_column column(host_element{}, &plan, nullptr);
    Archi_beam beam(host_element{}, &plan, nullptr);
    Archi_zone zone(host_element{}, &plan, nullptr);
    struct row
    {
        Archi_element* element;
        const char* field;
    };
    // Each field pointer leads into the element's own record, so it shows what later setter calls
    // write.
    for (const row& r : {row{&column, column.get_record().short_text},
                         row{&beam, beam.get_record().short_text}, row{&zone, zone.get_record().short_text}})
    {
        EXPECT_FALSE(r.element->is_modified());
        // Of these 20 letters, A to O fill indexes 0 to 14 and index 15 keeps the terminator.
        r.element->set_short_string("ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(r.element->get_short_string(), "ABCDEFGHIJKLMNO");
        EXPECT_EQ(r.field[15], '\0');
        EXPECT_TRUE(r.element->is_modified());
        r.element->set_short_string("Abc");
        EXPECT_EQ(r.element->get_short_string(), "Abc");
        // All 16 bytes are compared, so letters left over from the longer text would fail here.
        EXPECT_EQ(std::string(r.field, 16), std::string("Abc") + std::string(13, '\0'));
    }
}
} // namespace
