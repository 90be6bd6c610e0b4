// Session commands on the loaded libraries: the user's notes library in or out.
#include "command_table.h"
#include "host/quillmark_parts.h"
#include "session.h"

namespace hostprog
{
namespace
{
bool quillmark_library(session& s, const arguments& a)
{
    if (a[0] == "on")
        vqhost::load_quillmark_parts();
    else
        vqhost::unload_quillmark_parts();
    s.out() << "notes library parts " << (a[0] == "on" ? "loaded" : "not in the loaded libraries") << "\n";
    return true;
}

const command_registration commands({
    {"library quillmarks",
     {{"on|off", arg_kind::choice}},
     {},
     repeat::once,
     "puts the notes library parts (schedule and label) into the loaded libraries, or takes them out",
     &quillmark_library},
});
} // namespace
} // namespace hostprog
