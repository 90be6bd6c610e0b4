/*
 * Keeps a label as a full host record and moves it between the add-on and the host together with
 * its memo, which holds symbol parameters or text. A write fills a memo, copies the label into a
 * general element record, lets the base class put its own head in and run the drawing's step, then
 * copies the record back. Creating and storing write twice: the first write gives the element its
 * identity, its parameters are then read back, and the second write sends them. The head exists
 * both in the base and in the label, so the two copies must be kept in step.
 */
#include "framework/model/archi_label.h"

#include <cstring>
#include <memory>
#include <new>

#include "GS/memory.h"
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/project_context.h"
#include "framework/geometry/archi_polar.h"
#include "framework/library/archi_specification.h"
#include "framework/model/archi_attribute.h"
#include "framework/model/archi_drawing.h"

namespace Archi_frame
{
namespace
{
// The label record overlays the start of the general element record. Copying the bytes reads it
// without casting between the two types.
host_label_record label_of(const host_element& record)
{
    host_label_record label;
    std::memcpy(&label, &record, sizeof label);
    return label;
}

// Overwrites just the label's bytes. What lies behind them stays, so the target should be a
// cleared record or one the host filled.
void put_label(host_element& record, const host_label_record& label)
{
    std::memcpy(&record, &label, sizeof label);
}

// Frees a parameter handle the host handed out, the array handles inside its records included.
void dispose_parameters(GSHandle& params)
{
    if (params != nullptr)
        host().host_memo_dispose_handle_array(&params);
    params = nullptr;
}
} // namespace

Archi_label::Archi_label() : Archi_element(HOST_TYPE_LABEL)
{
    host_element record{};
    // On success this also replaces the base's head, so the head and the label record start out
    // from the same defaults.
    load_defaults(record, HOST_TYPE_LABEL);
    label = label_of(record);
}

Archi_label::Archi_label(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_element(record, drawing, neig), label(label_of(record))
{
}

// Each base is named because a copy constructor that leaves one out would build it with its
// default constructor and lose its content.
Archi_label::Archi_label(const Archi_label& other)
    : Archi_memo(other), Archi_element(other), Archi_parameter_memo(other), Archi_text_memo(other),
      label(other.label)
{
}

Archi_label::~Archi_label() = default;

// Gives null when the object cannot be allocated. The caller owns the result.
Archi_element* Archi_label::new_from_record(const host_element& record, Archi_drawing* drawing,
                                            const host_neig* neig)
{
    return new (std::nothrow) Archi_label(record, drawing, neig);
}

// Gives null for a null pointer and for an element that is not a label.
Archi_label* Archi_label::from_element(Archi_element* element)
{
    return dynamic_cast<Archi_label*>(element);
}

void register_label_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_LABEL] = &Archi_label::new_from_record;
}

// A symbol label has a memo in every case, a text label only when its text source is 0. Other
// labels are written without one.
bool Archi_label::has_memo() const
{
    return label.kind == HOST_LABEL_SYMBOL || (label.kind == HOST_LABEL_TEXT && label.text_source == 0);
}

// ---- memo

bool Archi_label::new_label_loaded()
{
    // For a label that is not in the host yet. A symbol keeps the parameters it already has and
    // otherwise takes those of its library part; text has no such fallback and counts as loaded
    // only once some was set.
    bool loaded = false;
    if (label.kind == HOST_LABEL_SYMBOL)
        loaded = has_parameters() || load_default_parameters();
    else
        loaded = has_text();
    set_loaded(loaded);
    return loaded;
}

bool Archi_label::ensure_loaded()
{
    if (!has_memo())
        return false;
    if (is_loaded())
        return true;
    // The index decides where the content comes from. reload_from_host calls back here only for
    // index 0, and this branch calls it only for other indexes, so the two cannot recurse
    // endlessly.
    if (get_index() != 0)
    {
        reload_from_host();
        return is_loaded();
    }
    return new_label_loaded();
}

// Unlike ensure_loaded, this reads an element that is in the host again even when its content is
// already loaded, which discards changes held in the memo part.
bool Archi_label::load()
{
    if (get_index() != 0)
        return reload_from_host();
    return new_label_loaded();
}

bool Archi_label::reload_from_host()
{
    if (!has_memo())
        return false;
    if (get_index() == 0)
        return ensure_loaded();
    // Cleared first, so that a failed read leaves the label unloaded and the old content is not
    // taken for current.
    set_loaded(false);
    host_element_memo memo{};
    if (Archi_element::get_memo(memo))
    {
        bool read = false;
        if (label.kind == HOST_LABEL_SYMBOL)
        {
            read = read_parameters(memo, 0);
            // Reading parameters leaves the memo to this method, unlike the text branch below.
            host().host_element_memo_dispose(&memo);
        }
        else
            read = Archi_text_memo::read_from_host_memo(memo); // disposes of the memo itself
        set_loaded(read);
    }
    return is_loaded();
}

