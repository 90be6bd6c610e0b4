#pragma once
// The memo part of everything that carries library-part parameters: the owned, ordered parameter
// list read from and written into host parameter handles, the registry from host type code to
// parameter class, search by name without regard to case, copy, compare and merge, and the typed
// access by name that raises Archi_except_param for a missing or mistyped parameter.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/library/archi_parameter.h"
#include "framework/model/archi_memo.h"

namespace Archi_frame
{
using gdl_parameter_list = std::vector<Archi_parameter*>;
using parameter_creator = Archi_parameter* (*)(const host_libpart_param& record);
using parameter_type_registry = std::map<std::int32_t, parameter_creator>;

class Archi_parameter_memo : public virtual Archi_memo
{
  public:
    Archi_parameter_memo();
    Archi_parameter_memo(const Archi_parameter_memo& other);
    Archi_parameter_memo& operator=(const Archi_parameter_memo& other);
    ~Archi_parameter_memo() override;

    // Called after a parameter's value or size changed through the memo.
    virtual void parameters_changed() = 0;

    static void register_parameter_types();
    static parameter_type_registry parameter_types();

    bool has_parameters() const { return !parameters.empty(); }
    std::int32_t parameter_count();
    Archi_parameter* parameter_at(std::int32_t index);
    Archi_parameter* find_parameter(const std::string& name);
    // Replaces the list from the record's parameter handle; a count of 0 takes it from the size.
    bool read_parameters(const host_element_memo& memo, std::int32_t count);
    bool read_parameter_handle(GSHandle handle);
    // Stores a new parameter handle in the record (whose parameter field must be free).
    bool write_parameters(host_element_memo& memo);
    void clear_parameters();
    bool equals(Archi_parameter_memo& other);
    bool merge_from_memo(Archi_parameter_memo& other, bool no_shrink);
    bool merge_from_list(const gdl_parameter_list& list, bool no_shrink);
    const gdl_parameter_list& get_parameters() const { return parameters; }

    // ---- typed access by name (Archi_except_param for a missing or mistyped parameter)
    double get_angle(std::string name, std::int32_t row = 0, std::int32_t column = 0);
    bool get_boolean(std::string name, std::int32_t row = 0, std::int32_t column = 0);
    double get_integer(std::string name, std::int32_t row = 0, std::int32_t column = 0);
    double get_length(std::string name, std::int32_t row = 0, std::int32_t column = 0);
    std::int16_t get_line_type(std::string name, std::int32_t row = 0, std::int32_t column = 0);
    std::int16_t get_pen(std::string name, std::int32_t row = 0, std::int32_t column = 0);
    double get_real(std::string name, std::int32_t row = 0, std::int32_t column = 0);
    std::u16string get_string(std::string name, std::int32_t row = 0, std::int32_t column = 0);

    bool set_angle(std::string name, double value, std::int32_t row = 0, std::int32_t column = 0,
                   bool grow = false);
    bool set_boolean(std::string name, bool value, std::int32_t row = 0, std::int32_t column = 0,
                     bool grow = false);
    bool set_integer(std::string name, std::int32_t value, std::int32_t row = 0, std::int32_t column = 0,
                     bool grow = false);
    bool set_length(std::string name, double value, std::int32_t row = 0, std::int32_t column = 0,
                    bool grow = false);
    bool set_line_type(std::string name, double value, std::int32_t row = 0, std::int32_t column = 0,
                       bool grow = false);
    bool set_pen(std::string name, double value, std::int32_t row = 0, std::int32_t column = 0,
                 bool grow = false);
    bool set_real(std::string name, double value, std::int32_t row = 0, std::int32_t column = 0,
                  bool grow = false);
    bool set_string(std::string name, const std::u16string& value, std::int32_t row = 0,
                    std::int32_t column = 0, bool grow = false);

    // Rows and columns of the named parameter; 0 when there is none. They never throw.
    std::int32_t get_dim1(std::string name);
    std::int32_t get_dim2(std::string name);
    bool resize_parameter(std::string name, std::int32_t dim1, std::int32_t dim2);
    // Every cell back to its kind's default; does not mark the owner.
    bool reset_parameter(std::string name);
    // The library part's name for the missing-parameter message; empty unless the list belongs
    // to a library-part element.
    std::string library_part_name() const;

  protected:
    gdl_parameter_list parameters;

  private:
    template <typename Class> Class& typed(const std::string& name, const char* type_name);
    template <typename Class, typename Cell>
    bool store_cell(const std::string& name, const char* type_name, const Cell& value, std::int32_t row,
                    std::int32_t column, bool grow);
    void merge(const gdl_parameter_list& source, bool no_shrink);
};
} // namespace Archi_frame
