// Attribute pickers: the host's user controls on the dialog's user items, the material picker's
// custom list with the callback that answers it from the project's materials, and the pop-ups of
// the project's font names.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "GS/memory.h"
#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/core/string_utils.h"
#include "framework/library/archi_spec_cache.h"
#include "framework/ui/archi_dialog.h"
#include "framework/ui/ui_text.h"
#include "host/api_attributes.h"
#include "host/api_dialogs.h"

namespace Archi_frame
{
namespace
{
// A reply is this many bytes of header followed by entries of entry_size bytes, so the second
// entry starts at 176 + 3336 = 3512.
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

// Copies bytes, so the address needs no alignment. The type of the value decides how many bytes
// are written, which is why callers cast: four bytes at offset 3314 of an entry would run into the
// field at 3316.
template <typename T> void put(char* at, T value)
{
    std::memcpy(at, &value, sizeof(T));
}

// Reads one attribute of the project into the layout of its type.
template <typename Layout> bool read(std::int32_t type, std::int32_t index, Layout& layout)
{
    // The host fills a general record that is then copied over the layout of the type, so both
    // must have the same size. On failure the caller's layout stays as it was.
    static_assert(sizeof(Layout) == sizeof(host_attribute_record));
    host_attribute_record record{};
    record.head.type_id = type;
    record.head.index = static_cast<std::int16_t>(index);
    if (host().host_attribute_get(&record) != NoError)
        return false;
    std::memcpy(&layout, &record, sizeof(Layout));
    return true;
}

// Stops at the zero or at the capacity, whichever comes first, so a field filled to its last byte
// is not read past its end.
std::string bounded(const char* text, std::size_t capacity)
{
    std::size_t length = 0;
    while (length < capacity && text[length] != '\0')
        ++length;
    return std::string(text, length);
}

std::string wide_name(const char16_t* text, std::size_t capacity)
{
    std::u16string name;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i)
        name.push_back(text[i]);
    return to_narrow(name);
}

// Fills the entry for one index; false when the material cannot be read.
bool fill_entry(char* entry, std::int32_t index)
{
    // Clearing the entry supplies the zeros that end the texts, and removes what a material that
    // could not be read left in the same place.
    std::memset(entry, 0, entry_size);
    // Index 0 stands for no particular material: it gets a fixed name and flags without asking the
    // host.
    if (index == 0)
    {
        std::strcpy(entry, "GENERAL");
        put<std::uint32_t>(entry + 3300, 0x80010000u);
        return true;
    }
    put(entry + 3314, static_cast<std::int16_t>(index));
    put(entry + 3316, static_cast<std::int16_t>(index));
    std::uint32_t flags = 0x80050000u;
    host_material_record material{};
    if (!read(HOST_ATTR_MATERIAL, index, material))
        return false;
    for (int c = 0; c < 3; ++c)
    {
        // Scales a colour part to a byte and limits it: 0.5 gives 128, while 1.0 gives 256 and is
        // cut to 255.
        const double scaled = material.colour[c] * 256.0;
        entry[2048 + c] =
            static_cast<char>(static_cast<unsigned char>(scaled >= 255.0 ? 255
                                                         : scaled <= 0.0 ? 0
                                                                         : static_cast<int>(scaled)));
    }
    std::string fill_name;
    host_fill_record fill{};
    // A material whose fill cannot be read, or is of kind 3, is still listed, but with an empty
    // fill name, a zero pattern and without the fill's flag.
    if (read(HOST_ATTR_FILL, material.fill_index, fill) && fill.kind != 3)
    {
        std::memcpy(entry + 2916, fill.pattern, sizeof(fill.pattern));
        fill_name = bounded(fill.head.name, 31);
        flags |= 0x80000u;
    }
    std::string texture;
    if ((material.flags & HOST_MATERIAL_TEXTURED) != 0)
    {
        texture = wide_name(material.texture_name, std::size(material.texture_name));
        flags |= 0x20000u;
    }
    // The three texts, each with its zero, within the text area before the colour.
    std::size_t at = 0;
    // The order is material, fill, texture, and an empty text still takes one zero byte, so the
    // position is kept: "Oak", "Hatch" and no texture start at 0, 4 and 10.
    for (const std::string& text :
         {bounded(material.head.name, sizeof(material.head.name)), fill_name, texture})
    {
        const std::size_t count = std::min(text.size(), std::size_t(2047) - at);
        std::memcpy(entry + at, text.data(), count);
        at += count + 1;
        // A text that was cut to fit leaves at on 2048, and 2047 - at would then wrap around to a
        // huge unsigned number. Stopping here prevents that and keeps byte 2047 zero.
        if (at >= 2047)
            break;
    }
    put(entry + 3300, flags);
    return true;
}

// The number of materials of the project; 0 when the host cannot tell.
std::int32_t material_count()
{
    std::int16_t count = 0;
    if (host().host_attribute_get_count(HOST_ATTR_MATERIAL, &count) != NoError)
        return 0;
    return std::max<std::int32_t>(count, 0);
}
} // namespace

