/*
 * Keeps an owned, ordered list of polymorphic parameters in step with the host's flat array of
 * parameter records. Reading picks a creator for each record from a process-wide map keyed by type
 * code; writing asks the parameters for their records and packs them into a new handle. The typed
 * getters and setters share one path: look-up by name, a checked downcast that throws on failure,
 * then access to one cell. Most entry points call ensure_loaded first and report failure, zero or
 * null when it fails. Successful typed writes and resizes end in parameters_changed; merging and
 * resetting do not call it.
 */
#include "framework/library/archi_parameter_memo.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "GS/memory.h"
#include "framework/core/archi_exception.h"
#include "framework/core/string_utils.h"
#include "framework/library/archi_lib_part.h"

namespace Archi_frame
{
namespace
{
// Filled once, on first use, and kept until the add-on is unloaded.
parameter_type_registry& registry()
{
    static parameter_type_registry the_registry;
    return the_registry;
}

// Toward zero, saturating at the 32-bit range; a NaN gives 0.
std::int32_t truncate_to_int(double value)
{
    // NaN must be caught first: it fails both range tests below, and casting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    // Both limits are exact as doubles, so whatever passes these tests fits after truncation: 3.9
    // gives 3, -3.9 gives -3, and 3e9 stops at 2147483647.
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
} // namespace

Archi_parameter_memo::Archi_parameter_memo()
{
    register_parameter_types();
}

// Deep copy of the list as it stands, without loading the source first. Null entries are dropped,
// so later indices can shift. Archi_memo is a virtual base and this class is abstract, so the most
// derived class's constructor decides how that base is built; the initialiser here takes no
// effect.
Archi_parameter_memo::Archi_parameter_memo(const Archi_parameter_memo& other) : Archi_memo(other)
{
    register_parameter_types();
    parameters.reserve(other.parameters.size());
    for (const Archi_parameter* p : other.parameters)
        if (p != nullptr)
            parameters.push_back(p->clone());
}

Archi_parameter_memo& Archi_parameter_memo::operator=(const Archi_parameter_memo& other)
{
    // Without this test, self-assignment would delete the very parameters it is about to clone.
    if (this == &other)
        return *this;
    clear_parameters();
    for (const Archi_parameter* p : other.parameters)
        if (p != nullptr)
            parameters.push_back(p->clone());
    return *this;
}

Archi_parameter_memo::~Archi_parameter_memo()
{
    clear_parameters();
}

void Archi_parameter_memo::register_parameter_types()
{
    parameter_type_registry& r = registry();
    // A filled map means registration has already run, so every constructor can call this at
    // little cost.
    if (!r.empty())
        return;
    r[HOST_PARAM_TYPE_INTEGER] = &Archi_int_parameter::create;
    r[HOST_PARAM_TYPE_LENGTH] = &Archi_length_parameter::create;
    r[HOST_PARAM_TYPE_ANGLE] = &Archi_angle_parameter::create;
    r[HOST_PARAM_TYPE_REAL] = &Archi_real_parameter::create;
    r[HOST_PARAM_TYPE_SWITCH] = &Archi_switch_parameter::create;
    r[HOST_PARAM_TYPE_COLOUR] = &Archi_colour_parameter::create;
    r[HOST_PARAM_TYPE_INTENSITY] = &Archi_intensity_parameter::create;
    r[HOST_PARAM_TYPE_LINETYPE] = &Archi_linetype_parameter::create;
    r[HOST_PARAM_TYPE_MATERIAL] = &Archi_material_parameter::create;
    r[HOST_PARAM_TYPE_PATTERN] = &Archi_pattern_parameter::create;
    r[HOST_PARAM_TYPE_PEN] = &Archi_pen_parameter::create;
    r[HOST_PARAM_TYPE_STRING] = &Archi_string_parameter::create;
    r[HOST_PARAM_TYPE_BOOLEAN] = &Archi_bool_parameter::create;
    r[HOST_PARAM_TYPE_SEPARATOR] = &Archi_separator_parameter::create;
    r[HOST_PARAM_TYPE_TITLE] = &Archi_title_parameter::create;
}

// Registers first, so it works before any memo has been constructed. The caller gets a copy of the
// map, and changes to it do not reach the registry.
parameter_type_registry Archi_parameter_memo::parameter_types()
{
    register_parameter_types();
    return registry();
}

std::int32_t Archi_parameter_memo::parameter_count()
{
    return ensure_loaded() ? static_cast<std::int32_t>(parameters.size()) : 0;
}

Archi_parameter* Archi_parameter_memo::parameter_at(std::int32_t index)
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. The returned pointer still belongs to the memo.
    if (!ensure_loaded() || index < 0 || static_cast<std::size_t>(index) >= parameters.size())
        return nullptr;
    return parameters[static_cast<std::size_t>(index)];
}

Archi_parameter* Archi_parameter_memo::find_parameter(const std::string& name)
{
    if (!ensure_loaded())
        return nullptr;
    const std::string wanted = convert_to_lower(name);
    // The first match in list order wins, so a later parameter whose name differs only in case
    // cannot be reached by name.
    for (Archi_parameter* p : parameters)
        if (p != nullptr && convert_to_lower(p->get_name()) == wanted)
            return p;
    return nullptr;
}

// The old list is discarded before anything is read, so a failed read leaves the memo empty rather
// than unchanged. The handle is only read and stays with the caller. A null handle counts as
// success with no parameters.
bool Archi_parameter_memo::read_parameters(const host_element_memo& memo, std::int32_t count)
{
    GSHandle handle = memo.handles[HOST_MEMO_PARAMS]; // the parameter handle at byte 32
    clear_parameters();
    if (handle == nullptr)
        return true;
    // The records are copied through the raw pointer *handle, which must not move during the loop;
    // both ways out of the loop unlock it again.
    BMModifyHandleState(handle, BM_HANDLE_LOCKED);
    // A count the caller gives is checked against what the handle can hold.
    const std::int64_t fits = BMGetHandleSize(handle) / static_cast<std::int64_t>(sizeof(host_libpart_param));
    // With a handle holding 3 records, a count of 2 reads 2, a count of 5 reads 3, and 0 or a
    // negative count reads 3. The division drops an incomplete record at the end.
    const std::int64_t n = count > 0 ? std::min<std::int64_t>(count, fits) : fits;
    const parameter_type_registry& types = registry();
    for (std::int64_t i = 0; i < n; ++i)
    {
        host_libpart_param record;
        std::memcpy(&record, *handle + i * static_cast<std::int64_t>(sizeof record), sizeof record);
        const auto it = types.find(record.type_id);
        if (it == types.end())
        {
            // One unknown type code rejects the whole list, so that no caller sees a partly read
            // one.
            clear_parameters();
            BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
            return false;
        }
        parameters.push_back(it->second(record));
    }
    BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
    return true;
}

bool Archi_parameter_memo::read_parameter_handle(GSHandle handle)
{
    // Wraps the bare handle in an otherwise zeroed memo to reuse read_parameters; the count of 0
    // makes the handle's size decide.
    host_element_memo memo{};
    memo.handles[HOST_MEMO_PARAMS] = handle;
    return read_parameters(memo, 0);
}

bool Archi_parameter_memo::write_parameters(host_element_memo& memo)
{
    if (!ensure_loaded())
        return false;
    GSHandle handle = BMAllocateHandle(
        static_cast<std::int64_t>(parameters.size() * sizeof(host_libpart_param)), ALLOCATE_CLEAR, 0);
    // The memo is untouched up to here, so a failed allocation leaves its parameter field as it
    // was.
    if (handle == nullptr)
        return false;
    BMModifyHandleState(handle, BM_HANDLE_LOCKED);
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        // An array's record arrives with a freshly built value handle. The byte copy below passes
        // that handle on, so whoever owns the memo's parameter handle also owns the array handles
        // inside it.
        const host_libpart_param record = parameters[i]->get_record();
        std::memcpy(*handle + i * sizeof record, &record, sizeof record);
    }
    BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
    memo.handles[HOST_MEMO_PARAMS] = handle;
    return true;
}

