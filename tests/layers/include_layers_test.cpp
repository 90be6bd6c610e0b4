// The layers of framework/layers.txt hold for every #include of the framework, the add-on and the
// GDL extension: a file includes only its own folder, the folders its folder may use, and the
// platform's interfaces of the stand-in host, never any other file of host/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct layer_rules
{
    std::string platform;             // the platform's include root, relative to the source root
    std::vector<std::string> folders; // in the file's order, lowest first
    std::map<std::string, std::vector<std::string>> uses;
};

layer_rules parse_layer_rules(std::istream& in)
{
    layer_rules rules;
    std::string line;
    while (std::getline(in, line))
    {
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream head(line.substr(0, colon));
        std::string folder;
        head >> folder;
        std::istringstream tail(line.substr(colon + 1));
        std::vector<std::string> uses;
        for (std::string use; tail >> use;)
            uses.push_back(use);
        if (folder == "platform")
        {
            rules.platform = uses.empty() ? std::string() : uses.front();
            continue;
        }
        rules.folders.push_back(folder);
        rules.uses[folder] = uses;
    }
    return rules;
}

layer_rules read_layer_rules(const fs::path& file)
{
    std::ifstream in(file);
    return parse_layer_rules(in);
}

bool is_inside(const std::string& path, const std::string& folder)
{
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

// The folder of the rules a path belongs to (the longest that holds it); empty for none.
std::string owning_folder(const layer_rules& rules, const std::string& path)
{
    std::string owner;
    for (const std::string& folder : rules.folders)
        if (is_inside(path, folder) && folder.size() > owner.size())
            owner = folder;
    return owner;
}

std::string relative_text(const fs::path& path, const fs::path& root)
{
    return path.lexically_normal().lexically_relative(root).generic_string();
}

// Every include of the sources and headers below the trees that breaks the rules, as
// "file:line: what".
std::vector<std::string> check_includes(const fs::path& root, const layer_rules& rules,
                                        const std::vector<std::string>& trees, std::size_t& includes_read)
{
    static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    const fs::path host = root / "host";
    std::vector<std::string> findings;
    includes_read = 0;
    std::vector<fs::path> files;
    for (const std::string& tree : trees)
        for (const auto& entry : fs::recursive_directory_iterator(root / tree))
        {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp" || extension == ".hpp" ||
                                            extension == ".cc" || extension == ".inc"))
                files.push_back(entry.path());
        }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
    {
        const std::string shown = relative_text(file, root);
        const std::string own = owning_folder(rules, shown);
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
        {
            std::smatch match;
            if (!std::regex_search(line, match, include_line))
                continue;
            ++includes_read;
            const bool quoted = match[1] == "\"";
            const std::string name = match[2];
            const std::string where = shown + ":" + std::to_string(number) + ": includes \"" + name + "\"";
            if (own.empty())
            {
                findings.push_back(where + ", but its folder is not in framework/layers.txt");
                continue;
            }
            // Looked up as the compiler would: beside the file, from the source root, in the
            // platform's root; failing those, anywhere else in host/ (only to name it).
            std::vector<fs::path> candidates;
            if (quoted)
                candidates.push_back(file.parent_path() / name);
            candidates.push_back(root / name);
            candidates.push_back(root / rules.platform / name);
            if (fs::is_directory(host))
                for (const auto& part : fs::directory_iterator(host))
                    if (part.is_directory())
                        candidates.push_back(part.path() / name);
            std::string target;
            for (const fs::path& candidate : candidates)
                if (fs::is_regular_file(candidate))
                {
                    target = relative_text(candidate, root);
                    break;
                }
            if (target.empty())
            {
                if (quoted)
                    findings.push_back(where + ", which names no file of the source tree or the platform");
                continue; // a system header
            }
            if (is_inside(target, "host"))
            {
                if (!is_inside(target, rules.platform))
                    findings.push_back(where + " (" + target +
                                       "), a stand-in header outside the platform's " + rules.platform);
                continue;
            }
            const std::string other = owning_folder(rules, target);
            if (other == own)
                continue;
            const std::vector<std::string>& allowed = rules.uses.at(own);
            const bool listed = std::any_of(allowed.begin(), allowed.end(),
                                            [&](const std::string& use)
                                            { return use == target || (!other.empty() && use == other); });
            if (!listed)
                findings.push_back(where + " of " + (other.empty() ? target : other) + ", which " + own +
                                   " may not use");
        }
    }
    return findings;
}

// A component is a header and its source file together: the path without its extension.
std::string component_of(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    const std::string::size_type dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot)
                                                                                   : path;
}

