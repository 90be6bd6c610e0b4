#pragma once
// The library parts the host has loaded, walked by library index with optional filters, searched by
// name, file name and unique identifier, and turned into definitions of the class that matches each
// part's subtype; and the cache that keeps one definition per library index for a project.
#include <cstdint>
#include <map>
#include <string>

#include "framework/library/archi_libpart_definition.h"
#include "framework/model/archi_database.h"
#include "host/api_library.h"

namespace Archi_frame
{
// An extra test of the walk, given each candidate's freshly made definition.
class Archi_libpart_filter
{
  public:
    virtual ~Archi_libpart_filter() = default;
    virtual bool accepts(Archi_libpart_definition* definition) = 0;
};

class Archi_library : public Archi_database
{
  public:
    // Stands on the first library part afterwards.
    explicit Archi_library(project_services* owner);
    // No owner, no walk.
    Archi_library();
    Archi_library(const Archi_library&) = delete;
    Archi_library& operator=(const Archi_library&) = delete;
    virtual ~Archi_library();

    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    // New definitions, owned by the caller; null when the part cannot be read or found.
    virtual Archi_libpart_definition* make_definition(std::int32_t library_index);
    virtual Archi_libpart_definition* make_definition_by_id(const std::string& unique_id);
    virtual Archi_libpart_definition* make_definition_by_name(const std::u16string& name);
    virtual Archi_libpart_definition* make_definition_by_name_11(const std::u16string& name);
    virtual std::int32_t count();
    // Takes ownership of the filter object; then walks to the first part that passes.
    virtual bool set_filter(std::int32_t type, Archi_libpart_filter* filter, const std::u16string& prefix);
    virtual std::int32_t start_caching();
    virtual void stop_caching();

    Archi_libpart_definition* get_libpart(const std::u16string& name)
    {
        return make_definition_by_name(name);
    }

    // The library index of the part, 0 when none. A name or identifier too long for the host's
    // field is not found: cut short it could name another part.
    std::int32_t search_libpart(const std::u16string& name, std::int32_t type);
    std::int32_t search_by_unique_id(const std::string& unique_id);

    static definition_creator creator_for(const std::string& unique_id);
    static std::string class_id_of_type(std::int32_t type);
    static bool is_of_class(const std::string& class_id, const std::string& part_id);
    static std::int32_t next_type(std::int32_t type) { return type >= 12 ? 0 : type + 1; }
    static std::int32_t previous_type(std::int32_t type) { return type <= 0 ? 12 : type - 1; }

    Archi_libpart_definition* current_definition();
    std::u16string current_document_name();
    std::u16string current_file_name();
    std::int32_t get_current_index() const { return current_index; }
    const host_libpart& get_current_record() const { return current; }

  private:
    bool walk(std::int32_t start, bool forward);
    bool passes(const host_libpart& candidate);

    host_libpart current{};
    std::int32_t current_index = 0;
    std::int32_t cached_count = 0;
    Archi_libpart_filter* filter = nullptr;
    std::u16string name_prefix;
    std::int32_t type_filter = 0;
};

class Archi_lib_cache : public Archi_library
{
  public:
    explicit Archi_lib_cache(project_services* owner) : Archi_library(owner) {}
    Archi_lib_cache() = default;
    // A copy of the cached definition, owned by the caller.
    Archi_libpart_definition* make_definition(std::int32_t library_index) override;
    ~Archi_lib_cache() override;
    // Owned by the cache: callers never delete it.
    virtual Archi_libpart_definition* cached_definition(std::int32_t library_index);

    void drop(std::int32_t library_index);
    void clear();
    std::size_t cached_count_of_definitions() const { return cache.size(); }

  private:
    std::map<std::int32_t, Archi_libpart_definition*> cache;
};
} // namespace Archi_frame
