// Session commands of the host's library parts: loading a part with its default parameters and
// hotspots, printing what a part holds, and answering the object settings dialog.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "IO/location.h"
#include "IO/sandbox.h"
#include "command_table.h"
#include "host/library_parts.h"
#include "host/project.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::library_part;
using vqhost::model;
using vqhost::stored_parameter;

// Pairs a word of the command line with the host's code for it. Both tables below use it, and no
// row may have the code 0, which code_of returns for an unknown word.
struct kind_name
{
    const char* name;
    std::int32_t type;
};

const kind_name parameter_kinds[] = {
    {"integer", HOST_PARAM_TYPE_INTEGER}, {"length", HOST_PARAM_TYPE_LENGTH},
    {"angle", HOST_PARAM_TYPE_ANGLE},     {"real", HOST_PARAM_TYPE_REAL},
    {"switch", HOST_PARAM_TYPE_SWITCH},   {"pen", HOST_PARAM_TYPE_PEN},
    {"string", HOST_PARAM_TYPE_STRING},   {"boolean", HOST_PARAM_TYPE_BOOLEAN},
};

const kind_name part_types[] = {
    {"window", HOST_LIBPART_WINDOW}, {"door", HOST_LIBPART_DOOR},       {"object", HOST_LIBPART_OBJECT},
    {"lamp", HOST_LIBPART_LAMP},     {"zone", HOST_LIBPART_ROOM},       {"label", HOST_LIBPART_LABEL},
    {"macro", HOST_LIBPART_MACRO},   {"picture", HOST_LIBPART_TYPE_11},
};

// Compares exactly, including upper and lower case, and returns 0 when no row matches. check_kind
// turns that 0 into a complaint, so the handlers use the code without testing it again.
std::int32_t code_of(const kind_name* table, std::size_t n, const std::string& name)
{
    for (std::size_t i = 0; i < n; ++i)
        if (name == table[i].name)
            return table[i].type;
    return 0;
}

// The way back from code to word, for parameter kinds only. A part can hold parameters of types
// that the table does not list, and these print as "other".
const char* name_of(std::int32_t type)
{
    for (const kind_name& k : parameter_kinds)
        if (k.type == type)
            return k.name;
    return "other";
}

// The part named (document name, UTF-8), or null.
library_part* find_part(const std::string& name, std::int32_t& index)
{
    auto& parts = model().library.parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (vqhost::to_utf8(GS::UniString(parts[i].name)) == name)
        {
            // The index counts from 1, like the number that show_part prints, and it is left alone
            // when no part matches. The pointer leads to the model's own part, which is how
            // add_parameter changes it in place.
            index = static_cast<std::int32_t>(i + 1);
            return &parts[i];
        }
    return nullptr;
}

std::string unique_id_for(std::size_t n)
{
    char text[80];
    // The number fills the first group as at least eight hexadecimal digits: part 1 starts with
    // 00000001 and part 26 with 0000001A. With eight digits the text is 77 characters long plus
    // the closing zero, which fits the 80 of the buffer.
    std::snprintf(text, sizeof text,
                  "{%08zX-5155-494C-4C4D-4152514C4942}-{00000000-0000-0000-0000-000000000001}", n);
    return text;
}

bool add_part(session& s, const arguments& a)
{
    std::int32_t index = 0;
    // Names must differ because find_part returns the first match: a second part of the same name
    // could not be reached by the other commands.
    if (find_part(a[1], index) != nullptr)
        return s.fail("a library part named " + quoted(a[1]) + " is loaded already");
    library_part part;
    part.type = code_of(part_types, std::size(part_types), a[0]);
    part.name = vqhost::from_utf8(a[1]).ToU16();
    part.file_name = vqhost::from_utf8(a[2]).ToU16();
    // Counted before the part is added, so the first part gets 1, the second 2 and so on.
    part.own_id = unique_id_for(model().library.parts.size() + 1);
    if (a.size() > 3)
    {
        auto location = std::make_shared<IO::Location>(vqhost::from_utf8(a[3]));
        // A refused location ends the command before the part is added, so the library is
        // unchanged.
        if (location->GetStatus() != NoError)
            return s.fail("not a location: " + quoted(a[3]) + " (" +
                          vqhost::location_refusal(vqhost::from_utf8(a[3])) + ")");
        part.location = std::move(location);
    }
    index = model().library.add(part);
    s.out() << "library part " << index << " " << quoted(a[1]) << " (" << a[0] << ", " << quoted(a[2]);
    if (a.size() > 3)
        s.out() << ", from " << quoted(a[3]);
    s.out() << ")\n";
    return true;
}