// Deletes the owned objects, so pointers handed out earlier by find_parameter, parameter_at or
// get_parameters dangle afterwards.
void Archi_parameter_memo::clear_parameters()
{
    for (Archi_parameter* p : parameters)
        delete p;
    parameters.clear();
}

// Order matters: parameters are compared position by position, from the last to the first. A null
// entry on either side makes the lists unequal, even when both are null there.
bool Archi_parameter_memo::equals(Archi_parameter_memo& other)
{
    if (!ensure_loaded() || !other.ensure_loaded() || parameters.size() != other.parameters.size())
        return false;
    for (std::size_t i = parameters.size(); i-- > 0;)
        if (parameters[i] == nullptr || other.parameters[i] == nullptr ||
            !parameters[i]->equals(*other.parameters[i]))
            return false;
    return true;
}

// Updates parameters already in this list and never adds or removes one. With A and B here and b
// and C in the source, only B is assigned and C is ignored. If the source repeats a name, its
// first entry is used.
void Archi_parameter_memo::merge(const gdl_parameter_list& source, bool no_shrink)
{
    for (Archi_parameter* p : parameters)
    {
        if (p == nullptr)
            continue;
        const std::string name = convert_to_lower(p->get_name());
        for (const Archi_parameter* q : source)
            if (q != nullptr && convert_to_lower(q->get_name()) == name)
            {
                p->assign_from(*q, no_shrink);
                break;
            }
    }
}

