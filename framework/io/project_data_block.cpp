// The project-data store's block in the project: an item count, then the item records, each its
// name, kind, type name, list name, three flag bytes, unit, minimum, maximum and the value by kind
// (a text, an int32, a double, or a Vector's count and records).
#include <exception>
#include <string>

#include "GS/memory.h"
#include "GS/unistring.h"
#include "framework/core/host_binding.h"
#include "framework/core/memory_stream.h"
#include "framework/io/project_data_store.h"

namespace Archi_frame
{
namespace
{
// Name, type name, list name, unit, minimum and maximum end in a 0 byte each, then the kind and the
// three flags: no record is shorter, whatever its value.
constexpr std::int32_t min_item_record = 6 + 4 + 3;

} // namespace

// Reads from a stored block and keeps count of the bytes left, so that a count the remaining bytes
// cannot hold is refused before anything is read for it. Any refusal marks the block damaged.
class project_data_store::block_reader
{
  public:
    explicit block_reader(memory_stream& stream) : stream(stream), left(stream.get_size()) {}

    bool text(std::string& out)
    {
        stream.read_string(out);
        return consumed(static_cast<std::int64_t>(out.size()) + 1);
    }
    bool integer(std::int32_t& out)
    {
        stream.read_int(out);
        return consumed(4);
    }
    bool real(double& out)
    {
        stream.read_real(out);
        return consumed(8);
    }
    bool flag(bool& out)
    {
        stream.read_bool(out);
        return consumed(1);
    }
    // A count of item records that the bytes left can hold.
    bool count(std::int32_t& out)
    {
        if (!integer(out))
            return false;
        if (out < 0 || out > left / min_item_record)
            damaged = true;
        return !damaged;
    }
    bool is_damaged() const { return damaged; }

  private:
    bool consumed(std::int64_t bytes)
    {
        if (stream.has_failed() || bytes > left)
            damaged = true;
        else
            left -= static_cast<std::int32_t>(bytes);
        return !damaged;
    }

