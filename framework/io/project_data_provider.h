#pragma once
// What an application tells the project-data store: the data version its blocks carry, whether the
// data live in the project, how an empty store is filled and what follows a load.
#include <cstdint>

namespace Archi_frame
{
class project_data_ref;
class project_data_store;

class project_data_provider
{
  public:
    project_data_provider(std::int32_t version, bool stored) : version(version), stored(stored) {}
    virtual ~project_data_provider() = default;

    std::int32_t get_version() const { return version; }
    bool is_stored() const { return stored; }

    // Fills a store that has no items; asked at every opening that finds the store empty.
    // The second argument is always 0.
    virtual void populate(project_data_ref& store, std::int32_t reserved) = 0;
    // The store has just been read from the project's block.
    virtual void after_load(project_data_store& store) = 0;

  private:
    std::int32_t version;
    bool stored;
};
} // namespace Archi_frame