// The circles among the components of the trees: for each group of components that reach one
// another through their includes, one circle through all of them that closes on its first, as
// "a -> b -> ... -> a", the groups in order of their first component. Includes of files outside
// the trees and system headers play no part.
std::vector<std::string> find_include_circles(const fs::path& root, const std::vector<std::string>& trees)
{
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::map<std::string, std::set<std::string>> uses; // component -> components it includes
    for (const std::string& tree : trees)
        for (const auto& entry : fs::recursive_directory_iterator(root / tree))
        {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                (extension != ".h" && extension != ".cpp" && extension != ".hpp" && extension != ".cc" &&
                 extension != ".inc"))
                continue;
            const std::string own = component_of(relative_text(entry.path(), root));
            uses[own];
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line))
            {
                std::smatch match;
                if (!std::regex_search(line, match, include_line))
                    continue;
                for (const fs::path& candidate :
                     {entry.path().parent_path() / match[1].str(), root / match[1].str()})
                {
                    if (!fs::is_regular_file(candidate))
                        continue;
                    const std::string target = relative_text(candidate, root);
                    const bool inside =
                        std::any_of(trees.begin(), trees.end(),
                                    [&](const std::string& t) { return is_inside(target, t); });
                    if (inside && component_of(target) != own)
                        uses[own].insert(component_of(target));
                    break;
                }
            }
        }

    // Strongly connected components (Tarjan); a group of two or more is a circle.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> on_stack;
    std::vector<std::set<std::string>> groups;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& c)
    {
        index[c] = low[c] = next++;
        stack.push_back(c);
        on_stack.insert(c);
        for (const std::string& d : uses[c])
            if (!index.count(d))
            {
                visit(d);
                low[c] = std::min(low[c], low[d]);
            }
            else if (on_stack.count(d))
                low[c] = std::min(low[c], index[d]);
        if (low[c] != index[c])
            return;
        std::set<std::string> group;
        std::string d;
        do
        {
            d = stack.back();
            stack.pop_back();
            on_stack.erase(d);
            group.insert(d);
        } while (d != c);
        if (group.size() > 1)
            groups.push_back(group);
    };
    for (const auto& [c, _] : uses)
        if (!index.count(c))
            visit(c);

    std::sort(groups.begin(), groups.end(),
              [](const std::set<std::string>& a, const std::set<std::string>& b)
              { return *a.begin() < *b.begin(); });
    std::vector<std::string> circles;
    for (const std::set<std::string>& group : groups)
    {
        // From the group's first component, the first step of each include inside the group
        // until the walk meets a component it has passed; the circle is the walk from there.
        std::vector<std::string> walk{*group.begin()};
        for (;;)
        {
            std::string step;
            for (const std::string& d : uses[walk.back()])
                if (group.count(d))
                {
                    step = d;
                    break;
                }
            const auto met = std::find(walk.begin(), walk.end(), step);
            if (met != walk.end())
            {
                std::string text;
                for (auto at = met; at != walk.end(); ++at)
                    text += *at + " -> ";
                circles.push_back(text + step);
                break;
            }
            walk.push_back(step);
        }
    }
    return circles;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

const fs::path source_root = VQ_SOURCE_DIR;

TEST(include_layers, every_include_of_the_framework_the_addon_and_the_extension_keeps_its_layer)
{
    const layer_rules rules = read_layer_rules(source_root / "framework" / "layers.txt");
    ASSERT_FALSE(rules.platform.empty());
    ASSERT_TRUE(fs::is_directory(source_root / rules.platform));
    std::size_t includes_read = 0;
    const std::vector<std::string> findings =
        check_includes(source_root, rules, {"framework", "addon", "gdl_extension"}, includes_read);
    EXPECT_GT(includes_read, 0u);
    EXPECT_TRUE(findings.empty()) << "includes against framework/layers.txt:\n" << joined(findings);
}

// The framework's own folders are held apart by the layers; inside the add-on and the extension
// nothing but this check keeps a circle out.
TEST(include_layers, no_components_of_the_addon_and_the_extension_include_one_another_in_a_circle)
{
    const std::vector<std::string> circles = find_include_circles(source_root, {"addon", "gdl_extension"});
    EXPECT_TRUE(circles.empty()) << "include circles (a component is a header with its source file):\n"
                                 << joined(circles);
}

TEST(include_layers, the_rules_name_every_framework_folder_and_only_lower_ones)
{
    const layer_rules rules = read_layer_rules(source_root / "framework" / "layers.txt");
    // A folder missing from the rules would be built into no library.
    for (const auto& entry : fs::directory_iterator(source_root / "framework"))
        if (entry.is_directory())
        {
            const std::string folder = relative_text(entry.path(), source_root);
            EXPECT_NE(std::find(rules.folders.begin(), rules.folders.end(), folder), rules.folders.end())
                << folder << " is not in framework/layers.txt";
        }
    // Each folder uses only folders listed before it, so the uses form no circle.
    for (std::size_t i = 0; i < rules.folders.size(); ++i)
        for (const std::string& use : rules.uses.at(rules.folders[i]))
        {
            if (fs::is_regular_file(source_root / use))
                continue; // a single header
            const auto at = std::find(rules.folders.begin(), rules.folders.end(), use);
            EXPECT_LT(at - rules.folders.begin(), static_cast<std::ptrdiff_t>(i))
                << rules.folders[i] << " uses " << use << ", which is not listed before it";
        }
}