bool Archi_label::write_to_host_memo(host_element_memo& memo)
{
    if (!ensure_loaded())
        return false;
    // The memo is zeroed without freeing its handles, so it must not own any when it is passed in.
    std::memset(&memo, 0, sizeof memo);
    if (label.kind == HOST_LABEL_SYMBOL)
        return write_parameters(memo);
    return Archi_text_memo::write_to_host_memo(memo);
}

// The label's own content comes first; when it cannot be loaded or written, the memo the host
// keeps for the element is used, so an update does not lose it. Callers dispose of the memo after
// success and after failure.
bool Archi_label::fill_memo(host_element_memo& memo)
{
    std::memset(&memo, 0, sizeof memo);
    if (write_to_host_memo(memo))
        return true;
    // Frees the parts a failed write may have left before the host's memo takes their place.
    host().host_element_memo_dispose(&memo);
    return Archi_element::get_memo(memo);
}

// ---- create, store, reload

bool Archi_label::create(Archi_drawing* drawing)
{
    host_element_memo memo{};
    label.head.has_memo = has_memo() ? 1 : 0;
    // Both copies of the head carry the flag, since the base steps send their own head and not the
    // label's.
    head.has_memo = label.head.has_memo;
    const bool with_memo = has_memo();
    if (with_memo && !fill_memo(memo))
    {
        host().host_element_memo_dispose(&memo);
        return false;
    }
    host_element record{};
    put_label(record, label);
    const bool created = create_in_host(record, with_memo ? &memo : nullptr, drawing);
    // Brings the new index and GUID into the label record.
    label = label_of(record);
    host().host_element_memo_dispose(&memo);
    if (!created || !load_current_parameters())
        return false;
    // The element now has an index, so this write goes out as a change and carries the parameters
    // just read back.
    return write_step(nullptr, nullptr);
}

// Uses the caller's memo when there is one and leaves its disposal to the caller. Otherwise it
// builds one from the label and frees it after the write.
bool Archi_label::write_step(const host_element* templ, host_element_memo* memo)
{
    // The base's head is the leading copy: a layer set through the base reaches the label record
    // here.
    label.head = head;
    label.head.has_memo = has_memo() ? 1 : 0;
    head.has_memo = label.head.has_memo;
    host_element_memo own{};
    const bool with_memo = has_memo();
    bool have_own = false;
    if (memo == nullptr && with_memo)
    {
        if (!fill_memo(own))
        {
            host().host_element_memo_dispose(&own);
            return false;
        }
        have_own = true;
        memo = &own;
    }
    host_element record{};
    put_label(record, label);
    // A label without a memo passes null even if the caller gave one, which matches the cleared
    // flag. With the flag set, write_to_host would refuse a null memo.
    const bool written =
        write_to_host(record, templ != nullptr ? templ : &record, with_memo ? memo : nullptr);
    label = label_of(record);
    if (have_own)
        host().host_element_memo_dispose(&own);
    return written;
}

bool Archi_label::store(const host_element* templ, host_element_memo* memo)
{
    if (!write_step(templ, memo))
        return false;
    // The parameters can be read only from an element with an index. If the first write left it at
    // 0, it is looked up by GUID before going on.
    if (get_index() == 0 && !find_in_host())
        return false;
    if (!load_current_parameters())
        return false;
    return write_step(templ, memo);
}

bool Archi_label::reload()
{
    host_element record{};
    if (!Archi_element::reload(record))
        return false;
    label = label_of(record);
    set_head(record.head);
    // The memo is not read here; clearing the flag makes the next ensure_loaded fetch it.
    set_loaded(false);
    return true;
}

// ---- parameters

bool Archi_label::load_default_parameters()
{
    // Done before the kind is tested, so neither a text label nor a failed lookup keeps the
    // parameters of an earlier symbol.
    clear_parameters();
    if (label.kind != HOST_LABEL_SYMBOL)
        return false;
    set_loaded(false);
    double a = 0;
    double b = 0;
    std::int32_t count = 0;
    GSHandle params = nullptr;
    // a and b only receive values the call hands out; they are not used afterwards.
    if (host().host_libpart_get_params(label.library_index, &a, &b, &count, &params) == NoError)
    {
        host_element_memo memo{};
        // The handle is placed in an otherwise empty memo, so the reader for element memos can be
        // used. That memo is not disposed of: the handle is freed once, through dispose_parameters
        // below.
        memo.handles[HOST_MEMO_PARAMS] = params;
        set_loaded(read_parameters(memo, count));
    }
    dispose_parameters(params);
    return is_loaded();
}