    memory_stream& stream;
    std::int32_t left;
    bool damaged = false;
};

memory_stream& project_data_store::write_items(const project_data_item_list* list, memory_stream& stream)
{
    const std::int32_t n = item_list_count(list);
    stream.write_int(n);
    for (std::int32_t i = 0; i < n; ++i)
        if (const project_data_item* item = list->at(i))
            write_item(*item, stream);
    return stream;
}

memory_stream& project_data_store::write_item(const project_data_item& item, memory_stream& stream)
{
    stream.write_string(item.get_name()).write_int(item.get_kind()).write_string(item.get_typename());
    stream.write_string(item.get_listname());
    stream.write_bool(item.is_limited_to_list()).write_bool(item.is_locked()).write_bool(item.is_null());
    stream.write_string(item.get_unit_of_measure())
        .write_string(item.get_minimum())
        .write_string(item.get_maximum());
    const std::int32_t kind = item.get_kind();
    if (is_text_kind(kind))
        stream.write_string(item.text_value());
    else if (kind == pd_number)
        stream.write_int(truncate_to_int32(item.numeric_value()));
    else if (kind == pd_decimal)
        stream.write_real(item.numeric_value());
    else if (kind == pd_vector)
        write_items(item.sub_items(), stream);
    return stream;
}

void project_data_store::save()
{
    if (read_only || !changed)
        return;
    if (!stored_in_project)
    {
        changed = false;
        return;
    }
    // Called from the last release, often in a destructor: a failure of any kind keeps the changed
    // flag, so the next final release tries again.
    try
    {
        memory_stream out;
        out.write_int(items.count());
        for (std::int32_t i = 0; i < items.count(); ++i)
            if (const project_data_item* item = items.at(i))
                write_item(*item, out);

        const std::int32_t size = out.get_size();
        GSHandle sized = record.data_handle != nullptr
                             ? BMReallocHandle(record.data_handle, size, REALLOC_FULLCLEAR, 0)
                             : BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
        if (sized == nullptr)
            return; // a failed reallocation leaves the old handle as it was
        record.data_handle = sized;
        BNCopyMemory(*record.data_handle, *out.get_data(), size);
        record.platform = GS_WIN_PLATFORM_SIGN;
        const GS::UniString empty_name;
        if (host().host_module_data_store(&record, &empty_name) == NoError)
            changed = false;
    }
    catch (...)
    {
    }
}

project_data_load_result project_data_store::load()
{
    const GS::UniString empty_name;
    host_module_data info{};
    if (host().host_module_data_get_info(&info, &empty_name) != NoError)
        return project_data_load_result::no_block;
    if (info.data_version != record.data_version)
        return project_data_load_result::other_version;
    if (host().host_module_data_get(&record, &empty_name) != NoError)
        return project_data_load_result::no_block;
    return read_block(record.data_handle, record.platform) ? project_data_load_result::loaded
                                                           : project_data_load_result::damaged;
}

bool project_data_store::read_block(GSConstHandle data, std::int32_t platform_sign)
{
    // Checked whole before anything is stored: a damaged block leaves the store as it was.
    {
        memory_stream stream;
        stream.load_handle(data, platform_sign, 0);
        block_reader check(stream);
        if (!read_items(check, false))
            return false;
    }
    memory_stream stream;
    stream.load_handle(data, platform_sign, 0);
    block_reader in(stream);
    return read_items(in, true);
}

bool project_data_store::skip_items(block_reader& in, std::int32_t count)
{
    // In a loop, not by recursion: what is skipped may nest deeper than the stack would take. The
    // records of a Vector follow it, so its count adds to the records still to read past.
    std::int64_t left = count;
    while (left > 0)
    {
        --left;
        std::string text;
        std::int32_t kind = 0;
        bool flag = false;
        if (!in.text(text) || !in.integer(kind) || !in.text(text) || !in.text(text) || !in.flag(flag) ||
            !in.flag(flag) || !in.flag(flag) || !in.text(text) || !in.text(text) || !in.text(text))
            return false;
        std::int32_t number = 0;
        double real = 0.0;
        if (is_text_kind(kind)   ? !in.text(text)
            : kind == pd_number  ? !in.integer(number)
            : kind == pd_decimal ? !in.real(real)
            : kind == pd_vector  ? !in.count(number)
                                 : true)
            return false;
        if (kind == pd_vector)
            left += number;
    }
    return true;
}

bool project_data_store::read_items(block_reader& in, bool apply)
{
    std::int32_t n = 0;
    if (!in.count(n))
        return false;
    for (std::int32_t i = 0; i < n; ++i)
        if (!read_item(in, std::string(), 0, apply))
            return false;
    return true;
}

bool project_data_store::read_item(block_reader& in, const std::string& parent_path,
                                   std::int32_t parent_depth, bool apply)
{
    std::string name, type_name, list_name, unit, minimum, maximum;
    std::int32_t kind = 0;
    bool limit_to_list = false, locked = false, null = false;
    if (!in.text(name) || !in.integer(kind) || !in.text(type_name) || !in.text(list_name) ||
        !in.flag(limit_to_list) || !in.flag(locked) || !in.flag(null) || !in.text(unit) ||
        !in.text(minimum) || !in.text(maximum))
        return false;

    // Backslashes in a name split it into components on storing, so the depth is that of the path
    // as the setters walk it. An item deeper than the store holds is read past and left out, with
    // what it holds; the items around it are kept.
    const std::string path = parent_path + name;
    const bool kept = parent_depth < max_path_depth && path_depth(path) <= max_path_depth;

    if (is_text_kind(kind))
    {
        std::string text;
        if (!in.text(text))
            return false;
        if (apply && kept)
            set_text_item(path, text, type_name, list_name, limit_to_list, locked, kind, null);
        return true;
    }
    if (kind == pd_number)
    {
        std::int32_t value = 0;
        if (!in.integer(value))
            return false;
        if (apply && kept)
            set_number_item(path, value, type_name, list_name, limit_to_list, locked, unit, minimum, maximum,
                            null);
        return true;
    }
    if (kind == pd_decimal)
    {
        double value = 0.0;
        if (!in.real(value))
            return false;
        if (apply && kept)
            set_decimal_item(path, value, type_name, list_name, limit_to_list, locked, unit, minimum, maximum,
                             null);
        return true;
    }
    if (kind == pd_vector)
    {
        std::int32_t n = 0;
        if (!in.count(n))
            return false;
        if (!kept)
            return skip_items(in, n);
        const std::string inner = path + '\\';
        for (std::int32_t i = 0; i < n; ++i)
            if (!read_item(in, inner, parent_depth + 1, apply))
                return false;
        return true;
    }
    // The writer makes no other kind: what follows cannot be told apart from noise.
    return false;
}
} // namespace Archi_frame
