#pragma once
// The base of every element wrapper whose element is an instance of a library part: the element,
// its parameter list and its gable list with one memo state, and the library index of its part.
// It decides where the parameters come from: the part's defaults for an element not yet in the
// host, the element's memo for a placed one.
#include <cstdint>
#include <string>

#include "framework/library/archi_gable_memo.h"
#include "framework/library/archi_parameter_memo.h"
#include "framework/model/archi_element.h"

namespace Archi_frame
{
class Archi_libpart_definition;

class Archi_lib_part : public Archi_element, public Archi_parameter_memo, public Archi_gable_memo
{
  public:
    explicit Archi_lib_part(std::int32_t type_id);
    Archi_lib_part(std::int32_t type_id, std::int32_t library_index);
    Archi_lib_part(const host_element& record, std::int32_t library_index, Archi_drawing* owner,
                   const host_neig* neig);
    // The copy starts not loaded.
    Archi_lib_part(const Archi_lib_part& other);
    Archi_lib_part& operator=(const Archi_lib_part&) = delete;
    ~Archi_lib_part() override;

    // Both bases name a length, a pen and a line type: the element's fields and the parameters.
    using Archi_element::get_length;
    using Archi_element::set_line_type;
    using Archi_element::set_pen;
    using Archi_parameter_memo::get_length;
    using Archi_parameter_memo::set_line_type;
    using Archi_parameter_memo::set_pen;

    // Every change through the typed parameter setters marks the element modified.
    void set_modified() override;
    void parameters_changed() override { Archi_lib_part::set_modified(); }

    // From the project's library cache (owned by the cache); null when there is none.
    virtual Archi_libpart_definition* get_definition();
    // The library index in the subclass's own host record.
    virtual std::int32_t& library_index_ref() = 0;
    virtual double get_nominal_a();
    virtual double get_nominal_b();
    virtual std::string get_lib_part_name();
    virtual std::string get_own_unique_id();
    virtual std::string get_parent_unique_id();
    // Replaces the list with the element's current values; answers the loaded flag.
    virtual bool load_current_parameters();
    // The same step as the element classes (after storing or creating) and the schedule code call
    // it.
    bool refresh_parameters() { return load_current_parameters(); }
    bool reload_parameters() { return load_current_parameters(); }

    bool ensure_loaded() override;
    bool load() override;
    bool reload_from_host() override;
    bool write_to_host_memo(host_element_memo& memo) override;

    bool load_default_parameters();
    bool set_parameters_from_handle(GSHandle handle);
    std::int32_t get_library_index() const { return library_index; }
    // New: not yet in the host.
    bool is_new() const { return get_index() == 0; }

  protected:
    std::int32_t library_index = 0;
};
} // namespace Archi_frame