// Tries the parameters of the placed element first and falls back to those of the library part
// when there is no index, no owner, or the drawing cannot deliver them. Once the drawing has
// answered, its result stands, even if reading the handle fails.
bool Archi_label::load_current_parameters()
{
    if (get_index() != 0 && get_owner() != nullptr)
    {
        host_get_params got{};
        if (get_owner()->get_element_parameters(head, got))
        {
            set_loaded(read_parameter_handle(got.params));
            // The records' array handles go with the handle.
            dispose_parameters(got.params);
            return is_loaded();
        }
        dispose_parameters(got.params);
    }
    set_loaded(load_default_parameters());
    return is_loaded();
}

bool Archi_label::store_as_default(Archi_drawing* drawing)
{
    host_element_memo memo{};
    if (!fill_memo(memo))
    {
        host().host_element_memo_dispose(&memo);
        return false;
    }
    host_element record{};
    put_label(record, label);
    const bool stored = Archi_element::store_as_default(record, &memo, drawing);
    host().host_element_memo_dispose(&memo);
    return stored;
}

// Takes just the parameters of the label tool's defaults. The label record stays as it is, and
// nothing changes unless the default label is a symbol with a memo.
void Archi_label::load_tool_default_parameters()
{
    host_element record{};
    record.head.type_id = HOST_TYPE_LABEL;
    host_element_memo memo{};
    if (host().host_element_get_defaults(&record, &memo) == NoError)
    {
        const host_label_record defaults = label_of(record);
        if (defaults.kind == HOST_LABEL_SYMBOL && record.head.has_memo != 0)
            set_loaded(read_parameters(memo, 0));
    }
    host().host_element_memo_dispose(&memo);
}

// The result belongs to the caller and has no owner drawing yet, so one must be passed when it is
// created. For kinds other than symbol the tool's default label is returned unchanged.
Archi_label* Archi_label::new_from_defaults(std::uint32_t kind, std::int32_t library_index)
{
    host_element record{};
    record.head.type_id = HOST_TYPE_LABEL;
    host_element_memo memo{};
    if (host().host_element_get_defaults(&record, &memo) != NoError)
    {
        host().host_element_memo_dispose(&memo);
        return nullptr;
    }
    bool is_default = false;
    if (kind == HOST_LABEL_SYMBOL)
    {
        host_label_record l = label_of(record);
        l.head.has_memo = 1;
        l.kind = HOST_LABEL_SYMBOL;
        l.text_source = 0;
        // Compared before the index is overwritten, because the default memo fits only the default
        // library part. With defaults for part 12, a request for 12 reads its parameters; a
        // request for 15 leaves them empty, and they come from the library part on first loading.
        is_default = l.library_index == library_index;
        l.library_index = library_index;
        put_label(record, l);
    }
    auto* made = new (std::nothrow) Archi_label(record, nullptr, nullptr);
    if (made != nullptr && is_default)
        made->read_parameters(memo, 0);
    host().host_element_memo_dispose(&memo);
    return made;
}

bool Archi_label::change_with_memo(Archi_drawing* drawing)
{
    host_element_memo memo{};
    if (!fill_memo(memo))
    {
        host().host_element_memo_dispose(&memo);
        return false;
    }
    host_element record{};
    put_label(record, label);
    const bool changed = change_in_host(record, &memo, drawing);
    label = label_of(record);
    host().host_element_memo_dispose(&memo);
    if (!changed)
        return false;
    return write_step(&record, &memo);
}

// ---- attributes

bool Archi_label::uses_pen(const Archi_attribute* attribute)
{
    if (attribute == nullptr)
        return false;
    const std::int16_t index = signed_index(attribute);
    // The pens are compared in the signed form the record keeps, so one match among the three is
    // enough.
    return label.pen_2 == index || label.pen_3 == index || label.pen_1 == index;
}

bool Archi_label::uses_font(const Archi_attribute* attribute)
{
    return attribute != nullptr && label.font == signed_index(attribute);
}

// Sets all three pens at once; set_second_pen and set_third_pen change one and leave the others.
void Archi_label::set_pen(const Archi_attribute* attribute)
{
    if (attribute == nullptr)
        return;
    const std::int16_t index = signed_index(attribute);
    label.pen_2 = index;
    label.pen_3 = index;
    label.pen_1 = index;
    set_modified();
}

void Archi_label::set_font(const Archi_attribute* attribute)
{
    set_font_index(attribute);
}

namespace
{
Archi_specification* project_specification()
{
    return the_application().get_project(0)->get_specification();
}
} // namespace

