// The stand-in's file dialogs and file-type manager: what they record, how scripted answers are
// consumed, which files an open dialog lists, and which types recognise a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "DG/file_dialog.h"
#include "FTM/file_type_manager.h"
#include "FTM/ftm_control.h"
#include "IO/file.h"
#include "IO/folder.h"
#include "support/file_sandbox.h"

namespace
{
// Packs four characters into one number with the first in the highest byte, so "TEXT" gives
// 0x54455854. The array of five takes four characters and the terminator, and a literal of another
// length does not compile. Each character goes through an unsigned byte first, since a negative
// one would set the bits of its neighbours.
constexpr std::uint32_t code(const char (&text)[5])
{
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16) |
           (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

// Recognises files that start with "NOTES".
bool starts_with_notes(GS::IChannel& channel, std::intptr_t)
{
    char bytes[5] = {};
    std::int32_t count = 0;
    // A short file can be read without an error, so the count is checked as well before the bytes
    // are compared.
    return channel.ReadBin(bytes, 5, &count) == NoError && count == 5 && std::memcmp(bytes, "NOTES", 5) == 0;
}

// Reads the whole file through the channel, in small steps, to see the channel's end-of-data rule.
std::string read_all_bytes;
bool reads_everything(GS::IChannel& channel, std::intptr_t)
{
    read_all_bytes.clear();
    char buffer[3];
    for (;;)
    {
        std::int32_t count = -1;
        if (channel.ReadBin(buffer, 3, &count) != NoError)
            return false;
        read_all_bytes.append(buffer, static_cast<std::size_t>(count));
        // A read of fewer than three bytes marks the end: seven bytes arrive as 3, 3 and 1. With
        // six bytes it would take a third read of 0 bytes, which must still succeed.
        if (count < 3)
            return true;
    }
}

// Adds empty dialog and file-type records to the file sandbox. The sandbox is set up first and
// taken down last, so it is there while the host is reset.
class file_dialog_test : public file_sandbox_test
{
  protected:
    void SetUp() override
    {
        file_sandbox_test::SetUp();
        vqhost::dg_reset();
        vqhost::ftm_reset();
    }
    void TearDown() override
    {
        vqhost::dg_reset();
        vqhost::ftm_reset();
        file_sandbox_test::TearDown();
    }

    // Registers a type with the manager name and group that the other calls use too. Repeated
    // names answer the same group, so the types of one test share it. The manager object ends with
    // the call, while the types stay registered under their ids.
    FTM::TypeID register_type(const char* description, const char* extension,
                              FTM::Recogniser recogniser = nullptr)
    {
        FTM::FileTypeManager manager("Tests");
        const FTM::GroupID group = manager.AddGroup("Test Files", FTM::RootGroup);
        return manager.AddType(
            FTM::FileType(description, extension, code("TSTC"), code("TEXT"), 1, recogniser), group);
    }
};

TEST_F(file_dialog_test, manager_records_groups_and_types_and_answers_the_same_ids_for_repeats)
{
    FTM::GroupID group = FTM::InvalidID, again = FTM::InvalidID, nested = FTM::InvalidID;
    FTM::TypeID type = FTM::InvalidID, same = FTM::InvalidID, other_code = FTM::InvalidID;
    {
        // This manager lives in a block of its own, so the checks after it show that groups and
        // types outlast the object that added them.
        FTM::FileTypeManager manager("Quills");
        group = manager.AddGroup("Note Files", FTM::RootGroup, "more");
        nested = manager.AddGroup("Inner", group);
        const FTM::FileType file_type("Notes File", "xml", code("CRTR"), code("QXML"), 3, &starts_with_notes,
                                      nullptr, true);
        type = manager.AddType(file_type, group);
        same = manager.AddType(file_type, group);
        // Differs from the first type in the type code alone, which is enough to make it a type of
        // its own.
        other_code = manager.AddType(FTM::FileType("Notes File", "xml", code("CRTR"), code("TEXT"), 3,
                                                   &starts_with_notes, nullptr, true),
                                     group);
    }
    // A manager of the same name, made later, finds the group that is already there.
    FTM::FileTypeManager later("Quills");
    // Repeats the name without the further text. The record checked below still holds "more", so
    // asking again does not overwrite it.
    again = later.AddGroup("Note Files", FTM::RootGroup);
    EXPECT_EQ(again, group);
    // Group names belong to a manager's name, so the same group name under "Others" gets another
    // id.
    EXPECT_NE(FTM::FileTypeManager("Others").AddGroup("Note Files", FTM::RootGroup), group);

    EXPECT_GT(group, FTM::RootGroup);
    EXPECT_EQ(same, type);
    EXPECT_NE(other_code, type); // another type code is another type

    // Makes sure that the entries 0 and 1 read below exist.
    ASSERT_GE(vqhost::ftm_groups().size(), 2u);
    const vqhost::ftm_group_record& g = vqhost::ftm_groups()[0];
    EXPECT_EQ(g.manager, "Quills");
    EXPECT_EQ(g.name, "Note Files");
    EXPECT_EQ(g.parent, FTM::RootGroup);
    EXPECT_EQ(g.further_text, "more");
    EXPECT_EQ(vqhost::ftm_groups()[1].parent, group);
    EXPECT_NE(nested, group);

    // Three calls to AddType left two records, because the repeated type was not stored again.
    ASSERT_EQ(vqhost::ftm_types().size(), 2u);
    const vqhost::ftm_type_record* t = vqhost::ftm_find_type(type);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->manager, "Quills");
    EXPECT_EQ(t->group, group);
    EXPECT_EQ(t->type.GetDescription(), "Notes File");
    EXPECT_EQ(t->type.GetExtension(), "xml");
    EXPECT_EQ(t->type.GetCreatorCode(), code("CRTR"));
    EXPECT_EQ(t->type.GetTypeCode(), code("QXML"));
    EXPECT_EQ(t->type.GetIcon(), 3);
    EXPECT_EQ(t->type.GetRecogniser(), &starts_with_notes);
    EXPECT_TRUE(t->type.GetFlag());
    EXPECT_EQ(vqhost::ftm_find_type(12345), nullptr);
}

TEST_F(file_dialog_test, manager_refuses_unknown_groups)
{
    FTM::FileTypeManager manager("Quills");
    // Group 999 was never added. Both calls answer InvalidID and leave no record behind.
    EXPECT_EQ(manager.AddGroup("Orphan", 999), FTM::InvalidID);
    EXPECT_EQ(manager.AddType(FTM::FileType("T", "t", 0, 0, 0), 999), FTM::InvalidID);
    EXPECT_TRUE(vqhost::ftm_groups().empty());
    EXPECT_TRUE(vqhost::ftm_types().empty());
}

TEST_F(file_dialog_test, types_recognise_files_by_recogniser_or_else_by_extension)
{
    put_file("C:\\Data\\notes.XML", "NOTES and more");
    put_file("C:\\Data\\other.xml", "<root/>");
    put_file("C:\\Data\\notes.txt", "NOTES in a text file");
    // The two types share an extension, so the results show whether the content or the name
    // decided.
    const FTM::TypeID by_content = register_type("Notes", "xml", &starts_with_notes);
    const FTM::TypeID by_extension = register_type("Any XML", "xml");

    const auto types = [](const char* path) { return vqhost::ftm_recognising_types(IO::Location(path)); };
    // The extension matches whatever its case, "XML" for "xml", and the ids come in the order of
    // registration.
    EXPECT_EQ(types("C:\\Data\\notes.XML"), (std::vector<FTM::TypeID>{by_content, by_extension}));
    EXPECT_EQ(types("C:\\Data\\other.xml"), (std::vector<FTM::TypeID>{by_extension}));
    // A recogniser decides alone: the extension does not matter to it.
    EXPECT_EQ(types("C:\\Data\\notes.txt"), (std::vector<FTM::TypeID>{by_content}));
    // The extension would fit, but a file that does not exist is recognised by no type.
    EXPECT_TRUE(types("C:\\Data\\missing.xml").empty());
    EXPECT_TRUE(vqhost::ftm_type_recognises(by_content, IO::Location("C:\\Data\\notes.txt")));
    EXPECT_FALSE(vqhost::ftm_type_recognises(by_content, IO::Location("C:\\Data\\other.xml")));
    EXPECT_FALSE(vqhost::ftm_type_recognises(9999, IO::Location("C:\\Data\\other.xml")));
}

TEST_F(file_dialog_test, recogniser_channel_reports_the_end_of_a_file_as_a_short_read)
{
    put_file("C:\\Data\\seven.bin", "1234567");
    // The recogniser reads in steps of three, so these seven bytes end with a read of one.
    const FTM::TypeID type = register_type("All", "bin", &reads_everything);
    EXPECT_TRUE(vqhost::ftm_type_recognises(type, IO::Location("C:\\Data\\seven.bin")));
    EXPECT_EQ(read_all_bytes, "1234567");
}

TEST_F(file_dialog_test, save_dialog_answers_the_scripted_path_and_logs_its_filters)
{
    const FTM::TypeID type = register_type("Notes File", "xml");
    DG::FileDialog dialog(DG::FileDialog::Save);
    dialog.SetTitle(GS::UniString("Save the notes"));
    EXPECT_TRUE(dialog.AddFilter(type, 0));
    // An id that no type has is refused, and the refusal is logged as an error. It also stays out
    // of the recorded filters, so their count below is 1.
    EXPECT_FALSE(dialog.AddFilter(4711, 0));

    // The test creates neither this folder nor this file: a save dialog accepts a target that does
    // not exist yet.
    vqhost::dg_push_file_dialog_answer("C:\\Out\\notes.xml");
    ASSERT_TRUE(dialog.Invoke());
    ASSERT_EQ(dialog.GetSelectionCount(), 1u);
    EXPECT_EQ(dialog.GetSelectedFile(0), IO::Location("C:\\Out\\notes.xml"));
    // An index past the selection answers an empty location.
    EXPECT_TRUE(dialog.GetSelectedFile(1).IsEmpty());

    ASSERT_EQ(vqhost::dg_file_dialog_log().size(), 1u);
    const vqhost::dg_file_dialog_record& r = vqhost::dg_file_dialog_log()[0];
    EXPECT_EQ(r.type, DG::FileDialog::Save);
    EXPECT_EQ(r.title, "Save the notes");
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].type_id, type);
    EXPECT_EQ(r.filters[0].description, "Notes File");
    EXPECT_EQ(r.filters[0].extension, "xml");
    EXPECT_EQ(r.filters[0].extension_option, 0);
    EXPECT_FALSE(r.cancelled);
    EXPECT_TRUE(r.scripted);
    EXPECT_EQ(r.chosen, "C:\\Out\\notes.xml");
    EXPECT_TRUE(r.listed.empty()); // a save dialog lists nothing
    // The unknown filter was a script error; nothing else was.
    EXPECT_EQ(vqhost::dg_errors().size(), 1u);
}

