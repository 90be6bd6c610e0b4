/*
 * Builds each project service the first time it is asked for and hands out plain pointers, which
 * stay owned by the context until its destructor deletes them. The data store takes a longer path:
 * opening it creates it from the provider's version, loads the stored block when the versions
 * agree, lets the provider fill an empty store and returns a counted reference. Queries are
 * refused until such an opening has happened, and then go through the same opening themselves.
 */
#include "framework/app/project_context.h"

#include "GS/unistring.h"
#include "framework/core/host_binding.h"
#include "framework/io/project_data_provider.h"
#include "framework/io/project_data_query.h"
#include "framework/library/archi_library.h"
#include "framework/library/archi_spec_cache.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/story_list.h"

namespace Archi_frame
{
namespace
{
project_context::release_probe probe = nullptr;

// The probe is called while the service is still whole, and not at all for one that was never
// created. Clearing the pointer makes a second release of the same field do nothing.
template <typename Service> void release(Service*& service, project_service which)
{
    if (service == nullptr)
        return;
    if (probe != nullptr)
        probe(which);
    delete service;
    service = nullptr;
}
} // namespace

void project_context::set_release_probe(release_probe value)
{
    probe = value;
}

project_context::~project_context()
{
    // The plan, the attributes, the library and both caches were built with a pointer to this
    // context, so they are deleted here in the body, while its members still exist. Keep the order
    // in step with project_service.
    release(plan, project_service::plan);
    release(specification, project_service::specification);
    release(library, project_service::library);
    release(library_cache, project_service::library_cache);
    release(spec_cache, project_service::spec_cache);
    // The store goes unwritten: changes reach the project only through a final release.
    release(store, project_service::data_store);
    release(stories, project_service::story_list);
    opened = false;
}

story_list* project_context::get_story_list()
{
    if (stories == nullptr)
        stories = new story_list();
    return stories;
}

Archi_plan* project_context::get_plan(std::uint32_t tag, bool flag)
{
    if (plan == nullptr)
        plan = new Archi_plan(this, tag, flag);
    return plan;
}

Archi_library* project_context::get_library()
{
    if (library == nullptr)
        library = new Archi_library(this);
    return library;
}

Archi_specification* project_context::get_specification()
{
    if (specification == nullptr)
        specification = new Archi_specification(this);
    return specification;
}

Archi_spec_cache* project_context::get_spec_cache()
{
    if (spec_cache == nullptr)
        spec_cache = new Archi_spec_cache(this);
    return spec_cache;
}

Archi_lib_cache* project_context::get_library_cache()
{
    if (library_cache == nullptr)
        library_cache = new Archi_lib_cache(this);
    return library_cache;
}

void project_context::refresh_plan()
{
    // If there is no plan yet, it is built with 0 and false, and the arguments of later get_plan
    // calls no longer matter.
    get_plan(0, false)->end_element_list();
}

project_data_ref project_context::open_project_data()
{
    if (store == nullptr && provider != nullptr)
    {
        store = new project_data_store(provider->get_version(), provider->is_stored());
        if (provider->is_stored())
        {
            const GS::UniString empty_name;
            // The tests run in order, and each guards the next. With provider version 3 and a
            // stored block of version 2, load is not called and after_load is skipped; a store
            // that is still empty then goes to populate below.
            host_module_data info{};
            // A damaged block loads nothing, and the provider is not told of a load that did not happen.
            if (host().host_module_data_get_info(&info, &empty_name) == NoError &&
                info.data_version == provider->get_version() &&
                store->load() == project_data_load_result::loaded)
                provider->after_load(*store);
        }
    }
    project_data_ref working(store);
    if (store != nullptr && store->item_count() == 0 && provider != nullptr)
        provider->populate(working, 0);
    opened = true;
    // Taken before the working reference is released, so that this release is not the final one,
    // which would write the store to the project.
    project_data_ref answer(store);
    working.release();
    return answer;
}

std::int32_t project_context::query_project_data(project_data_query* query)
{
    if (query == nullptr || !opened)
        return -1;
    // While the store is empty, this opening runs the provider's populate again. An empty
    // reference leaves the query untouched and still answers 0.
    project_data_ref data = open_project_data();
    if (data)
        if (const project_data_item* item = data->find_item(query->get_key_path()))
            data->query_attribute(*query, *item);
    data.release();
    return 0;
}
} // namespace Archi_frame
