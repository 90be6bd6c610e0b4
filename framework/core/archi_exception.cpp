/*
 * Composes the texts that the framework's exceptions carry. The subclass constructors that supply
 * a text hand the base an empty user text and a finished system text, which leaves the code at 0;
 * the three-argument base constructor is the way to set another code. Since guarded_call catches
 * by reference to the base and shows the system text, a subclass needs nothing more than its
 * constructor to be reported properly.
 */
#include "framework/core/archi_exception.h"

namespace Archi_frame
{
namespace
{
// Adds no blank of its own between the two parts, so `head` has to end with the blanks wanted
// there. The closing full stop is added here and must not be part of the class name.
std::string raised_by(const std::string& head, const std::string& class_name)
{
    return head + "Error rasied by class " + class_name + ".";
}
} // namespace

Archi_exception::Archi_exception() = default;

Archi_exception::Archi_exception(std::string user_message_, std::string system_message_)
    : user_message(std::move(user_message_)), system_message(std::move(system_message_))
{
}

// The texts come by value and are moved into place, so a temporary passed by the caller is not
// copied again.
Archi_exception::Archi_exception(std::string user_message_, std::string system_message_, std::int32_t code_)
    : code(code_), user_message(std::move(user_message_)), system_message(std::move(system_message_))
{
}

// Kept out of line, like the subclasses' destructors, so that the virtual table and type
// information have one home in this source file.
Archi_exception::~Archi_exception() = default;

Archi_except_badindex::Archi_except_badindex() : Archi_exception("", "Attempt to use invalid array index.") {}

Archi_except_badindex::Archi_except_badindex(const std::string& class_name)
    : Archi_exception("", raised_by("Attempt to use invalid array index.  ", class_name))
{
}

Archi_except_badindex::~Archi_except_badindex() = default;

Archi_except_param::Archi_except_param() = default;

// With parameter "A", type "Length" and part "Door" the text has two lines: the first ends in
// 'Door'. and the second reads: The missing parameter is 'A', of type Length.
Archi_except_param::Archi_except_param(const std::string& parameter_name, const std::string& type_name,
                                       const std::string& lib_part_name)
    : Archi_exception("", "Attempt to access missing parameter in library part '" + lib_part_name +
                              "'.\nThe missing parameter is '" + parameter_name + "', of type " + type_name +
                              ".")
{
}

Archi_except_param::~Archi_except_param() = default;

Archi_except_std::Archi_except_std() : Archi_exception("", "Error reported in standard template library.") {}

// Delegating first puts the general text in place, which then stays when what() gives null or an
// empty text. A description of "stoi" replaces it with the longer text ending in "stoi".
Archi_except_std::Archi_except_std(const std::exception& e) : Archi_except_std()
{
    const char* description = e.what();
    if (description != nullptr && *description != '\0')
        set_system_message(std::string("Error reported in standard template library:   ") + description);
}

Archi_except_std::~Archi_except_std() = default;

Archi_except_geo::Archi_except_geo() : Archi_exception("", "Invalid geometry operation.") {}

Archi_except_geo::Archi_except_geo(const std::string& class_name)
    : Archi_exception("", raised_by("Invalid geometry operation.  ", class_name))
{
}

Archi_except_geo::~Archi_except_geo() = default;

Archi_missing_attribute::Archi_missing_attribute() : Archi_exception("", "Missing attribute.") {}

Archi_missing_attribute::Archi_missing_attribute(const std::string& class_name)
    : Archi_exception("", raised_by("Missing attribute.  ", class_name))
{
}

Archi_missing_attribute::~Archi_missing_attribute() = default;

Archi_bad_cast::Archi_bad_cast() : Archi_exception("", "Bad Cast.") {}

Archi_bad_cast::Archi_bad_cast(const std::string& class_name)
    : Archi_exception("", raised_by("Bad Cast. ", class_name))
{
}

Archi_bad_cast::~Archi_bad_cast() = default;

Archi_bad_oledb_cast::Archi_bad_oledb_cast() : Archi_exception("", "Bad OLEDB Cast.") {}

// Does not use raised_by, because that ends the sentence after the class name and the field name
// still has to follow.
Archi_bad_oledb_cast::Archi_bad_oledb_cast(const std::string& class_name, const std::string& field_name)
    : Archi_exception("", "Bad OLEDB Cast. Error rasied by class " + class_name + ", in field '" +
                              field_name + "'.")
{
}

Archi_bad_oledb_cast::~Archi_bad_oledb_cast() = default;
} // namespace Archi_frame
