#pragma once
// The navigator items of the stand-in that carry view settings: a view GUID with the database it
// opens, its story and its layer settings ('GNIT', 'GNVI' of host/api_labels.h). Part of
// host_model; a view without such an item is a database's own view (host/navigator.h).
#include <cstdint>
#include <string>
#include <vector>

#include "host/api.h"
#include "host/api_attributes.h"
#include "host/api_views.h"

namespace vqhost
{
struct navigator_entry
{
    host_guid view_guid{};
    host_database_info database{};
    std::int16_t story = 0;
    bool stores_layers = true;
    std::string layer_combination;        // a combination of the project's attributes, by name
    std::vector<host_layer_entry> layers; // the view's own list when it names no combination
};
} // namespace vqhost
