#pragma once
// A host session with the notes library parts loaded and a project whose notes come from a notes
// block written here, so that the real add-on and its GDL extension answer from known notes; and
// the data requests of the parts' scripts as the host makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GS/memory.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/core/host_binding.h"
#include "host/gdl_extensions.h"
#include "host/quillmark_parts.h"
#include "support/host_fixture.h"

inline note_record make_note(const std::u16string& category, const std::u16string& key,
                             const std::u16string& guid, const std::u16string& short_text = u"",
                             const std::u16string& long_text = u"", const std::u16string& ref = u"")
{
    note_record n;
    n.category = category;
    n.key = key;
    n.guid = guid;
    n.short_description = short_text.empty() ? u"about " + key : short_text;
    n.long_description = long_text;
    n.specification_ref = ref;
    return n;
}

class gdl_session : public host_session
{
  protected:
    void SetUp() override
    {
        host_session::SetUp();
        vqhost::load_quillmark_parts();
        Archi_frame::bind_host(vqhost_function_table());
    }

    // The project's notes block (the one with the empty name) holding `notes`, written by the
    // notes code itself; the add-on reads it when the project opens.
    void put_notes(const std::vector<note_record>& notes)
    {
        notes_list list(1);
        for (const note_record& n : notes)
            list.add(n);
        notes_context writer;
        writer.replace_notes(&list);
        host_module_data record{};
        writer.write_notes_block(&record);
        ASSERT_NE(record.data_handle, nullptr);
        host().set_module_data(GS::UniString(),
                               {record.data_version, record.platform,
                                std::string(*record.data_handle,
                                            static_cast<std::size_t>(BMGetHandleSize(record.data_handle)))});
        BMKillHandle(&record.data_handle);
    }

    static vqhost::gdl_answer ask(const std::string& name, const std::u16string& parameter = u"")
    {
        return vqhost::gdl_request("QUILLMARK_DATA", GS::UniString(name.c_str()),
                                   GS::UniString(parameter.data(), parameter.size()), 77);
    }
    // The values as the script reads them: numbers in decimal, strings as their UTF-8 text.
    static std::vector<std::string> values(const vqhost::gdl_answer& answer)
    {
        std::vector<std::string> out;
        for (const vqhost::gdl_value& v : answer.values)
            out.push_back(v.is_number ? std::to_string(v.number) : vqhost::to_utf8(v.text));
        return out;
    }

    static std::int32_t library_index(const char16_t* name)
    {
        const auto& parts = vqhost::model().library.parts;
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].name == name)
                return static_cast<std::int32_t>(i) + 1;
        return 0;
    }
};
