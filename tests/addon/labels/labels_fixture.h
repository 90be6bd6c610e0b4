/*
 * Sets up an empty host model for each test and turns plain notes into placed label elements.
 * Notes made with label_note go to place_label_showing, which writes them into the part's
 * parameter arrays, evaluates the label on them, packs the result with parameters_memo and places
 * the element. Setup and teardown share the count of live handles, so a test fails if it leaves a
 * handle open. A derived fixture that overrides either step has to call the one here as well.
 */
#pragma once
// A stand-in project (and a sandbox for the host's disks) with the notes library parts loaded and the
// add-on's framework bound to the host, and notes labels placed as the label's script leaves them after
// drawing: the notes they show kept in their all_ arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "GS/memory.h"
#include "addon/addon_resources.h"
#include "addon/notes/note_record.h"
#include "framework/app/addon_application.h"
#include "framework/core/host_binding.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/project.h"
#include "host/quillmark_parts.h"
#include "support/file_sandbox.h"

inline note_record label_note(const std::u16string& category, const std::u16string& key,
                              const std::u16string& short_text = u"", const std::u16string& ref = u"",
                              const std::u16string& guid = u"", const std::u16string& long_text = u"")
{
    note_record n;
    n.category = category;
    n.key = key;
    // An empty short text becomes "about " and the key, so "W1" gives "about W1". A note with an
    // empty short description cannot be made through this function.
    n.short_description = short_text.empty() ? u"about " + key : short_text;
    n.specification_ref = ref;
    n.guid = guid;
    n.long_description = long_text;
    return n;
}

// A memo holding only these parameters, as the host keeps it.
inline vqhost::stored_memo parameters_memo(const std::vector<vqhost::stored_parameter>& params)
{
    // The handle exists only within this function. The memo is stored first and disposed of
    // afterwards, and what is returned is the stored form, so a caller has nothing to free.
    host_element_memo memo{};
    memo.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
    vqhost::stored_memo stored = vqhost::store_memo(memo);
    vqhost::dispose_memo(memo);
    return stored;
}

// Where a label stands: the start of its pointer, its layer and story.
struct placement
{
    // Has to be spelled out, because the constructor below suppresses the implicit one and
    // place_label_showing uses it for its default argument.
    placement() = default;
    placement(double x, double y, std::int16_t layer = 1, std::int16_t story = 0)
        : x(x), y(y), layer(layer), story(story)
    {
    }
    double x = 0, y = 0;
    std::int16_t layer = 1;
    std::int16_t story = 0;
};

class labels_test : public file_sandbox_test
{
  protected:
    void SetUp() override
    {
        file_sandbox_test::SetUp();
        // The reset comes before the project flags and the library parts are set, since all of
        // these live in the model.
        vqhost::model().reset();
        vqhost::dg_reset();
        vqhost::model().project.open = true;
        vqhost::model().project.untitled = false;
        vqhost::load_quillmark_parts();
        Archi_frame::bind_host(vqhost_function_table());
        // The application object outlives a single test, so a project left from an earlier one is
        // dropped before the new model is used.
        Archi_frame::the_application().drop_project();
        // Counted last, so handles opened by the setup itself are not taken for leaks of the test.
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        // The project goes before the count, so that handles it still holds are not reported as
        // leaks.
        Archi_frame::the_application().drop_project();
        // EXPECT lets the resets below run even after a leak, which keeps the next test from
        // starting on old state.
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "handles leaked";
        vqhost::model().reset();
        vqhost::dg_reset();
        file_sandbox_test::TearDown();
    }

    // Library indexes count from 1: the first part gives 1, and 0 means that no part has this
    // name.
    static std::int32_t part_index(const char16_t* name)
    {
        const auto& parts = vqhost::model().library.parts;
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].name == name)
                return static_cast<std::int32_t>(i) + 1;
        return 0;
    }

    // A notes label in the current database showing `notes` (its all_ arrays as its script keeps
    // them), its pointer starting at (x, y).
    static host_element_head place_label_showing(const std::vector<note_record>& notes,
                                                 placement at = placement())
    {
        std::vector<vqhost::stored_parameter> params = vqhost::quillmark_label_part().parameters;
        const auto rows = static_cast<std::int32_t>(notes.size());
        // The first pass gives each array its size for the number of notes, the second fills in
        // the texts. All switches are on, so every note given is shown.
        for (vqhost::stored_parameter& p : params)
        {
            if (p.name == "Keys" || p.name == "Guids")
                p = vqhost::stored_parameter::text_array(p.name, rows, 1, {});
            else if (p.name == "Descriptions")
                p = vqhost::stored_parameter::text_array(p.name, rows, 7, {});
            else if (p.name == "key_on")
                p = vqhost::stored_parameter::number_array(p.name, HOST_PARAM_TYPE_BOOLEAN, rows, 1,
                                                           std::vector<double>(notes.size(), 1.0));
            else
                continue;
            // The text arrays were made without strings, and the next pass writes by index. Two
            // notes give 2 keys and 2 * 7 = 14 description cells.
            p.strings.resize(static_cast<std::size_t>(p.dim1 * p.dim2));
        }
        for (vqhost::stored_parameter& p : params)
            for (std::size_t r = 0; r < notes.size(); ++r)
            {
                const note_record& n = notes[r];
                if (p.name == "Keys")
                    p.strings[r] = n.key;
                else if (p.name == "Guids")
                    p.strings[r] = n.guid;
                else if (p.name == "Descriptions")
                {
                    // Only the first 250 characters of the long text are stored and the other
                    // three pieces stay empty, so a longer text does not come back whole from a
                    // label placed here.
                    const std::u16string cells[7] = {
                        n.short_description,
                        n.long_description.substr(0, std::min<std::size_t>(250, n.long_description.size())),
                        u"",
                        u"",
                        u"",
                        n.specification_ref,
                        n.category};
                    // The cells lie row after row: the category of the second note is at 1 * 7 + 6
                    // = 13.
                    for (std::size_t c = 0; c < 7; ++c)
                        p.strings[r * 7 + c] = cells[c];
                }
            }
        // Runs once the arrays are complete and before they are packed, because the label's all_
        // arrays are derived from them and have to be part of the memo.
        vqhost::evaluate_quillmark_label(params);
        const vqhost::stored_memo stored = parameters_memo(params);
        host_element record{};
        auto& l = reinterpret_cast<host_label_record&>(record);
        l.head.type_id = HOST_TYPE_LABEL;
        l.head.has_memo = 1;
        l.head.layer = at.layer;
        l.head.story = at.story;
        l.kind = HOST_LABEL_SYMBOL;
        l.library_index = part_index(vqhost::quillmark_label_name);
        l.pointer_begin[0] = at.x;
        l.pointer_begin[1] = at.y;
        vqhost::elements().place(record, stored);
        // A copy of the head taken after placing, so it carries what the store wrote into the
        // record.
        return record.head;
    }

    own_addon_resources resources; // the alerts show the add-on's own texts
    std::int64_t handles_before = 0;
};
