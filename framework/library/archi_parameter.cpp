/*
 * Converts library-part parameters between the host's record and typed cells held in memory, where
 * a single value sits in the record itself and an array sits row by row behind a handle.
 * Construction reads the record into the cells; get, set, resize, assign and compare then work on
 * the cells, with the record supplying the dimensions. The value part of the record can therefore
 * be stale until get_record writes the cells back, so callers wanting current data must go through
 * it. One template serves four cell types, and the concrete classes at the end add little beyond
 * their own identity, which assignment and comparison check.
 */
#include "framework/library/archi_parameter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "GS/memory.h"

namespace Archi_frame
{
namespace
{
// Conversions between a record's double and a cell, and the default cell of each kind.
template <typename Cell> struct cell_traits;

template <> struct cell_traits<bool>
{
    static bool from_double(double d) { return d != 0.0; } // a NaN reads as true
    static double to_double(bool b) { return b ? 1.0 : 0.0; }
};

template <> struct cell_traits<std::int32_t>
{
    // Toward zero; values beyond the 32-bit range saturate and a NaN reads as 0, where a plain cast
    // would be undefined.
    static std::int32_t from_double(double d)
    {
        // A NaN fails both range comparisons below and would reach the cast, so it has to be
        // caught first.
        if (std::isnan(d))
            return 0;
        if (d >= 2147483647.0)
            return std::numeric_limits<std::int32_t>::max();
        if (d <= -2147483648.0)
            return std::numeric_limits<std::int32_t>::min();
        // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<std::int32_t>(d);
    }
    static double to_double(std::int32_t v) { return v; }
};

template <> struct cell_traits<double>
{
    static double from_double(double d) { return d; }
    static double to_double(double d) { return d; }
};

// Text has no cell_traits, so code shared by all cell types must branch on this with if constexpr;
// an ordinary if would still instantiate the missing conversions.
template <typename Cell> constexpr bool is_text = std::is_same_v<Cell, std::u16string>;

// The cell number of (row, column) in an array of `columns` columns, in 64 bits.
std::int64_t flat_index(std::int32_t row, std::int32_t column, std::int32_t columns)
{
    // Widening before the multiplication matters: row 50000 of 50000 columns gives 2500000000,
    // which a 32-bit product cannot hold.
    return static_cast<std::int64_t>(row) * columns + column;
}

std::size_t cells_of(std::int32_t dim1, std::int32_t dim2)
{
    // Negative dimensions count as zero; converted directly to size_t they would become enormous
    // counts.
    return static_cast<std::size_t>(std::max(0, dim1)) * static_cast<std::size_t>(std::max(0, dim2));
}
} // namespace

// ---- Archi_parameter

Archi_parameter::Archi_parameter(const host_libpart_param& source) : record(source) {}

// Becomes an array only when the dimensions give more than one cell, so 1 x 1 makes a plain single
// value whose stored dimensions stay 0. The product is taken in 64 bits so that large dimensions
// cannot overflow the test.
Archi_parameter::Archi_parameter(std::int32_t type_code, std::int32_t dim1, std::int32_t dim2) : record{}
{
    record.type_id = type_code;
    if (static_cast<std::int64_t>(dim1) * dim2 > 1)
    {
        record.modifier = HOST_PARAM_ARRAY;
        record.dim1 = dim1;
        record.dim2 = dim2;
    }
}

Archi_parameter::~Archi_parameter() = default;

// Writes the cells back first, so the copy carries the current values. For an array each call
// allocates a new handle, and the returned copy and the stored record then hold the same pointer.
host_libpart_param Archi_parameter::get_record()
{
    write_values_to_record();
    return record;
}

std::string Archi_parameter::get_name() const
{
    // The length is bounded by the field size, so a name that fills the field without a
    // terminating null is still read correctly.
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}

std::int32_t Archi_parameter::get_dim1() const
{
    // A single value reports 1 x 1 whatever the record stores, which lets loops over rows and
    // columns treat it like an array of one cell.
    return is_array() ? record.dim1 : 1;
}

std::int32_t Archi_parameter::get_dim2() const
{
    return is_array() ? record.dim2 : 1;
}

// Turns (row, column) into a position in the row-by-row cells: row 1, column 2 of a 2 x 3 array
// gives 5. Only the upper bounds are tested here; callers must still reject a negative index and
// one beyond the cells actually held.
bool Archi_parameter::cell_index(std::int32_t row, std::int32_t column, std::int32_t& index) const
{
    if (!is_array())
    {
        index = 0;
        return row == 0 && column == 0;
    }
    if (row >= record.dim1 || column >= record.dim2)
        return false;
    const std::int64_t flat = flat_index(row, column, record.dim2);
    if (flat < std::numeric_limits<std::int32_t>::min() || flat > std::numeric_limits<std::int32_t>::max())
        return false;
    index = static_cast<std::int32_t>(flat);
    return true;
}

// With grow set, an array is first enlarged just enough to contain the cell, and neither dimension
// ever shrinks: asking for (4, 1) in a 2 x 3 array makes it 5 x 3. A single value does not grow,
// so it still accepts only (0, 0).
bool Archi_parameter::cell_index_growing(std::int32_t row, std::int32_t column, bool grow,
                                         std::int32_t& index)
{
    if (is_array() && grow)
    {
        // The sums are 64-bit because row or column may be the largest 32-bit number; adding 1
        // then gives a size that is refused below instead of wrapping to a negative one.
        const std::int64_t want1 = std::max<std::int64_t>(record.dim1, std::int64_t{row} + 1);
        const std::int64_t want2 = std::max<std::int64_t>(record.dim2, std::int64_t{column} + 1);
        if (want1 > std::numeric_limits<std::int32_t>::max() ||
            want2 > std::numeric_limits<std::int32_t>::max())
            return false;
        if (want1 > record.dim1 || want2 > record.dim2)
            resize(static_cast<std::int32_t>(want1), static_cast<std::int32_t>(want2));
    }
    return cell_index(row, column, index);
}

bool Archi_parameter::same_class(const Archi_parameter& other) const
{
    // Compares the dynamic types, so two classes built on the same cell type still count as
    // different. The static_casts in assign_from and equals depend on this test having passed.
    return typeid(*this) == typeid(other);
}

void Archi_valueless_parameter::assign_from(const Archi_parameter& other, bool)
{
    // With no cells to merge, the record is taken whole and the no-shrink flag has no effect; an
    // object of another class leaves this one unchanged.
    if (same_class(other))
        record = other.stored_record();
}

// ---- the value kinds

template <typename Cell>
Archi_value_parameter<Cell>::Archi_value_parameter(const host_libpart_param& source) : Archi_parameter(source)
{
    Archi_value_parameter<Cell>::read_values_from_record();
}

// Appends to the cells without clearing them, so it expects them to be empty. A null or empty
// handle, or an unknown modifier, leaves no cells, and get_value then answers false.
template <typename Cell> void Archi_value_parameter<Cell>::read_values_from_record()
{
    if (record.modifier == HOST_PARAM_SINGLE)
    {
        if constexpr (is_text<Cell>)
        {
            const char16_t* text = record.value.text;
            // The search for the null stops after 256 units, so an unterminated text is taken at
            // full field length.
            cells.push_back(std::u16string(text, std::find(text, text + 256, u'\0')));
        }
        else
            cells.push_back(cell_traits<Cell>::from_double(record.value.real));
        return;
    }
    if (record.modifier != HOST_PARAM_ARRAY)
        return;
    GSHandle handle = record.value.array;
    if (handle == nullptr)
        return;
    // The record's dimensions are not trusted: only what the handle holds is read.
    const std::int64_t size = BMGetHandleSize(handle);
    if (size <= 0)
        return;
    const std::size_t wanted = cells_of(record.dim1, record.dim2);
    // Locking keeps the block in place while data points into it, so the handle must be
    // dereferenced after this call and not used through data after the unlock.
    BMModifyHandleState(handle, BM_HANDLE_LOCKED);
    const char* data = *handle;
    const auto bytes = static_cast<std::size_t>(size);
    std::size_t at = 0;
    for (std::size_t i = 0; i < wanted; ++i)
    {
        if constexpr (is_text<Cell>)
        {
            if (at + sizeof(char16_t) > bytes)
                break;
            std::u16string text;
            char16_t c = 0;
            // Texts lie one after another, each ended by a null, so a cell's start is known only
            // by reading those before it. A last text cut off by the end of the handle is kept as
            // far as it goes.
            while (at + sizeof c <= bytes)
            {
                std::memcpy(&c, data + at, sizeof c);
                at += sizeof c;
                if (c == 0)
                    break;
                text += c;
            }
            cells.push_back(std::move(text));
        }
        else
        {
            // Stops at the last complete double: a 2 x 3 record with a 32-byte handle yields four
            // cells, and the remaining two positions have no value.
            if (at + sizeof(double) > bytes)
                break;
            double d;
            std::memcpy(&d, data + at, sizeof d);
            at += sizeof d;
            cells.push_back(cell_traits<Cell>::from_double(d));
        }
    }
    BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
}

template <typename Cell> void Archi_value_parameter<Cell>::write_values_to_record()
{
    if (record.modifier == HOST_PARAM_SINGLE)
    {
        const Cell cell = cells.empty() ? Cell{} : cells[0];
        if constexpr (is_text<Cell>)
        {
            // Clearing the whole field removes the tail of a longer earlier text. At most 255
            // units are copied, which leaves room for the closing null.
            std::fill_n(record.value.text, 256, u'\0');
            std::copy_n(cell.data(), std::min<std::size_t>(cell.size(), 255), record.value.text);
            record.value.text[255] = u'\0';
        }
        else
            record.value.real = cell_traits<Cell>::to_double(cell);
        return;
    }
    if (record.modifier != HOST_PARAM_ARRAY)
        return;
    // The record's dimensions, not the number of cells, decide the size. A missing text still
    // needs its null: a 1 x 2 array holding only "ab" takes 3 + 1 units, or 8 bytes.
    const std::size_t n = cells_of(record.dim1, record.dim2);
    std::size_t bytes = 0;
    if constexpr (is_text<Cell>)
        for (std::size_t i = 0; i < n; ++i)
            bytes += ((i < cells.size() ? cells[i].size() : 0) + 1) * sizeof(char16_t);
    else
        bytes = n * sizeof(double);
    // The block is requested zeroed because the loop below stops at the last held cell; the
    // untouched rest then reads as 0.0 or as empty texts.
    GSHandle handle = BMAllocateHandle(static_cast<std::int64_t>(bytes), ALLOCATE_CLEAR, 0);
    if (handle != nullptr)
    {
        BMModifyHandleState(handle, BM_HANDLE_LOCKED);
        char* out = *handle;
        for (std::size_t i = 0; i < n && i < cells.size(); ++i)
        {
            if constexpr (is_text<Cell>)
            {
                std::memcpy(out, cells[i].c_str(), (cells[i].size() + 1) * sizeof(char16_t));
                out += (cells[i].size() + 1) * sizeof(char16_t);
            }
            else
            {
                const double d = cell_traits<Cell>::to_double(cells[i]);
                std::memcpy(out, &d, sizeof d);
                out += sizeof d;
            }
        }
        BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
    }
    // Also runs when the allocation failed, so the record then holds a null array, which the
    // reader accepts as having no cells.
    record.value.array = handle;
}

template <typename Cell>
bool Archi_value_parameter<Cell>::get_value(Cell& value, std::int32_t row, std::int32_t column) const
{
    std::int32_t index = 0;
    // The cell count is checked as well as the dimensions, since a short handle can leave fewer
    // cells than the record declares. On false, value is untouched.
    if (!cell_index(row, column, index) || index < 0 || static_cast<std::size_t>(index) >= cells.size())
        return false;
    value = cells[static_cast<std::size_t>(index)];
    return true;
}

template <typename Cell>
bool Archi_value_parameter<Cell>::set_value(const Cell& value, std::int32_t row, std::int32_t column,
                                            bool grow)
{
    std::int32_t index = 0;
    if (!cell_index_growing(row, column, grow, index) || index < 0 ||
        static_cast<std::size_t>(index) >= cells.size())
        return false;
    cells[static_cast<std::size_t>(index)] = value;
    return true;
}

template <typename Cell> bool Archi_value_parameter<Cell>::reset_value(std::int32_t row, std::int32_t column)
{
    return set_value(Cell{}, row, column, false);
}

// Replaces the cells but not the record's dimensions, so it must be given the same dim1 and dim2
// as the constructor. The condition matches the constructor's: a product of 1 or less changes
// nothing.
template <typename Cell>
void Archi_value_parameter<Cell>::fill_values(const Cell& value, std::int32_t dim1, std::int32_t dim2)
{
    if (static_cast<std::int64_t>(dim1) * dim2 > 1)
        cells.assign(cells_of(dim1, dim2), value);
}

// Spreads the rows in place for a larger column count, filling the new columns with defaults.
// Going from 2 to 3 columns, a b c d becomes a b - c d -, where - is a default cell.
template <typename Cell> void Archi_value_parameter<Cell>::widen(std::int32_t from, std::int32_t to)
{
    const auto rows = static_cast<std::size_t>(std::ceil(static_cast<double>(cells.size()) / from));
    const auto o = static_cast<std::size_t>(from);
    const auto n = static_cast<std::size_t>(to);
    cells.resize(rows * n, Cell{});
    // Works from the last cell backwards because each one moves to a higher index; going forwards
    // would overwrite cells not yet moved. Row 0 already lies in its place.
    for (std::size_t r = rows; r-- > 1;)
        for (std::size_t c = o; c-- > 0;)
        {
            cells[r * n + c] = cells[r * o + c];
            cells[r * o + c] = Cell{};
        }
}

template <typename Cell> void Archi_value_parameter<Cell>::narrow(std::int32_t from, std::int32_t to)
{
    const auto rows = static_cast<std::size_t>(std::ceil(static_cast<double>(cells.size()) / from));
    const auto o = static_cast<std::size_t>(from);
    const auto n = static_cast<std::size_t>(to);
    // Here cells move to lower indexes, so the order is front to back. From 3 to 2 columns, a b c
    // d e f becomes a b d e.
    for (std::size_t r = 1; r < rows; ++r)
        for (std::size_t c = 0; c < n; ++c)
            cells[r * n + c] = r * o + c < cells.size() ? cells[r * o + c] : Cell{};
    cells.resize(std::min(cells.size(), rows * n));
}

template <typename Cell>
void Archi_value_parameter<Cell>::resize(std::int32_t new_dim1, std::int32_t new_dim2)
{
    new_dim1 = std::max(0, new_dim1);
    new_dim2 = std::max(0, new_dim2);
    const std::int32_t dim1 = record.dim1;
    // A single value stores 0 x 0: its cells count as one column.
    const std::int32_t dim2 = record.dim2 > 0 ? record.dim2 : 1;
    // Surplus rows are cut while the cells still have the old width; after the column change this
    // count would no longer match the layout.
    if (dim1 > new_dim1)
        cells.resize(std::min(cells.size(), cells_of(new_dim1, dim2)));
    if (dim2 < new_dim2)
        widen(dim2, new_dim2);
    else if (dim2 > new_dim2 && new_dim2 > 0)
        narrow(dim2, new_dim2);
    else if (dim2 > new_dim2)
        cells.clear();
    // New rows get default cells; so do the rows of an array that had no columns (n x 0), which
    // the widening above cannot rebuild from a cell count of 0.
    cells.resize(std::max(cells.size(), cells_of(new_dim1, new_dim2)), Cell{});
    // The dimensions are stored last because the steps above need the old ones to find the rows.
    record.dim1 = new_dim1;
    record.dim2 = new_dim2;
}

template <typename Cell>
void Archi_value_parameter<Cell>::assign_from(const Archi_parameter& other, bool no_shrink)
{
    if (!same_class(other))
        return;
    const auto& source = static_cast<const Archi_value_parameter<Cell>&>(other);
    const host_libpart_param& theirs = source.stored_record();
    // When the source is smaller in either dimension, its cells are laid over the matching
    // positions and this object keeps its own record and size. Going through (r, c) is needed
    // because the widths differ: cell (1, 1) is index 3 in a 2 x 2 source but index 5 in a 3 x 4
    // target.
    if (no_shrink && (theirs.dim1 < record.dim1 || theirs.dim2 < record.dim2))
    {
        for (std::int32_t r = 0; r < theirs.dim1; ++r)
            for (std::int32_t c = 0; c < theirs.dim2; ++c)
            {
                const std::int64_t at = flat_index(r, c, theirs.dim2);
                if (at >= 0 && static_cast<std::size_t>(at) < source.cells.size())
                    set_value(source.cells[static_cast<std::size_t>(at)], r, c, false);
            }
        return;
    }
    // The entire record is taken over, including the name and, for an array, the source's handle
    // pointer, which stays shared until write_values_to_record replaces it.
    record = theirs;
    cells = source.cells;
}

// Compares class, dimensions and cells, but not names. A 1 x 1 array can equal a single value,
// while a position without a cell on either side makes the answer false.
template <typename Cell> bool Archi_value_parameter<Cell>::equals(const Archi_parameter& other) const
{
    if (!same_class(other) || other.get_dim2() != get_dim2() || other.get_dim1() != get_dim1())
        return false;
    const auto& that = static_cast<const Archi_value_parameter<Cell>&>(other);
    for (std::int32_t r = 0; r < get_dim1(); ++r)
        for (std::int32_t c = 0; c < get_dim2(); ++c)
        {
            Cell a{}, b{};
            if (!get_value(a, r, c) || !that.get_value(b, r, c) || !(a == b))
                return false;
        }
    return true;
}

// The member bodies are defined in this source file, so other files can link only against the cell
// types instantiated here; a new one needs its line here and, unless it is text, its cell_traits.
template class Archi_value_parameter<bool>;
template class Archi_value_parameter<std::int32_t>;
template class Archi_value_parameter<double>;
template class Archi_value_parameter<std::u16string>;

// ---- the classes of the family

#define ARCHI_PARAMETER_CLASS_BODY(Name)                                                                     \
    Name::~Name() = default;                                                                                 \
    Archi_parameter* Name::clone() const                                                                     \
    {                                                                                                        \
        return new Name(*this);                                                                              \
    }                                                                                                        \
    Archi_parameter* Name::create(const host_libpart_param& record)                                          \
    {                                                                                                        \
        return new Name(record);                                                                             \
    }

// Both clone and create return an object made with plain new, which the caller must delete. A
// clone has the exact class of its source, so same_class holds between the two.
ARCHI_PARAMETER_CLASS_BODY(Archi_bool_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_int_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_real_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_string_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_switch_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_colour_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_linetype_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_material_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_pattern_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_pen_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_length_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_angle_parameter)
ARCHI_PARAMETER_CLASS_BODY(Archi_intensity_parameter)
#undef ARCHI_PARAMETER_CLASS_BODY

Archi_separator_parameter::~Archi_separator_parameter() = default;
Archi_parameter* Archi_separator_parameter::create(const host_libpart_param& record)
{
    return new Archi_separator_parameter(record);
}

Archi_title_parameter::~Archi_title_parameter() = default;
Archi_parameter* Archi_title_parameter::create(const host_libpart_param& record)
{
    return new Archi_title_parameter(record);
}
} // namespace Archi_frame
