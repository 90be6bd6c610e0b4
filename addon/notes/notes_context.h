#pragma once
// The single holder of the project's notes and the other project-wide notes state.
#include <cstdint>
#include <memory>

#include "GS/unistring.h"
#include "host/api.h"

class notes_object_manager;

class notes_context
{
  public:
    notes_context();
    ~notes_context();
    notes_context(const notes_context&) = delete;
    notes_context& operator=(const notes_context&) = delete;

    notes_object_manager* get_object_manager() const { return object_manager.get(); }

    // The host's save-in-older-format and module-data merge handlers.
    void write_for_old_format(std::uint32_t file_type, host_module_data_table* table);
    void merge_module_data(std::int32_t mode, const GS::UniString& name, const host_module_data* own,
                           const host_module_data* incoming, host_module_data* destination);

  private:
    std::unique_ptr<notes_object_manager> object_manager;
};

// The add-on's one holder.
notes_context& the_notes();
