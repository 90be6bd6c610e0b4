#pragma once
// The schedule object that holds the project's notes, as the notes store works on it: found in the
// current database by its library part's name, read and written through its parameters, stored,
// created, reserved and released in Teamwork.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addon/notes/notes_store_rows.h"
#include "framework/library/archi_parameter_memo.h"
#include "host/api.h"

class notes_store_object : public Archi_frame::Archi_parameter_memo
{
  public:
    // The first object of the current database, in index order, whose library part is named
    // `name` or `other_name` (exact); none when there is none.
    static std::unique_ptr<notes_store_object> find(const std::u16string& name,
                                                    const std::u16string& other_name);
    // The GUIDs of every object of the current database, in index order, whose library part is
    // named `name` or, when given, `other_name` (exact).
    static std::vector<host_guid> list_all(const std::u16string& name, const std::u16string& other_name = {});
    // Deletes the element from the current database.
    static bool remove(const host_element_head& head);
    // A new object of the library part, not in the host yet, with the part's default parameters;
    // none when the part's parameters cannot be read.
    static std::unique_ptr<notes_store_object> make(std::int32_t library_index);
    // A store object of the host's record and the parameters of its memo, not in the host: storing
    // it creates a new element with those settings. None when the memo's parameters cannot be read.
    static std::unique_ptr<notes_store_object> copy_of(const host_element& record,
                                                       const host_element_memo& memo);
    // The name of the object's library part.
    std::u16string part_name() const;

    void parameters_changed() override {}
    bool ensure_loaded() override { return true; }
    bool load() override { return true; }
    bool reload_from_host() override { return true; }
    bool write_to_host_memo(host_element_memo& memo) override { return write_parameters(memo); }

    // The first parameter that keeps the store from being read (`for_writing` false) or written
    // (true): a missing `all_keys_guid`, or an `all_keys_desc` or `all_keys_guid` that is not a
    // text parameter; for writing also a missing `all_keys_desc` and a missing or mistyped
    // `data_from_labels` or `all_keys_duplicate`. Empty for a sound store. A missing
    // `all_keys_desc` reads as no rows.
    std::string damaged_parameter(bool for_writing);
    // The notes rows of the parameters. Raises the parameter exception when a parameter is missing.
    notes_store_rows read_rows();
    // The rows written: data_from_labels true, the three arrays resized and filled.
    void write_rows(const notes_store_rows& rows);

    // Creates the object in the current database, or changes its parameters there.
    bool store();
    bool reserve();
    bool release();

    const host_element_head& head() const { return record.head; }
    void set_layer(std::int16_t layer) { record.head.layer = layer; }

  private:
    notes_store_object() = default;
    template <typename Class> Class& parameter_for_cells(const char* name, const char* type_name);
    host_element record{};
};
