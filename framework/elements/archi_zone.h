#pragma once
// The wrapper of the host's zones: an instance of the zone stamp's library part with its outline
// polygon, its pen and zone category; its memo data (polygon, parameters, gables) share one
// loaded state.
#include <cstdint>
#include <string>

#include "framework/library/archi_lib_part.h"
#include "framework/model/archi_polygon_memo.h"
#include "framework/model/element_factory.h"
#include "host/api_library.h"

namespace Archi_frame
{
class Archi_zone : public Archi_lib_part, public Archi_polygon_memo
{
  public:
    // A new zone of the library part; the record holds only its library index.
    explicit Archi_zone(const host_libpart& libpart);
    Archi_zone(const host_element& record, Archi_drawing* owner, const host_neig* neig);
    // The copy starts not loaded (with the source's polygon): a zone in the host reads its memo
    // data again, by the shared GUID, on first use.
    Archi_zone(const Archi_zone& other);
    Archi_zone& operator=(const Archi_zone&) = delete;
    ~Archi_zone() override;

    static Archi_zone* cast(Archi_element* element) { return dynamic_cast<Archi_zone*>(element); }
    static Archi_element* make_from_host(const host_element& record, Archi_drawing* owner,
                                         const host_neig* neig);
    // From the zone tool's defaults of the variation, with the part's library index; null when the
    // host cannot give the defaults.
    static Archi_element* create_from_lib_part(const host_libpart& libpart, std::int32_t variation);

    using Archi_lib_part::get_length;
    using Archi_lib_part::set_pen;
    using Archi_polygon_memo::get_polygon;

    // Written once, found in the host when new, its parameters refreshed, written again.
    bool store(const host_element* templ, host_element_memo* memo) override;
    bool create(Archi_drawing* drawing) override;
    // The memo data stay as they were.
    bool reload() override;

    bool uses_pen(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    bool uses_zone_category(const Archi_attribute* attribute) override;
    void set_zone_category(const Archi_attribute* attribute) override;
    // Appends the outline when there is one; true in every case.
    bool get_polygon(Archi_poly_collection& polygons) override;
    // The outline's bounding box along x and y; false without an outline.
    bool get_length(double& value) override;
    bool get_width(double& value) override;
    // The centre of the outline's bounding box, z included; false without an outline.
    bool get_centre(Archi_point& centre) override;
    std::string get_short_string() override;
    void set_short_string(const std::string& text) override;
    std::int32_t& library_index_ref() override { return record.library_index; }

    // A new zone counts as loaded only with an outline.
    bool ensure_loaded() override;
    bool load() override;
    bool reload_from_host() override;
    bool write_to_host_memo(host_element_memo& memo) override;

    virtual void set_pen_1(const Archi_attribute* attribute);
    virtual void set_zone_category_1(const Archi_attribute* attribute);

    const host_zone_record& get_record() const { return record; }

  private:
    bool write(const host_element* templ, host_element_memo* memo);
    // The outline when it can be loaded and has a vertex; null otherwise.
    Archi_polygon* outline();

    host_zone_record record{};
};

void register_zone_creators(element_factory_map& factory);
} // namespace Archi_frame
