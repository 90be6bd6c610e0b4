/*
 * Walks through project attributes with a specification and reads them through the cache built on
 * top of it, both against a small attribute table that SetUp fills. A specification has a current
 * attribute and a type filter: seeks and set_type place it, next and previous move it, and the
 * layer calls change flags in the host's store. The cache keeps wrappers by index and type and
 * also groups the project's fonts into families. The indices expected in the tests follow from the
 * order of the additions in SetUp, so a new attribute there can shift them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "framework/library/archi_spec_cache.h"
#include "framework/model/archi_attribute.h"
#include "framework/model/archi_layer.h"
#include "host/project_attributes.h"
#include "library_fixture.h"

using namespace Archi_frame;

namespace
{
class specification_test : public library_test
{
  protected:
    void SetUp() override
    {
        // The base resets the model, so it has to run before the project is opened and filled.
        library_test::SetUp();
        vqhost::model().project.open = true;
        // Only the attributes below: a new project's own "Default Layer" would shift every index.
        attributes().clear();
        attributes().add(HOST_ATTR_PEN, "Pen 1");
        attributes().add(HOST_ATTR_PEN, "Pen 2");
        // Indices count from 1 within a type: Walls is layer 1, Notes 2 and Doors 3. Notes is the
        // one layer that starts with flags set.
        attributes().add_layer("Walls");
        attributes().add_layer("Notes", HOST_LAYER_HIDDEN | HOST_LAYER_LOCKED);
        attributes().add_layer("Doors");
        attributes().add(HOST_ATTR_FILL, "Solid");
        attributes().add(11, "Other kind");
    }
    static vqhost::attribute_store& attributes() { return vqhost::model().attributes; }
};

TEST_F(specification_test, a_new_specification_stands_on_the_first_pen_and_walks_across_types)
{
    Archi_specification spec(nullptr);
    EXPECT_EQ(spec.get_current_type(), HOST_ATTR_PEN);
    EXPECT_EQ(spec.get_current_index(), 1);
    std::vector<std::string> walked;
    // Type 0 removes the filter, so the walk crosses from one type to the next. It already stands
    // on the first attribute, which is why the loop records a name before it moves.
    ASSERT_TRUE(spec.set_type(0));
    do
        walked.push_back(spec.get_current().head.name);
    while (spec.next());
    EXPECT_EQ(walked,
              (std::vector<std::string>{"Pen 1", "Pen 2", "Walls", "Notes", "Doors", "Solid", "Other kind"}));

    ASSERT_TRUE(spec.set_type(0));
    ASSERT_TRUE(spec.seek_by_index(1, HOST_ATTR_FILL));
    EXPECT_EQ(spec.get_type_filter(), HOST_ATTR_FILL) << "a read keeps the walks within its type";
    // Removes the filter the seek has just left behind; with it, next would stay among the fills
    // and not get from the pens to the layers.
    ASSERT_TRUE(spec.set_type(0)); // on Pen 1
    ASSERT_TRUE(spec.next());
    ASSERT_TRUE(spec.next()); // Walls, the first layer
    ASSERT_EQ(std::string(spec.get_current().head.name), "Walls");
    ASSERT_TRUE(spec.previous());
    EXPECT_EQ(std::string(spec.get_current().head.name), "Pen 2") << "back to the last of the previous type";
}

TEST_F(specification_test, after_a_search_by_name_the_walk_stays_in_that_type)
{
    Archi_specification spec(nullptr);
    ASSERT_TRUE(spec.seek_by_name("Notes", HOST_ATTR_LAYER));
    EXPECT_EQ(spec.get_current_index(), 2);
    ASSERT_TRUE(spec.next());
    EXPECT_EQ(std::string(spec.get_current().head.name), "Doors");
    EXPECT_FALSE(spec.next());
    // A step past the end fails and leaves the position on Doors, the last layer.
    EXPECT_EQ(spec.get_current_index(), 3);
    EXPECT_FALSE(spec.seek_by_name("Nothing", HOST_ATTR_LAYER));
    // Unlike one built with a null pointer, which stands on the first pen, a default specification
    // has no type that a search with type 0 could use.
    Archi_specification unset;
    EXPECT_FALSE(unset.seek_by_name("Notes", 0)) << "no type and no filter";
}

TEST_F(specification_test, wrappers_by_type_and_index)
{
    Archi_specification spec(nullptr);
    std::unique_ptr<Archi_attribute> layer(spec.make_attribute(2, HOST_ATTR_LAYER));
    ASSERT_NE(dynamic_cast<Archi_layer*>(layer.get()), nullptr);
    EXPECT_EQ(layer->get_head_name(), "Notes");
    EXPECT_EQ(spec.make_attribute(1, 11), nullptr) << "type 11 has no wrapper";
    EXPECT_EQ(spec.make_attribute(9, HOST_ATTR_LAYER), nullptr);

    host_attribute_record record{};
    record.head.type_id = HOST_ATTR_LAYER;
    std::snprintf(record.head.name, sizeof record.head.name, "New layer");
    EXPECT_TRUE(spec.store(record, nullptr));
    EXPECT_EQ(attributes().count(HOST_ATTR_LAYER), 4) << "index 0 creates";
}

TEST_F(specification_test, layers_are_shown_and_unlocked_and_all_flags_reset)
{
    Archi_specification spec(nullptr);
    EXPECT_FALSE(spec.show_and_unlock_layer(9)) << "no layer there: nothing happens";
    EXPECT_TRUE(spec.show_and_unlock_layer(2));
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 2), 0);
    // Sets the flag directly in the store, so that the call under test has just this one flag to
    // clear.
    attributes().find(HOST_ATTR_LAYER, 1)->record.head.flags = HOST_LAYER_HIDDEN;
    EXPECT_TRUE(spec.show_layer(1));
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 1), 0);
    attributes().find(HOST_ATTR_LAYER, 3)->record.head.flags = HOST_LAYER_LOCKED;
    EXPECT_TRUE(spec.reset_all_layer_flags());
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 3), 0);
}

TEST_F(specification_test, the_cache_keeps_one_wrapper_per_key_and_hands_out_copies)
{
    Archi_spec_cache cache(nullptr);
    // The cache owns this wrapper, so the test does not delete it, and the pointer is good until
    // the entry is dropped or the cache is cleared. What make_attribute returns below belongs to
    // the caller instead.
    Archi_attribute* cached = cache.cached_attribute(2, HOST_ATTR_LAYER);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cache.cached_attribute(2, HOST_ATTR_LAYER), cached);
    EXPECT_EQ(cache.get_attribute(2, HOST_ATTR_LAYER), cached);
    std::unique_ptr<Archi_attribute> copy(cache.make_attribute(2, HOST_ATTR_LAYER));
    EXPECT_NE(copy.get(), cached);
    ASSERT_TRUE(cache.seek_by_index(1, HOST_ATTR_LAYER));
    EXPECT_NE(cache.cached_attribute(2, 0), cached) << "type 0 is a key of its own";
    // The same layer is now held twice, once under type 0 and once under the layer type.
    EXPECT_EQ(cache.cached_count(), 2u);
    EXPECT_EQ(cache.cached_attribute(9, HOST_ATTR_LAYER), nullptr);
    EXPECT_EQ(cache.cached_count(), 2u) << "a failed look-up is not cached";
    // The copy's change does not reach the cached wrapper.
    EXPECT_TRUE(cache.show_and_unlock_layer(2));
    EXPECT_NE(cached->get_flags(), 0);
    cache.drop_attribute(cached);
    EXPECT_EQ(cache.cached_count(), 1u);
    EXPECT_EQ(cache.get_attribute_count(HOST_ATTR_LAYER), 3);
    cache.clear();
    EXPECT_EQ(cache.cached_count(), 0u);
}

TEST_F(specification_test, the_projects_fonts_in_families_without_vertical_ones)
{
    // The names are added out of order on purpose: grouping by shared words depends on neighbours,
    // so the cache has to sort them first.
    for (const char* name : {"Arial Narrow", "Arial", "@MS Gothic", "Arial Black", "Times New Roman"})
        attributes().add(HOST_ATTR_FONT, name);
    Archi_spec_cache cache(nullptr);
    std::vector<std::string> names;
    std::string name;
    for (bool more = cache.first_font_name(name, false); more; more = cache.next_font_name(name, false))
        names.push_back(name);
    // Plain "Arial" and its two variants form one family. "Times New Roman" has no neighbour that
    // shares its words and is filed under its first word alone. The name starting with @, the mark
    // of a vertical font, is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Arial", "Times"}));
    EXPECT_EQ(cache.get_font_variants("Arial"), (std::set<std::string>{"", "Black", "Narrow"}));
    EXPECT_TRUE(cache.get_font_variants("MS Gothic").empty());
}
} // namespace
