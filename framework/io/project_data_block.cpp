// The project-data store's block in the project: an item count, then the item records, each its
// name, kind, type name, list name, three flag bytes, unit, minimum, maximum and the value by kind
// (a text, an int32, a double, or a Vector's count and records).
#include <exception>
#include <string>
#include <vector>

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

// One item record as stored. A Vector's record ends with its count; its sub-items' records follow.
struct item_record
{
    std::string name, type_name, list_name, unit, minimum, maximum, text;
    std::int32_t kind = 0;
    std::int32_t number = 0; // a Number's value, or a Vector's count
    double real = 0.0;
    bool limit_to_list = false, locked = false, null = false;
};

// A record up to its value; a Vector's value is its count, its sub-items' records are left to follow.
void write_record(const project_data_item& item, memory_stream& stream)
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
        stream.write_int(item_list_count(item.sub_items()));
}

// The records of the list's items and of everything below them, depth first: a Vector's sub-items
// follow its count, before the items after it.
void write_records(const project_data_item_list* list, memory_stream& stream)
{
    visit_items_depth_first(list,
                            [&stream](const project_data_item& item)
                            {
                                write_record(item, stream);
                                return true;
                            });
}
} // namespace

// Reads from a stored block and keeps count of the bytes left, so that a count the remaining bytes
// cannot hold is refused before anything is read for it. Any refusal marks the block damaged.
class project_data_store::block_reader
{
  public:
    explicit block_reader(memory_stream& stream) : stream(stream), left(stream.get_size()) {}

    // A count of item records that the bytes left can hold.
    bool count(std::int32_t& out)
    {
        if (!integer(out))
            return false;
        if (out < 0 || out > left / min_item_record)
            damaged = true;
        return !damaged;
    }
    // One record; of a Vector its count, its sub-items' records left to follow.
    bool record(item_record& out)
    {
        if (!text(out.name) || !integer(out.kind) || !text(out.type_name) || !text(out.list_name) ||
            !flag(out.limit_to_list) || !flag(out.locked) || !flag(out.null) || !text(out.unit) ||
            !text(out.minimum) || !text(out.maximum))
            return false;
        if (is_text_kind(out.kind))
            return text(out.text);
        if (out.kind == pd_number)
            return integer(out.number);
        if (out.kind == pd_decimal)
            return real(out.real);
        if (out.kind == pd_vector)
            return count(out.number);
        // The writer makes no other kind: what follows cannot be told apart from noise.
        damaged = true;
        return false;
    }
    bool is_damaged() const { return damaged; }

  private:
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
    stream.write_int(item_list_count(list));
    write_records(list, stream);
    return stream;
}

memory_stream& project_data_store::write_item(const project_data_item& item, memory_stream& stream)
{
    write_record(item, stream);
    if (item.get_kind() == pd_vector)
        write_records(item.sub_items(), stream);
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
        write_items(&items, out);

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

bool project_data_store::read_items(block_reader& in, bool apply)
{
    // Records come depth first: a Vector's sub-items follow its count, before the items after it. A
    // stack of open Vectors stands in for recursion, so no nesting depth can exhaust the stack; each
    // keeps the records still to come in it and the length of the path its items' names extend.
    struct level
    {
        std::int32_t left;
        std::size_t path_length;
    };
    std::int32_t n = 0;
    if (!in.count(n))
        return false;
    std::vector<level> open{{n, 0}};
    std::string path;
    item_record r;
    while (!open.empty())
    {
        level& top = open.back();
        if (top.left == 0)
        {
            open.pop_back();
            continue;
        }
        --top.left;
        const std::size_t parent_length = top.path_length;
        if (!in.record(r))
            return false;
        if (!apply)
        {
            if (r.kind == pd_vector)
                open.push_back({r.number, 0});
            continue;
        }
        path.resize(parent_length);
        path += r.name;
        if (is_text_kind(r.kind))
            set_text_item(path, r.text, r.type_name, r.list_name, r.limit_to_list, r.locked, r.kind, r.null);
        else if (r.kind == pd_number)
            set_number_item(path, r.number, r.type_name, r.list_name, r.limit_to_list, r.locked, r.unit,
                            r.minimum, r.maximum, r.null);
        else if (r.kind == pd_decimal)
            set_decimal_item(path, r.real, r.type_name, r.list_name, r.limit_to_list, r.locked, r.unit,
                             r.minimum, r.maximum, r.null);
        else
        {
            // Not stored itself: it comes back as an inner component of the leaves below it.
            path += '\\';
            open.push_back({r.number, path.size()});
        }
    }
    return true;
}
} // namespace Archi_frame