std::string Archi_label::get_font_name() const
{
    // The attribute object is made for this call and freed on return. A font that cannot be made
    // gives an empty name.
    std::unique_ptr<Archi_attribute> font(
        project_specification()->make_attribute(label.text_font, HOST_ATTR_FONT));
    return font != nullptr ? font->get_head_name() : std::string();
}

// Changes text_font, the field get_font_name reads, while set_font changes the separate field
// font. An unknown name leaves the label untouched and unmodified.
void Archi_label::set_font_by_name(const std::string& name)
{
    host_attribute_record found{};
    if (!project_specification()->find_by_name(name, HOST_ATTR_FONT, found))
        return;
    label.text_font = found.head.index;
    set_modified();
}

void Archi_label::set_third_pen(const Archi_attribute* attribute)
{
    if (attribute == nullptr)
        return;
    label.pen_3 = signed_index(attribute);
    set_modified();
}

void Archi_label::set_font_index(const Archi_attribute* attribute)
{
    if (attribute == nullptr)
        return;
    label.font = signed_index(attribute);
    set_modified();
}

void Archi_label::set_second_pen(const Archi_attribute* attribute)
{
    if (attribute == nullptr)
        return;
    label.pen_2 = signed_index(attribute);
    set_modified();
}

void Archi_label::set_third_pen_again(const Archi_attribute* attribute)
{
    set_third_pen(attribute);
}

// ---- geometry and appearance

void Archi_label::set_pointer(const Archi_point& begin, const Archi_point& middle_offset,
                              const Archi_point& end_offset)
{
    // Both offsets count from the begin point, not from each other. With begin (10, 5) and offsets
    // (2, 1) and (4, 1), the middle is (12, 6) and the end (14, 6). Heights are dropped.
    const Archi_point middle = begin + middle_offset;
    const Archi_point end = begin + end_offset;
    label.pointer_begin[0] = begin.get_x();
    label.pointer_begin[1] = begin.get_y();
    label.pointer_middle[0] = middle.get_x();
    label.pointer_middle[1] = middle.get_y();
    label.pointer_end[0] = end.get_x();
    label.pointer_end[1] = end.get_y();
}

Archi_point Archi_label::get_pointer_start() const
{
    return Archi_point(label.pointer_begin[0], label.pointer_begin[1], 0.0);
}

// Measures the last leg, from middle to end; the begin point plays no part. From (12, 6) to (14,
// 6) the angle is 0, and from (12, 6) to (12, 4) it is pi/2.
double Archi_label::get_pointer_angle() const
{
    // The polar form's angle: clockwise from +x, in [0, 2 pi), with its rules for tiny vectors.
    const Archi_point middle(label.pointer_middle[0], label.pointer_middle[1], 0.0);
    const Archi_point end(label.pointer_end[0], label.pointer_end[1], 0.0);
    return polar_angle(end - middle);
}

// Ignored for labels that are not symbols.
void Archi_label::set_symbol_angle(double angle)
{
    if (label.kind == HOST_LABEL_SYMBOL)
        label.symbol_angle = angle;
}

void Archi_label::set_symbol_option(std::uint8_t option)
{
    if (label.kind == HOST_LABEL_SYMBOL)
        label.symbol_option = option;
}

void Archi_label::copy_text_style(const host_element& record)
{
    // Checked before the bytes are read as a label, since a record of another type would give
    // meaningless values.
    if (record.head.type_id != HOST_TYPE_LABEL)
        return;
    const host_label_record from = label_of(record);
    // Only the text style fields and two of the pens are taken. Position, kind, parent, pen_1 and
    // the separate font field stay as they are.
    label.style_336 = from.style_336;
    label.text_font = from.text_font;
    label.style_364 = from.style_364;
    label.style_368 = from.style_368;
    label.pen_2 = from.pen_2;
    label.style_386 = from.style_386;
    label.style_388 = from.style_388;
    label.style_389 = from.style_389;
    label.style_390 = from.style_390;
    label.style_392 = from.style_392;
    label.pen_3 = from.pen_3;
    label.style_400 = from.style_400;
}

// The parent is kept by type and GUID and not by pointer, so its wrapper may be destroyed
// afterwards.
void Archi_label::set_parent(std::int32_t type_id, const host_guid& guid)
{
    label.parent_type = type_id;
    label.parent_guid = guid;
}

void Archi_label::set_parent_element(const Archi_element& element)
{
    // A parent that is not in the host yet is ignored, and the label keeps the one it had.
    if (element.get_index() != 0)
        set_parent(element.get_type_id(), element.get_guid());
}
} // namespace Archi_frame
