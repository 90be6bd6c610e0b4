// Layers (show, hide, lock, unlock, create), layer combinations with their layer states, and
// composite structures with their skins, through the stand-in host.
#include <memory>

#include "attribute_fixture.h"
#include "framework/core/archi_exception.h"
#include "framework/model/archi_comp_wall.h"
#include "framework/model/archi_layer.h"

using namespace Archi_frame;

namespace
{
// Runs f and turns the outcome into text, so that a test can compare the kind of exception and its
// message in one step. A bad index gets the prefix "badindex: ", which keeps it apart from a plain
// Archi_exception with the same words. An exception of another type is not caught here and goes on
// to the caller.
template <typename F> std::string thrown_message(F&& f)
{
    try
    {
        f();
    }
    catch (const Archi_except_badindex& e)
    {
        return "badindex: " + e.get_system_message();
    }
    catch (const Archi_exception& e)
    {
        return e.get_system_message();
    }
    return "nothing thrown";
}
} // namespace

TEST_F(attribute_test, layer_show_hide_lock_and_unlock_store_only_when_their_bit_changes)
{
    using op = bool (Archi_layer::*)(Archi_specification*);
    // Each row gives the flags before the call, the expected answer and the flags afterwards. The
    // rows also set the bit that the operation does not own, so that show on hidden and locked
    // must leave locked, and unlock on the same pair must leave hidden.
    const struct
    {
        const char* name;
        op change;
        std::uint16_t before;
        bool answer;
        std::uint16_t after;
    } cases[] = {
        {"show hidden", &Archi_layer::show, HOST_LAYER_HIDDEN | HOST_LAYER_LOCKED, true, HOST_LAYER_LOCKED},
        {"show visible", &Archi_layer::show, HOST_LAYER_LOCKED, false, HOST_LAYER_LOCKED},
        {"hide visible", &Archi_layer::hide, HOST_LAYER_LOCKED, true, HOST_LAYER_HIDDEN | HOST_LAYER_LOCKED},
        {"hide hidden", &Archi_layer::hide, HOST_LAYER_HIDDEN, false, HOST_LAYER_HIDDEN},
        {"lock unlocked", &Archi_layer::lock, HOST_LAYER_HIDDEN, true, HOST_LAYER_HIDDEN | HOST_LAYER_LOCKED},
        {"lock locked", &Archi_layer::lock, HOST_LAYER_LOCKED, false, HOST_LAYER_LOCKED},
        {"unlock locked", &Archi_layer::unlock, HOST_LAYER_LOCKED | HOST_LAYER_HIDDEN, true,
         HOST_LAYER_HIDDEN},
        {"unlock unlocked", &Archi_layer::unlock, 0, false, 0},
    };
    for (const auto& c : cases)
    {
        const std::int16_t index = attributes().add_layer(c.name, c.before);
        Archi_layer layer(host_record(HOST_ATTR_LAYER, index), nullptr);
        // Reading the record and building the layer may add to the call log, so it is emptied
        // here. The count checked below then covers the flag change alone.
        forget_calls();
        EXPECT_EQ((layer.*c.change)(nullptr), c.answer) << c.name;
        // The result is checked on both sides: the flags the host holds and the flags the object
        // holds. The two must agree after a stored change as well as after a call that had nothing
        // to do.
        EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, index), c.after) << c.name;
        EXPECT_EQ(layer.get_flags(), c.after) << c.name;
        EXPECT_EQ(calls().size(), c.answer ? 1u : 0u) << c.name << ": a store only when the bit changes";
    }
}

TEST_F(attribute_test, a_refused_layer_store_answers_false_with_the_flag_changed_in_memory)
{
    const std::int16_t index = attributes().add_layer("Hidden", HOST_LAYER_HIDDEN);
    Archi_layer layer(host_record(HOST_ATTR_LAYER, index), nullptr);
    // The key has the same form as an entry in the call log: the operation, the number that layer
    // stores carry, and the layer index. Only the store of this one layer is refused.
    attributes().failures["modify 2 " + std::to_string(index)] = HOST_ERR_REFUSED;
    // show clears the bit in the object before it asks the host and does not put it back on a
    // refusal. Afterwards the object says visible while the host still says hidden. False
    // therefore has two meanings: already visible, or not stored.
    EXPECT_FALSE(layer.show(nullptr));
    EXPECT_FALSE(layer.is_hidden());
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, index), HOST_LAYER_HIDDEN);
}

