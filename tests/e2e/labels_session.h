/*
 * Puts a project with encoded notes into the host model and gives tests short ways to place
 * elements and read back what the add-on did to them. A test derives from labels_session, calls
 * open_with_notes so that the add-on reads the block while the project opens, places objects whose
 * user data name notes, and then reads the results through labels, links_of, params_of and param.
 * SetUp must have run before that, because it loads the library parts and sets the two part
 * indexes. The helpers share the host's one element database and selection, so what one places or
 * selects the next one sees.
 */
#pragma once
// A host session with the add-on loaded, the notes library parts in the loaded libraries and a
// project whose notes block holds D1 and D2 (category "Doors", D1 with a GUID) and W1 ("Walls"),
// for tests that place, link and rebuild notes labels through the host.
#include <cstring>
#include <string>
#include <vector>

#include "../addon/notes_block_bytes.h"
#include "../addon/notes_label_fixture.h"
#include "GS/memory.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/quillmark_parts.h"
#include "support/host_fixture.h"

class labels_session : public host_session
{
  protected:
    static constexpr const char* d1_guid = "d1000000-0000-4000-8000-000000000000";

    void SetUp() override
    {
        host_session::SetUp();
        // The loader returns the index of the schedule part, and the label part is taken to follow
        // it directly, so the order in which the two parts are loaded matters here.
        schedule_part = vqhost::load_quillmark_parts();
        label_part = schedule_part + 1;
        vqhost::model().project.untitled = false;
    }

    struct note
    {
        std::u16string guid, key, short_text, category;
    };
    // Encodes a count, then six wide strings per note: GUID, key, short text, two texts left
    // empty, category. Nothing in the bytes names a field, so the order is the format; three notes
    // give the count 3, 18 strings and two closing zeros.
    static std::string notes_block(const std::vector<note>& notes)
    {
        block_bytes b;
        b.i32(static_cast<std::int32_t>(notes.size()));
        for (const note& n : notes)
            b.wide(n.guid).wide(n.key).wide(n.short_text).wide(u"").wide(u"").wide(n.category);
        return b.i32(0).i32(0).bytes;
    }
    static std::vector<note> three_notes()
    {
        return {{u"d1000000-0000-4000-8000-000000000000", u"D1", u"Door, single leaf", u"Doors"},
                {u"", u"D2", u"Door, double leaf", u"Doors"},
                {u"", u"W1", u"Wall, brick", u"Walls"}};
    }
    // The block has to be stored before open_project, since the add-on reads it while the project
    // opens.
    void open_with_notes(const std::vector<note>& notes)
    {
        host().set_module_data(GS::UniString(), {12, 0x5757, notes_block(notes)});
        open_project("Labels");
    }

    // An object at (x, y), 2 long along +x, whose own user data name the entries (GUID texts or keys).
    host_element_head object_with_notes(const std::vector<std::string>& entries, double x = 4, double y = 2)
    {
        host_element record{};
        auto& o = reinterpret_cast<host_object_record&>(record);
        o.head.type_id = HOST_TYPE_OBJECT;
        o.x_scale = 2.0;
        o.position[0] = x;
        o.position[1] = y;
        vqhost::element_entry& entry = vqhost::elements().place(record);
        std::string bytes;
        for (std::string e : entries)
        {
            // An entry fills a slot of 37 bytes: the 36 characters of a GUID text plus a
            // terminating zero. The key "D2" leaves 35 zeros, and two entries make 74 bytes.
            e.resize(37, '\0');
            bytes += e;
        }
        // Without entries the object gets no user data record at all, not an empty one.
        if (!entries.empty())
            entry.user_data = vqhost::stored_user_data{2, 0x5757, 0x0100000D, bytes};
        return record.head;
    }

    // The live elements linked to the element.
    static std::vector<host_guid> links_of(const host_element_head& head)
    {
        std::vector<host_guid> out;
        const vqhost::element_entry* entry = vqhost::elements().find(head.guid);
        // An unknown element gives an empty list, and a link whose label was deleted is skipped
        // although it may still be stored.
        if (entry != nullptr)
            for (const host_guid& g : entry->links)
                if (const vqhost::element_entry* linked = vqhost::elements().find(g);
                    linked && !linked->deleted)
                    out.push_back(g);
        return out;
    }
    // The live labels of the current database, in index order.
    static std::vector<const vqhost::element_entry*> labels()
    {
        std::vector<const vqhost::element_entry*> out;
        for (const vqhost::element_entry* e : vqhost::elements().current().live())
            if (e->record.head.type_id == HOST_TYPE_LABEL)
                out.push_back(e);
        return out;
    }
    static const host_label_record& label_record(const vqhost::element_entry* entry)
    {
        return reinterpret_cast<const host_label_record&>(entry->record);
    }
    static std::vector<vqhost::stored_parameter> params_of(const vqhost::element_entry* entry)
    {
        host_element_memo memo{};
        EXPECT_EQ(vqhost::fill_memo(entry->memo, memo), NoError);
        std::vector<vqhost::stored_parameter> params =
            vqhost::read_parameter_handle(memo.handles[HOST_MEMO_PARAMS]);
        // The parameters are read out before this call, because the handle goes with the memo.
        vqhost::dispose_memo(memo);
        return params;
    }
    // Returns a reference into params, so the caller must keep that vector in a variable for as
    // long as the result is used.
    static const vqhost::stored_parameter& param(const std::vector<vqhost::stored_parameter>& params,
                                                 const std::string& name)
    {
        for (const vqhost::stored_parameter& p : params)
            if (p.name == name)
                return p;
        // A missing name fails the test without stopping it; the static object keeps the returned
        // reference valid.
        static const vqhost::stored_parameter none{};
        ADD_FAILURE() << "no parameter " << name;
        return none;
    }
    void select(const std::vector<host_element_head>& heads)
    {
        vqhost::elements().selection.clear();
        for (const host_element_head& h : heads)
            vqhost::elements().selection.push_back(vqhost::neig_of(h));
    }
    GSErrCode attach() { return pick_menu("Vantrel/Quillmarks", "Attach Notes"); }

    std::int32_t schedule_part = 0;
    std::int32_t label_part = 0;
};
