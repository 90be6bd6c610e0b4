// Attribute pickers: the host's user controls on the dialog's user items, and the material
// picker's custom list with the callback that answers it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "GS/memory.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/core/string_utils.h"
#include "framework/ui/archi_dialog.h"
#include "framework/ui/ui_text.h"
#include "host/api_dialogs.h"

namespace Archi_frame
{
namespace
{
Archi_dialog::attribute_reader read_attribute = nullptr;
Archi_dialog::font_services fonts;
Archi_dialog::attribute_counter count_attributes = nullptr;

constexpr std::int32_t material_type = 6;
constexpr std::int32_t fill_type = 4;
constexpr std::int32_t attribute_record_size = 968;
constexpr std::int32_t reply_header = 176;
constexpr std::int32_t entry_size = 3336;

void attach_user_control(std::int16_t dialog_id, std::int16_t item, std::int32_t type)
{
    host_user_control record{};
    record.type = type;
    record.dialog_id = dialog_id;
    record.item = item;
    (void)host_request::set_up_user_control(record); // a control the host refuses stays a plain item
}

template <typename T> T get(const unsigned char* record, std::size_t offset)
{
    T value{};
    std::memcpy(&value, record + offset, sizeof(T));
    return value;
}

template <typename T> void put(char* at, T value)
{
    std::memcpy(at, &value, sizeof(T));
}

bool read(std::int32_t type, std::int32_t index, unsigned char (&record)[attribute_record_size])
{
    std::memset(record, 0, sizeof(record));
    put(reinterpret_cast<char*>(record), type);
    put(reinterpret_cast<char*>(record) + 4, static_cast<std::int16_t>(index));
    return read_attribute != nullptr && read_attribute(record) == NoError;
}

std::string narrow_at(const unsigned char* record, std::size_t offset, std::size_t capacity)
{
    const auto* text = reinterpret_cast<const char*>(record + offset);
    std::size_t length = 0;
    while (length < capacity && text[length] != '\0')
        ++length;
    return std::string(text, length);
}

std::string wide_at(const unsigned char* record, std::size_t offset, std::size_t capacity)
{
    std::u16string text;
    for (std::size_t i = 0; i < capacity; ++i)
    {
        const auto unit = get<char16_t>(record, offset + 2 * i);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return to_narrow(text);
}

// Fills the entry for one index; false when the material cannot be read.
bool fill_entry(char* entry, std::int32_t index)
{
    std::memset(entry, 0, entry_size);
    if (index == 0)
    {
        std::strcpy(entry, "GENERAL");
        put<std::uint32_t>(entry + 3300, 0x80010000u);
        return true;
    }
    put(entry + 3314, static_cast<std::int16_t>(index));
    put(entry + 3316, static_cast<std::int16_t>(index));
    std::uint32_t flags = 0x80050000u;
    unsigned char material[attribute_record_size];
    if (!read(material_type, index, material))
        return false;
    for (int c = 0; c < 3; ++c)
    {
        const double component = get<double>(material, 320 + 8 * c);
        const double scaled = component * 256.0;
        entry[2048 + c] =
            static_cast<char>(static_cast<unsigned char>(scaled >= 255.0 ? 255
                                                         : scaled <= 0.0 ? 0
                                                                         : static_cast<int>(scaled)));
    }
    std::string fill_name;
    unsigned char fill[attribute_record_size];
    if (read(fill_type, get<std::int16_t>(material, 392), fill) && get<std::int32_t>(fill, 296) != 3)
    {
        std::memcpy(entry + 2916, fill + 304, 8);
        fill_name = narrow_at(fill, 8, 31);
        flags |= 0x80000u;
    }
    std::string texture;
    if ((get<std::uint16_t>(material, 400) & 0x1000) != 0)
    {
        texture = wide_at(material, 440, (attribute_record_size - 440) / 2);
        flags |= 0x20000u;
    }
    // The three texts, each with its zero, within the text area before the colour.
    std::size_t at = 0;
    for (const std::string& text : {narrow_at(material, 8, 256), fill_name, texture})
    {
        const std::size_t count = std::min(text.size(), std::size_t(2047) - at);
        std::memcpy(entry + at, text.data(), count);
        at += count + 1;
        if (at >= 2047)
            break;
    }
    put(entry + 3300, flags);
    return true;
}
} // namespace

void Archi_dialog::set_attribute_services(attribute_reader reader, attribute_counter counter)
{
    read_attribute = reader;
    count_attributes = counter;
}

void Archi_dialog::set_font_services(const font_services& services)
{
    fonts = services;
}

void Archi_dialog::fill_font_popup(std::int16_t item, const std::string& selected, bool full)
{
    std::string name;
    if (fonts.first_font_name != nullptr && fonts.next_font_name != nullptr)
        for (bool more = fonts.first_font_name(name, full); more; more = fonts.next_font_name(name, full))
            insert_popup_item(item, ui_text::trim(name), -1, 0);
    select_popup_item_by_text(item, selected, 1);
}

void Archi_dialog::fill_font_variant_popup(std::int16_t item, const std::string& family)
{
    const std::string selected = get_popup_item_text(item, -1);
    delete_popup_item(item, 0);
    if (fonts.get_font_variants != nullptr)
        for (const std::string& variant : fonts.get_font_variants(family))
            insert_popup_item(item, variant, -1, 0);
    select_popup_item_by_text(item, selected, 1);
}

void Archi_dialog::init_fill_picker(std::int16_t item, std::int16_t kind)
{
    static constexpr std::int32_t types[] = {5, 2, 6, 8, 7, 3, 4, 9};
    attach_user_control(dialog_id, item, kind >= 0 && kind < 8 ? types[kind] : 0);
}

void Archi_dialog::init_line_type_picker(std::int16_t item, bool option)
{
    attach_user_control(dialog_id, item, option ? 15 : 14);
}

void Archi_dialog::init_material_picker(std::int16_t item, bool option)
{
    attach_user_control(dialog_id, item, option ? 11 : 10);
}

void Archi_dialog::init_profile_picker(std::int16_t item, std::int16_t kind)
{
    static constexpr std::int32_t types[] = {20, 17, 19, 18};
    attach_user_control(dialog_id, item, kind >= 0 && kind < 4 ? types[kind] : 0);
}

void Archi_dialog::init_type1_picker(std::int16_t item, bool flag)
{
    attach_user_control(dialog_id, item, flag ? 1 : 0);
}

void Archi_dialog::init_type12_picker(std::int16_t item)
{
    attach_user_control(dialog_id, item, 12);
}

void Archi_dialog::init_type13_picker(std::int16_t item)
{
    attach_user_control(dialog_id, item, 13);
}

void Archi_dialog::attach_material_list(std::int16_t item, const std::vector<std::int32_t>& materials)
{
    // A list attached before is taken back first, so it is not lost.
    detach_material_list(item);
    const std::size_t count = materials.size();
    auto* array = reinterpret_cast<std::int32_t*>(
        BMAllocatePtr(static_cast<std::int64_t>((count + 1) * 4), ALLOCATE_CLEAR, 0));
    if (array == nullptr)
        return;
    array[0] = static_cast<std::int32_t>(count);
    std::copy(materials.begin(), materials.end(), array + 1);
    ucFt.uc_set_user_data(dialog_id, item, array);
    if (ucFt.uc_get_user_data(dialog_id, item) != array)
    {
        // No user control took it (the item is none, or the picker was not set up).
        GSPtr block = reinterpret_cast<GSPtr>(array);
        BMKillPtr(&block);
        return;
    }
    ucFt.uc_set_callback(dialog_id, item,
                         [](host_user_control_request* record) { material_list_callback(record); });
}

void Archi_dialog::detach_material_list(std::int16_t item)
{
    auto* array = static_cast<GSPtr>(ucFt.uc_get_user_data(dialog_id, item));
    if (array == nullptr)
        return;
    // The host must not keep a list that is freed.
    ucFt.uc_set_user_data(dialog_id, item, nullptr);
    BMKillPtr(&array);
}

void Archi_dialog::material_list_callback(void* record_arg)
{
    auto* record = static_cast<host_user_control_request*>(record_arg);
    if (record == nullptr)
        return;
    std::vector<std::int32_t> listed;
    if (const auto* list = static_cast<const std::int32_t*>(record->user_value))
    {
        // The list is ours: its count is trusted only as far as the block it was made in.
        const std::int64_t capacity = BMGetPtrSize(list) / 4 - 1;
        const std::int32_t count = std::clamp<std::int64_t>(list[0], 0, std::max<std::int64_t>(capacity, 0));
        listed.assign(list + 1, list + 1 + count);
    }
    std::int32_t n = 0;
    if (listed.empty())
        n = count_attributes != nullptr ? std::max(count_attributes(material_type), 0) : 0;
    else
        n = static_cast<std::int32_t>(listed.size());
    GSHandle indices = BMAllocateHandle(std::max<std::int64_t>(n, 1) * 2, ALLOCATE_CLEAR, 0);
    if (indices == nullptr || BMError() != NoError)
    {
        BMKillHandle(&indices);
        return;
    }
    BMModifyHandleState(indices, BM_HANDLE_LOCKED);
    auto* index = reinterpret_cast<std::int16_t*>(*indices);
    unsigned char probe[attribute_record_size];
    for (std::int32_t i = 0; i < n; ++i)
        index[i] = listed.empty() ? (read(material_type, i + 1, probe) ? static_cast<std::int16_t>(i + 1)
                                                                       : std::int16_t(0))
                                  : static_cast<std::int16_t>(listed[static_cast<std::size_t>(i)] & 0xFFFF);
    const std::int32_t size = reply_header + entry_size * n;
    if (record->request == 1 || record->request == 3)
        record->reply_size = size;
    else if ((record->request == 2 || record->request == 4) && record->reply != nullptr &&
             record->reply_size >= size)
    {
        char* reply = record->reply;
        std::memset(reply, 0, reply_header);
        put<std::uint32_t>(reply, 128);
        std::strcpy(reply + 48, "MISSING");
        std::uint32_t written = 0;
        for (std::int32_t i = 0; i < n; ++i)
            if (fill_entry(reply + reply_header + entry_size * written, index[i]))
                ++written;
        put(reply + 8, written);
    }
    BMModifyHandleState(indices, BM_HANDLE_UNLOCKED);
    BMKillHandle(&indices);
}
} // namespace Archi_frame