TEST_F(attribute_test, layer_create_makes_the_host_layer_from_the_head_alone)
{
    host_attribute_record record{};
    record.head.type_id = HOST_ATTR_LAYER;
    std::strcpy(record.head.name, "Annotations");
    record.head.flags = HOST_LAYER_LOCKED;
    // This byte is a marker. If create passed the body on, the host's new record would hold 0x77
    // in body[0] instead of the 0 expected below.
    record.body[0] = 0x77; // the head alone travels
    Archi_layer maker;
    // create hands back a new object that the caller must delete, hence the unique_ptr. The new
    // layer gets index 2 because the fixture starts with one layer, and the maker keeps its own
    // index 0.
    std::unique_ptr<Archi_layer> made(maker.create(record, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_index(), 2);
    EXPECT_EQ(made->get_head_name(), "Annotations");
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 2), HOST_LAYER_LOCKED);
    EXPECT_EQ(attributes().find(HOST_ATTR_LAYER, 2)->record.body[0], 0);
    EXPECT_EQ(maker.get_index(), 0) << "the maker is not touched";

    // The same record is offered again. Its name now belongs to layer 2, so create answers null
    // instead of making a second layer or throwing, and callers have to test the pointer.
    EXPECT_EQ(maker.create(record, nullptr), nullptr) << "the name is in use now";
}

TEST_F(attribute_test, a_layer_combination_gives_its_layer_states_loaded_once)
{
    const std::int16_t hidden = attributes().add_layer("Hidden");
    // Each entry starts with a layer index followed by the flags that layer has in the
    // combination. The added layer is visible in the host but hidden in its entry, so is_hidden
    // below must come from the entry and not from the layer itself.
    const std::int16_t index =
        attributes().add_layer_combination("Plan", {{1, 0, 0}, {hidden, HOST_LAYER_HIDDEN, 0}, {3, 3, 0}});
    Archi_layer_combo combo(host_record(HOST_ATTR_LAYER_COMBINATION, index), nullptr);
    EXPECT_EQ(combo.entry_count(), 3);
    EXPECT_EQ(combo.loaded_count(), 0u) << "nothing is read before it is needed";

    forget_calls();
    // The first access loads all three entries, and the later ones use what is in memory. Four
    // calls to layer() therefore leave a single "definitions" entry in the log. Positions count
    // from 0, so layer(1) is the second entry.
    EXPECT_EQ(combo.layer(1).get_layer_index(), hidden);
    EXPECT_TRUE(combo.layer(1).is_hidden());
    EXPECT_FALSE(combo.layer(0).is_hidden());
    EXPECT_EQ(combo.layer(2).get_flags(), 3);
    EXPECT_EQ(calls(), std::vector<std::string>{"definitions 8 " + std::to_string(index)});

    // With three entries the valid positions are 0 to 2. Both neighbours of that range, -1 and 3,
    // must throw and must not be clamped to a valid entry.
    EXPECT_EQ(
        thrown_message([&] { combo.layer(-1); }),
        "badindex: Attempt to use invalid array index.  Error rasied by class Archi_layer_combo::layer.");
    EXPECT_EQ(
        thrown_message([&] { combo.layer(3); }),
        "badindex: Attempt to use invalid array index.  Error rasied by class Archi_layer_combo::layer.");

    // The source is loaded before it is copied, and the entries travel with it. The log is cleared
    // after the copy, so the loop proves that reading the copy needs no load of its own.
    Archi_layer_combo copy(combo);
    forget_calls();
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(copy.layer(i).get_flags(), combo.layer(i).get_flags());
    EXPECT_TRUE(calls().empty()) << "a copy of a loaded combination does not go to the host";
}

