#pragma once
// What every element wrapper shares over its copy of one kind's member of the host's element
// record: the constructors, store, create and reload through the host, the memo operations of the
// wrappers that keep memo data, and the attribute-field and short-text helpers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "framework/model/archi_element.h"
#include "framework/model/archi_memo.h"
#include "framework/model/element_record_fields.h"
#include "host/api.h"
#include "host/api_elements.h"

namespace Archi_frame
{
namespace record_steps
{
// A field of a kind's record read from the full host record by its offset: the full record is not
// the kind's record, so it is never cast to it.
template <class T> T field_at(const host_element& full, std::size_t offset)
{
    return element_field<T>(full, offset);
}

// Step 1 of store and create: the memo part's data written into a fresh host memo; when that fails
// before anything was loaded, the host's memo of an element already in the host. False when neither
// (a partly written memo is disposed first). The caller disposes `memo` after a true answer.
bool own_or_host_memo(Archi_element& element, Archi_memo& part, host_element_memo& memo);
// Frees every handle of the memo (the host's disposer).
void dispose_memo(host_element_memo& memo);
// The attribute's encoded value in every field, then the element is modified.
void set_fields(Archi_element& element, std::int16_t value, std::initializer_list<std::int16_t*> fields);
// True when any field holds the value.
bool any_field(std::int16_t value, std::initializer_list<std::int16_t> fields);
// A 16-byte text field as a narrow string (15 characters at most).
std::string short_text(const char (&field)[16]);
// The first 15 bytes of the text, always zero-terminated in the 16th.
void set_short_text(char (&field)[16], const std::string& text);
// The attribute of a fill-or-composite field through the project's attribute cache; null when none.
Archi_attribute* fill_or_composite_attribute(std::int16_t field);

// Store, create and reload over the kind's record of `size` bytes at `record` (head first): the
// template's steps, also for wrappers that keep their record themselves (the library-part ones).
// `part` is the wrapper's memo part, null for one without memo data.
// `sends_memo`, asked after the memo was written (so the record's counts are current), tells
// whether the memo goes to the host with the record; empty: it does.
bool store_record(Archi_element& element, Archi_memo* part, void* record, std::size_t size,
                  const host_element* templ, host_element_memo* memo,
                  const std::function<bool()>& sends_memo = {});
bool create_record(Archi_element& element, Archi_memo* part, void* record, std::size_t size,
                   Archi_drawing* drawing, const std::function<bool()>& sends_memo = {});
// False, the record and head unchanged, when the host no longer has the element.
bool reload_record(Archi_element& element, void* record, std::size_t size);
} // namespace record_steps

// R is the kind's record: its own copy of the element head first, through the end of the kind's
// member of host_element. Base is Archi_element, or an abstract family base derived from it that
// has the same constructors (type id; host record, drawing, neighbour record).
template <class R, class Base = Archi_element> class Archi_record_element : public Base
{
    static_assert(sizeof(R) <= sizeof(host_element));
    static_assert(std::is_base_of_v<Archi_element, Base>);

  public:
    using record_type = R;

    bool store(const host_element* templ, host_element_memo* memo) override
    {
        return record_steps::store_record(*this, memo_part(), &record, sizeof(R), templ, memo,
                                          [this] { return sends_memo(); });
    }

    bool create(Archi_drawing* drawing) override
    {
        return record_steps::create_record(*this, memo_part(), &record, sizeof(R), drawing,
                                           [this] { return sends_memo(); });
    }

    bool reload() override
    {
        if (!record_steps::reload_record(*this, &record, sizeof(R)))
            return false;
        if (reload_rereads_memo())
            if (Archi_memo* part = memo_part())
                part->set_loaded(false);
        return true;
    }

    const R& get_record() const { return record; }

  protected:
    // A new element of the type, not in the host; with `read_defaults` the record is the host's
    // default settings of the type, else zeroed.
    Archi_record_element(std::int32_t type_id, bool read_defaults) : Base(type_id)
    {
        if (!read_defaults)
            return;
        host_element full;
        if (this->load_defaults(full, type_id))
            take_back(full);
    }
    Archi_record_element(const host_element& full, Archi_drawing* drawing, const host_neig* neig)
        : Base(full, drawing, neig)
    {
        take_back(full);
    }
    Archi_record_element(const Archi_record_element& other) = default;
    Archi_record_element& operator=(const Archi_record_element&) = delete;

    // A full host record holding the record copy.
    host_element full_record() const
    {
        host_element full{};
        std::memcpy(static_cast<void*>(&full), &record, sizeof(R));
        return full;
    }
    void take_back(const host_element& full) { std::memcpy(static_cast<void*>(&record), &full, sizeof(R)); }

    // The memo of a wrapper that keeps memo data; null for the others.
    virtual Archi_memo* memo_part() { return nullptr; }
    // Whether the memo that store and create provided (or were given) goes to the host with the
    // record; asked after the memo was written, so the record's counts are current.
    virtual bool sends_memo() const { return true; }
    // Whether reload marks the memo data as not loaded.
    virtual bool reload_rereads_memo() const { return false; }

    // Attribute fields: the encoded value (index times index sign) of the attribute.
    void set_fields(const Archi_attribute* attribute, std::initializer_list<std::int16_t*> fields)
    {
        if (attribute != nullptr)
            record_steps::set_fields(*this, Archi_element::signed_index(attribute), fields);
    }
    static bool uses_fields(const Archi_attribute* attribute, std::initializer_list<std::int16_t> fields)
    {
        return attribute != nullptr &&
               record_steps::any_field(Archi_element::signed_index(attribute), fields);
    }

    R record{};
};

// The memo operations of a wrapper that keeps memo data and is not a library part. The class
// derives from its memo parts as well and tells how they take their defaults, read themselves from
// a host memo and write themselves into one.
template <class R, class Base = Archi_element>
class Archi_memo_element : public Archi_record_element<R, Base>, public virtual Archi_memo
{
  public:
    bool ensure_loaded() override
    {
        if (is_loaded())
            return true;
        return load();
    }

    bool load() override
    {
        if (this->get_index() != 0)
            return reload_from_host();
        set_loaded(memo_defaults());
        return is_loaded();
    }

    bool reload_from_host() override
    {
        if (this->get_index() == 0)
            return ensure_loaded();
        set_loaded(false);
        host_element_memo memo{};
        if (this->get_memo(memo))
            set_loaded(read_memo_parts(memo));
        record_steps::dispose_memo(memo);
        return is_loaded();
    }

    bool write_to_host_memo(host_element_memo& memo) override
    {
        if (!ensure_loaded())
            return false;
        memo = host_element_memo{};
        return write_memo_parts(memo);
    }

  protected:
    using Archi_record_element<R, Base>::Archi_record_element;
    Archi_memo_element(const Archi_memo_element& other) = default;

    Archi_memo* memo_part() override { return this; }
    // Each memo part's defaults, for an element not in the host.
    virtual bool memo_defaults() = 0;
    // Each memo part from the host's memo (the record copy holds the counts).
    virtual bool read_memo_parts(const host_element_memo& memo) = 0;
    // Each memo part into a zeroed host memo (writing the counts into the record copy as needed).
    virtual bool write_memo_parts(host_element_memo& memo) = 0;
};
} // namespace Archi_frame
