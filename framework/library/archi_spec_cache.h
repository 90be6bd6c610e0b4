#pragma once
// The specification database with a cache of attribute wrappers by type and index, and the
// project's font names grouped into families and variants for the font pop-ups.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "framework/library/font_name_list.h"
#include "framework/model/archi_specification.h"

namespace Archi_frame
{
class Archi_spec_cache : public Archi_specification
{
  public:
    struct attr_key
    {
        attr_key(std::int16_t index, std::int32_t type) : index(index), type(type) {}
        virtual ~attr_key() = default;
        std::int16_t index;
        std::int32_t type;
        bool operator<(const attr_key& other) const
        {
            return type != other.type ? type < other.type : index < other.index;
        }
        bool operator==(const attr_key& other) const { return type == other.type && index == other.index; }
    };

    explicit Archi_spec_cache(project_services* owner) : Archi_specification(owner) {}
    Archi_spec_cache() = default;
    ~Archi_spec_cache() override;

    // Copies of the cached wrappers, owned by the caller.
    Archi_attribute* make_attribute(std::int16_t index, std::int32_t type) override;
    Archi_attribute* make_current_attribute() override;
    // Owned by the cache: callers never delete them. A failed look-up is not cached.
    virtual Archi_attribute* cached_attribute(std::int16_t index, std::int32_t type);
    virtual Archi_attribute* cached_current_attribute();
    Archi_attribute* get_attribute(std::int16_t index, std::int32_t type)
    {
        return cached_attribute(index, type);
    }

    void clear();
    void drop(std::int16_t index, std::int32_t type);
    void drop_attribute(const Archi_attribute* attribute);
    std::size_t cached_count() const { return cache.size(); }
    std::int32_t get_attribute_count(std::int32_t type);

    bool first_font_name(std::string& name, bool full);
    bool next_font_name(std::string& name, bool full);
    std::set<std::string> get_font_variants(const std::string& family);

  private:
    font_name_list& fonts();

    std::map<attr_key, Archi_attribute*> cache;
    font_name_list* font_list = nullptr;
};
} // namespace Archi_frame