TEST_F(attribute_test, a_layer_combination_without_usable_entries_throws_each_time)
{
    const std::int16_t index = attributes().add_layer_combination("Empty", {{1, 0, 0}});
    attributes().find(HOST_ATTR_LAYER_COMBINATION, index)->withhold_definitions = true;
    Archi_layer_combo combo(host_record(HOST_ATTR_LAYER_COMBINATION, index), nullptr);
    // The host knows the combination but gives no entries for it. The failure shows as an
    // exception at the first access, since the constructor does not load anything.
    EXPECT_EQ(thrown_message([&] { combo.layer(0); }), "Error retrieving layer combination memo data.");

    // A record that counts more entries than the host's handle holds is not read past the handle.
    attributes().find(HOST_ATTR_LAYER_COMBINATION, index)->withhold_definitions = false;
    host_attribute_record record = host_record(HOST_ATTR_LAYER_COMBINATION, index);
    // The cast lays the layer combination's view over the general record, so this changes the
    // local copy and leaves the host's record alone. The record now claims 5 entries while the
    // host's handle has 1. The load is refused as a whole, and even the one real entry is not
    // kept.
    reinterpret_cast<host_layer_combination_record&>(record).entry_count = 5;
    Archi_layer_combo overcounted(record, nullptr);
    EXPECT_EQ(thrown_message([&] { overcounted.layer(0); }), "Error retrieving layer combination memo data.");
    EXPECT_EQ(overcounted.loaded_count(), 0u);
}

TEST_F(attribute_test, composite_core_thickness_and_thickness_to_core)
{
    // The core is the sum of all core skins, even when they are not adjacent: 0.25 + 0.5 gives
    // 0.75 in the second row, without the 0.0625 between them. The distance to the core adds the
    // skins before the first core skin. Without a core skin it is the whole thickness, 0.125 +
    // 0.25 = 0.375, and the core is 0.
    const struct
    {
        std::vector<vqhost::skin_spec> skins;
        double core;
        double to_core;
    } cases[] = {
        {{{0.125, false}, {0.25, true}, {0.5, false}}, 0.25, 0.125},
        {{{0.125, false}, {0.25, true}, {0.0625, false}, {0.5, true}}, 0.75, 0.125},
        {{{0.125, false}, {0.25, false}}, 0.0, 0.375},
        {{{0.5, true}, {0.25, false}}, 0.5, 0.0},
        {{}, 0.0, 0.0},
    };
    for (const auto& c : cases)
    {
        const std::int16_t index = attributes().add_composite(
            "C" + std::to_string(attributes().count(HOST_ATTR_COMPOSITE)), c.skins);
        Archi_comp_wall composite(host_record(HOST_ATTR_COMPOSITE, index), nullptr);
        EXPECT_EQ(composite.skin_count(), static_cast<std::int16_t>(c.skins.size()));
        EXPECT_DOUBLE_EQ(composite.core_thickness(), c.core);
        EXPECT_DOUBLE_EQ(composite.thickness_to_core(), c.to_core);
    }
}

TEST_F(attribute_test, composite_skins_load_once_and_bad_positions_throw)
{
    const std::int16_t index = attributes().add_composite("Wall", {{0.1, false}, {0.2, true}});
    Archi_comp_wall composite(host_record(HOST_ATTR_COMPOSITE, index), nullptr);
    forget_calls();
    // Asking for the second skin loads both, so the order in which skins are requested does not
    // matter and fill(0) is answered from memory.
    EXPECT_TRUE(composite.fill(1).is_core());
    EXPECT_DOUBLE_EQ(composite.fill(0).thickness(), 0.1);
    EXPECT_EQ(calls().size(), 1u) << "the second fill makes no host call";
    EXPECT_EQ(thrown_message([&] { composite.fill(-1); }),
              "badindex: Attempt to use invalid array index.  Error rasied by class Archi_comp_wall::fill.");
    EXPECT_EQ(thrown_message([&] { composite.fill(2); }),
              "badindex: Attempt to use invalid array index.  Error rasied by class Archi_comp_wall::fill.");
    EXPECT_EQ(composite.index_sign(), -1);

    Archi_comp_wall copy(composite);
    forget_calls();
    EXPECT_DOUBLE_EQ(copy.core_thickness(), 0.2);
    EXPECT_TRUE(calls().empty()) << "a copy carries the skins and their loaded state";
}

