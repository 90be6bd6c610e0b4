/*
 * Keeps attribute wrappers by type and index, so that a repeated request gets the wrapper made
 * earlier. The cached_ methods lend the stored pointer and the make_ methods clone it for the
 * caller; clear and the drop methods delete wrappers, after which pointers lent to them are
 * invalid. Apart from that, the host's font names are read on the first font request, sorted and
 * filed into families, and that list then serves the font methods until the object is destroyed.
 */
#include "framework/library/archi_spec_cache.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "framework/core/host_binding.h"
#include "framework/model/archi_attribute.h"

namespace Archi_frame
{
// ---- the cache

Archi_spec_cache::~Archi_spec_cache()
{
    delete font_list;
    clear();
}

Archi_attribute* Archi_spec_cache::cached_attribute(std::int16_t index, std::int32_t type)
{
    const attr_key key(index, type);
    const auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // The base class is named explicitly: a plain make_attribute would reach the override below,
    // which calls back here without end.
    Archi_attribute* made = Archi_specification::make_attribute(index, type);
    if (made != nullptr)
        cache.emplace(key, made);
    return made;
}

Archi_attribute* Archi_spec_cache::cached_current_attribute()
{
    if (get_current_index() == 0 && !first())
        return nullptr;
    return cached_attribute(static_cast<std::int16_t>(get_current_index()), get_current_type());
}

Archi_attribute* Archi_spec_cache::make_attribute(std::int16_t index, std::int32_t type)
{
    Archi_attribute* cached = cached_attribute(index, type);
    return cached != nullptr ? cached->clone() : nullptr;
}

Archi_attribute* Archi_spec_cache::make_current_attribute()
{
    Archi_attribute* cached = cached_current_attribute();
    return cached != nullptr ? cached->clone() : nullptr;
}

void Archi_spec_cache::clear()
{
    for (auto& [key, wrapper] : cache)
        delete wrapper;
    cache.clear();
}

void Archi_spec_cache::drop(std::int16_t index, std::int32_t type)
{
    const auto it = cache.find(attr_key(index, type));
    if (it == cache.end())
        return;
    delete it->second;
    cache.erase(it);
}

void Archi_spec_cache::drop_attribute(const Archi_attribute* attribute)
{
    // drop takes index and type by value, so the cached wrapper itself may be passed even though
    // it is deleted there.
    if (attribute != nullptr)
        drop(attribute->get_index(), attribute->get_type_id());
}

std::int32_t Archi_spec_cache::get_attribute_count(std::int32_t type)
{
    return count_of(type);
}

font_name_list& Archi_spec_cache::fonts()
{
    if (font_list != nullptr)
        return *font_list;
    font_list = new font_name_list;
    std::set<std::string> names;
    const std::int16_t n = count_of(HOST_ATTR_FONT);
    // The test i > 0 ends the loop if n is 32767, where ++i wraps to a negative index.
    for (std::int16_t i = 1; i <= n && i > 0; ++i)
    {
        host_attribute_record record{};
        record.head.type_id = HOST_ATTR_FONT;
        record.head.index = i;
        if (host().host_attribute_get(&record) != NoError)
            continue;
        const std::string name(record.head.name, strnlen(record.head.name, sizeof record.head.name));
        if (!name.empty() && name[0] != '@')
            names.insert(name);
    }
    std::int32_t shared = 0;
    // The sorted set puts names with the same leading words side by side; each is filed against
    // its successor and the count shared with its predecessor.
    for (auto it = names.begin(); it != names.end(); ++it)
    {
        const auto after = std::next(it);
        shared = font_list->file_by_words(*it, after != names.end() ? *after : std::string(), shared);
    }
    font_list->to_start();
    return *font_list;
}

bool Archi_spec_cache::first_font_name(std::string& name, bool full)
{
    fonts().to_start();
    return next_font_name(name, full);
}

bool Archi_spec_cache::next_font_name(std::string& name, bool full)
{
    return fonts().next_name(name, full);
}

std::set<std::string> Archi_spec_cache::get_font_variants(const std::string& family)
{
    return fonts().variants_of(family);
}
} // namespace Archi_frame