// The check itself, on a small tree of its own: every kind of breach is named with its file and
// line, and what the rules allow passes.
TEST(include_layers, a_forbidden_include_is_named_with_its_file_and_line)
{
    struct scratch_tree
    {
        fs::path root =
            fs::temp_directory_path() / ("include_layers_" + std::to_string(std::random_device{}()));
        ~scratch_tree() { fs::remove_all(root); }
    } scratch;
    const fs::path root = scratch.root;
    const auto write = [&](const std::string& path, const std::string& text)
    {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    std::istringstream rules_text("platform: host/platform\n"
                                  "framework/core:\n"
                                  "framework/model: framework/core\n"
                                  "addon: framework/model framework/core\n"
                                  "ext: addon/shared.h\n");
    const layer_rules rules = parse_layer_rules(rules_text);
    write("host/platform/GS/types.h", "");
    write("host/include/host/internal.h", "");
    write("host/src/impl.h", "");
    write("addon/shared.h", "");
    write("addon/other.h", "");
    write("framework/model/shape.h", "#include \"framework/core/text.h\"\n#include \"GS/types.h\"\n");
    write("framework/core/text.h", "#include <string>\n\n#include \"framework/model/shape.h\"\n");
    write("framework/core/stand_in.cpp",
          "#include \"host/internal.h\"\n#include \"../../host/src/impl.h\"\n");
    write("addon/tool.cpp", "#include \"framework/model/shape.h\"\n#include \"shared.h\"\n");
    write("ext/bridge.cpp",
          "#include \"addon/shared.h\"\n#include \"addon/other.h\"\n#include \"nowhere.h\"\n");

    std::size_t includes_read = 0;
    const std::vector<std::string> findings =
        check_includes(root, rules, {"framework", "addon", "ext"}, includes_read);
    EXPECT_EQ(includes_read, 11u);
    const std::vector<std::string> expected = {
        "ext/bridge.cpp:2: includes \"addon/other.h\" of addon, which ext may not use",
        "ext/bridge.cpp:3: includes \"nowhere.h\", which names no file of the source tree or the platform",
        "framework/core/stand_in.cpp:1: includes \"host/internal.h\" (host/include/host/internal.h), a "
        "stand-in "
        "header outside the platform's host/platform",
        "framework/core/stand_in.cpp:2: includes \"../../host/src/impl.h\" (host/src/impl.h), a stand-in "
        "header "
        "outside the platform's host/platform",
        "framework/core/text.h:3: includes \"framework/model/shape.h\" of framework/model, which "
        "framework/core "
        "may not use",
    };
    EXPECT_EQ(findings, expected) << joined(findings);
}
// The circle check on a small tree of its own: a circle through source files as well as headers is
// found and named once, a component including its own header is none, and includes that leave
// the trees play no part.
TEST(include_layers, a_circle_is_named_once_through_its_components)
{
    struct scratch_tree
    {
        fs::path root =
            fs::temp_directory_path() / ("include_circles_" + std::to_string(std::random_device{}()));
        ~scratch_tree() { fs::remove_all(root); }
    } scratch;
    const auto write = [&](const std::string& path, const std::string& text)
    {
        fs::create_directories((scratch.root / path).parent_path());
        std::ofstream(scratch.root / path) << text;
    };
    write("addon/a.h", "#include <vector>\n");
    write("addon/a.cpp", "#include \"addon/a.h\"\n#include \"addon/b.h\"\n");
    write("addon/b.h", "#include \"c.h\"\n");
    write("addon/b.cpp", "#include \"addon/b.h\"\n");
    write("addon/c.h", "");
    write("addon/c.cpp", "#include \"addon/c.h\"\n#include \"addon/a.h\"\n");
    write("addon/d.h", "#include \"addon/a.h\"\n#include \"outside/e.h\"\n");
    write("outside/e.h", "#include \"addon/d.h\"\n");

    EXPECT_EQ(find_include_circles(scratch.root, {"addon"}),
              std::vector<std::string>{"addon/a -> addon/b -> addon/c -> addon/a"});
    write("addon/c.cpp", "#include \"addon/c.h\"\n");
    EXPECT_TRUE(find_include_circles(scratch.root, {"addon"}).empty());
}
} // namespace
