/*
 * Combines a column record with gables that live in the host's memo. Callers read and set record
 * fields through the public overrides, and the three protected overrides hand loading, reading and
 * writing of memo data to Archi_gable_memo. The numbered setters each touch one field, while the
 * unnumbered attribute setters write the whole group.
 */
#pragma once
// The wrapper of the host's columns: the column record with its gables, its sizes and origin, and
// one setter for each of its attribute fields.
#include <cstdint>
#include <string>

#include "framework/elements/archi_record_element.h"
#include "framework/library/archi_gable_memo.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
// Two bases share the work: Archi_memo_element holds the record, Archi_gable_memo the gables.
class Archi_column : public Archi_memo_element<host_column_record>, public Archi_gable_memo
{
  public:
    // From the column tool's defaults.
    Archi_column();
    // Takes its values from a record handed over by the host instead of the tool's defaults.
    Archi_column(const host_element& record, Archi_drawing* owner, const host_neig* neig);
    // The gables start empty and not loaded: the first use reads those of the same GUID.
    Archi_column(const Archi_column& other);
    ~Archi_column() override;

    // Returns null when memory runs out; otherwise the caller receives a newly allocated object.
    static Archi_element* make_from_host(const host_element& record, Archi_drawing* owner,
                                         const host_neig* neig);

    // Needs a current project with a spec cache and gives null without them; get_fill_index needs
    // neither.
    Archi_attribute* get_fill_attribute(std::int32_t side) override;
    std::int16_t get_fill_index(std::int32_t side) override;
    bool get_length(double& value) override;
    bool get_width(double& value) override;
    bool get_height(double& value) override;
    bool get_centre(Archi_point& centre) override;
    std::string get_short_string() override;
    void set_short_string(const std::string& text) override;
    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_material(const Archi_attribute* attribute) override;
    bool uses_line_type(const Archi_attribute* attribute) override;
    bool uses_fill(const Archi_attribute* attribute) override;
    bool uses_composite(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_material(const Archi_attribute* attribute) override;
    void set_line_type(const Archi_attribute* attribute) override;
    void set_fill(const Archi_attribute* attribute) override;
    void set_composite(const Archi_attribute* attribute) override;

    // ---- one field each
    virtual void set_fill_1(const Archi_attribute* attribute);
    // Writes the same field as set_fill_1, so a side carries one or the other.
    virtual void set_composite_1(const Archi_attribute* attribute);
    virtual void set_fill_2(const Archi_attribute* attribute);
    virtual void set_composite_2(const Archi_attribute* attribute);
    virtual void set_line_type_1(const Archi_attribute* attribute);
    virtual void set_material_1(const Archi_attribute* attribute);
    virtual void set_pen_1(const Archi_attribute* attribute);
    virtual void set_pen_2(const Archi_attribute* attribute);
    virtual void set_pen_3(const Archi_attribute* attribute);
    virtual void set_pen_4(const Archi_attribute* attribute);
    virtual void set_pen_5(const Archi_attribute* attribute);
    virtual void set_pen_6(const Archi_attribute* attribute);

  protected:
    // The qualified name selects the gables' loader explicitly.
    bool memo_defaults() override { return Archi_gable_memo::load_defaults(); }
    bool read_memo_parts(const host_element_memo& memo) override
    {
        return Archi_gable_memo::read_from_host_memo(memo);
    }
    // The result is passed on as it is, so a false reaches the caller.
    bool write_memo_parts(host_element_memo& memo) override { return write_gables_to_host_memo(memo); }
};

void register_column_creators(element_factory_map& factory);
} // namespace Archi_frame