bool Archi_parameter_memo::merge_from_memo(Archi_parameter_memo& other, bool no_shrink)
{
    if (!ensure_loaded() || !other.ensure_loaded())
        return false;
    // Merging a memo into itself has nothing to change and still reports success.
    if (&other != this)
        merge(other.parameters, no_shrink);
    return true;
}

bool Archi_parameter_memo::merge_from_list(const gdl_parameter_list& list, bool no_shrink)
{
    if (!ensure_loaded())
        return false;
    // Catches a caller that passes back this memo's own get_parameters() list.
    if (&list != &parameters)
        merge(list, no_shrink);
    return true;
}

// ---- typed access by name

template <typename Class> Class& Archi_parameter_memo::typed(const std::string& name, const char* type_name)
{
    // The cast of a null look-up result is null too, so a missing name and a wrong class end in
    // the same exception. Derived classes pass: asking for an integer accepts a pen or colour
    // parameter, and a boolean accepts a switch, but asking for a pen does not accept a plain
    // integer.
    auto* found = dynamic_cast<Class*>(find_parameter(name));
    if (found == nullptr)
        throw Archi_except_param(name, type_name, library_part_name());
    return *found;
}

template <typename Class, typename Cell>
bool Archi_parameter_memo::store_cell(const std::string& name, const char* type_name, const Cell& value,
                                      std::int32_t row, std::int32_t column, bool grow)
{
    // A missing or mistyped parameter throws here, while a cell that cannot be set returns false;
    // in both cases parameters_changed is not called.
    if (!typed<Class>(name, type_name).set_value(value, row, column, grow))
        return false;
    parameters_changed();
    return true;
}

namespace
{
template <typename Cell, typename Class>
Cell cell_or_default(const Class& parameter, std::int32_t row, std::int32_t column)
{
    Cell value{};
    // A cell outside the parameter reads as false, 0 or an empty string, so callers cannot tell it
    // from a stored default.
    if (!parameter.get_value(value, row, column))
        return Cell{};
    return value;
}
} // namespace

double Archi_parameter_memo::get_angle(std::string name, std::int32_t row, std::int32_t column)
{
    return cell_or_default<double>(typed<Archi_angle_parameter>(name, "angle"), row, column);
}

bool Archi_parameter_memo::get_boolean(std::string name, std::int32_t row, std::int32_t column)
{
    return cell_or_default<bool>(typed<Archi_bool_parameter>(name, "boolean"), row, column);
}

double Archi_parameter_memo::get_integer(std::string name, std::int32_t row, std::int32_t column)
{
    // The 32-bit cell converts to double without loss.
    return cell_or_default<std::int32_t>(typed<Archi_int_parameter>(name, "integer"), row, column);
}

double Archi_parameter_memo::get_length(std::string name, std::int32_t row, std::int32_t column)
{
    return cell_or_default<double>(typed<Archi_length_parameter>(name, "length"), row, column);
}

std::int16_t Archi_parameter_memo::get_line_type(std::string name, std::int32_t row, std::int32_t column)
{
    return static_cast<std::int16_t>(
        cell_or_default<std::int32_t>(typed<Archi_linetype_parameter>(name, "line type"), row, column));
}

std::int16_t Archi_parameter_memo::get_pen(std::string name, std::int32_t row, std::int32_t column)
{
    return static_cast<std::int16_t>(
        cell_or_default<std::int32_t>(typed<Archi_pen_parameter>(name, "pen"), row, column));
}

