/*
 * Runs a piece of work as if another project file were the current project, then puts the earlier
 * project back. The file is read and checked first, so a bad one fails before the shared model and
 * element store change. A scope guard then holds the current state, the file's text is loaded into
 * the same globals, and the work's result is returned while the guard restores everything.
 */
#include "host/second_project.h"

#include <string>
#include <utility>
#include <vector>

#include "IO/file.h"
#include "IO/location.h"
#include "host/elements.h"
#include "host/project.h"
#include "host/project_file.h"

namespace vqhost
{
namespace
{
constexpr std::uint64_t project_file_limit = 200'000'000;

bool read_file(const GS::UniString& path, std::string& bytes)
{
    IO::Location location(path);
    IO::File file(location);
    std::uint64_t size = 0;
    if (location.GetStatus() != NoError || file.Open(IO::File::ReadMode) != NoError ||
        file.GetDataLength(&size) != NoError)
        return false;
    if (size > project_file_limit)
    {
        (void)file.Close();
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file counts as read without a ReadBin call; the size limit keeps the cast to 32
    // bits from losing anything.
    const bool read = size == 0 || file.ReadBin(bytes.data(), static_cast<std::uint32_t>(size)) == NoError;
    (void)file.Close();
    return read;
}

// What makes up the current project in memory, put aside while the other one is current.
class project_put_aside
{
  public:
    project_put_aside()
    {
        host_model& m = model();
        for (const GS::UniString& name : m.list_module_data())
            module_data.emplace_back(name, *m.get_module_data(name));
        databases = std::move(elements().databases);
        selection = std::move(elements().selection);
        current = m.current_database;
        front = m.front_window;
        project = m.project;
    }
    ~project_put_aside()
    {
        host_model& m = model();
        // Entries the other project brought in must go first, or they would stay among the
        // restored ones.
        m.clear_module_data();
        for (const auto& [name, entry] : module_data)
            m.set_module_data(name, entry);
        elements().databases = std::move(databases);
        elements().selection = std::move(selection);
        m.current_database = current;
        m.front_window = front;
        m.project = project;
    }
    project_put_aside(const project_put_aside&) = delete;
    project_put_aside& operator=(const project_put_aside&) = delete;

  private:
    std::vector<std::pair<GS::UniString, module_data_entry>> module_data;
    std::vector<element_database> databases;
    std::vector<host_neig> selection;
    host_database_info current{}, front{};
    project_state project;
};
} // namespace

GSErrCode run_in_project_file(const GS::UniString& location, const std::function<GSErrCode()>& work)
{
    std::string text, error;
    if (location.IsEmpty() || !read_file(location, text) || !read_project_text(text, error, false))
        return HOST_ERR_BADPARS;
    // Lives until after work() has given its result, so the first project also returns when work
    // throws.
    project_put_aside first;
    // A moved-from vector has unspecified contents; clearing it gives the work a definite empty
    // selection.
    elements().selection.clear();
    (void)read_project_text(text, error);
    project_state& project = model().project;
    project = project_state{};
    project.open = true;
    project.untitled = false;
    project.name = location;
    project.path = location;
    return work();
}
} // namespace vqhost