TEST_F(attribute_test, composite_skins_that_cannot_be_had_throw_on_every_call)
{
    const std::int16_t index = attributes().add_composite("Withheld", {{0.1, true}});
    attributes().find(HOST_ATTR_COMPOSITE, index)->withhold_definitions = true;
    Archi_comp_wall composite(host_record(HOST_ATTR_COMPOSITE, index), nullptr);
    // Each of the three ways to the skins has to report the failed load. A thickness of 0 would
    // look like a valid answer, because a composite without skins or without a core gives the same
    // number.
    EXPECT_EQ(thrown_message([&] { composite.fill(0); }), "Error retrieving composite memo data.");
    EXPECT_EQ(thrown_message([&] { composite.core_thickness(); }), "Error retrieving composite memo data.");
    EXPECT_EQ(thrown_message([&] { composite.thickness_to_core(); }),
              "Error retrieving composite memo data.");

    // This key names no kind or index, and it still makes the composite's request fail.
    // Withholding is switched off on the next line, so the exception that follows can come only
    // from the failed call.
    attributes().failures["definitions"] = HOST_ERR_GENERAL;
    attributes().find(HOST_ATTR_COMPOSITE, index)->withhold_definitions = false;
    EXPECT_EQ(thrown_message([&] { composite.core_thickness(); }), "Error retrieving composite memo data.");
    attributes().failures.clear();

    // The host's handle holds one skin while the record counts four: nothing is read past it.
    host_attribute_record record = host_record(HOST_ATTR_COMPOSITE, index);
    reinterpret_cast<host_composite_record&>(record).skin_count = 4;
    Archi_comp_wall overcounted(record, nullptr);
    EXPECT_EQ(thrown_message([&] { overcounted.core_thickness(); }), "Error retrieving composite memo data.");
    EXPECT_EQ(overcounted.loaded_count(), 0u);

    // The same object that threw four times now loads its skin. A failed load is not remembered,
    // so an object stays usable once the host can answer.
    EXPECT_DOUBLE_EQ(composite.core_thickness(), 0.1) << "a later call tries again";
}

namespace
{
// Keeps the log entries that change layers or the current combination, in their original order,
// and drops the rest, such as reads. Comparing with rfind at position 0 accepts an entry only when
// it begins with the given text.
std::vector<std::string> modify_calls(const std::vector<std::string>& calls)
{
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind("modify ", 0) == 0 || c.rfind("change_combination", 0) == 0)
            out.push_back(c);
    return out;
}
} // namespace

TEST_F(attribute_test, a_snapshot_under_a_layer_combination_restores_the_combination_alone)
{
    const std::int16_t hidden = attributes().add_layer("Hidden", HOST_LAYER_HIDDEN | HOST_LAYER_LOCKED);
    const std::int16_t combination = attributes().add_layer_combination(
        "Plan", {{1, 0, 0}, {hidden, HOST_LAYER_HIDDEN | HOST_LAYER_LOCKED, 0}});
    // A current combination other than 0 makes the snapshot record that index in place of the
    // flags of each layer.
    attributes().current_layer_combination = combination;

    layer_state_snapshot snapshot;
    EXPECT_EQ(snapshot.get_layer_combination(), combination);
    EXPECT_TRUE(snapshot.get_entries().empty()) << "only the combination is recorded";

    snapshot.show_and_unlock_all_layers();
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, hidden), 0);
    EXPECT_EQ(attributes().current_layer_combination, 0) << "changed layers leave the combination";

    forget_calls();
    // One call to the host is enough, because switching to the combination applies the flags of
    // its entries. The entry for the hidden layer has the same flags the layer began with, so they
    // come back without a layer store.
    ASSERT_TRUE(snapshot.restore());
    EXPECT_EQ(modify_calls(calls()),
              std::vector<std::string>{"change_combination " + std::to_string(combination)})
        << "no layer is stored";
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, hidden), HOST_LAYER_HIDDEN | HOST_LAYER_LOCKED);
}

