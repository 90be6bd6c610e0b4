#pragma once
// One library-part parameter: the host's 1080-byte record kept verbatim, and for the kinds that
// carry values a typed copy of the value or of the whole row-major array. Fifteen classes, one per
// host type code, in a small tree over four value kinds (boolean, integer, real, string).
#include <cstdint>
#include <string>
#include <vector>

#include "host/api_library.h"

namespace Archi_frame
{
class Archi_parameter
{
  public:
    explicit Archi_parameter(const host_libpart_param& record);
    // A zero-filled record of that type; an array (modifier 2) when dim1 x dim2 is above 1.
    Archi_parameter(std::int32_t type_code, std::int32_t dim1, std::int32_t dim2);
    Archi_parameter(const Archi_parameter& other) = default;
    Archi_parameter& operator=(const Archi_parameter&) = delete;

    // Rebuilds the record's value from the cells; an array gets a fresh handle, owned by whoever
    // receives the record.
    virtual void write_values_to_record() = 0;
    // Appends the cells read from the record's value.
    virtual void read_values_from_record() = 0;
    virtual ~Archi_parameter();
    // The record with the values written into it.
    virtual host_libpart_param get_record();
    virtual Archi_parameter* clone() const = 0;
    virtual void assign_from(const Archi_parameter& other, bool no_shrink) = 0;
    virtual bool reset_value(std::int32_t row, std::int32_t column) = 0;
    virtual bool equals(const Archi_parameter& other) const = 0;
    virtual void resize(std::int32_t dim1, std::int32_t dim2) = 0;

    std::string get_name() const;
    std::int32_t get_type_code() const { return record.type_id; }
    std::int16_t get_modifier() const { return record.modifier; }
    bool is_array() const { return record.modifier == HOST_PARAM_ARRAY; }
    // Rows and columns: the record's for an array, 1 for anything else.
    std::int32_t get_dim1() const;
    std::int32_t get_dim2() const;
    // The cell number of (row, column); for a single value only (0, 0) succeeds.
    bool cell_index(std::int32_t row, std::int32_t column, std::int32_t& index) const;
    // As cell_index, an array growing first to hold the cell when `grow` is set.
    bool cell_index_growing(std::int32_t row, std::int32_t column, bool grow, std::int32_t& index);
    // The record as held, without writing the values into it.
    const host_libpart_param& stored_record() const { return record; }

  protected:
    bool same_class(const Archi_parameter& other) const;

    host_libpart_param record;
};

// The shared value behaviour, one instantiation per cell type.
template <typename Cell> class Archi_value_parameter : public Archi_parameter
{
  public:
    explicit Archi_value_parameter(const host_libpart_param& record);
    Archi_value_parameter(std::int32_t type_code, std::int32_t dim1, std::int32_t dim2)
        : Archi_parameter(type_code, dim1, dim2)
    {
    }
    Archi_value_parameter(const Archi_value_parameter& other) = default;

    void write_values_to_record() override;
    void read_values_from_record() override;
    ~Archi_value_parameter() override = default;
    void assign_from(const Archi_parameter& other, bool no_shrink) override;
    bool reset_value(std::int32_t row, std::int32_t column) override;
    bool equals(const Archi_parameter& other) const override;
    void resize(std::int32_t dim1, std::int32_t dim2) override;
    virtual bool get_value(Cell& value, std::int32_t row, std::int32_t column) const;
    virtual bool set_value(const Cell& value, std::int32_t row, std::int32_t column, bool grow);

    // Sets the cells to dim1 x dim2 copies of the value when that is above 1; the record stays.
    void fill_values(const Cell& value, std::int32_t dim1, std::int32_t dim2);
    std::size_t cell_count() const { return cells.size(); }

  protected:
    std::vector<Cell> cells;

  private:
    void widen(std::int32_t from, std::int32_t to);
    void narrow(std::int32_t from, std::int32_t to);
};

extern template class Archi_value_parameter<bool>;
extern template class Archi_value_parameter<std::int32_t>;
extern template class Archi_value_parameter<double>;
extern template class Archi_value_parameter<std::u16string>;

// One class of the family: its own identity, clone and creator; all behaviour from `Base`.
#define ARCHI_PARAMETER_CLASS(Name, Base)                                                                    \
    class Name : public Base                                                                                 \
    {                                                                                                        \
      public:                                                                                                \
        using Base::Base;                                                                                    \
        Name(const Name& other) = default;                                                                   \
        ~Name() override;                                                                                    \
        Archi_parameter* clone() const override;                                                             \
        static Archi_parameter* create(const host_libpart_param& record);                                    \
    }

using Archi_bool_values = Archi_value_parameter<bool>;
using Archi_int_values = Archi_value_parameter<std::int32_t>;
using Archi_real_values = Archi_value_parameter<double>;
using Archi_string_values = Archi_value_parameter<std::u16string>;
ARCHI_PARAMETER_CLASS(Archi_bool_parameter, Archi_bool_values);
ARCHI_PARAMETER_CLASS(Archi_int_parameter, Archi_int_values);
ARCHI_PARAMETER_CLASS(Archi_real_parameter, Archi_real_values);
ARCHI_PARAMETER_CLASS(Archi_string_parameter, Archi_string_values);
ARCHI_PARAMETER_CLASS(Archi_switch_parameter, Archi_bool_parameter);
ARCHI_PARAMETER_CLASS(Archi_colour_parameter, Archi_int_parameter);
ARCHI_PARAMETER_CLASS(Archi_linetype_parameter, Archi_int_parameter);
ARCHI_PARAMETER_CLASS(Archi_material_parameter, Archi_int_parameter);
ARCHI_PARAMETER_CLASS(Archi_pattern_parameter, Archi_int_parameter);
ARCHI_PARAMETER_CLASS(Archi_pen_parameter, Archi_int_parameter);
ARCHI_PARAMETER_CLASS(Archi_length_parameter, Archi_real_parameter);
ARCHI_PARAMETER_CLASS(Archi_angle_parameter, Archi_real_parameter);
ARCHI_PARAMETER_CLASS(Archi_intensity_parameter, Archi_real_parameter);
#undef ARCHI_PARAMETER_CLASS

// Parameters without a value: they keep only the record.
class Archi_valueless_parameter : public Archi_parameter
{
  public:
    using Archi_parameter::Archi_parameter;
    void write_values_to_record() override {}
    void read_values_from_record() override {}
    void assign_from(const Archi_parameter& other, bool no_shrink) override;
    bool reset_value(std::int32_t, std::int32_t) override { return true; }
    bool equals(const Archi_parameter& other) const override { return same_class(other); }
    void resize(std::int32_t, std::int32_t) override {}
};

class Archi_separator_parameter : public Archi_valueless_parameter
{
  public:
    using Archi_valueless_parameter::Archi_valueless_parameter;
    ~Archi_separator_parameter() override;
    Archi_parameter* clone() const override { return new Archi_separator_parameter(*this); }
    static Archi_parameter* create(const host_libpart_param& record);
};

class Archi_title_parameter : public Archi_valueless_parameter
{
  public:
    using Archi_valueless_parameter::Archi_valueless_parameter;
    ~Archi_title_parameter() override;
    Archi_parameter* clone() const override { return new Archi_title_parameter(*this); }
    static Archi_parameter* create(const host_libpart_param& record);
};
} // namespace Archi_frame
