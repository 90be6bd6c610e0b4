#pragma once
// A product description file of the maker: a product's display name, version, module identifier,
// release number, kind and components, read into plain narrow texts. Reports through its result
// and an error text only; it shows nothing.
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{
class xml_node;

// Product types and component types named by the `Type` elements. Only "APX" is interpreted.
extern const char* const product_type_suite;
extern const char* const product_type_library;
extern const char* const product_type_tool;
extern const char* const component_type_apx;
extern const char* const component_type_gdx;
extern const char* const component_type_library_part;
extern const char* const component_type_library_resx;
extern const char* const component_type_resx;

class Archi_product_component
{
  public:
    // `Name` and `Type` are required, `MDID` may be missing (then empty).
    bool read(const xml_node& element, std::string& error);

    std::string get_name() const { return name; }
    std::string get_type() const { return type; }
    std::string get_mdid() const { return mdid; }

  private:
    std::string name;
    std::string type;
    std::string mdid;
};

class Archi_product_file
{
  public:
    Archi_product_file() = default;
    Archi_product_file(const Archi_product_file&) = delete;
    Archi_product_file& operator=(const Archi_product_file&) = delete;
    ~Archi_product_file() = default;

    // True when the file was read completely; otherwise `error` says why, and what was read
    // before the failure stays.
    [[nodiscard]] bool load(const std::string& path, std::string& error);
    void clear();
    bool read_document(const xml_node& root, std::string& error);
    // The child's text (case ignored in the name); false with "Missing element '...'." otherwise.
    bool read_text(const xml_node& element, const std::string& name, std::string& text, std::string& error);
    // As read_text; the flag is true for "true", "yes" and "1" in any letter case.
    bool read_flag(const xml_node& element, const std::string& name, bool& flag, std::string& error);
    bool read_component(const xml_node& element, std::string& error);
    // True when an "APX" component (type in any letter case) has exactly this identifier.
    bool has_addon_component(const std::string& mdid) const;
    // Records the product in the tools settings file under its name without blanks.
    void register_product() const;

    std::string get_product_name() const { return product_name; }
    std::string get_version() const { return version; }
    std::string get_mdid() const { return mdid; }
    std::string get_release_id() const { return release_id; }
    std::string get_type() const { return type; }
    const std::vector<std::unique_ptr<Archi_product_component>>& get_components() const { return components; }

  private:
    std::string product_name;
    std::string version;
    std::string mdid;
    std::string release_id;
    std::string type;
    std::vector<std::unique_ptr<Archi_product_component>> components;
};
} // namespace Archi_frame
