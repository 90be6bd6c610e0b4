// Arbitrary bytes as the project's notes block of every version, read by the notes holder both as
// its own block (a fresh load) and as a block merged in. Nothing may crash or hang; a block that is
// refused must leave the held notes as they were; a block that is taken in must write out and read
// back to the same notes. The first byte chooses the platform sign; the rest is the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "GS/memory.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/core/host_binding.h"
#include "host/project.h"

namespace
{
void check(bool condition)
{
    if (!condition)
        std::abort();
}

using note_texts = std::vector<std::u16string>;

std::vector<note_texts> notes_of(notes_context& holder)
{
    std::vector<note_texts> out;
    const std::unique_ptr<notes_list> list = holder.get_notes(0);
    if (list == nullptr)
        return out;
    note_record r;
    while (list->get_next(r))
        out.push_back(
            {r.guid, r.key, r.short_description, r.long_description, r.specification_ref, r.category});
    return out;
}

void hold_sentinel(notes_context& holder)
{
    notes_list list(0);
    note_record r;
    r.key = u"SENTINEL";
    r.guid = u"ffffffff-ffff-ffff-ffff-ffffffffffff";
    list.add(r);
    holder.replace_notes(&list);
    holder.recent_notes() = {"earlier"};
}

// Written as version 12 into the project and loaded back, the holder's notes come back unchanged.
void check_round_trip(notes_context& holder)
{
    holder.write_notes_block(nullptr);
    notes_context reader;
    check(reader.load_from_module_data());
    check(notes_of(reader) == notes_of(holder));
}

void run(const std::string& block, std::int32_t version, GSPlatformSign sign, bool merging)
{
    vqhost::dg_reset();
    notes_context holder;
    hold_sentinel(holder);
    const std::vector<note_texts> before = notes_of(holder);
    notes_list new_conflicts(0), existing_conflicts(0);
    bool taken = false;
    if (merging)
    {
        host_module_data record{version, sign, 0,
                                BMAllocateHandle(static_cast<std::int64_t>(block.size()), 0, 0)};
        check(record.data_handle != nullptr);
        if (!block.empty())
            std::memcpy(*record.data_handle, block.data(), block.size());
        taken = holder.read_notes_block(&record, new_conflicts, existing_conflicts, false);
        BMKillHandle(&record.data_handle);
    }
    else
    {
        vqhost::model().set_module_data(GS::UniString(), vqhost::module_data_entry{version, sign, block});
        taken = holder.load_from_module_data();
    }
    check(holder.is_loaded());
    if (!taken)
    {
        check(notes_of(holder) == before);
        check(holder.recent_notes() == std::vector<std::string>{"earlier"});
        check(new_conflicts.empty() && existing_conflicts.empty());
        return;
    }
    check_round_trip(holder);
}

struct host_binding
{
    host_binding() { Archi_frame::bind_host(vqhost_function_table()); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const host_binding bound;
    const std::uint8_t options = size > 0 ? data[0] : 0;
    const std::string block =
        size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();
    const GSPlatformSign sign = (options & 1) != 0 ? 0x4D4D : 0x5757;
    for (std::int32_t version = 1; version <= 13; ++version)
    {
        run(block, version, sign, false);
        run(block, version, sign, true);
    }
    vqhost::model().clear_module_data();
    return 0;
}
