#pragma once
// The stand-in host's loaded library parts: their records, details, default parameters and sizes,
// sections, and the scripted answers of the object settings dialog ('OBJS'). Part of host_model.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GS/types.h"
#include "GS/unistring.h"
#include "host/api_library.h"

namespace vqhost
{
// One parameter as the host keeps it: its record fields and its values, row-major.
struct stored_parameter
{
    std::string name;
    std::int32_t type = HOST_PARAM_TYPE_REAL;
    std::int16_t modifier = HOST_PARAM_SINGLE;
    std::int32_t dim1 = 0;               // rows of an array
    std::int32_t dim2 = 0;               // columns of an array
    std::vector<double> numbers;         // numeric kinds: one value, or dim1 x dim2
    std::vector<std::u16string> strings; // strings: one value, or dim1 x dim2

    bool is_string() const { return type == HOST_PARAM_TYPE_STRING; }
    bool operator==(const stored_parameter&) const = default;
    // Shorthands for fixtures.
    static stored_parameter number(const std::string& name, std::int32_t type, double value);
    static stored_parameter text(const std::string& name, const std::u16string& value);
    static stored_parameter number_array(const std::string& name, std::int32_t type, std::int32_t dim1,
                                         std::int32_t dim2, std::vector<double> values);
    static stored_parameter text_array(const std::string& name, std::int32_t dim1, std::int32_t dim2,
                                       std::vector<std::u16string> values);
};

struct library_section
{
    std::uint32_t type = 0;
    std::int16_t sub_id = 0;
    std::string data;   // the section's bytes
    GS::UniString text; // its section string
};

struct library_part
{
    std::int32_t type = HOST_LIBPART_OBJECT;
    std::u16string name;      // document name
    std::u16string file_name; // e.g. u"Quillmark Label.lsm"
    // The file the part was loaded from; the record's location points here. Null: none.
    std::shared_ptr<const IO::Location> location{};
    std::string own_id;    // "{main}-{revision}"
    std::string parent_id; // the own id of the part it descends from; empty: none
    host_libpart_details details{};
    double a = 1.0;
    double b = 1.0;
    std::vector<stored_parameter> parameters{}; // the defaults, in order
    std::vector<library_section> sections{};
    // Hotspots (1, 2 ...) of a placed instance, as offsets from its placement point.
    std::vector<std::pair<double, double>> hotspots{};
    bool unreadable = false;        // host_libpart_get of its index fails (a damaged part)
    bool params_unreadable = false; // host_libpart_get_params fails
};

// One scripted answer of the object settings dialog.
struct object_settings_answer
{
    GSErrCode answer = NoError;                // NoError: the user confirms; HOST_ERR_CANCEL: cancels
    std::optional<std::int16_t> layer;         // the layer chosen; default: the one shown
    std::optional<std::int32_t> library_index; // the part chosen; default: the one shown
    std::vector<stored_parameter> changes;     // parameters set in the dialog, by name
};

// One opening of the object settings dialog, as the host saw it.
struct object_settings_opening
{
    std::int32_t type_id = 0;
    std::int32_t variation = 0;
    std::int32_t library_index = 0;
    std::int16_t layer = 0;
    GSErrCode answer = NoError;
};

struct library_model
{
    std::vector<library_part> parts; // library index i is parts[i - 1]
    std::deque<object_settings_answer> object_settings_answers;
    std::vector<object_settings_opening> object_settings_openings;

    // Adds a part and answers its library index.
    std::int32_t add(library_part part);
    library_part* at(std::int32_t index);                // null outside 1 to the count
    library_part* find_by_id(const std::string& own_id); // by own unique identifier
};

// A new handle of parameter records with their array handles (null when memory runs out).
VQHOST_API GSHandle make_parameter_handle(const std::vector<stored_parameter>& parameters);
// The parameters of a handle of records, their arrays read within the array handles' sizes. False
// (and no parameters) when an array's dimensions count more cells than its handle's bytes can hold.
VQHOST_API bool read_parameter_handle(GSConstHandle handle, std::vector<stored_parameter>& out);
// As above; no parameters for a handle with such a record.
VQHOST_API std::vector<stored_parameter> read_parameter_handle(GSConstHandle handle);
// Frees a handle of parameter records and the array handles inside it; sets it to null.
VQHOST_API void dispose_parameter_handle(GSHandle* handle);
} // namespace vqhost
