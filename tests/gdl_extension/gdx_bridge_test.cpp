// The extension module on its own, beside a stand-in add-on whose answers the test chooses: how it
// finds the add-on (only one already loaded from its own folder), how it turns the result table
// into the script's count and values, and that nothing the add-on does reaches the host.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GS/resources.h"
#include "addon/labels/gdl_request.h"
#include "host/addon_loader.h"
#include "host/gdx_api.h"

namespace
{
namespace fs = std::filesystem;

using answer_fn = void (*)(const gdl_result_table*, std::int16_t, bool);
using text_fn = const char* (*)();

gdl_result_table rows(std::size_t count, std::size_t cells)
{
    gdl_result_table table(count);
    for (std::size_t r = 0; r < count; ++r)
        for (std::size_t c = 0; c < cells; ++c)
            table[r].push_back(GS::UniString(("r" + std::to_string(r) + "c" + std::to_string(c)).c_str()));
    return table;
}

class gdx_bridge : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The real extension, copied into the folder of the stand-in add-on (under a name of this
        // process's: tests run side by side).
        folder = VQ_FAKE_ADDON_DIR;
        copy = folder / ("extension-" + std::to_string(getpid()) + ".gdx");
        fs::copy_file(fs::path(VQ_BIN_DIR) / vqhost::EXTENSION_FILE_NAME, copy,
                      fs::copy_options::overwrite_existing);
        extension = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(extension, nullptr) << dlerror();
        auto get = reinterpret_cast<GdxGetExportedFuncAddrs_fn>(dlsym(extension, "GetExportedFuncAddrs"));
        ASSERT_NE(get, nullptr);
        ASSERT_EQ(get(GDX_BINDING_FORMAT, &entries), NoError);
        ASSERT_NE(entries.request, nullptr);
    }
    void TearDown() override
    {
        if (entries.entry_3 != nullptr)
            entries.entry_3();
        if (extension != nullptr)
            dlclose(extension);
        if (addon != nullptr)
            dlclose(addon);
        fs::remove(copy);
    }

