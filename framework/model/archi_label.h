#pragma once
// The label element: a symbol label (a library part with its parameters) or a text label (a text),
// its record, its memo content, creation from the label tool's defaults, and the pointer, angle,
// pen and font settings.
#include <cstdint>
#include <string>

#include "framework/geometry/archi_point.h"
#include "framework/library/archi_parameter_memo.h"
#include "framework/model/archi_element.h"
#include "framework/model/archi_text_memo.h"
#include "framework/model/element_factory.h"
#include "host/api_elements.h"

namespace Archi_frame
{
class Archi_label : public Archi_element, public Archi_parameter_memo, public Archi_text_memo
{
  public:
    // From the label tool's default settings.
    Archi_label();
    Archi_label(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_label(const Archi_label& other);
    Archi_label& operator=(const Archi_label&) = delete;
    ~Archi_label() override;

    // The factory's creator of type 16.
    static Archi_element* new_from_record(const host_element& record, Archi_drawing* drawing,
                                          const host_neig* neig);
    static Archi_label* from_element(Archi_element* element);
    // A new label of the kind from the tool's defaults, or null when the host cannot give them.
    static Archi_label* new_from_defaults(std::uint32_t kind, std::int32_t library_index);

    // ---- Archi_element
    bool store(const host_element* templ, host_element_memo* memo) override;
    bool create(Archi_drawing* drawing) override;
    bool reload() override;
    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_font(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_font(const Archi_attribute* attribute) override;

    // ---- operations of its own, in their fixed order
    virtual bool load_default_parameters();
    virtual bool load_current_parameters();
    virtual void set_third_pen(const Archi_attribute* attribute);
    virtual void set_font_index(const Archi_attribute* attribute);
    virtual void set_second_pen(const Archi_attribute* attribute);
    virtual void set_third_pen_again(const Archi_attribute* attribute);

    // ---- memo
    bool ensure_loaded() override;
    bool load() override;
    bool reload_from_host() override;
    bool write_to_host_memo(host_element_memo& memo) override;
    void parameters_changed() override { set_modified(); }
    // Symbol labels, and text labels whose text lives in the memo.
    bool has_memo() const;

    bool store_as_default(Archi_drawing* drawing);
    void load_tool_default_parameters();
    bool change_with_memo(Archi_drawing* drawing);

    // ---- geometry and appearance
    void set_pointer(const Archi_point& begin, const Archi_point& middle_offset,
                     const Archi_point& end_offset);
    Archi_point get_pointer_start() const;
    // The polar angle (clockwise from +x, in [0, 2 pi)) of the vector from the middle to the end point.
    double get_pointer_angle() const;
    void set_symbol_angle(double angle);
    void set_symbol_option(std::uint8_t option);
    void copy_text_style(const host_element& record);
    // The name of the text's font as the project's attributes hold it; "" when there is no such font.
    std::string get_font_name() const;
    // The text takes the project's font of that name; nothing changes when there is none.
    void set_font_by_name(const std::string& name);
    void set_text_source(std::int32_t value) { label.text_source = value; }
    // The size of the label's text (the double of its text style at byte 368 of the record).
    double get_text_size() const { return label.style_368; }
    void set_text_size(double size) { label.style_368 = size; }
    void set_parent(std::int32_t type_id, const host_guid& guid);
    void set_parent_element(const Archi_element& element);

    const host_label_record& get_label_record() const { return label; }
    host_label_record& label_record() { return label; }
    std::uint32_t get_kind() const { return label.kind; }
    std::int32_t get_library_index() const { return label.library_index; }

  private:
    // Fills the memo from the wrapper or, failing that, from the host; false when neither works.
    bool fill_memo(host_element_memo& memo);
    bool write_step(const host_element* templ, host_element_memo* memo);
    bool new_label_loaded();

    host_label_record label{};
};

void register_label_creators(element_factory_map& factory);
} // namespace Archi_frame