bool add_parameter(session& s, const arguments& a)
{
    std::int32_t index = 0;
    library_part* part = find_part(a[0], index);
    if (part == nullptr)
        return s.fail("no library part is named " + quoted(a[0]));
    const std::int32_t type = code_of(parameter_kinds, std::size(parameter_kinds), a[1]);
    // The values start at the fourth word, after the part, the kind and the name.
    const std::vector<std::string> values(a.begin() + 3, a.end());
    stored_parameter p;
    if (type == HOST_PARAM_TYPE_STRING)
    {
        std::vector<std::u16string> texts;
        for (const std::string& v : values)
            texts.push_back(vqhost::from_utf8(v).ToU16());
        // One value makes a plain parameter, several make an array with one column and a row for
        // each value. The numbers below follow the same rule.
        p = values.size() == 1
                ? stored_parameter::text(a[2], texts[0])
                : stored_parameter::text_array(a[2], static_cast<std::int32_t>(texts.size()), 1, texts);
    }
    else
    {
        std::vector<double> numbers;
        for (const std::string& v : values)
        {
            char* end = nullptr;
            numbers.push_back(std::strtod(v.c_str(), &end));
            // strtod stops at the first character it cannot use, so "12x" leaves end at the x and
            // is refused, and a word without any digits leaves end at its start. Leaving here adds
            // nothing, since the parameter joins the part only after all values are read.
            if (end == v.c_str() || *end != '\0')
                return s.fail("not a number: " + quoted(v));
        }
        p = values.size() == 1 ? stored_parameter::number(a[2], type, numbers[0])
                               : stored_parameter::number_array(
                                     a[2], type, static_cast<std::int32_t>(numbers.size()), 1, numbers);
    }
    part->parameters.push_back(p);
    s.out() << "library part " << quoted(a[0]) << ": parameter " << a[2] << " (" << a[1] << ", "
            << values.size() << (values.size() == 1 ? " value)\n" : " rows)\n");
    return true;
}

bool show_part(session& s, const arguments& a)
{
    std::int32_t index = 0;
    const library_part* part = find_part(a[0], index);
    if (part == nullptr)
        return s.fail("no library part is named " + quoted(a[0]));
    s.out() << "library part " << index << " " << quoted(a[0]) << ": A " << part->a << ", B " << part->b
            << ", " << part->parameters.size() << " parameters\n";
    for (const stored_parameter& p : part->parameters)
    {
        s.out() << "  " << p.name << " (" << name_of(p.type)
                << (p.modifier == HOST_PARAM_ARRAY ? ", array" : "") << "):";
        // A parameter keeps its values in one of two lists, texts or numbers, and its type decides
        // which one is printed.
        if (p.is_string())
            for (const std::u16string& t : p.strings)
                s.out() << " " << quoted(vqhost::to_utf8(GS::UniString(t)));
        else
            for (double v : p.numbers)
                s.out() << " " << v;
        s.out() << "\n";
    }
    return true;
}

bool answer_object_settings(session& s, const arguments& a)
{
    vqhost::object_settings_answer answer;
    // Any word but "confirm" counts as cancelling.
    answer.answer = a[0] == "confirm" ? NoError : HOST_ERR_CANCEL;
    // Base 0 lets the prefix choose the notation: "10" is 10 and "0x10" is 16. Without the word
    // the answer keeps the layer it was constructed with.
    if (a.size() > 1)
        answer.layer = static_cast<std::int16_t>(std::strtol(a[1].c_str(), nullptr, 0));
    model().library.object_settings_answers.push_back(answer);
    s.queued_answer(session::answers::object_dialog);
    return true;
}

// An empty answer means the word is known. The last argument names what was looked for, as in:
// unknown part type "roof".
std::string check_kind(const kind_name* table, std::size_t n, const std::string& word, const char* what)
{
    return code_of(table, n, word) != 0 ? std::string() : std::string("unknown ") + what + " " + quoted(word);
}

const command_registration commands({
    {"libpart add",
     {{"TYPE"}, {"NAME"}, {"FILE"}},
     {{"LOCATION"}},
     repeat::once,
     "loads a library part of that type (window, door, object, lamp, zone, label, macro, picture), "
     "read from the file at LOCATION when given",
     &add_part,
     [](const arguments& a)
     { return check_kind(part_types, std::size(part_types), a.empty() ? "" : a[0], "part type"); }},
    {"libpart param",
     {{"PART"}, {"KIND"}, {"NAME"}, {"VALUE"}},
     {},
     repeat::once,
     "adds a single-valued default parameter of that kind (integer, length, angle, real, switch, pen, "
     "string, boolean) to the part",
     &add_parameter,
     [](const arguments& a)
     {
         // With fewer than two words an empty one is looked up instead. It matches no row, so the
         // result is the usual complaint and not a read past the end.
         return check_kind(parameter_kinds, std::size(parameter_kinds), a.size() > 1 ? a[1] : "",
                           "parameter kind");
     }},
    {"libpart show",
     {{"PART"}},
     {},
     repeat::once,
     "prints the part's sizes and default parameters",
     &show_part},
    {"objects-dialog",
     {{"confirm|cancel", arg_kind::choice}},
     {{"LAYER", arg_kind::number}},
     repeat::once,
     "answers the next object settings dialog: confirmed (with the layer LAYER chosen) or cancelled",
     &answer_object_settings},
});
} // namespace
} // namespace hostprog
