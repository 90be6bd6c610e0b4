#pragma once
// The per-project services, created on first use and dropped when the project closes.
#include <cstdint>
#include <string>

#include "host/api.h"

#include "framework/core/application_services.h"
#include "framework/io/project_data_store.h"

namespace Archi_frame
{
class Archi_plan;
class Archi_library;
class Archi_lib_cache;
class Archi_specification;
class Archi_spec_cache;
class project_data_provider;
class project_data_query;
class story_list;

// The owned services, listed in the order the context deletes them.
enum class project_service
{
    plan,
    specification,
    library,
    library_cache,
    spec_cache,
    data_store,
    story_list
};

class project_context : public project_services
{
  public:
    // Told of each service just before a context deletes it, so that tests can watch the
    // teardown; null (the default) tells no one. It changes nothing about the teardown itself.
    using release_probe = void (*)(project_service service);
    static void set_release_probe(release_probe probe);

    project_context(std::uint32_t value, project_data_provider* provider) : value(value), provider(provider)
    {
    }
    ~project_context() override;
    project_context(const project_context&) = delete;
    project_context& operator=(const project_context&) = delete;

    // The plan, created on first use from the first caller's arguments; later calls ignore them.
    Archi_plan* get_plan(std::uint32_t value, bool flag) override;
    // The project's library and its cache, created on first use and kept for the project.
    Archi_library* get_library() override;
    Archi_lib_cache* get_library_cache() override;
    // The project's attributes and their cache, created on first use and kept for the project.
    Archi_specification* get_specification() override;
    Archi_spec_cache* get_spec_cache() override;

    // Makes the plan drop the element list it holds (creating the plan when missing).
    void refresh_plan() override;
    // The project's stories, loaded once on first use and kept for the project.
    story_list* get_story_list() override;

    // A counted reference to the project's data store, created and loaded from the project on first
    // use when there is a provider; without one the reference is empty (it finds and writes nothing).
    // An empty store is handed to the provider to fill at every opening.
    project_data_ref open_project_data();
    // Answers the query from the store: 0 after answering (also when the key path names nothing);
    // -1 when no query is given or the project data were never opened.
    std::int32_t query_project_data(project_data_query* query) override;

    // Sets the edit mode through the parameters of the library part "vtrl_edit_mode" (name, type
    // and value, then the set flag) and rebuilds the front window; answers the host result of the
    // parameter change, HOST_ERR_LIBPART_NOT_FOUND when the part is not loaded.
    GSErrCode set_edit_mode(const std::string& name, std::int32_t value);
    GSErrCode set_edit_mode(const std::string& name, double value);
    GSErrCode set_edit_mode(const std::string& name, const std::string& text);

    std::uint32_t get_value() const { return value; }
    project_data_provider* get_provider() const { return provider; }
    // Used for a store not made yet; one that exists keeps what it was made with.
    void set_provider(project_data_provider* value) { provider = value; }
    bool is_opened() const { return opened; }

  private:
    struct edit_mode
    {
        std::u16string name;
        std::int32_t value_type = 0; // 0 integer, 1 real, 2 text
        std::int32_t integer = 0;
        double real = 0.0;
        char text[256] = {};
    };
    GSErrCode write_edit_mode(const edit_mode& mode);

    std::uint32_t value;
    project_data_provider* provider;
    Archi_plan* plan = nullptr;
    story_list* stories = nullptr;
    Archi_library* library = nullptr;
    Archi_lib_cache* library_cache = nullptr;
    Archi_specification* specification = nullptr;
    Archi_spec_cache* spec_cache = nullptr;
    project_data_store* store = nullptr;
    bool opened = false;
};
} // namespace Archi_frame
