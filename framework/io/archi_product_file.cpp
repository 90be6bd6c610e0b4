/*
 * Turns a product description in XML into plain narrow strings and can hand the result to the
 * tools settings. A load goes from the file check through the parser to the root element, from
 * which the fields are filled in a fixed order, followed by the component list. The first required
 * element that is missing stops the reading, and its message travels back through the error
 * parameters until load puts the file's path in front. Queries and registration work on whatever
 * the fields hold at that moment, so they are of use only after a successful read.
 */
#include "framework/io/archi_product_file.h"

#include "framework/core/string_utils.h"
#include "framework/io/archi_file.h"
#include "framework/io/tools_settings_file.h"
#include "framework/io/xml_document.h"
#include "framework/io/xml_node.h"

namespace Archi_frame
{
const char* const product_type_suite = "Suite";
const char* const product_type_library = "Library";
const char* const product_type_tool = "Tool";
const char* const component_type_apx = "APX";
const char* const component_type_gdx = "GDX";
const char* const component_type_library_part = "Library Part";
const char* const component_type_library_resx = "Library RESX";
const char* const component_type_resx = "RESX";

namespace
{
// A missing child leaves `text` as it was, so callers that carry on after a failure keep their
// former value.
bool read_child_text(const xml_node& element, const std::string& name, std::string& text, std::string& error)
{
    const xml_node* child = element.find_child(to_wide(name));
    if (child == nullptr)
    {
        error = "Missing element '" + name + "'.";
        return false;
    }
    text = to_narrow(child->get_value());
    return true;
}
} // namespace

// Name is tried first; when it is missing, Type is not looked at, and the error names only the
// first gap.
bool Archi_product_component::read(const xml_node& element, std::string& error)
{
    if (!read_child_text(element, "Name", name, error) || !read_child_text(element, "Type", type, error))
        return false;
    // The identifier is optional: its missing-element message is not the caller's business.
    std::string ignored;
    // Without an MDID the field keeps its value, which is empty in the fresh component that
    // read_component makes for each element.
    read_child_text(element, "MDID", mdid, ignored);
    return true;
}

bool Archi_product_file::load(const std::string& path, std::string& error)
{
    if (!file_exists(path))
    {
        error = "Missing configuration file '" + path + "'. Error reported by Archi_product_file::load.";
        return false;
    }
    xml_parser parser;
    // The parser is declared before the tree, so the tree is destroyed first.
    const std::unique_ptr<xml_node> root(load_xml_document(parser, to_wide(path)));
    if (root == nullptr)
    {
        error = "An error occurred while reading configuration file '" + path + "'.";
        return false;
    }
    std::string detail;
    if (!read_document(*root, detail))
    {
        error = "Invalid configuration file '" + path + "'.\n\n" + detail;
        return false;
    }
    return true;
}

void Archi_product_file::clear()
{
    product_name.clear();
    version.clear();
    mdid.clear();
    release_id.clear();
    type.clear();
    components.clear();
}

// The old content goes before anything is read, so nothing of an earlier product survives. When
// Version is missing, for example, product_name is already set while the later fields and the
// components are empty.
bool Archi_product_file::read_document(const xml_node& root, std::string& error)
{
    clear();
    if (!read_text(root, "ProductName", product_name, error) || !read_text(root, "Version", version, error) ||
        !read_text(root, "MDID", mdid, error) || !read_text(root, "ReleaseID", release_id, error) ||
        !read_text(root, "Type", type, error))
        return false;
    // A product without a component list is valid and simply has no components.
    const xml_node* list = root.find_child(u"Components");
    if (list == nullptr)
        return true;
    for (std::int32_t i = 0; i < list->child_count(); ++i)
    {
        const xml_node* child = list->get_child(i);
        // Children of other names are skipped, whereas a component that fails to read fails the
        // whole document; those read before it stay in the list.
        if (wide_to_lower(child->get_name()) == u"component" && !read_component(*child, error))
            return false;
    }
    return true;
}

bool Archi_product_file::read_text(const xml_node& element, const std::string& name, std::string& text,
                                   std::string& error)
{
    return read_child_text(element, name, text, error);
}

// The result says whether the element was there, the flag what it said: "Yes" gives true, "on"
// gives false, and both return true. Without the element the flag is not touched.
bool Archi_product_file::read_flag(const xml_node& element, const std::string& name, bool& flag,
                                   std::string& error)
{
    std::string text;
    if (!read_child_text(element, name, text, error))
        return false;
    text = convert_to_lower(text);
    flag = text == "true" || text == "yes" || text == "1";
    return true;
}

bool Archi_product_file::read_component(const xml_node& element, std::string& error)
{
    // The component joins the list only once it is complete; a half-read one is destroyed on
    // return.
    auto component = std::make_unique<Archi_product_component>();
    if (!component->read(element, error))
        return false;
    components.push_back(std::move(component));
    return true;
}

// Only the type is compared without regard to case. An "apx" component that has no MDID matches an
// empty `wanted`.
bool Archi_product_file::has_addon_component(const std::string& wanted) const
{
    const std::string apx = convert_to_upper(component_type_apx);
    for (const auto& component : components)
        if (convert_to_upper(component->get_type()) == apx && component->get_mdid() == wanted)
            return true;
    return false;
}

void Archi_product_file::register_product() const
{
    tools_settings_file settings;
    if (!settings.load(true))
        return;
    std::string short_name;
    // Only the space character is dropped, so "My Tool 2" is recorded under "MyTool2".
    for (const char c : product_name)
        if (c != ' ')
            short_name.push_back(c);
    settings.set_plugin(to_wide(short_name), to_wide(product_name), to_wide(mdid), to_wide(mdid),
                        to_wide(version), to_wide(release_id));
    (void)settings.save(true); // a failed save has told the user
}
} // namespace Archi_frame