    void load_addon()
    {
        addon = dlopen((folder / vqhost::ADDON_FILE_NAME).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(addon, nullptr) << dlerror();
        answer = reinterpret_cast<answer_fn>(dlsym(addon, "fake_answer"));
        last_parameter = reinterpret_cast<text_fn>(dlsym(addon, "fake_last_parameter"));
        ASSERT_NE(answer, nullptr);
        entries.locate();
    }

    struct result
    {
        std::int32_t count = 0;
        gdx_value_array values;
        gdx_string_array strings;
    };
    result request(const char* name, const char* parameter = "", std::int32_t count_in = 99)
    {
        result r;
        r.count = count_in;
        const GS::UniString n(name), p(parameter);
        EXPECT_EQ(entries.request(nullptr, &n, &p, nullptr, &r.count, &r.values, &r.strings), NoError);
        return r;
    }

    fs::path folder;
    fs::path copy;
    void* extension = nullptr;
    void* addon = nullptr;
    gdx_entry_table entries{};
    answer_fn answer = nullptr;
    text_fn last_parameter = nullptr;
};

TEST_F(gdx_bridge, the_add_on_is_found_only_when_it_is_already_loaded_beside_the_extension)
{
    // Nothing loaded: the extension loads nothing itself, and the script gets no values.
    entries.locate();
    EXPECT_EQ(dlopen((folder / vqhost::ADDON_FILE_NAME).c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "locating did not load the add-on";
    result r = request("CATEGORIES");
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(r.values.empty());

    load_addon();
    const gdl_result_table table = rows(1, 2);
    answer(&table, 0, false);
    r = request("CATEGORIES", "Türen");
    EXPECT_EQ(r.count, 2);
    EXPECT_STREQ(last_parameter(), GS::UniString("Türen").ToCStr().c_str()) << "the parameter as narrow text";
}

TEST_F(gdx_bridge, the_result_table_becomes_the_count_and_the_values)
{
    load_addon();
    struct
    {
        const char* name;
        std::size_t rows, cells;
        std::int32_t count;
        bool dimensions;
    } cases[] = {
        {"CATEGORY NOTES FULL", 3, 8, 26, true},
        {"category notes", 2, 3, 8, true}, // the two names compared without regard to case
        {"CATEGORY NOTES", 0, 0, 2, true},
        {"KEY DESCRIPTION", 1, 9, 9, false},
        {"CATEGORIES", 1, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const gdl_result_table table = rows(c.rows, c.cells);
        answer(&table, 0, false);
        const result r = request(c.name);
        ASSERT_EQ(r.count, c.count);
        ASSERT_EQ(r.values.size(), static_cast<std::size_t>(c.count));
        std::size_t at = 0;
        if (c.dimensions)
        {
            for (const std::size_t n : {c.rows, c.cells})
            {
                EXPECT_EQ(r.values[at].kind, GDX_VALUE_NUMBER);
                EXPECT_EQ(r.values[at].is_number, 1);
                EXPECT_EQ(r.values[at].value, static_cast<std::int32_t>(n));
                ++at;
            }
        }
        for (std::size_t k = 0; at < r.values.size(); ++at, ++k)
        {
            EXPECT_EQ(r.values[at].kind, GDX_VALUE_STRING);
            EXPECT_EQ(r.values[at].is_number, 0);
            EXPECT_EQ(r.values[at].zero, 0);
            EXPECT_EQ(r.values[at].flag, 0);
            ASSERT_EQ(r.values[at].value, static_cast<std::int32_t>(k)) << "string k has index k";
            EXPECT_EQ(r.strings[k],
                      GS::UniString(
                          ("r" + std::to_string(k / c.cells) + "c" + std::to_string(k % c.cells)).c_str()));
        }
    }
}

TEST_F(gdx_bridge, a_failed_or_faulty_answer_gives_the_script_nothing_and_never_raises)
{
    load_addon();
    const gdl_result_table filled = rows(2, 3);
    // An unknown request, with cells left in the table all the same.
    answer(&filled, -7003, false);
    result r = request("WHATEVER", "", 41);
    EXPECT_EQ(r.count, 0) << "the count is written also when the call fails";
    EXPECT_TRUE(r.values.empty());
    EXPECT_TRUE(r.strings.empty());
    // The add-on raises while answering (its notes could not be loaded): nothing unwinds into the host.
    answer(&filled, 0, true);
    EXPECT_NO_THROW(r = request("CATEGORY NOTES", "Doors", 41));
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(r.values.empty());

    // Rows of differing lengths: each is taken as wide as the first, so the count fits the values.
    gdl_result_table ragged = rows(2, 3);
    ragged[1].pop_back();
    ragged[1].pop_back();
    answer(&ragged, 0, false);
    r = request("CATEGORY NOTES FULL");
    EXPECT_EQ(r.count, 2 + 6);
    ASSERT_EQ(r.values.size(), 8u);
    for (std::size_t i = 2; i < r.values.size(); ++i)
        EXPECT_LT(static_cast<std::size_t>(r.values[i].value), r.strings.size());
    EXPECT_EQ(r.strings[4], GS::UniString()) << "a missing cell is empty";

    // The k-th cell's value carries index k, whatever the host's string array held before.
    answer(&filled, 0, false);
    result more;
    more.strings.push_back(GS::UniString("kept"));
    const GS::UniString name("KEY DESCRIPTION"), parameter("D1");
    EXPECT_EQ(entries.request(nullptr, &name, &parameter, nullptr, &more.count, &more.values, &more.strings),
              NoError);
    ASSERT_EQ(more.count, 6);
    ASSERT_EQ(more.values.size(), 6u);
    for (std::size_t k = 0; k < more.values.size(); ++k)
        EXPECT_EQ(more.values[k].value, static_cast<std::int32_t>(k));
    EXPECT_EQ(more.strings[0], GS::UniString("kept"));
    EXPECT_EQ(more.strings[1], filled[0][0]) << "the cells are appended";
    // Missing arrays or count: nothing happens.
    EXPECT_EQ(entries.request(nullptr, &name, &parameter, nullptr, nullptr, &more.values, &more.strings),
              NoError);
    std::int32_t count = 5;
    EXPECT_EQ(entries.request(nullptr, nullptr, &parameter, nullptr, &count, nullptr, nullptr), NoError);
    EXPECT_EQ(count, 0);
}

// Entry 3 is a no-op, whenever the host calls it: the add-on stays reachable. The add-on's handle
// goes only when the extension itself is unloaded.
TEST_F(gdx_bridge, entry_3_leaves_the_add_on_reachable_and_unloading_the_extension_releases_it)
{
    load_addon();
    const gdl_result_table table = rows(1, 2);
    answer(&table, 0, false);
    ASSERT_NE(entries.entry_3, nullptr);
    EXPECT_EQ(entries.entry_3(), NoError);
    EXPECT_EQ(entries.entry_0(), NoError);
    EXPECT_EQ(request("CATEGORIES").count, 2) << "still answered after entry 3";

    // The test lets go of the add-on; the extension still holds it.
    ASSERT_EQ(dlclose(addon), 0);
    addon = nullptr;
    const std::string addon_path = (folder / vqhost::ADDON_FILE_NAME).string();
    void* still = dlopen(addon_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(still, nullptr) << "the extension keeps its handle";
    dlclose(still);
    // Unloading the extension gives it back, and the add-on goes.
    ASSERT_EQ(dlclose(extension), 0);
    extension = nullptr;
    entries = {};
    EXPECT_EQ(dlopen(addon_path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(gdx_bridge, the_resources_are_registered_under_the_module_s_own_file_name)
{
    const std::string own_name = copy.filename().string();
    ASSERT_EQ(RSGetModule(own_name.c_str()), InvalidResModule);
    auto set_environment = reinterpret_cast<GdxSetACEnvAddrs_fn>(dlsym(extension, "SetACEnvAddrs"));
    ASSERT_NE(set_environment, nullptr);
    gdx_env_table environment{};
    environment.size = sizeof environment;
    ASSERT_EQ(set_environment(GDX_BINDING_FORMAT, &environment), NoError);

    // Copied under another name, the module still finds its own keyword resource.
    const GSResModule module = RSGetModule(own_name.c_str());
    ASSERT_NE(module, InvalidResModule);
    const vq_embedded_file* keyword = RSGetEmbeddedFile(GDX_KEYWORD_RESOURCE, module);
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(keyword->size, GDX_KEYWORD_RESOURCE_SIZE);
    EXPECT_EQ(RSGetModule(vqhost::EXTENSION_FILE_NAME), InvalidResModule) << "no name of another module";

    dlclose(extension);
    extension = nullptr;
    entries = {};
    EXPECT_EQ(RSGetModule(own_name.c_str()), InvalidResModule) << "unloading gives the registration back";
}
} // namespace
