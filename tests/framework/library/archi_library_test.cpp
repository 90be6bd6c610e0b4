/*
 * Checks how library parts are walked, filtered, searched and turned into definition objects,
 * using a simulated host's list of parts. The library keeps a current index that its walks move
 * among the parts passing the filters, and it makes definitions whose class follows the part's
 * subtype. A definition reads its parameters when they are first needed and can write them back as
 * the part's defaults. A cache keeps one such object per index and gives callers copies. The tests
 * rely on the fixed order in which the standard parts are added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "framework/library/archi_library.h"
#include "library_fixture.h"

using namespace Archi_frame;
using vqhost::library_part;
using vqhost::stored_parameter;

namespace
{
// Unique ids are two braced GUIDs joined by a hyphen. The parts below name one of these three, or
// another part's id, as their parent, which places them under a door, macro or object.
const std::string door_class =
    "{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}";
const std::string macro_class =
    "{B2970E4C-8680-4061-8670-2F4B638F3953}-{2509D0DD-D71D-4936-9086-3936A27AD8B3}";
const std::string object_class =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";

// Makes a distinct id from a small number: 1 gives {00000001-0000-...}. The text is 77 characters
// long, so 80 bytes hold it with its terminating zero.
std::string guid_id(int n)
{
    char text[80];
    std::snprintf(text, sizeof text,
                  "{%08X-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000001}", n);
    return text;
}

library_part part(std::int32_t type, const std::u16string& name, const std::u16string& file,
                  const std::string& own, const std::string& parent)
{
    library_part p;
    p.type = type;
    p.name = name;
    p.file_name = file;
    p.own_id = own;
    p.parent_id = parent;
    return p;
}

// Indexes start at 1 and follow the order of adding, and the tests write them as plain numbers. A
// new standard part belongs at the end, or those numbers shift.
class library_parts_test : public library_test
{
  protected:
    // 1 "Door (Wall)" (the door base), 2 "oak door 0.9.dor" under it, 3 "chair", 4 "Chair" under
    // the object class, 5 a macro.
    void add_standard_parts()
    {
        add(part(HOST_LIBPART_DOOR, u"Door (Wall)", u"Door (Wall).dor", guid_id(1), door_class));
        add(part(HOST_LIBPART_DOOR, u"Oak Door 0.9", u"Oak Door 0.9.dor", guid_id(2), guid_id(1)));
        library_part chair = part(HOST_LIBPART_OBJECT, u"chair", u"chair.gsm", guid_id(3), object_class);
        // The sizes are kept in the part itself, next to the parameter A of the same value. Saving
        // parameters later changes A and must leave these two alone.
        chair.a = 0.6;
        chair.b = 0.5;
        chair.parameters = {stored_parameter::number("A", HOST_PARAM_TYPE_LENGTH, 0.6),
                            stored_parameter::text_array("keys", 2, 1, {u"K1", u"K2"})};
        // The chair is the one standard part given sections. Its PARD section is what saving
        // default parameters replaces; part 4 has none, and saving there fails.
        chair.sections = {{host_fourcc("GIFF"), -1, "picture", {}}, {host_fourcc("PARD"), 0, "", {}}};
        // The filter object in the tests looks for this flag, which no other standard part sets.
        chair.details.detail_flag = 1;
        add(chair);
        add(part(HOST_LIBPART_OBJECT, u"Chair", u"Chair2.gsm", guid_id(4), object_class));
        add(part(HOST_LIBPART_MACRO, u"macro", u"macro.gdl", guid_id(5), macro_class));
    }
    std::int32_t add(library_part part) { return parts().add(std::move(part)); }
};

TEST_F(library_parts_test, with_no_parts_the_walks_fail_and_stand_nowhere)
{
    Archi_library library(nullptr);
    EXPECT_FALSE(library.first());
    EXPECT_FALSE(library.last());
    // Index 0 stands for no part, since parts count from 1.
    EXPECT_EQ(library.get_current_index(), 0);
    EXPECT_EQ(library.count(), 0);
    EXPECT_EQ(library.current_definition(), nullptr);
}

TEST_F(library_parts_test, walks_forward_and_backward_over_the_parts_that_pass_the_filters)
{
    add_standard_parts();
    Archi_library library(nullptr);
    EXPECT_EQ(library.get_current_index(), 1) << "a new library stands on the first part";
    EXPECT_TRUE(library.last());
    EXPECT_EQ(library.get_current_index(), 5);
    EXPECT_TRUE(library.previous());
    EXPECT_EQ(library.current_document_name(), u"Chair");

    // Setting a filter moves to the first part that passes and tells whether there is one. The
    // arguments are a type (0 for any), an optional filter object and a name prefix.
    EXPECT_TRUE(library.set_filter(HOST_LIBPART_DOOR, nullptr, u""));
    EXPECT_EQ(library.get_current_index(), 1);
    EXPECT_TRUE(library.next());
    EXPECT_EQ(library.get_current_index(), 2) << "a subtype of the door base is a door";
    EXPECT_FALSE(library.next());
    EXPECT_EQ(library.get_current_index(), 2) << "a failed walk stays where it was";

    EXPECT_TRUE(library.set_filter(0, nullptr, u"Ch"));
    // Part 3, "chair", is passed over for its small c, so the walk stands on part 4.
    EXPECT_EQ(library.current_file_name(), u"Chair2.gsm") << "the prefix is case-sensitive";
    EXPECT_FALSE(library.set_filter(0, nullptr, u"CH"));
}

// Accepts object definitions whose detail flag is set, or nothing at all when built with false.
// Its destructor counts, which shows when the library destroys it.
class counting_filter : public Archi_libpart_filter
{
  public:
    counting_filter(int& deaths, bool answer) : deaths(deaths), answer(answer) {}
    ~counting_filter() override { ++deaths; }
    bool accepts(Archi_libpart_definition* definition) override
    {
        // The class is tested before the details are read, so a door or macro is refused without
        // looking at its flag.
        return answer && dynamic_cast<Archi_object_definition*>(definition) != nullptr &&
               definition->get_details().detail_flag != 0;
    }

  private:
    int& deaths;
    bool answer;
};

TEST_F(library_parts_test, a_filter_object_sees_each_candidates_definition_and_is_owned)
{
    add_standard_parts();
    // Declared outside the block because the filters hold a reference to it and the last one dies
    // with the library.
    int deaths = 0;
    {
        Archi_library library(nullptr);
        EXPECT_TRUE(library.set_filter(0, new counting_filter(deaths, true), u""));
        EXPECT_EQ(library.get_current_index(), 3);
        // The new filter takes over even though no part passes it. The first one is destroyed at
        // this point and the second at the end of the block.
        EXPECT_FALSE(library.set_filter(0, new counting_filter(deaths, false), u""));
        EXPECT_EQ(deaths, 1) << "the old filter is destroyed through its own destructor";
    }
    EXPECT_EQ(deaths, 2);
}

TEST_F(library_parts_test, searches_by_name_file_name_and_unique_id)
{
    add_standard_parts();
    Archi_library library(nullptr);
    EXPECT_EQ(library.search_libpart(u"chair", 0), 3);
    EXPECT_EQ(library.search_libpart(u"Oak Door 0.9.dor", 0), 2) << "a name with a '.' is a file name";
    // The dot makes this a file name too. Part 2 bears it as its name, but its file is "Oak Door
    // 0.9.dor", so nothing is found.
    EXPECT_EQ(library.search_libpart(u"Oak Door 0.9", 0), 0);
    EXPECT_EQ(library.search_libpart(u"chair", HOST_LIBPART_TYPE_11), 0) << "type 11 restricts the search";
    EXPECT_EQ(library.search_by_unique_id(guid_id(4)), 4);
    EXPECT_EQ(library.search_by_unique_id("{nothing}"), 0);

    // Too long for the host's fields: refused, not cut to a name that another part has.
    add(part(HOST_LIBPART_OBJECT, std::u16string(255, u'n'), u"n.gsm", guid_id(6), object_class));
    // A name of 255 characters is the longest that is still searched for.
    EXPECT_EQ(library.search_libpart(std::u16string(255, u'n'), 0), 6);
    EXPECT_EQ(library.search_libpart(std::u16string(256, u'n'), 0), 0);
    EXPECT_EQ(library.search_by_unique_id(std::string(128, 'x')), 0);
}

TEST_F(library_parts_test, definitions_take_the_class_of_the_parts_subtype)
{
    add_standard_parts();
    Archi_library library(nullptr);
    // Part 2 has part 1 as its parent and not the door class itself, so its row covers a subtype
    // one step further down.
    const struct
    {
        std::int32_t index;
        const std::type_info& type;
    } rows[] = {{1, typeid(Archi_door_definition)},
                {2, typeid(Archi_door_definition)},
                {3, typeid(Archi_object_definition)},
                {5, typeid(Archi_macro_definition)}};
    for (const auto& row : rows)
    {
        // The caller owns the definition it is given.
        std::unique_ptr<Archi_libpart_definition> d(library.make_definition(row.index));
        ASSERT_NE(d, nullptr);
        // Compares the exact dynamic class; an object of a class derived from the expected one
        // would not pass.
        EXPECT_EQ(typeid(*d), row.type);
        EXPECT_EQ(d->get_libpart_index(), row.index);
    }
    // There is no part 9, so no object is made.
    EXPECT_EQ(library.make_definition(9), nullptr);
    std::unique_ptr<Archi_libpart_definition> by_name(library.make_definition_by_name(u"Door (Wall)"));
    ASSERT_NE(by_name, nullptr);
    EXPECT_EQ(by_name->get_own_unique_id(), guid_id(1));
    EXPECT_EQ(by_name->get_parent_unique_id(), door_class);
}

TEST_F(library_parts_test, the_cache_keeps_one_definition_per_index_and_hands_out_copies)
{
    add_standard_parts();
    Archi_lib_cache cache(nullptr);
    // This pointer stays the cache's property and must not be deleted here, while the make
    // functions below return objects the caller has to delete.
    Archi_libpart_definition* cached = cache.cached_definition(3);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cache.cached_definition(3), cached);
    std::unique_ptr<Archi_libpart_definition> copy(cache.make_definition(3));
    // The name leads to index 3 again, which is already cached, so the count below remains 1.
    std::unique_ptr<Archi_libpart_definition> another(cache.make_definition_by_name(u"chair"));
    EXPECT_NE(copy.get(), cached);
    EXPECT_NE(another.get(), copy.get());
    EXPECT_EQ(typeid(*copy), typeid(Archi_object_definition));
    EXPECT_EQ(cache.cached_definition(42), nullptr);
    EXPECT_EQ(cache.cached_count_of_definitions(), 1u) << "a failed look-up is not cached";
    cache.drop(3);
    // Dropping an index that is no longer cached must do nothing.
    cache.drop(3);
    EXPECT_EQ(cache.cached_count_of_definitions(), 0u);
}

TEST_F(library_parts_test, a_definition_loads_its_defaults_on_demand)
{
    add_standard_parts();
    Archi_object_definition chair(3);
    EXPECT_FALSE(chair.is_loaded());
    // Asking for a size is enough to load the definition; no separate call is needed.
    EXPECT_EQ(chair.get_a(), 0.6);
    EXPECT_EQ(chair.get_b(), 0.5);
    EXPECT_TRUE(chair.is_loaded());
    // Array elements count from 0, so 1 is the second string.
    EXPECT_EQ(chair.get_string("keys", 1), u"K2");
    EXPECT_TRUE(chair.detail_flag());
    std::unique_ptr<Archi_libpart_definition> copy(chair.clone());
    EXPECT_FALSE(copy->is_loaded()) << "a copy reads its parameters again";
    EXPECT_EQ(copy->get_length("A"), 0.6);

    Archi_macro_definition macro(5);
    // A macro answers 0.0 for its size and writes nothing into an element's memo.
    EXPECT_EQ(macro.get_a(), 0.0);
    host_element_memo memo{};
    EXPECT_FALSE(macro.write_to_host_memo(memo));

    // When the parameters cannot be read, loading reports false and the getter falls back to 0.0,
    // although the part itself still holds 0.6.
    parts().at(3)->params_unreadable = true;
    Archi_object_definition unreadable(3);
    EXPECT_FALSE(unreadable.ensure_loaded());
    EXPECT_EQ(unreadable.get_a(), 0.0);
}

TEST_F(library_parts_test, a_definition_of_a_part_that_is_not_there_is_marked_missing)
{
    add_standard_parts();
    // The constructor does not fail on an unknown name or index. The object exists and is marked
    // missing, so callers have to ask before relying on it.
    Archi_libpart_definition missing(u"no such part");
    EXPECT_EQ(missing.get_libpart_index(), 0);
    EXPECT_TRUE(missing.is_missing());
    EXPECT_FALSE(missing.ensure_loaded());
    Archi_libpart_definition unreadable(77);
    EXPECT_TRUE(unreadable.is_missing());
    Archi_libpart_definition found(u"CHAIR"); // the host's search ignores case: the first "chair"
    EXPECT_EQ(found.get_libpart_index(), 3);
    EXPECT_FALSE(found.is_missing());
    EXPECT_FALSE(found.save_parameters()) << "never loaded: nothing is written";
}

TEST_F(library_parts_test, sections_are_listed_read_and_rewritten)
{
    add_standard_parts();
    Archi_object_definition chair(3);
    std::vector<host_libpart_section> sections;
    EXPECT_EQ(chair.list_sections(sections), 2);
    EXPECT_EQ(sections.at(0).type, host_fourcc("GIFF"));
    EXPECT_EQ(sections.at(0).sub_id, -1);
    GSHandle picture = chair.get_section(host_fourcc("GIFF"), -1);
    ASSERT_NE(picture, nullptr);
    // The section's bytes carry no terminating zero, so the length comes from the handle. The
    // handle belongs to the caller, who frees it.
    EXPECT_EQ(std::string(*picture, BMGetHandleSize(picture)), "picture");
    BMKillHandle(&picture);
    EXPECT_EQ(chair.get_section(host_fourcc("TEXT"), 0), nullptr);
    EXPECT_TRUE(chair.rewrite_section(host_fourcc("GIFF"), -1));
    // Rewriting needs an existing section; it does not create one.
    EXPECT_FALSE(chair.rewrite_section(host_fourcc("TEXT"), 0));
}

TEST_F(library_parts_test, saved_parameters_become_the_parts_defaults_with_its_own_sizes)
{
    add_standard_parts();
    // The array has three strings where the part has two, so the save must take over the new
    // dimensions as well as the values.
    test_list values({stored_parameter::number("A", HOST_PARAM_TYPE_LENGTH, 2.5),
                      stored_parameter::text_array("keys", 3, 1, {u"x", u"y", u"z"})});
    host_element_memo memo{};
    ASSERT_TRUE(values.write_parameters(memo));
    Archi_object_definition chair(3);
    EXPECT_TRUE(chair.save_default_parameters(memo));
    // Saving leaves the memo's handle with the caller, so it is disposed of here and the memo is
    // filled again for the second attempt below.
    vqhost::dispose_parameter_handle(&memo.handles[HOST_MEMO_PARAMS]);
    const library_part& part = *parts().at(3);
    // Parameter A is now 2.5, yet the part's own size remains 0.6 by 0.5.
    EXPECT_EQ(part.a, 0.6);
    EXPECT_EQ(part.b, 0.5);
    ASSERT_EQ(part.parameters.size(), 2u);
    EXPECT_EQ(part.parameters[1].strings, (std::vector<std::u16string>{u"x", u"y", u"z"}));

    // The definition now answers with the saved default and not with the 0.6 the part began with.
    EXPECT_EQ(chair.get_length("A"), 2.5);
    ASSERT_TRUE(chair.set_length("A", 3.0));
    // Writes the value set on the definition back to the part, where A changes from 2.5 to 3.0.
    EXPECT_TRUE(chair.save_parameters());
    EXPECT_EQ(parts().at(3)->parameters[0].numbers, std::vector<double>{3.0});

    Archi_object_definition no_pard(4); // the part has no parameter section to replace
    ASSERT_TRUE(values.write_parameters(memo));
    EXPECT_FALSE(no_pard.save_default_parameters(memo));
    vqhost::dispose_parameter_handle(&memo.handles[HOST_MEMO_PARAMS]);
}
} // namespace