TEST_F(file_dialog_test, cancel_missing_answer_and_bad_path_all_end_without_a_choice)
{
    // Each case ends without a file. The last member tells whether that is an error of the script:
    // a scripted cancel is none, while a missing answer and an unusable path are.
    struct
    {
        const char* name;
        int answer; // 0 cancel, 1 no answer, 2 a path that names no file
        bool script_error;
    } cases[] = {{"cancel", 0, false}, {"no answer", 1, true}, {"bad path", 2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Empties the logs, so that each case finds one dialog record and just its own errors.
        vqhost::dg_reset();
        // The case without an answer queues nothing at all.
        if (c.answer == 0)
            vqhost::dg_push_file_dialog_cancel();
        else if (c.answer == 2)
            vqhost::dg_push_file_dialog_answer("relative\\notes.xml");
        DG::FileDialog dialog(DG::FileDialog::OpenFile);
        EXPECT_FALSE(dialog.Invoke());
        EXPECT_EQ(dialog.GetSelectionCount(), 0u);
        ASSERT_EQ(vqhost::dg_file_dialog_log().size(), 1u);
        EXPECT_TRUE(vqhost::dg_file_dialog_log()[0].cancelled);
        EXPECT_TRUE(vqhost::dg_file_dialog_log()[0].chosen.empty());
        EXPECT_EQ(vqhost::dg_errors().empty(), !c.script_error);
    }
}

// A scripted path the dialog cannot offer is a script error that says why.
TEST_F(file_dialog_test, a_path_that_names_no_file_is_refused_with_the_reason)
{
    // Pairs a scripted path with the reason that the error must give. The reason for the invalid
    // name has no closing bracket because more text follows it, and the check looks for a part of
    // the message.
    const struct
    {
        const char* path;
        const char* reason;
    } cases[] = {
        {"C:\\..\\notes.xml", "(its \"..\" climbs above the drive)"},
        {"relative\\notes.xml", "(it does not start with a drive, such as C:\\)"},
        {"C:\\a|b.xml", "(\"a|b.xml\" is no valid name"},
        {"C:\\", "(it is a drive's root)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        vqhost::dg_reset();
        vqhost::dg_push_file_dialog_answer(c.path);
        // A save dialog is enough here, since the path itself is refused and no folder has to be
        // listed.
        DG::FileDialog dialog(DG::FileDialog::Save);
        EXPECT_FALSE(dialog.Invoke());
        ASSERT_EQ(vqhost::dg_errors().size(), 1u);
        // For the first case the text looked for is "C:\..\notes.xml" in quotes, then "names no
        // file" and the reason in brackets.
        EXPECT_NE(vqhost::dg_errors()[0].find(std::string("\"") + c.path + "\" names no file " + c.reason),
                  std::string::npos)
            << vqhost::dg_errors()[0];
    }
}

TEST_F(file_dialog_test, answers_are_consumed_in_order_and_reset_forgets_them)
{
    vqhost::dg_push_file_dialog_answer("C:\\a.xml");
    vqhost::dg_push_file_dialog_cancel();
    vqhost::dg_push_file_dialog_answer("C:\\b.xml");
    DG::FileDialog dialog(DG::FileDialog::Save);
    EXPECT_TRUE(dialog.Invoke());
    EXPECT_EQ(dialog.GetSelectedFile(0), IO::Location("C:\\a.xml"));
    EXPECT_FALSE(dialog.Invoke());
    EXPECT_EQ(dialog.GetSelectionCount(), 0u); // a cancel drops the former choice
    vqhost::dg_reset();
    // The path left in the queue would have made this succeed, so the failure shows that the reset
    // emptied the queue.
    EXPECT_FALSE(dialog.Invoke()); // C:\b.xml was forgotten
    // The reset dropped the records of the first two runs too, and the one left belongs to the run
    // after it.
    EXPECT_EQ(vqhost::dg_file_dialog_log().size(), 1u);
}

// Leaves out the files whose name holds "hide" and lists those whose name holds "show", whatever
// the filter said; remembers what it was asked.
class naming_observer : public DG::FileDialogObserver
{
  public:
    // On entry include holds what the filters decided, and it is noted as + or - before the name
    // rules change it. "show" is tested last, so a name that holds both words is listed.
    void IncludeFile(const DG::FileDialogIncludeFileEvent& event, bool* include) override
    {
        IO::Name name;
        event.GetFileLocation().GetLastLocalName(&name);
        const std::string text = name.GetText().ToCStr();
        asked.push_back(text + (*include ? "+" : "-"));
        // Kept to check that the event names the dialog that was invoked.
        source = &event.GetSource();
        if (text.find("hide") != std::string::npos)
            *include = false;
        if (text.find("show") != std::string::npos)
            *include = true;
    }
    std::vector<std::string> asked;
    const DG::FileDialog* source = nullptr;
};

TEST_F(file_dialog_test, open_dialog_lists_the_folder_through_filters_and_observers)
{
    put_file("C:\\Data\\a.xml", "x");
    put_file("C:\\Data\\b_hide.XML", "x");
    put_file("C:\\Data\\c.txt", "x");
    put_file("C:\\Data\\d_show.txt", "x");
    // A folder whose name would pass the filter, to show that the dialog lists files alone.
    put_folder("C:\\Data\\sub.xml");
    const FTM::TypeID type = register_type("XML", "xml");

    naming_observer observer;
    DG::FileDialog dialog(DG::FileDialog::OpenFile);
    dialog.AddFilter(type, 0);
    dialog.Attach(observer);
    dialog.Attach(observer); // attached once only
    // The test names the folder to the dialog nowhere else, so the listing comes from the folder
    // of the scripted file.
    vqhost::dg_push_file_dialog_answer("C:\\Data\\a.xml");
    ASSERT_TRUE(dialog.Invoke());

    // Files that the filter rejects are put to the observer as well, marked -, so it can bring
    // them back. One entry for each file shows that the second Attach had no effect.
    EXPECT_EQ(observer.asked, (std::vector<std::string>{"a.xml+", "b_hide.XML+", "c.txt-", "d_show.txt-"}));
    EXPECT_EQ(observer.source, &dialog);
    // "b_hide.XML" passed the filter and was taken out, and "d_show.txt" failed it and was put in.
    EXPECT_EQ(vqhost::dg_file_dialog_log()[0].listed, (std::vector<std::string>{"a.xml", "d_show.txt"}));

    // Without filters every file is proposed as listed; a detached observer is not asked.
    DG::FileDialog unfiltered(DG::FileDialog::OpenFile);
    unfiltered.Attach(observer);
    unfiltered.Detach(observer);
    vqhost::dg_push_file_dialog_answer("C:\\Data\\c.txt");
    ASSERT_TRUE(unfiltered.Invoke());
    EXPECT_EQ(vqhost::dg_file_dialog_log()[1].listed,
              (std::vector<std::string>{"a.xml", "b_hide.XML", "c.txt", "d_show.txt"}));
    // Still the four questions of the first dialog, so the detached observer was not asked by the
    // second.
    EXPECT_EQ(observer.asked.size(), 4u);
}

TEST_F(file_dialog_test, the_scripted_path_is_utf8_in_the_open_and_the_save_dialog)
{
    // Session scripts and these sources are UTF-8.
    put_file("C:\\Daten\\Notizen ä.xml", "NOTES");
    const FTM::TypeID type = register_type("XML", "xml");

    DG::FileDialog open(DG::FileDialog::OpenFile);
    open.AddFilter(type, 0);
    vqhost::dg_push_file_dialog_answer("C:\\Daten\\Notizen ä.xml");
    ASSERT_TRUE(open.Invoke());
    GS::UniString path;
    // The comparison in UTF-16 shows that ä arrived as one character. Its two UTF-8 bytes read as
    // ANSI would have given two.
    ASSERT_EQ(open.GetSelectedFile(0).ToPath(&path), NoError);
    EXPECT_EQ(path.ToU16(), u"C:\\Daten\\Notizen ä.xml");
    IO::File chosen(open.GetSelectedFile(0));
    ASSERT_EQ(chosen.Open(IO::File::ReadMode), NoError) << "the file the script names is the one opened";
    EXPECT_EQ(vqhost::dg_file_dialog_log()[0].chosen, "C:\\Daten\\Notizen \xE4.xml"); // ANSI
    // The log holds ANSI text, where ä is the single byte E4, although the script was UTF-8.
    EXPECT_EQ(vqhost::dg_file_dialog_log()[0].listed, std::vector<std::string>{"Notizen \xE4.xml"});

    DG::FileDialog save(DG::FileDialog::Save);
    save.AddFilter(type, 0);
    vqhost::dg_push_file_dialog_answer("C:\\Daten\\Übersicht ö.xml");
    ASSERT_TRUE(save.Invoke());
    IO::Location target = save.GetSelectedFile(0);
    IO::Name name;
    // The name has to be taken before the next call cuts it off the location, which then names the
    // folder alone.
    ASSERT_EQ(target.GetLastLocalName(&name), NoError);
    EXPECT_EQ(name.GetText().ToU16(), u"Übersicht ö.xml");
    ASSERT_EQ(target.DeleteLastLocalName(), NoError);
    // The save dialog only chose a name. Creating the file here lets the listing below show how
    // that name reaches the disk.
    ASSERT_EQ(IO::Folder(target).CreateFile(name), NoError);
    EXPECT_EQ(disk_listing("C:\\Daten"), "Notizen ä.xml Übersicht ö.xml") << "no name read as ANSI text";
    EXPECT_TRUE(vqhost::dg_errors().empty());
}
} // namespace