double Archi_parameter_memo::get_real(std::string name, std::int32_t row, std::int32_t column)
{
    return cell_or_default<double>(typed<Archi_real_parameter>(name, "real"), row, column);
}

std::u16string Archi_parameter_memo::get_string(std::string name, std::int32_t row, std::int32_t column)
{
    return cell_or_default<std::u16string>(typed<Archi_string_parameter>(name, "string"), row, column);
}

bool Archi_parameter_memo::set_angle(std::string name, double value, std::int32_t row, std::int32_t column,
                                     bool grow)
{
    return store_cell<Archi_angle_parameter>(name, "angle", value, row, column, grow);
}

bool Archi_parameter_memo::set_boolean(std::string name, bool value, std::int32_t row, std::int32_t column,
                                       bool grow)
{
    return store_cell<Archi_bool_parameter>(name, "boolean", value, row, column, grow);
}

bool Archi_parameter_memo::set_integer(std::string name, std::int32_t value, std::int32_t row,
                                       std::int32_t column, bool grow)
{
    return store_cell<Archi_int_parameter>(name, "integer", value, row, column, grow);
}

bool Archi_parameter_memo::set_length(std::string name, double value, std::int32_t row, std::int32_t column,
                                      bool grow)
{
    return store_cell<Archi_length_parameter>(name, "length", value, row, column, grow);
}

bool Archi_parameter_memo::set_line_type(std::string name, double value, std::int32_t row,
                                         std::int32_t column, bool grow)
{
    // The value arrives as a double but the cell is an integer, so 7.9 is stored as 7.
    return store_cell<Archi_linetype_parameter>(name, "line type", truncate_to_int(value), row, column, grow);
}

bool Archi_parameter_memo::set_pen(std::string name, double value, std::int32_t row, std::int32_t column,
                                   bool grow)
{
    return store_cell<Archi_pen_parameter>(name, "pen", truncate_to_int(value), row, column, grow);
}

bool Archi_parameter_memo::set_real(std::string name, double value, std::int32_t row, std::int32_t column,
                                    bool grow)
{
    return store_cell<Archi_real_parameter>(name, "real", value, row, column, grow);
}

bool Archi_parameter_memo::set_string(std::string name, const std::u16string& value, std::int32_t row,
                                      std::int32_t column, bool grow)
{
    return store_cell<Archi_string_parameter>(name, "string", value, row, column, grow);
}

std::int32_t Archi_parameter_memo::get_dim1(std::string name)
{
    const Archi_parameter* p = find_parameter(name);
    // A single value reports 1, so 0 means that the name was not found or the list did not load.
    return p != nullptr ? p->get_dim1() : 0;
}

std::int32_t Archi_parameter_memo::get_dim2(std::string name)
{
    const Archi_parameter* p = find_parameter(name);
    return p != nullptr ? p->get_dim2() : 0;
}

bool Archi_parameter_memo::resize_parameter(std::string name, std::int32_t dim1, std::int32_t dim2)
{
    Archi_parameter* p = find_parameter(name);
    if (p == nullptr)
        return false;
    p->resize(dim1, dim2);
    // Sent after every resize of a found parameter, even if the dimensions end up the same.
    parameters_changed();
    return true;
}

bool Archi_parameter_memo::reset_parameter(std::string name)
{
    // Both sizes are read before the null check, which works because a missing parameter gives 0
    // instead of throwing.
    const std::int32_t rows = get_dim1(name);
    const std::int32_t columns = get_dim2(name);
    Archi_parameter* p = find_parameter(name);
    if (p == nullptr)
        throw Archi_except_param(name, "unknown", library_part_name());
    // A single value counts as 1 x 1 and gets one pass; a 2 x 3 array gets six. A refused cell
    // stops the loop, and cells reset before it keep their defaults.
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < columns; ++c)
            if (!p->reset_value(r, c))
                return false;
    return true;
}

std::string Archi_parameter_memo::library_part_name() const
{
    // The name comes from the project's library cache, which a const look-up still fills.
    if (const auto* part = dynamic_cast<const Archi_lib_part*>(this))
        return const_cast<Archi_lib_part*>(part)->get_lib_part_name();
    // Reached when this memo is not part of an Archi_lib_part; the exceptions thrown above then
    // carry an empty part name.
    return {};
}
} // namespace Archi_frame
