// Arbitrary bytes as the project-data store's block in the project, read the way the store loads
// it. The first byte chooses the platform sign; the rest is the block. A block is either read whole
// or refused leaving the store empty; whatever was read must write a block that reads again, and
// must answer queries. Nothing may crash, hang or read outside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GS/unistring.h"
#include "framework/core/host_binding.h"
#include "framework/io/project_data_query.h"
#include "framework/io/project_data_store.h"
#include "host/api.h"
#include "host/project.h"

using Archi_frame::project_data_item;
using Archi_frame::project_data_load_result;
using Archi_frame::project_data_query;
using Archi_frame::project_data_ref;
using Archi_frame::project_data_store;

namespace
{
constexpr std::int32_t version = 1;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void put_block(const std::string& bytes, GSPlatformSign sign)
{
    vqhost::module_data_entry entry;
    entry.version = version;
    entry.platform = sign;
    entry.bytes = bytes;
    vqhost::model().set_module_data(GS::UniString(), entry);
}

std::string stored_bytes()
{
    const vqhost::module_data_entry* block = vqhost::model().get_module_data(GS::UniString());
    check(block != nullptr && block->platform == GS_WIN_PLATFORM_SIGN && block->version == version);
    return block->bytes;
}

void ask_everything(const project_data_store& store)
{
    static const char* const attributes[] = {"",       "type",        "typename", "listname",
                                             "list",   "complexlist", "minimum",  "maximum",
                                             "isnull", "complexity"};
    for (std::int32_t i = 0; i < store.item_count() && i < 16; ++i)
    {
        const project_data_item* item = store.get_items().at(i);
        for (const char* attribute : attributes)
        {
            project_data_query query(item->get_name(), attribute, i % 3);
            store.query_attribute(query, *item);
            check(query.get_value_count() <= query.get_allocated_count());
            check(query.get_number_count() <= query.get_value_count());
            for (std::int32_t v = 0; v < query.get_value_count(); ++v)
            {
                const std::int32_t entry = query.get_entries()[v];
                check(entry != 0);
                check(entry > 0 ? entry <= query.get_number_count()
                                : -entry - 1 < query.get_text_area_size());
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Archi_frame::bind_host(vqhost_function_table());
    vqhost::model().clear_module_data();
    const GSPlatformSign sign = size > 0 && (data[0] & 1) != 0 ? GS_MAC_PLATFORM_SIGN : GS_WIN_PLATFORM_SIGN;
    const std::string block = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
    put_block(block, sign);

    project_data_store store(version, true);
    const project_data_load_result result = store.load();
    check(result == project_data_load_result::loaded || result == project_data_load_result::damaged);
    if (result == project_data_load_result::damaged)
    {
        check(store.item_count() == 0 && !store.is_changed());
        return 0;
    }
    ask_everything(store);

    // What was read writes a block that reads whole again.
    vqhost::model().clear_module_data();
    store.set_text_item("written", "w", "", "", false, false, 0, false);
    project_data_ref(&store).release();
    check(stored_bytes().size() >= 4);
    project_data_store again(version, true);
    check(again.load() == project_data_load_result::loaded);
    check(again.find_item("written") != nullptr);
    return 0;
}
