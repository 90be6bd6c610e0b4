#pragma once
// A question about one item of the project-data store and its answer: a short sequence of values,
// each a number or a text, kept as an entry per value, an array of the numbers and one text area.
// A positive entry is the 1-based index of its number; a negative entry e is a text starting at
// byte -e - 1 of the text area and ending at its 0 byte. Each text in the area is followed by two
// 0 bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/memory_stream.h"

namespace Archi_frame
{
class project_data_query
{
  public:
    // The attribute is lower-cased here; the capacity caps an answer that lists a Vector.
    project_data_query(std::string key_path, const std::string& attribute, std::int32_t capacity);
    project_data_query(const project_data_query& other);
    project_data_query& operator=(const project_data_query& other);
    ~project_data_query() = default;

    // Room for n values (never less than the values already held, which are kept).
    void allocate(std::int32_t n);
    void add_number(double value);
    void add_text(const std::string& text);

    const std::string& get_key_path() const { return key_path; }
    const std::string& get_attribute() const { return attribute; }
    std::int32_t get_capacity() const { return capacity; }
    void set_capacity(std::int32_t value) { capacity = value; }
    bool is_allocated() const { return allocated; }
    // Room in the arrays, in values.
    std::int32_t get_allocated_count() const { return static_cast<std::int32_t>(entries.size()); }

    std::int32_t get_value_count() const { return value_count; }
    std::int32_t get_number_count() const { return next_number; }
    const std::int32_t* get_entries() const { return entries.data(); }
    const double* get_numbers() const { return numbers.data(); }
    const memory_stream& get_text_area() const { return *text_area; }
    std::int32_t get_text_area_size() const { return text_area->get_size(); }

  private:
    void copy_from(const project_data_query& other);
    // Room for one more value, when the arrays are full.
    void make_room();

    std::string key_path;
    std::string attribute;
    std::int32_t capacity;
    std::int32_t value_count = 0;
    std::vector<std::int32_t> entries;
    std::vector<double> numbers;
    std::unique_ptr<memory_stream> text_area;
    std::int32_t next_entry = 0;
    std::int32_t next_text_offset = 0;
    std::int32_t next_number = 0;
    bool allocated = false;
};
} // namespace Archi_frame
