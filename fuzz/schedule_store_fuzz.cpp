// The notes schedule store from any rows and any "ScheduleDatabase" block: the store object's
// all_keys_desc, all_keys_guid and all_keys_duplicate arrays of any sizes and texts (of their own
// kinds, or a damaged store: all_keys_guid missing or of another kind, all_keys_desc of another kind), read
// back when the project opens and shown by the Notes Manager, with the project's own "ScheduleDatabase" block
// (any version and bytes), and a module-data merge of that block with any incoming one. No failure reaches
// the host and the add-on reports no internal error.
#include <cstddef>
#include <cstdint>

#include "GS/memory.h"
#include "addon_fuzz_host.h"
#include "host/api_elements.h"
#include "host/api_views.h"
#include "host/library_parts.h"

namespace
{
using namespace addon_fuzz;
using vqhost::stored_parameter;

std::vector<std::u16string> texts(input_reader& in, std::size_t cells)
{
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < cells; ++i)
        out.push_back(in.done() ? std::u16string() : in.wide(300));
    return out;
}

struct block
{
    std::int32_t version = 0;
    GSPlatformSign sign = 0x5757;
    std::string bytes;
};

block read_block(input_reader& in)
{
    block b;
    const std::uint8_t v = in.byte();
    b.version = static_cast<std::int8_t>(v >> 1);
    b.sign = (v & 1) != 0 ? 0x4D4D : 0x5757;
    b.bytes = in.text(16);
    return b;
}

host_module_data record_of(const block& b)
{
    host_module_data r{b.version, b.sign, 0,
                       BMAllocateHandle(static_cast<std::int64_t>(b.bytes.size()), 0, 0)};
    check(r.data_handle != nullptr);
    if (!b.bytes.empty())
        __builtin_memcpy(*r.data_handle, b.bytes.data(), b.bytes.size());
    return r;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    addon();
    input_reader in(data, size);
    const std::uint8_t how = in.byte();
    // A damaged store: all_keys_guid missing or of another kind, or all_keys_desc of another kind.
    const std::uint8_t damage = (how & 0x80) != 0 ? in.byte() % 3 + 1 : 0;
    const block own = read_block(in);
    const block incoming = read_block(in);
    const std::int32_t mode = in.byte();
    const std::size_t rows = in.byte() % 24;
    const std::size_t columns = (how & 0x10) != 0 ? in.byte() % 12 : 8;
    const std::size_t guid_rows = (how & 0x20) != 0 ? in.byte() % 24 : rows;
    const std::size_t duplicate_rows = (how & 0x40) != 0 ? in.byte() % 24 : rows;
    std::vector<double> duplicates;
    for (std::size_t i = 0; i < duplicate_rows; ++i)
        duplicates.push_back(in.byte() & 1);
    const std::vector<std::u16string> guids = texts(in, guid_rows);
    const std::vector<std::u16string> desc = texts(in, rows * columns);

    open_project(
        [&]
        {
            put_small_notes();
            if ((how & 1) != 0)
                vqhost::model().set_module_data(GS::UniString(u"ScheduleDatabase"),
                                                {own.version, own.sign, own.bytes});
            vqhost::host_model& m = vqhost::model();
            const host_database_info front = m.current_database;
            m.current_database =
                vqhost::elements().add_database(HOST_DB_WORKSHEET, 12, 9, "Quillmarks Full Set").info;
            std::vector<stored_parameter> params = vqhost::quillmark_schedule_part().parameters;
            for (stored_parameter& p : params)
                if (damage == 3 && p.name == "all_keys_desc")
                    p = stored_parameter::number_array(p.name, HOST_PARAM_TYPE_REAL, 2, 0, {});
                else if (damage == 2 && p.name == "all_keys_guid")
                    p = stored_parameter::number_array(p.name, HOST_PARAM_TYPE_INTEGER, 2, 0, {});
                else if (p.name == "all_keys_desc")
                    p = stored_parameter::text_array(p.name, static_cast<std::int32_t>(rows),
                                                     static_cast<std::int32_t>(columns), desc);
                else if (p.name == "all_keys_guid")
                    p = stored_parameter::text_array(p.name, static_cast<std::int32_t>(guid_rows), 1, guids);
                else if (p.name == "all_keys_duplicate")
                    p = stored_parameter::number_array(p.name, HOST_PARAM_TYPE_BOOLEAN,
                                                       static_cast<std::int32_t>(duplicate_rows), 1,
                                                       duplicates);
            if (damage == 1)
                std::erase_if(params, [](const stored_parameter& p) { return p.name == "all_keys_guid"; });
            host_element_memo memo{};
            memo.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
            const vqhost::stored_memo stored = vqhost::store_memo(memo);
            vqhost::dispose_memo(memo);
            for (int copies = (how & 2) != 0 ? 2 : 1; copies > 0; --copies)
            {
                host_element record{};
                auto& o = reinterpret_cast<host_object_record&>(record);
                o.head.type_id = HOST_TYPE_OBJECT;
                o.head.has_memo = 1;
                o.library_index = addon().schedule_part;
                vqhost::elements().place(record, stored);
            }
            m.current_database = front;
        });
    check_clean();

    queue_click(2); // the manager shows the notes read, then closes
    (void)vqhost::model().fire_menu_command("Vantrel/Quillmarks", "Notes Manager...");
    check_clean();

    if ((how & 4) != 0)
    {
        host_module_data existing = record_of(own);
        host_module_data merged = record_of(incoming);
        host_module_data destination{};
        (void)vqhost::model().fire_module_data_merge(mode, GS::UniString(u"ScheduleDatabase"),
                                                     (how & 8) != 0 ? &existing : nullptr, &merged,
                                                     &destination);
        BMKillHandle(&existing.data_handle);
        BMKillHandle(&merged.data_handle);
        if (destination.data_handle != nullptr)
            BMKillHandle(&destination.data_handle);
        check_clean();
    }
    return 0;
}
