/*
 * Checks how a product description file is read into Archi_product_file, what each kind of bad
 * file answers, and what the product writes to the per-user settings file. The tests put XML text
 * at one fixed path, load it into the product held by the fixture, and compare getters, error text
 * or written bytes. The last test goes through addon_application instead and compares the product
 * version it reports before and after that same file exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/io/archi_product_file.h"
#include "framework/io/xml_node.h"
#include "framework/io/xml_parser.h"
#include "settings_fixture.h"

using namespace Archi_frame;

namespace
{
class product_file_test : public settings_test
{
  protected:
    // The last test also writes here and passes only if the application looks for its version file
    // at this exact path, so folder and name are part of what is tested.
    const std::string path = "C:\\Program Files\\Host\\Add-Ons\\VantrelTools\\Vantrel Quillmarks.Version";

    bool load(const std::string& text, std::string& error)
    {
        put_file(path, text);
        return product.load(path, error);
    }

    Archi_product_file product;
};

// The elements of a complete description, without a root, so that a test can wrap them in a root
// of its own choice and append a component list.
const std::string head = "<ProductName>Vantrel Quill Tools</ProductName><Version>14.0.104.0</Version>"
                         "<MDID>3263260299</MDID><ReleaseID>143</ReleaseID><Type>Tool</Type>";

TEST_F(product_file_test, a_description_is_read_with_names_in_any_letter_case)
{
    std::string error = "unchanged";
    // The root may have any name, and unknown elements such as Ignored are passed over. Of the
    // three children of COMPONENTS, Other is dropped because of its element name, which leaves two
    // components. The second has no MDID and is still accepted, whereas a component without a Type
    // fails the load, as the next test shows.
    ASSERT_TRUE(load(
        "<anything><productname>Vantrel Quill Tools</productname><VERSION> 14.0 </VERSION>"
        "<Mdid>3263260299</Mdid><ReleaseID>143</ReleaseID><type>Tool</type><Ignored/>"
        "<COMPONENTS>"
        "<Component><NAME>Vantrel Quillmarks.apx</NAME><TYPE>apx</TYPE><mdid>3263260299</mdid></Component>"
        "<Other><Name>x</Name><Type>APX</Type><MDID>1</MDID></Other>"
        "<component><Name>Label</Name><Type>Library Part</Type></component>"
        "</COMPONENTS></anything>",
        error))
        << error;
    EXPECT_EQ(error, "unchanged");
    EXPECT_EQ(product.get_product_name(), "Vantrel Quill Tools");
    EXPECT_EQ(product.get_version(), " 14.0 ") << "not trimmed";
    EXPECT_EQ(product.get_mdid(), "3263260299");
    EXPECT_EQ(product.get_release_id(), "143");
    EXPECT_EQ(product.get_type(), "Tool");
    ASSERT_EQ(product.get_components().size(), 2u);
    EXPECT_EQ(product.get_components()[1]->get_type(), "Library Part");
    EXPECT_EQ(product.get_components()[1]->get_mdid(), "") << "an optional identifier";

    EXPECT_TRUE(product.has_addon_component("3263260299"));
    EXPECT_FALSE(product.has_addon_component("1")) << "not a component element";
    // The second component has an empty identifier, yet asking for an empty one does not find it.
    EXPECT_FALSE(product.has_addon_component(""));

    // Loading again into the same product must drop the two components of the first file, even
    // though this text has no component list at all.
    ASSERT_TRUE(load("<P>" + head + "</P>", error));
    EXPECT_TRUE(product.get_components().empty());
}

TEST_F(product_file_test, failures_answer_false_with_their_message_and_keep_what_was_read)
{
    struct case_
    {
        const char* name;
        std::string text; // empty: no file
        std::string error;
    };
    const std::string invalid = "Invalid configuration file '" + path + "'.\n\n";
    const case_ cases[] = {
        {"no file", "",
         "Missing configuration file '" + path + "'. Error reported by Archi_product_file::load."},
        {"not well-formed", "<P><Version></P>",
         "An error occurred while reading configuration file '" + path + "'."},
        {"no version", "<P><ProductName>A B</ProductName><MDID>1</MDID></P>",
         invalid + "Missing element 'Version'."},
        {"component without type",
         "<P>" + head + "<Components><component><Name>n</Name><MDID>1</MDID></component></Components></P>",
         invalid + "Missing element 'Type'."},
    };
    for (const case_& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Runs the fixture's cleanup and setup by hand, so that a file put in place by one case is
        // gone before the next. The product is a member of the test object and lives on through
        // all cases.
        TearDown();
        SetUp();
        std::string error;
        // The helper would create an empty file for an empty text, which is not the same as no
        // file, so this case calls the product directly.
        const bool loaded = c.text.empty() ? product.load(path, error) : load(c.text, error);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(alerts().empty());
    }
    // From the last two: the name read before the missing version stays, the later texts are empty.
    std::string error;
    EXPECT_FALSE(load("<P><ProductName>A B</ProductName><MDID>1</MDID></P>", error));
    EXPECT_EQ(product.get_product_name(), "A B");
    EXPECT_EQ(product.get_mdid(), "");
}

// The return value tells whether the element exists, and the flag tells what its text says. So
// "on", an empty element and " true" with its leading blank all answer true with the flag false;
// only the absent element g answers false.
TEST_F(product_file_test, read_flag_accepts_true_yes_and_1)
{
    xml_parser parser;
    const std::unique_ptr<xml_node> root(
        parser.parse_text(u"<r><a>TRUE</a><b>Yes</b><c>1</c><d>on</d><e/><f> true</f></r>"));
    ASSERT_NE(root, nullptr);
    const std::pair<const char*, bool> cases[] = {{"a", true},  {"b", true},  {"c", true},
                                                  {"d", false}, {"e", false}, {"f", false}};
    for (const auto& [name, expected] : cases)
    {
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails the check.
        bool flag = !expected;
        std::string error;
        EXPECT_TRUE(product.read_flag(*root, name, flag, error)) << name;
        EXPECT_EQ(flag, expected) << name;
    }
    bool flag = true;
    std::string error;
    EXPECT_FALSE(product.read_flag(*root, "g", flag, error));
    EXPECT_EQ(error, "Missing element 'g'.");
}

TEST_F(product_file_test, register_product_names_the_entry_by_the_name_without_blanks)
{
    std::string error;
    ASSERT_TRUE(load("<P>" + head + "</P>", error)) << error;
    // "Vantrel Quill Tools" becomes the element VantrelQuillTools, since an XML element name
    // cannot hold blanks, while the Name element inside keeps them.
    product.register_product();
    EXPECT_EQ(file_bytes(std::string(user_folder) + "VntTools.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<Vantrel>\r\n"
              "   <Plugins>\r\n"
              "      <VantrelQuillTools>\r\n"
              "         <Name>Vantrel Quill Tools</Name>\r\n"
              "         <MDID>3263260299</MDID>\r\n"
              "         <MDIDBase>3263260299</MDIDBase>\r\n"
              "         <Version>14.0.104.0</Version>\r\n"
              "         <ReleaseID>143</ReleaseID>\r\n"
              "      </VantrelQuillTools>\r\n"
              "   </Plugins>\r\n"
              "</Vantrel>");
}
} // namespace

#include "framework/app/addon_application.h"
#include "win/windows.h"

namespace
{
TEST_F(product_file_test, the_product_version_comes_from_the_version_file_else_from_the_file_version)
{
    addon_application app;
    app.start("Quillmarks", "Vantrel Quillmarks", "Vantrel Quillmarks.apx", 1, 1, 143, "14.0.104.0");
    const std::string module = std::string(addon_folder) + "Vantrel Quillmarks.apx";
    vqhost::set_file_version(module.c_str(), 14, 0, 99, 7);
    EXPECT_EQ(app.get_product_version(), "14.0.99.7") << "no version file: the module's file version";

    put_file(path, "<Product>" + head + "</Product>");
    // The same running application now gives another answer, so the version found by the first
    // call must not be kept for later ones.
    EXPECT_EQ(app.get_product_version(), "14.0.104.0");
    app.stop();
}
} // namespace