TEST_F(attribute_test, a_snapshot_without_a_combination_stores_exactly_the_changed_layers_in_order)
{
    attributes().add_layer("Locked", HOST_LAYER_LOCKED);                   // 2
    attributes().add_layer("Hidden", HOST_LAYER_HIDDEN);                   // 3
    attributes().add_layer("Gone", HOST_LAYER_HIDDEN);                     // 4
    attributes().add_layer("Both", HOST_LAYER_HIDDEN | HOST_LAYER_LOCKED); // 5
    // Removing layer 4 leaves a gap in the indices. The entries are then for layers 1, 2, 3 and 5,
    // so position 3 holds index 5, and an entry's position must not be used as a layer index.
    attributes().remove(HOST_ATTR_LAYER, 4);
    {
        layer_state_snapshot snapshot(true);
        ASSERT_EQ(snapshot.get_entries().size(), 4u) << "the deleted layer is passed over";
        EXPECT_EQ(snapshot.get_entries()[3].index, 5);
        EXPECT_EQ(snapshot.get_entries()[3].flags, HOST_LAYER_HIDDEN | HOST_LAYER_LOCKED);

        forget_calls();
        snapshot.show_and_unlock_all_layers();
        // Layer 1 has no bit to clear and is not stored. Layers 2 and 3 have one bit each, and
        // layer 5 is stored twice, once by show and once by unlock.
        EXPECT_EQ(modify_calls(calls()),
                  (std::vector<std::string>{"modify 2 2", "modify 2 3", "modify 2 5", "modify 2 5"}))
            << "show and unlock store only when their bit changes";
        for (std::int16_t i : {1, 2, 3, 5})
            EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, i), 0) << i;

        // Written straight into the host's record, so it leaves no log entry. Layer 3 then already
        // has its recorded flags, and the restore passes over it.
        attributes().find(HOST_ATTR_LAYER, 3)->record.head.flags = HOST_LAYER_HIDDEN; // back by hand
        forget_calls();
    } // restores on destruction
    // Layer 5 gets both bits back in a single store, while clearing them took two.
    EXPECT_EQ(modify_calls(calls()), (std::vector<std::string>{"modify 2 2", "modify 2 5"}));
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 2), HOST_LAYER_LOCKED);
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 5), HOST_LAYER_HIDDEN | HOST_LAYER_LOCKED);
}

TEST_F(attribute_test, a_snapshot_restore_stops_at_the_first_refused_layer)
{
    attributes().add_layer("A", HOST_LAYER_HIDDEN); // 2
    attributes().add_layer("B", HOST_LAYER_HIDDEN); // 3
    layer_state_snapshot snapshot;
    snapshot.show_and_unlock_all_layers();
    // Set after the layers have been shown, so that only the restore meets the refusal. Layer 2
    // comes first and fails, and layer 3, recorded as hidden, stays visible with flags 0.
    attributes().failures["modify 2 2"] = HOST_ERR_REFUSED;
    EXPECT_FALSE(snapshot.restore());
    EXPECT_EQ(attributes().flags_of(HOST_ATTR_LAYER, 3), 0) << "the following layers stay as they are";
}

TEST_F(attribute_test, a_snapshot_of_a_project_without_layers_records_and_restores_nothing)
{
    // This removes the fixture's own first layer too. Having nothing to record counts as success,
    // so record and restore both answer true, and combination 0 stands for none.
    attributes().clear();
    layer_state_snapshot snapshot;
    EXPECT_TRUE(snapshot.record());
    EXPECT_TRUE(snapshot.get_entries().empty());
    EXPECT_EQ(snapshot.get_layer_combination(), 0);
    forget_calls();
    EXPECT_TRUE(snapshot.restore());
    EXPECT_TRUE(modify_calls(calls()).empty());
}
