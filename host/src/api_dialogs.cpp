// Dialog services of the host interface: picture conversion, user controls and their function table.
#include <cstring>
#include <map>
#include <utility>

#include "GS/memory.h"
#include "dg_state.h"
#include "host/api.h"
#include "host/api_dialogs.h"

namespace
{
// State of the user controls by dialog id and item number. As a function-local static the map is
// built on first use, so it does not depend on the order in which other statics are initialised.
std::map<std::pair<std::int16_t, std::int16_t>, vqhost::dg_user_control_state>& controls()
{
    static std::map<std::pair<std::int16_t, std::int16_t>, vqhost::dg_user_control_state> all;
    return all;
}
std::int32_t conversions = 0;

// An entry counts only while its dialog item exists: when the item has gone, the entry stays in
// the map but is answered as null. The setters then do nothing.
vqhost::dg_user_control_state* control_of(std::int16_t dialog_id, std::int16_t item)
{
    auto found = controls().find({dialog_id, item});
    return found != controls().end() && vqhost::dg::find_item(dialog_id, item) != nullptr ? &found->second
                                                                                          : nullptr;
}

void set_callback(std::int16_t dialog_id, std::int16_t item, uc_callback_fn callback)
{
    // Journaled before the lookup, so a call for an unknown control leaves a trace although it
    // changes nothing.
    vqhost::dg::journal("uc_set_callback", dialog_id, item);
    if (auto* control = control_of(dialog_id, item))
        control->callback = callback;
}

void set_user_data(std::int16_t dialog_id, std::int16_t item, void* value)
{
    vqhost::dg::journal("uc_set_user_data", dialog_id, item, value != nullptr ? "set" : "null");
    if (auto* control = control_of(dialog_id, item))
        control->user_value = value;
}

void* get_user_data(std::int16_t dialog_id, std::int16_t item)
{
    vqhost::dg::journal("uc_get_user_data", dialog_id, item);
    auto* control = control_of(dialog_id, item);
    return control != nullptr ? control->user_value : nullptr;
}

// A 2 x 2 bitmap of 24 bits per pixel, grey: what every decoded picture becomes here.
GSHandle small_bitmap()
{
    // File header of 14 bytes, info header of 40, and two rows of 2 x 3 = 6 bytes, each padded to
    // 8: 70 bytes in all.
    constexpr std::int32_t size = 14 + 40 + 16;
    GSHandle handle = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return nullptr;
    unsigned char* b = reinterpret_cast<unsigned char*>(*handle);
    // Copied bytewise because offsets such as 2 and 10 are not aligned for a 32-bit store.
    const auto put32 = [&](int at, std::uint32_t v) { std::memcpy(b + at, &v, 4); };
    const auto put16 = [&](int at, std::uint16_t v) { std::memcpy(b + at, &v, 2); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    // The info header: its own size, width, height, one plane and 24 bits per pixel. Its other
    // fields stay zero from the cleared allocation, which means no compression.
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    put16(26, 1);
    put16(28, 24);
    std::memset(b + 54, 128, 16);
    return handle;
}
} // namespace

extern "C" const uc_function_table ucFt = {&set_callback, {}, &set_user_data, &get_user_data};

namespace vqhost::services
{
GSErrCode convert_picture(void* source_arg, void* target_arg)
{
    const auto* source = static_cast<const host_picture*>(source_arg);
    auto* target = static_cast<host_picture*>(target_arg);
    // The target must ask for format 1 and hold no data yet, so no handle of the caller's is
    // overwritten and lost.
    if (source == nullptr || target == nullptr || target->format != 1 || target->data != nullptr ||
        source->format < 1 || source->format > 5 || source->data == nullptr)
        return HOST_ERR_BADPARS;
    // Counted after the argument check and before the work: a damaged picture counts, a call with
    // bad arguments does not.
    ++conversions;
    if (source->format == 1)
        return BMHandleToHandle(source->data, &target->data);
    // The stand-in decodes no picture format: any picture with data becomes a small bitmap, and a
    // picture that is all zero bytes counts as damaged.
    const std::int64_t size = BMGetHandleSize(source->data);
    bool any = false;
    for (std::int64_t i = 0; i < size && !any; ++i)
        any = (*source->data)[i] != 0;
    if (!any)
        return HOST_ERR_GENERAL;
    target->data = small_bitmap();
    return target->data != nullptr ? NoError : ErrMemoryFull;
}

GSErrCode set_user_control(void* record_arg)
{
    const auto* record = static_cast<const host_user_control*>(record_arg);
    if (record == nullptr || vqhost::dg::find_item(record->dialog_id, record->item) == nullptr)
        return HOST_ERR_BADPARS;
    vqhost::dg::journal("SUCC", record->type, record->dialog_id, record->item);
    vqhost::dg_user_control_state& control = controls()[{record->dialog_id, record->item}];
    // Attaching the same item again starts afresh, without the callback and user value set before.
    control = vqhost::dg_user_control_state();
    control.attached = true;
    control.type = record->type;
    return NoError;
}
} // namespace vqhost::services

namespace vqhost
{
dg_user_control_state dg_get_user_control(std::int16_t dialog_id, std::int16_t item)
{
    const auto* control = control_of(dialog_id, item);
    return control != nullptr ? *control : dg_user_control_state();
}

std::vector<char> dg_user_control_ask(std::int16_t dialog_id, std::int16_t item, std::int32_t capacity)
{
    auto* control = control_of(dialog_id, item);
    if (control == nullptr || control->callback == nullptr)
        return {};
    // The callback is asked twice with the same record: request 1 lets it state the size, request
    // 2 hands it a buffer to fill.
    host_user_control_request record;
    record.dialog_id = dialog_id;
    record.item = item;
    record.request = 1;
    record.user_value = control->user_value;
    control->callback(&record);
    // A capacity of zero or more overrides the size the callback stated: with capacity 4 and a
    // stated size of 10 the buffer has 4 bytes. A negative capacity takes the stated size.
    const std::int32_t size = capacity >= 0 ? capacity : record.reply_size;
    if (size <= 0)
        return {};
    // Bytes the callback leaves alone keep this fill value, so they can be told from zeros it
    // wrote.
    std::vector<char> reply(static_cast<std::size_t>(size), '\x7f');
    record.request = 2;
    record.reply_size = size;
    record.reply = reply.data();
    control->callback(&record);
    return reply;
}

std::int32_t picture_conversions()
{
    return conversions;
}
} // namespace vqhost
