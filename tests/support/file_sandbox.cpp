/*
 * Gives each test a temporary folder that holds its virtual drives, with helpers that prepare and
 * inspect it through ordinary system calls. SetUp fills root last, and the helpers build real
 * paths from it through disk, so they work only after it has succeeded. TearDown resets the host's
 * settings before deleting the folder.
 */
#include "support/file_sandbox.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <vector>

#include "IO/sandbox.h"

namespace
{
// Returns 0 even when the removal fails, because another value would stop the nftw walk.
int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    ::remove(path);
    return 0;
}

// Results of mkdir are ignored, so folders that exist already do no harm. For "/a/b" it makes
// "/a", then "/a/b".
void make_folders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0777);
    ::mkdir(path.c_str(), 0777);
}
} // namespace

void file_sandbox_test::SetUp()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vq-io-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    ASSERT_TRUE(vqhost::set_file_sandbox(pattern));
    root = vqhost::file_sandbox();
}

void file_sandbox_test::TearDown()
{
    vqhost::set_disk_full_after(-1);
    vqhost::set_file_writes_stopped(false);
    vqhost::reset_own_location();
    vqhost::set_file_sandbox("");
    // FTW_DEPTH visits contents before their folder, which must be empty to be removed; FTW_PHYS
    // keeps the walk from following links out of the tree.
    if (!root.empty())
        nftw(root.c_str(), &remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// The drive letter becomes a folder and the colon is dropped: "C:\Data\a.txt" gives root +
// "/C/Data/a.txt".
std::string file_sandbox_test::disk(const std::string& virtual_path) const
{
    std::string path = root + "/" + virtual_path.substr(0, 1);
    std::string rest = virtual_path.size() > 2 ? virtual_path.substr(2) : std::string();
    std::replace(rest.begin(), rest.end(), '\\', '/');
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    return path + rest;
}

void file_sandbox_test::put_file(const std::string& virtual_path, const std::string& bytes) const
{
    const std::string path = disk(virtual_path);
    make_folders(path.substr(0, path.rfind('/')));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

void file_sandbox_test::put_folder(const std::string& virtual_path) const
{
    make_folders(disk(virtual_path));
}

std::string file_sandbox_test::file_bytes(const std::string& virtual_path) const
{
    std::ifstream in(disk(virtual_path), std::ios::binary);
    // The marker tells a file that cannot be opened from an empty one.
    if (!in)
        return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool file_sandbox_test::on_disk(const std::string& virtual_path) const
{
    struct stat info
    {
    };
    // lstat does not follow links, so a dangling link counts as present.
    return ::lstat(disk(virtual_path).c_str(), &info) == 0;
}

std::string file_sandbox_test::disk_listing(const std::string& virtual_path) const
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(disk(virtual_path).c_str()))
    {
        while (const dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    // readdir promises no order, so sorting keeps the text stable. A missing folder gives the same
    // empty text as an empty one.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}