// Walks the cache's font names with its first and next calls, passing the same full flag to both,
// and adds each one trimmed. The selection is made last, because it looks for the text among the
// items just added.
void Archi_dialog::fill_font_popup(std::int16_t item, const std::string& selected, bool full)
{
    Archi_spec_cache* cache = current_project()->get_spec_cache();
    std::string name;
    for (bool more = cache->first_font_name(name, full); more; more = cache->next_font_name(name, full))
        insert_popup_item(item, ui_text::trim(name), -1, 0);
    select_popup_item_by_text(item, selected, 1);
}

void Archi_dialog::fill_font_variant_popup(std::int16_t item, const std::string& family)
{
    // Read before the items are deleted, since the text comes from the popup itself; it is
    // selected again once the variants of the new family are in.
    const std::string selected = get_popup_item_text(item, -1);
    delete_popup_item(item, 0);
    for (const std::string& variant : current_project()->get_spec_cache()->get_font_variants(family))
        insert_popup_item(item, variant, -1, 0);
    select_popup_item_by_text(item, selected, 1);
}

void Archi_dialog::init_fill_picker(std::int16_t item, std::int16_t kind)
{
    // Indexed by kind: 0 gives type 5 and 7 gives type 9. A kind outside 0 to 7 gets type 0.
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
    // Indexed by kind, so 0 gives type 20 and 3 gives type 18; a kind outside 0 to 3 gets type 0.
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

// Hands the item a block with the count in front of the material indices: three materials make 16
// bytes starting with 3. The item's user data then holds the only pointer to it, and
// detach_material_list frees it. An empty list makes the callback offer all materials of the
// project.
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
    // Reading the pointer back shows whether the control has kept it; if not, nobody else would
    // free the block.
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

// Takes the list back and frees it. The callback stays set, and a request that comes without a
// list is answered with the project's materials.
void Archi_dialog::detach_material_list(std::int16_t item)
{
    auto* array = static_cast<GSPtr>(ucFt.uc_get_user_data(dialog_id, item));
    if (array == nullptr)
        return;
    // The host must not keep a list that is freed.
    ucFt.uc_set_user_data(dialog_id, item, nullptr);
    BMKillPtr(&array);
}

// Answers the control in two steps: requests 1 and 3 ask for the size of the reply, 2 and 4 have
// it written into a buffer of at least that size. Other requests, and buffers that are too small,
// are left untouched.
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
        n = material_count();
    else
        n = static_cast<std::int32_t>(listed.size());
    // Two bytes for each index, and room for at least one, so that a project without materials
    // does not ask for an empty block.
    GSHandle indices = BMAllocateHandle(std::max<std::int64_t>(n, 1) * 2, ALLOCATE_CLEAR, 0);
    if (indices == nullptr || BMError() != NoError)
    {
        BMKillHandle(&indices);
        return;
    }
    // index points straight into the block, so the block must stay in place until the last entry
    // is written.
    BMModifyHandleState(indices, BM_HANDLE_LOCKED);
    auto* index = reinterpret_cast<std::int16_t*>(*indices);
    host_material_record probe{};
    // Without a list the indices run from 1 to n, and one that cannot be read becomes 0, which
    // fill_entry turns into the "GENERAL" entry. Listed indices are not tested here; fill_entry
    // rejects the unreadable ones.
    for (std::int32_t i = 0; i < n; ++i)
        index[i] = listed.empty() ? (read(HOST_ATTR_MATERIAL, i + 1, probe) ? static_cast<std::int16_t>(i + 1)
                                                                            : std::int16_t(0))
                                  : static_cast<std::int16_t>(listed[static_cast<std::size_t>(i)] & 0xFFFF);
    // Counts all n entries, though fewer may be written: two materials need 176 + 2 * 3336 = 6848
    // bytes.
    const std::int32_t size = reply_header + entry_size * n;
    if (record->request == 1 || record->request == 3)
        record->reply_size = size;
    else if ((record->request == 2 || record->request == 4) && record->reply != nullptr &&
             record->reply_size >= size)
    {
        char* reply = record->reply;
        // Only the header is cleared here, as fill_entry clears each entry itself.
        std::memset(reply, 0, reply_header);
        put<std::uint32_t>(reply, 128);
        std::strcpy(reply + 48, "MISSING");
        std::uint32_t written = 0;
        // Entries are packed: written advances only on success, so the next material takes the
        // place of one that failed, and the header gets the number really written.
        for (std::int32_t i = 0; i < n; ++i)
            if (fill_entry(reply + reply_header + entry_size * written, index[i]))
                ++written;
        put(reply + 8, written);
    }
    BMModifyHandleState(indices, BM_HANDLE_UNLOCKED);
    BMKillHandle(&indices);
}
} // namespace Archi_frame
