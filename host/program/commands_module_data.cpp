// Session commands on the add-on's module data: putting a block into the project, saving in the
// older file format, and merging another project's block.
#include "GS/memory.h"
#include "GS/unistring.h"
#include "command_table.h"
#include "host/project.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::model;

// A null handle counts as zero bytes, so callers need not test for it.
std::int64_t handle_size(GSConstHandle handle)
{
    return handle != nullptr ? BMGetHandleSize(handle) : 0;
}

// Copies by length, so zero bytes inside the block are kept. The size test also keeps a null
// handle from being dereferenced.
std::string handle_bytes(GSConstHandle handle)
{
    const std::int64_t size = handle_size(handle);
    return size > 0 ? std::string(*handle, static_cast<std::size_t>(size)) : std::string();
}

// A host memory handle the command owns until it ends.
class owned_handle
{
  public:
    owned_handle() = default;
    explicit owned_handle(const std::string& bytes) { assign(bytes); }
    // Copying is forbidden because two owners of one handle would both free it.
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;
    ~owned_handle() { release(); }
    void assign(const std::string& bytes)
    {
        // Frees the previous handle first, so one owner can be filled again without a leak.
        release();
        handle = BMAllocateHandle(static_cast<std::int64_t>(bytes.size()), ALLOCATE_CLEAR, 0);
        // An empty block still asks for a handle of size 0 and has nothing to copy. If the
        // allocation fails, the owner stays null.
        if (handle != nullptr && !bytes.empty())
            BNCopyMemory(*handle, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    void release()
    {
        if (handle != nullptr)
            BMKillHandle(&handle);
    }
    // Gives a reference so that merge can replace the handle with the one found after the call;
    // the destructor then frees that one.
    GSHandle& get() { return handle; }

  private:
    GSHandle handle = nullptr;
};

bool put(session& s, const arguments& a)
{
    vqhost::module_data_entry entry;
    entry.version = static_cast<std::int32_t>(number_of(a[1]));
    // The entry reaches the project only after the file is read, so a failed read leaves the
    // project's data as it was.
    if (!s.read_local_file(a[2], entry.bytes))
        return false;
    model().set_module_data(vqhost::from_utf8(a[0]), entry);
    s.out() << "module data " << quoted(a[0]) << " version " << entry.version << ", " << entry.bytes.size()
            << " bytes put into the project\n";
    return true;
}

bool save_old_format(session& s, const arguments& a)
{
    vqhost::host_model& m = model();
    host_module_data_table table;
    m.fill_module_data_table(table);
    // The handler gets a table filled from the project's blocks and can change it; what the table
    // holds afterwards is what counts as saved. Both error returns below come before the project's
    // data is cleared, so a failed save loses nothing.
    const GSErrCode result = m.fire_save_old_format(static_cast<std::uint32_t>(number_of(a[0])), &table);
    if (result == HOST_ERR_BADID)
        return s.fail("no save-in-older-format handler is installed");
    if (result != NoError)
        return s.fail("the save-in-older-format handler answered " + hex(static_cast<std::uint32_t>(result)));
    s.out() << "module data saved in the older format:" << (table.entries.empty() ? " none" : "") << "\n";
    for (const host_module_data_table::entry& e : table.entries)
        s.out() << "  " << quoted(vqhost::to_utf8(e.name)) << " version " << e.record.data_version << ", "
                << handle_size(e.record.data_handle) << " bytes\n";
    // The stand-in keeps one project: from now on it stands for the file just saved, so opening the
    // project again reads what the older format holds.
    m.clear_module_data();
    // The bytes are copied out of the table's handles into entries of the model, which therefore
    // do not depend on the table after this function ends.
    for (const host_module_data_table::entry& e : table.entries)
        m.set_module_data(e.name, vqhost::module_data_entry{e.record.data_version, e.record.platform,
                                                            handle_bytes(e.record.data_handle)});
    return true;
}

// merge NAME MODE [VERSION FILE]: the project's block NAME is merged with the block of another
// project, read from FILE (none without one).
bool merge(session& s, const arguments& a)
{
    vqhost::host_model& m = model();
    const GS::UniString name = vqhost::from_utf8(a[0]);
    // Null when the project has no block of that name, which the handler then learns from a null
    // pointer in place of the block.
    const vqhost::module_data_entry* existing = m.get_module_data(name);
    owned_handle own_bytes;
    owned_handle incoming_bytes;
    owned_handle destination_bytes;
    host_module_data own{};
    host_module_data incoming{};
    host_module_data destination{};
    // The handler works on a copy in a handle of its own, so nothing it does to the block reaches
    // the project directly.
    if (existing != nullptr)
        own_bytes.assign(existing->bytes);
    if (existing != nullptr)
        own = {existing->version, existing->platform, 0, own_bytes.get()};
    // The version and the file come as a pair: the third word is the version, the fourth the file.
    // When the file cannot be read, the merge handler is not called.
    if (a.size() > 2)
    {
        std::string bytes;
        if (!s.read_local_file(a[3], bytes))
            return false;
        incoming_bytes.assign(bytes);
        incoming = {static_cast<std::int32_t>(number_of(a[2])), GS_ACT_PLATFORM_SIGN, 0,
                    incoming_bytes.get()};
    }
    // A missing side is passed as null, not as an empty block. The destination is always passed
    // and starts zeroed, so a handler that leaves it alone is seen below as a null handle.
    const GSErrCode result = m.fire_module_data_merge(static_cast<std::int32_t>(number_of(a[1])), name,
                                                      existing != nullptr ? &own : nullptr,
                                                      a.size() > 2 ? &incoming : nullptr, &destination);
    // Whatever the handles are after the call, the host frees them.
    own_bytes.get() = own.data_handle;
    // All three owners are updated before the first return, so the handles are freed on the error
    // paths too. An owner still holding its old handle would free the wrong one if the handler had
    // replaced it.
    incoming_bytes.get() = incoming.data_handle;
    destination_bytes.get() = destination.data_handle;
    if (result == HOST_ERR_BADID)
        return s.fail("no module-data merge handler is installed");
    if (result != NoError)
        return s.fail("the module-data merge handler answered " + hex(static_cast<std::uint32_t>(result)));
    // An empty destination is a valid outcome. The project's own block, if there is one, is not
    // touched.
    if (destination.data_handle == nullptr)
    {
        s.out() << "merged " << quoted(a[0]) << ": the destination was left empty\n";
        return true;
    }
    // Copied into a string because the destination's handle is freed when the function ends, while
    // the project keeps the merged bytes.
    const std::string merged = handle_bytes(destination.data_handle);
    s.out() << "merged " << quoted(a[0]) << ": version " << destination.data_version << " sign "
            << hex(destination.platform) << ", " << merged.size() << " bytes\n";
    m.set_module_data(name,
                      vqhost::module_data_entry{destination.data_version, destination.platform, merged});
    return true;
}

const command_registration commands({
    {"module-data put",
     {{"NAME"}, {"VERSION", arg_kind::number}, {"FILE"}},
     {},
     repeat::once,
     "the project's block NAME becomes the bytes of the local FILE with that version",
     &put},
    {"save-old-format",
     {{"TYPE", arg_kind::number}},
     {},
     repeat::once,
     "asks the add-on to save its data for an older file format and lists the resulting table",
     &save_old_format},
    {"merge",
     {{"NAME"}, {"MODE", arg_kind::number}},
     {{"VERSION", arg_kind::number}, {"FILE"}},
     repeat::once,
     "merges another project's block NAME (read from FILE) into this one and prints the result",
     &merge},
});
} // namespace
} // namespace hostprog
