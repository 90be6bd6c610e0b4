#pragma once
// Fixture of the column, beam, zone, lamp and hotspot tests: the element fixture's open project and
// leak check, the plan as owner database, the library parts a zone and a lamp are made from, and
// helpers that place, read back and count.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/app/addon_application.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/library/lib_part_creators.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/element_fixture.h"
#include "host/library_parts.h"

class posts_test : public element_test
{
  protected:
    void SetUp() override
    {
        element_test::SetUp();
        Archi_frame::lib_part_subtype_ids() = {};
        vqhost::library_model& library = vqhost::model().library;
        zone_stamp = library.add(base_part(u"Zone Stamp", "{00000006-0000-0000-0000-000000000000}"));
        light = library.add(base_part(u"Light", "{00000005-0000-0000-0000-000000000000}"));
        vqhost::library_part room = base_part(u"Room Stamp", "{00000016-0000-0000-0000-000000000000}");
        room.parent_id = library.at(zone_stamp)->own_id;
        room.parameters = {vqhost::stored_parameter::number("ROOM_HEIGHT", HOST_PARAM_TYPE_LENGTH, 2.5)};
        room_part = library.add(room);
        vqhost::library_part lamp = base_part(u"Ceiling Lamp", "{00000015-0000-0000-0000-000000000000}");
        lamp.parent_id = library.at(light)->own_id;
        lamp.a = 0.5;
        lamp.parameters = {vqhost::stored_parameter::number("zzyzx", HOST_PARAM_TYPE_LENGTH, 0.3)};
        lamp_part = library.add(lamp);
    }
    void TearDown() override
    {
        // The project's attribute and library caches belong to this test's model only.
        Archi_frame::the_application().drop_project();
        Archi_frame::lib_part_subtype_ids() = {};
        element_test::TearDown();
    }

    static vqhost::library_part base_part(const std::u16string& name, const std::string& main_id)
    {
        vqhost::library_part part;
        part.name = name;
        part.own_id = main_id + "-{00000000-0000-0000-0000-000000000000}";
        return part;
    }

    // An attribute wrapper of the index, as the attribute dispatch hands it over.
    template <typename Wrapper> static Wrapper attribute(std::int16_t index)
    {
        Wrapper w;
        w.set_index(index);
        return w;
    }

    // A record of the kind R with its head's type id, as a full host record.
    template <typename R> static host_element full_of(const R& kind)
    {
        host_element full{};
        std::memcpy(static_cast<void*>(&full), &kind, sizeof kind);
        return full;
    }
    template <typename R> static R kind_of(const host_element& full)
    {
        R kind{};
        std::memcpy(static_cast<void*>(&kind), &full, sizeof kind);
        return kind;
    }
    // The host's record of the element, read as its kind.
    template <typename R> static R host_kind(const host_guid& guid)
    {
        const vqhost::element_entry* entry = db().find(guid);
        EXPECT_NE(entry, nullptr);
        return entry != nullptr ? kind_of<R>(entry->record) : R{};
    }
    // Places the kind's record (type id in its head) with the memo's content; answers its head.
    template <typename R> static host_element_head place_kind(R kind, const vqhost::stored_memo& memo = {})
    {
        host_element full = full_of(kind);
        full.head.layer = 1;
        db().place(full, memo);
        return full.head;
    }
    // A new wrapper of the element as the host now has it, made by the plan's element factory.
    template <typename W> std::unique_ptr<W> read_back(const host_guid& guid)
    {
        const vqhost::element_entry* entry = db().find(guid);
        const std::int32_t type = entry != nullptr ? entry->record.head.type_id : 0;
        std::unique_ptr<Archi_frame::Archi_element> made(plan.make_element_by_guid(guid, type));
        W* typed = dynamic_cast<W*>(made.get());
        EXPECT_NE(typed, nullptr) << "the factory made another class";
        if (typed != nullptr)
            made.release();
        return std::unique_ptr<W>(typed);
    }

    // A stored memo of gable records, each filled with one byte value.
    static vqhost::stored_memo gables_memo(std::initializer_list<std::uint8_t> fills)
    {
        vqhost::stored_memo memo;
        std::string bytes;
        for (std::uint8_t f : fills)
            bytes.append(88, static_cast<char>(f));
        memo.slots[HOST_MEMO_GABLES] = bytes;
        return memo;
    }
    static std::string stored_gables(const host_guid& guid)
    {
        const vqhost::element_entry* entry = db().find(guid);
        if (entry == nullptr || !entry->memo.slots[HOST_MEMO_GABLES])
            return "<none>";
        return *entry->memo.slots[HOST_MEMO_GABLES];
    }

    // The host calls from here on.
    void forget_calls() { db().calls.clear(); }

    static Archi_frame::Archi_polygon rectangle(double x0, double y0, double x1, double y1, double z0 = 0,
                                                double z1 = 0)
    {
        Archi_frame::Archi_polygon polygon;
        polygon.add_point(Archi_frame::Archi_point(x0, y0, z0));
        polygon.add_point(Archi_frame::Archi_point(x1, y0, z0));
        polygon.add_point(Archi_frame::Archi_point(x1, y1, z1));
        polygon.add_point(Archi_frame::Archi_point(x0, y1, z1));
        return polygon;
    }

    Archi_frame::Archi_plan plan{nullptr, 0, true};
    std::int32_t zone_stamp = 0;
    std::int32_t light = 0;
    std::int32_t room_part = 0;
    std::int32_t lamp_part = 0;
};
