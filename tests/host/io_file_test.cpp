/*
 * Exercises the IO file, folder and file system classes against a real folder on disk that stands
 * for the virtual drives. Tests act through the IO classes and then look at the result from the
 * other side with the fixture's helpers, such as file_bytes and disk_listing, so an error in the
 * IO layer cannot hide itself. Some tests also switch global host state, such as the disk-full
 * limit or the write stop, and set it back before they write again. The order of calls inside a
 * test matters, since later steps build on the files left by earlier ones.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "IO/file.h"
#include "IO/file_system.h"
#include "IO/folder.h"
#include "IO/sandbox.h"
#include "host/api.h"
#include "support/file_sandbox.h"

namespace
{
using IoFile = file_sandbox_test;
using IoFolder = file_sandbox_test;
using IoSandbox = file_sandbox_test;

IO::Location at(const char* path)
{
    return IO::Location(path);
}

// Needs a file open for reading. It seeks to the start first, so the caller's position does not
// matter, and afterwards the position is at the end. Any failing step gives "<error>", which then
// shows up in the comparison.
std::string read_all(IO::File& file)
{
    std::uint64_t length = 0;
    if (file.GetDataLength(&length) != NoError || file.Seek(IO::File::FromStart, 0) != NoError)
        return "<error>";
    std::string bytes(length, '\0');
    return file.ReadBin(bytes.data(), static_cast<std::uint32_t>(length)) == NoError ? bytes : "<error>";
}

// user_data must point to a vector of strings. Folders get a trailing slash so that one list shows
// both name and type. Returning false at the 100th name ends the enumeration, which bounds a
// runaway listing.
bool collect(const IO::Folder&, const IO::Name& name, bool is_folder, void* user_data)
{
    auto& names = *static_cast<std::vector<std::string>*>(user_data);
    names.push_back(name.GetText().ToCStr() + std::string(is_folder ? "/" : ""));
    return names.size() < 100;
}

// The status of Enumerate is dropped, so a folder that cannot be read shows up as missing names
// and not as an error.
std::vector<std::string> entries(const char* path)
{
    std::vector<std::string> names;
    IO::Folder(at(path)).Enumerate(&collect, &names);
    return names;
}
} // namespace

TEST_F(IoSandbox, VirtualPathsLiveUnderTheRootInUtf8)
{
    // The narrow path is ANSI, where \xfc is one byte for u with an umlaut; on disk the same
    // letter takes the two bytes c3 bc.
    ASSERT_EQ(IO::fileSystem.CreateFolderTree(at("C:\\Users\\User\\AppData\\Roaming\\T\xfcr")), NoError);
    EXPECT_TRUE(on_disk("C:\\Users\\User\\AppData\\Roaming\\T\xc3\xbcr")); // the name as UTF-8 on disk

    std::string path;
    // The drive letter becomes a folder of its own below the root. The test has created neither a
    // nor b, so the translation works for paths that are not there.
    ASSERT_TRUE(vqhost::sandbox_path(at("C:\\a\\b"), &path));
    EXPECT_EQ(path, root + "/C/a/b");
    EXPECT_FALSE(vqhost::sandbox_path(at("C:\\..\\..\\etc"), &path));
}

TEST_F(IoSandbox, NothingOutsideTheRootIsReached)
{
    // A folder beside the sandbox that an escaping path would reach.
    const std::string outside = root + "-outside";
    ASSERT_EQ(::mkdir(outside.c_str(), 0777), 0);
    put_file("C:\\inside.txt", "inside");

    for (const char* escaping :
         {"C:\\..\\..\\x.txt", "C:\\a\\..\\..\\x.txt", "..\\x.txt", "\\x.txt", "/tmp/x.txt"})
    {
        // IgnoreWhenNotFound excuses a missing file only; a path that cannot be placed on a drive
        // still reports its error.
        IO::File file(at(escaping), IO::IgnoreWhenNotFound);
        EXPECT_EQ(file.GetStatus(), IO::ERR_BAD_LOCATION) << escaping;
        EXPECT_NE(file.Open(IO::File::ReadWriteMode), NoError) << escaping;
        EXPECT_EQ(IO::fileSystem.CreateFolder(at(escaping)), IO::ERR_BAD_LOCATION) << escaping;
        EXPECT_EQ(IO::fileSystem.CreateFolderTree(at(escaping)), IO::ERR_BAD_LOCATION) << escaping;
    }

    // Links inside the root are not followed, neither as the entry nor on the way to it.
    ASSERT_EQ(::symlink(outside.c_str(), disk("C:\\door").c_str()), 0);
    // The target of this link does not exist, so a create call that followed the link would make
    // the file outside the root.
    ASSERT_EQ(::symlink((outside + "/f.txt").c_str(), disk("C:\\f.txt").c_str()), 0);
    EXPECT_EQ(IO::File(at("C:\\door\\f.txt"), IO::IgnoreWhenNotFound).GetStatus(), IO::ERR_ACCESS_DENIED);
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(at("C:\\door\\sub")), IO::ERR_ACCESS_DENIED);
    IO::Folder drive(at("C:\\"));
    EXPECT_EQ(drive.CreateFile(IO::Name("f.txt")), IO::ERR_ACCESS_DENIED);
    // Even deleting the link itself is refused, which is why door is still in the disk listing
    // below.
    EXPECT_EQ(drive.Delete(IO::Name("door")), IO::ERR_ACCESS_DENIED);
    EXPECT_EQ(entries("C:\\"), std::vector<std::string>{"inside.txt"}); // links are not listed

    // Only drives that exist under the root exist.
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(at("D:\\x")), IO::ERR_NOT_FOUND);
    EXPECT_EQ(IO::File(at("D:\\x.txt")).GetStatus(), IO::ERR_NOT_FOUND);

    // Read from the disk directly, so links are included here although the IO enumeration leaves
    // them out.
    EXPECT_EQ(disk_listing("C:\\"), "door f.txt inside.txt");
    struct stat info
    {
    };
    // lstat must fail for both names: neither the create through f.txt nor the folder tree through
    // door may have left anything outside.
    EXPECT_NE(::lstat((outside + "/f.txt").c_str(), &info), 0);
    EXPECT_NE(::lstat((outside + "/sub").c_str(), &info), 0);
    ::rmdir(outside.c_str());
}

TEST_F(IoSandbox, SpecialLocationsAndTheAddOnsOwnLocation)
{
    IO::Location location;
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(16, &location), NoError);
    GS::UniString path;
    location.ToPath(&path);
    EXPECT_EQ(path.ToCStr(), "C:\\Users\\User\\AppData\\Roaming");
    EXPECT_TRUE(on_disk("C:\\Users\\User\\AppData\\Roaming"));
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(2, &location), NoError);
    location.ToPath(&path);
    EXPECT_EQ(path.ToCStr(), "C:\\Program Files\\Host");
    EXPECT_EQ(IO::fileSystem.GetSpecialLocation(3, &location), IO::ERR_BAD_PARAM);

    // Through the function table, as the add-on asks for it: the add-on file two levels below
    // the host's "Add-Ons" folder's parent, its folder present.
    const host_function_table& table = *vqhost_function_table();
    IO::Location own;
    ASSERT_EQ(table.host_get_own_location(&own), NoError);
    own.ToPath(&path);
    EXPECT_EQ(path.ToCStr(), "C:\\Program Files\\Host\\Add-Ons\\VantrelTools\\Vantrel Quillmarks.apx");
    EXPECT_TRUE(on_disk("C:\\Program Files\\Host\\Add-Ons\\VantrelTools"));
    EXPECT_EQ(table.host_get_own_location(nullptr), HOST_ERR_BADPARS);

    // An empty location counts as having none, and the table call then fails instead of handing
    // out an unusable path.
    vqhost::set_own_location(IO::Location());
    EXPECT_EQ(table.host_get_own_location(&own), HOST_ERR_GENERAL);
    vqhost::set_own_location(at("C:\\Elsewhere\\addon.apx"));
    ASSERT_EQ(table.host_get_own_location(&own), NoError);
    EXPECT_EQ(own, at("C:\\Elsewhere\\addon.apx"));
}

TEST_F(IoFile, OpenModesReadWriteAndEndOfFile)
{
    put_file("C:\\f.bin", "0123456789");
    // The constructor already looks the file up, so GetStatus can be checked before anything is
    // opened.
    IO::File file(at("C:\\f.bin"));
    ASSERT_EQ(file.GetStatus(), NoError);
    char buffer[16] = {};

    ASSERT_EQ(file.Open(IO::File::ReadMode), NoError);
    EXPECT_EQ(file.WriteBin("x", 1), IO::ERR_WRONG_MODE);
    EXPECT_EQ(file.SetDataLength(0), IO::ERR_WRONG_MODE);
    ASSERT_EQ(file.ReadBin(buffer, 4), NoError);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // Fewer bytes left than asked for: they are read, and the answer says so.
    std::uint32_t got = 0;
    // 4 of the 10 bytes are already read, so a request for 10 delivers the remaining 6 along with
    // the error. The count in got is what tells the caller how much of the buffer is valid.
    EXPECT_EQ(file.ReadBin(buffer, 10, &got), IO::ERR_END_OF_FILE);
    EXPECT_EQ(got, 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_NE(IO::ERR_END_OF_FILE & 0xFFFF, 0x100); // not to be taken for a successful read's low word

    ASSERT_EQ(file.Open(IO::File::WriteMode), NoError); // reopens; the content stays
    EXPECT_EQ(file.ReadBin(buffer, 1), IO::ERR_WRONG_MODE);
    ASSERT_EQ(file.WriteBin("ab", 2), NoError);
    // The file is still open here, so a write has to be visible on disk without waiting for Close.
    // Opening again also moved the position to the start, which is why ab replaces 01.
    EXPECT_EQ(file_bytes("C:\\f.bin"), "ab23456789");

    ASSERT_EQ(file.Open(IO::File::AppendMode), NoError);
    ASSERT_EQ(file.WriteBin("!", 1), NoError);
    EXPECT_EQ(file_bytes("C:\\f.bin"), "ab23456789!");

    ASSERT_EQ(file.Open(IO::File::ReadWriteMode), NoError);
    // The file now has 11 bytes, so 3 before the end is position 8.
    ASSERT_EQ(file.Seek(IO::File::FromEnd, -3), NoError);
    std::uint64_t position = 0;
    ASSERT_EQ(file.GetPosition(&position), NoError);
    EXPECT_EQ(position, 8u);
    // The position, 8, now lies beyond the new end; read_all seeks to the start before it reads.
    ASSERT_EQ(file.SetDataLength(4), NoError);
    EXPECT_EQ(read_all(file), "ab23");
    EXPECT_EQ(file.Seek(IO::File::FromStart, -1), IO::ERR_BAD_PARAM);

    // This mode empties the file on opening, before any write.
    ASSERT_EQ(file.Open(IO::File::WriteEmptyMode), NoError);
    EXPECT_EQ(file_bytes("C:\\f.bin"), "");
    EXPECT_EQ(file.Close(), NoError);
    EXPECT_EQ(file.Close(), IO::ERR_NOT_OPEN);
    EXPECT_EQ(file.ReadBin(buffer, 1), IO::ERR_NOT_OPEN);
    EXPECT_EQ(file.Open(static_cast<IO::File::OpenMode>(9)), IO::ERR_BAD_PARAM);
}

TEST_F(IoFile, MissingFilesFoldersAndNotFoundTreatment)
{
    put_folder("C:\\folder");
    // The written-out number pins the code itself, so changing the constant's value would not go
    // unnoticed.
    EXPECT_EQ(IO::File(at("C:\\none.txt")).GetStatus(), static_cast<GSErrCode>(0x81010100u));
    EXPECT_EQ(IO::File(at("C:\\folder")).GetStatus(), IO::ERR_WRONG_TYPE);
    // The option only silences the constructor's status. The file is still missing, so opening it
    // fails.
    IO::File ignored(at("C:\\none.txt"), IO::IgnoreWhenNotFound);
    EXPECT_EQ(ignored.GetStatus(), NoError);
    EXPECT_EQ(ignored.Open(IO::File::ReadWriteMode), IO::ERR_NOT_FOUND); // opening never creates
    EXPECT_FALSE(on_disk("C:\\none.txt"));
}

// Root may write to files whose mode forbids it, so the refusals hold for every user only if the
// library checks the protection itself and does not wait for the system to object.
TEST_F(IoFile, WriteProtectionHoldsForEveryUser)
{
    put_file("C:\\ro.txt", "keep");
    IO::File file(at("C:\\ro.txt"));
    ASSERT_EQ(file.SetWriteProtection(), NoError);
    bool is_protected = false;
    ASSERT_EQ(file.IsWriteProtected(&is_protected), NoError);
    EXPECT_TRUE(is_protected);
    // WriteEmptyMode is the critical one: it must be refused before the file is emptied, which the
    // check for "keep" confirms.
    for (auto mode :
         {IO::File::WriteMode, IO::File::WriteEmptyMode, IO::File::ReadWriteMode, IO::File::AppendMode})
        EXPECT_EQ(file.Open(mode), IO::ERR_ACCESS_DENIED) << mode;
    EXPECT_EQ(file.Open(IO::File::ReadMode), NoError);
    // On POSIX systems the right to delete belongs to the folder, not the file, so the protection
    // bit alone would not stop this.
    EXPECT_EQ(IO::Folder(at("C:\\")).Delete(IO::Name("ro.txt")), IO::ERR_ACCESS_DENIED);
    EXPECT_EQ(file_bytes("C:\\ro.txt"), "keep");

    ASSERT_EQ(file.ClearWriteProtection(), NoError);
    ASSERT_EQ(file.Open(IO::File::WriteEmptyMode), NoError);
    EXPECT_EQ(file.WriteBin("new", 3), NoError);
    EXPECT_EQ(file_bytes("C:\\ro.txt"), "new");
}

TEST_F(IoFile, TypeInformationFollowsTheFile)
{
    put_file("C:\\a.xml", "x");
    IO::File file(at("C:\\a.xml"));
    IO::FileTypeInfo info;
    ASSERT_EQ(file.GetTypeInfo(&info), NoError);
    // A file that was never given type information answers with zero and no error.
    EXPECT_EQ(info.extension_code, 0u);
    ASSERT_EQ(file.SetTypeInfo({0x00786D6Cu, 0x20584D4Cu}), NoError);

    IO::Folder drive(at("C:\\"));
    // Copied before the rename, so both ways of getting a new name start from the same typed file
    // and each must carry the information along.
    ASSERT_EQ(drive.Copy(IO::Name("a.xml"), drive, IO::Name("b.xml")), NoError);
    ASSERT_EQ(drive.Rename(IO::Name("a.xml"), IO::Name("c.xml"), false), NoError);
    for (const char* name : {"C:\\b.xml", "C:\\c.xml"})
    {
        ASSERT_EQ(IO::File(at(name)).GetTypeInfo(&info), NoError) << name;
        EXPECT_EQ(info.extension_code, 0x00786D6Cu) << name;
        EXPECT_EQ(info.type_code, 0x20584D4Cu) << name;
    }
    EXPECT_EQ(IO::File(at("C:\\a.xml")).GetTypeInfo(&info), IO::ERR_NOT_FOUND);
}

TEST_F(IoFile, AFullDiskFailsTheWrite)
{
    put_file("C:\\f.txt", "");
    IO::File file(at("C:\\f.txt"));
    ASSERT_EQ(file.Open(IO::File::WriteMode), NoError);
    // The limit allows 3 more bytes. The first write stores abc and fails, the second finds no
    // room, and after the limit is lifted h lands at position 3, giving abch. A failed write can
    // therefore leave a part behind and move the position.
    vqhost::set_disk_full_after(3);
    EXPECT_EQ(file.WriteBin("abcdef", 6), IO::ERR_DISK);
    EXPECT_EQ(file.WriteBin("g", 1), IO::ERR_DISK);
    vqhost::set_disk_full_after(-1);
    EXPECT_EQ(file.WriteBin("h", 1), NoError);
    file.Close();
    EXPECT_EQ(file_bytes("C:\\f.txt"), "abch");
}

// Benchmarks report the flush apart: only a file open for writing is flushed on close.
TEST_F(IoFile, ClosingAWrittenFileCountsItsFlush)
{
    put_file("C:\\f.txt", "abc");
    IO::File reader(at("C:\\f.txt"));
    ASSERT_EQ(reader.Open(IO::File::ReadMode), NoError);
    double before = vqhost::flush_seconds();
    ASSERT_EQ(reader.Close(), NoError);
    // Exact comparison is fine for these doubles, because closing a reader must add nothing at
    // all.
    EXPECT_EQ(vqhost::flush_seconds(), before);

    IO::File writer(at("C:\\f.txt"));
    ASSERT_EQ(writer.Open(IO::File::WriteMode), NoError);
    ASSERT_EQ(writer.WriteBin("d", 1), NoError);
    // Taken again after the write, so only the time spent in Close can raise the counter.
    before = vqhost::flush_seconds();
    ASSERT_EQ(writer.Close(), NoError);
    EXPECT_GT(vqhost::flush_seconds(), before);
}

TEST_F(IoFolder, EnumerationIsSortedAndTyped)
{
    put_file("C:\\d\\b.txt", "");
    put_file("C:\\d\\B.txt", "");
    put_folder("C:\\d\\a");
    put_file("C:\\d\\T\xc3\xbcr.txt", "");
    put_file("C:\\d\\bad\xff.txt", ""); // not UTF-8: the host cannot name it
    // Names sort by character code and not by type: capitals come before small letters, and the
    // folder a stands between files. b.txt and B.txt are two entries, so the disk below must tell
    // case apart.
    EXPECT_EQ(entries("C:\\d"), (std::vector<std::string>{"B.txt", "T\xfcr.txt", "a/", "b.txt"}));

    std::vector<std::string> first;
    auto stop_at_first = [](const IO::Folder&, const IO::Name& name, bool, void* user_data)
    {
        static_cast<std::vector<std::string>*>(user_data)->push_back(name.GetText().ToCStr());
        return false;
    };
    // Stopping early from the callback is a normal end, not an error.
    ASSERT_EQ(IO::Folder(at("C:\\d")).Enumerate(stop_at_first, &first), NoError);
    EXPECT_EQ(first, std::vector<std::string>{"B.txt"});

    IO::Folder folder(at("C:\\d"));
    IO::Folder::EntryType type{};
    ASSERT_EQ(folder.GetEntryType(IO::Name("a"), &type), NoError);
    EXPECT_EQ(type, IO::Folder::FolderEntry);
    ASSERT_EQ(folder.GetEntryType(IO::Name("b.txt"), &type), NoError);
    EXPECT_EQ(type, IO::Folder::FileEntry);
    EXPECT_EQ(folder.GetEntryType(IO::Name("c.txt"), &type), IO::ERR_NOT_FOUND);

    EXPECT_EQ(IO::Folder(at("C:\\none")).GetStatus(), IO::ERR_NOT_FOUND);
    EXPECT_EQ(IO::Folder(at("C:\\d\\b.txt")).GetStatus(), IO::ERR_WRONG_TYPE);
    EXPECT_EQ(IO::Folder(at("C:\\none")).Enumerate(&collect, &first), IO::ERR_NOT_FOUND);
}

TEST_F(IoFolder, CreateDeleteCopyAndRename)
{
    IO::Folder drive(at("C:\\"));
    ASSERT_EQ(drive.CreateFolder(IO::Name("sub")), NoError);
    EXPECT_EQ(drive.CreateFolder(IO::Name("sub")), static_cast<GSErrCode>(0x81010206u));
    EXPECT_EQ(IO::fileSystem.CreateFolder(at("C:\\sub")), IO::ERR_EXISTS);
    // CreateFolder makes one level and needs the parent; CreateFolderTree makes the missing levels
    // and also succeeds when the whole path is already there.
    EXPECT_EQ(IO::fileSystem.CreateFolder(at("C:\\x\\y")), IO::ERR_NOT_FOUND); // parent missing
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(at("C:\\x\\y")), NoError);
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(at("C:\\x\\y")), NoError);

    IO::Folder sub(at("C:\\sub"));
    ASSERT_EQ(sub.CreateFile(IO::Name("f.txt")), NoError);
    EXPECT_EQ(sub.CreateFile(IO::Name("f.txt")), IO::ERR_EXISTS);
    EXPECT_EQ(file_bytes("C:\\sub\\f.txt"), "");
    // A file in the middle of the path cannot become a folder, and the tree call reports that
    // rather than replacing it.
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(at("C:\\sub\\f.txt\\z")), IO::ERR_WRONG_TYPE);
    EXPECT_EQ(drive.Delete(IO::Name("sub")), IO::ERR_NOT_EMPTY);

    // The two files get different contents so that the later checks can tell which one survived a
    // copy or rename.
    put_file("C:\\sub\\f.txt", "one");
    put_file("C:\\sub\\g.txt", "two");
    // Copy never overwrites; a folder is not copied.
    EXPECT_EQ(sub.Copy(IO::Name("f.txt"), sub, IO::Name("g.txt")), IO::ERR_EXISTS);
    EXPECT_EQ(drive.Copy(IO::Name("sub"), sub, IO::Name("s2")), IO::ERR_WRONG_TYPE);
    IO::Folder x(at("C:\\x"));
    ASSERT_EQ(sub.Copy(IO::Name("f.txt"), x, IO::Name("h.txt")), NoError);
    EXPECT_EQ(file_bytes("C:\\x\\h.txt"), "one");

    // Rename: without replacing, a taken name is refused; with it, the file takes the place whole.
    EXPECT_EQ(sub.Rename(IO::Name("f.txt"), IO::Name("g.txt"), false), IO::ERR_EXISTS);
    EXPECT_EQ(file_bytes("C:\\sub\\g.txt"), "two");
    ASSERT_EQ(sub.Rename(IO::Name("f.txt"), IO::Name("g.txt"), true), NoError);
    EXPECT_EQ(disk_listing("C:\\sub"), "g.txt");
    EXPECT_EQ(file_bytes("C:\\sub\\g.txt"), "one");
    // Never over a folder or a write-protected file.
    put_file("C:\\sub\\k.txt", "k");
    put_folder("C:\\sub\\dir");
    EXPECT_EQ(sub.Rename(IO::Name("k.txt"), IO::Name("dir"), true), IO::ERR_WRONG_TYPE);
    ASSERT_EQ(IO::File(at("C:\\sub\\g.txt")).SetWriteProtection(), NoError);
    // A plain system rename would replace the protected file, since only the folder's rights count
    // there, so the target's protection has to be checked first.
    EXPECT_EQ(sub.Rename(IO::Name("k.txt"), IO::Name("g.txt"), true), IO::ERR_ACCESS_DENIED);
    EXPECT_EQ(file_bytes("C:\\sub\\g.txt"), "one");

    ASSERT_EQ(sub.Delete(IO::Name("k.txt")), NoError);
    ASSERT_EQ(sub.Delete(IO::Name("dir")), NoError);
    EXPECT_EQ(sub.Delete(IO::Name("dir")), IO::ERR_NOT_FOUND);
    EXPECT_EQ(disk_listing("C:\\sub"), "g.txt");
}

TEST_F(IoFolder, AFailedCopyLeavesNothingBehind)
{
    put_file("C:\\src.txt", "0123456789");
    IO::Folder drive(at("C:\\"));
    // The source has 10 bytes and only 4 fit, so the copy fails midway, and the started dst.txt
    // must be removed again.
    vqhost::set_disk_full_after(4);
    EXPECT_EQ(drive.Copy(IO::Name("src.txt"), drive, IO::Name("dst.txt")), IO::ERR_DISK);
    vqhost::set_disk_full_after(-1);
    EXPECT_EQ(disk_listing("C:\\"), "src.txt");
}

// A stopped run writes nothing more: whatever a writer has not finished fails, and its cleaning up
// (closing, deleting, renaming) still works, so it can drop what it began.
TEST_F(IoFolder, AStoppedFileLibraryWritesNothingButLetsWritersCleanUp)
{
    put_file("C:\\old.xml", "old");
    IO::Folder drive(at("C:\\"));
    // Created and opened before the stop, so the test has a writer caught halfway through its
    // work.
    ASSERT_EQ(drive.CreateFile(IO::Name("begun.tmp")), NoError);
    IO::File begun(at("C:\\begun.tmp"));
    ASSERT_EQ(begun.Open(IO::File::WriteMode), NoError);
    vqhost::set_file_writes_stopped(true);
    EXPECT_EQ(begun.WriteBin("new", 3), IO::ERR_DISK);
    EXPECT_EQ(begun.SetDataLength(1), IO::ERR_DISK);
    EXPECT_EQ(begun.Close(), NoError);
    EXPECT_EQ(drive.CreateFile(IO::Name("other.tmp")), IO::ERR_DISK);
    EXPECT_EQ(drive.CreateFolder(IO::Name("sub")), IO::ERR_DISK);
    EXPECT_EQ(drive.Copy(IO::Name("old.xml"), drive, IO::Name("copy.xml")), IO::ERR_DISK);
    IO::File old(at("C:\\old.xml"));
    EXPECT_EQ(old.Open(IO::File::WriteEmptyMode), IO::ERR_DISK) << "emptying is a write";
    // The refusal has to come before the file is emptied, or the old content would be lost.
    EXPECT_EQ(file_bytes("C:\\old.xml"), "old");
    // Deleting frees what the stopped writer began, so it stays possible while creating, copying
    // and writing fail.
    EXPECT_EQ(drive.Delete(IO::Name("begun.tmp"), 0, IO::AccessDeniedFailSilently), NoError);
    EXPECT_EQ(disk_listing("C:\\"), "old.xml");
    vqhost::set_file_writes_stopped(false);
    EXPECT_EQ(drive.CreateFile(IO::Name("later.xml")), NoError);
}
