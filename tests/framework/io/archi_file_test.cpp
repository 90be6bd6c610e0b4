/*
 * Exercises a file object that holds a path and opens, reads, writes, appends, copies and creates
 * through it, on a sandbox disk prepared by the fixture. Results are mostly checked on the disk
 * itself through file_bytes, on_disk and disk_listing, and not only by what the object answers.
 * The tests expect failures as false or an empty value, and replaced files to hold either their
 * whole old content or their whole new one. The limit that simulates a full disk is set outside
 * the file object, so each test that sets it lifts it again with -1 before going on.
 */
#include <gtest/gtest.h>

#include <string>

#include "GS/memory.h"
#include "IO/file.h"
#include "IO/sandbox.h"
#include "framework/io/archi_file.h"
#include "support/file_sandbox.h"

using Archi_frame::Archi_file;

namespace
{
using ArchiFile = file_sandbox_test;

// Reads `count` bytes from the current position through a host handle.
std::string read_bytes(Archi_file& file, std::uint32_t count)
{
    // The block is made exactly as large as the request, because read() refuses a handle that
    // holds fewer bytes than are asked for.
    GSHandle handle = BMAllocateHandle(count, ALLOCATE_CLEAR, 0);
    const bool ok = file.read(handle, count);
    // The explicit length keeps zero bytes in the result. The copy must be made before the handle
    // is released, and the marker tells a refused read from an empty one.
    std::string bytes = ok ? std::string(*handle, count) : "<failed>";
    BMKillHandle(&handle);
    return bytes;
}

// The array bound of 5 admits four characters plus the closing zero. The first character lands in
// the top byte, so "TEXT" gives 0x54455854. The step through uint8_t keeps a character above 127
// from spreading its sign over the higher bytes.
std::uint32_t fourcc(const char (&s)[5])
{
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}
} // namespace

TEST_F(ArchiFile, AnEmptyFileAnswersFalseOrEmpty)
{
    Archi_file empty;
    std::string text;
    std::u16string wide;
    EXPECT_EQ(empty.get_path(), "");
    EXPECT_EQ(empty.get_base_name(), "");
    EXPECT_FALSE(empty.get_name(text));
    EXPECT_FALSE(empty.get_name(wide));
    EXPECT_FALSE(empty.get_path_with_separator(text));
    EXPECT_EQ(empty.get_entry_type(), -1);
    EXPECT_FALSE(empty.open());
    EXPECT_FALSE(empty.create(0, ".txt"));
    // Closing succeeds with nothing open, so callers need not ask is_open() first.
    EXPECT_TRUE(empty.close());
    EXPECT_FALSE(empty.write_text("x"));
    EXPECT_EQ(empty.read_line(), "");
    EXPECT_TRUE(empty.list_folder(true, "").empty());
    // The parent of an object without a path is again one without a path, so chained calls need no
    // check in between.
    EXPECT_EQ(empty.get_parent().get_path(), "");
    // The volume form names nothing here.
    EXPECT_EQ(Archi_file(std::int16_t(1), 2, "x.txt").get_location(), nullptr);
}

TEST_F(ArchiFile, NamesAndPaths)
{
    put_folder("C:\\Data\\sub");
    put_file("C:\\Data\\archive.tar.gz", "");
    const Archi_file archive("C:\\Data\\archive.tar.gz");
    // The base name ends at the first dot, not the last, so both .tar and .gz are cut off.
    EXPECT_EQ(archive.get_base_name(), "archive");
    EXPECT_EQ(Archi_file("C:\\Data\\README").get_base_name(), "README");
    EXPECT_EQ(archive.get_parent_path(), "C:\\Data");
    // The parent of a top-level folder is the drive root, which keeps its backslash, unlike
    // "C:\\Data" on the line above.
    EXPECT_EQ(archive.get_parent().get_parent().get_path(), "C:\\");

    std::string path;
    // The folder exists on the disk and gets a trailing backslash; the existing file further down
    // is returned unchanged.
    ASSERT_TRUE(Archi_file("C:\\Data\\sub").get_path_with_separator(path));
    EXPECT_EQ(path, "C:\\Data\\sub\\");
    ASSERT_TRUE(archive.get_path_with_separator(path));
    EXPECT_EQ(path, "C:\\Data\\archive.tar.gz");
    ASSERT_TRUE(Archi_file("C:\\").get_path_with_separator(path));
    EXPECT_EQ(path, "C:\\");                            // one backslash, not two
    EXPECT_EQ(Archi_file("C:\\").get_entry_type(), -1); // a drive root has no parent

    // With false the extension is added to the name; with true, on the next line, it is left out.
    EXPECT_EQ(Archi_file("C:\\Data", "notes", ".xml", false).get_path(), "C:\\Data\\notes.xml");
    EXPECT_EQ(Archi_file("C:\\Data", "notes", ".xml", true).get_path(), "C:\\Data\\notes");

    // Wide names survive; the narrow path text is ANSI.
    const Archi_file wide(std::u16string(u"C:\\Data\\\u6587.txt"));
    std::u16string name;
    ASSERT_TRUE(wide.get_name(name));
    EXPECT_EQ(name, u"\u6587.txt");
    // The character has no ANSI form and turns into a question mark, so this narrow text no longer
    // identifies the file. The wide name has to be used for that.
    EXPECT_EQ(wide.get_path(), "C:\\Data\\?.txt");
    EXPECT_EQ(Archi_file(std::string("C:\\Data\\T\xfcr.txt")).get_path(), "C:\\Data\\T\xfcr.txt");

    // A copy has its own location.
    Archi_file copy(archive);
    const Archi_file& same = copy;
    copy = same; // self-assignment changes nothing
    EXPECT_EQ(copy.get_path(), archive.get_path());
    EXPECT_NE(copy.get_location(), archive.get_location());
}

TEST_F(ArchiFile, EntryTypes)
{
    put_folder("C:\\d\\folder");
    put_file("C:\\d\\file.txt", "x");
    // 0 is a file, 1 a folder and -1 neither. A missing entry, a missing parent and a path that
    // climbs above the drive root all give the same -1.
    struct
    {
        const char* path;
        std::int32_t type;
    } cases[] = {{"C:\\d\\file.txt", 0},
                 {"C:\\d\\folder", 1},
                 {"C:\\d\\none", -1},
                 {"C:\\none\\x", -1},
                 {"C:\\..\\x", -1}};
    for (const auto& c : cases)
    {
        const Archi_file file(c.path);
        EXPECT_EQ(file.get_entry_type(), c.type) << c.path;
        // exists() is true for files alone; for a folder it answers false although the entry is
        // there.
        EXPECT_EQ(file.exists(), c.type == 0) << c.path;
        EXPECT_EQ(file.is_folder(), c.type == 1) << c.path;
    }
}

TEST_F(ArchiFile, FileExistsOnlyForFiles)
{
    put_folder("C:\\d\\folder");
    put_file("C:\\d\\file.txt", "x");
    EXPECT_TRUE(Archi_frame::file_exists("C:\\d\\file.txt"));
    EXPECT_FALSE(Archi_frame::file_exists("C:\\d\\none.txt"));
    // Neither a folder nor a refused path is an existing file.
    EXPECT_FALSE(Archi_frame::file_exists("C:\\d\\folder"));
    EXPECT_FALSE(Archi_frame::file_exists(""));
    EXPECT_FALSE(Archi_frame::file_exists("C:\\..\\..\\etc\\passwd"));

    // The tree form makes a, b and c in one call. create_folder makes one level and answers false
    // when the folder is already there, as b is by now.
    EXPECT_TRUE(Archi_frame::create_folder_tree(IO::Location("C:\\a\\b\\c")));
    EXPECT_TRUE(on_disk("C:\\a\\b\\c"));
    EXPECT_FALSE(Archi_frame::create_folder(IO::Location("C:\\a\\b")));
    EXPECT_TRUE(Archi_frame::create_folder(IO::Location("C:\\a\\b\\d")));
}

TEST_F(ArchiFile, OpenModes)
{
    put_file("C:\\f.txt", "content");
    Archi_file file("C:\\f.txt");
    EXPECT_TRUE(file.open(3));
    // Opening a file that is already open in the same mode succeeds and is not an error.
    EXPECT_TRUE(file.open(3));
    EXPECT_TRUE(file.is_open());
    EXPECT_TRUE(file.open(0)); // reopens for reading only
    EXPECT_FALSE(file.write_text("changed"));
    EXPECT_EQ(file_bytes("C:\\f.txt"), "content");
    // The refused write has not moved the position, so the read still starts at the first byte.
    EXPECT_EQ(read_bytes(file, 7), "content");
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.is_open());

    EXPECT_FALSE(Archi_file("C:\\none.txt").open()); // open never creates
    EXPECT_FALSE(on_disk("C:\\none.txt"));
    // 7 is not a known mode, and the refused call leaves the file closed.
    EXPECT_FALSE(file.open(7));
    EXPECT_FALSE(file.is_open());
}

TEST_F(ArchiFile, WriteReplacesTheWholeContent)
{
    // The old content is ten times longer than the new, so a write that only overwrote the
    // beginning would leave a visible tail of x.
    put_file("C:\\f.txt", std::string(100, 'x'));
    Archi_file file("C:\\f.txt");
    // The file was not opened first: write_text opens it by itself.
    ASSERT_TRUE(file.write_text("0123456789"));
    EXPECT_EQ(file_bytes("C:\\f.txt"), "0123456789");
    std::uint32_t size = 0;
    ASSERT_TRUE(file.get_size(size));
    EXPECT_EQ(size, 10u);
    EXPECT_TRUE(file.write_text("")); // nothing written, nothing changed
    EXPECT_EQ(file_bytes("C:\\f.txt"), "0123456789");

    // Write, then read back from the start.
    ASSERT_TRUE(file.write_text("first line\r\nsecond"));
    // Closing gives up the position after the written text; the following read_line opens the file
    // again and starts at its beginning.
    ASSERT_TRUE(file.close());
    EXPECT_EQ(file.read_line(), "first line");
    // The carriage return and the line feed each end a line, so the pair yields an empty line
    // between the two texts.
    EXPECT_EQ(file.read_line(), "");
    EXPECT_EQ(file.read_line(), "second");
    EXPECT_EQ(disk_listing("C:\\"), "f.txt"); // no temporary file left

    // In every writing mode, each write leaves exactly its bytes, and the object stays usable.
    for (std::uint32_t mode : {1u, 2u, 3u, 4u})
    {
        // The file is set up afresh for each mode, with content longer than what is written.
        put_file("C:\\m.txt", "previous");
        Archi_file m("C:\\m.txt");
        ASSERT_TRUE(m.open(mode)) << mode;
        ASSERT_TRUE(m.write_text("abc")) << mode;
        EXPECT_EQ(file_bytes("C:\\m.txt"), "abc") << mode;
        // The second write must neither append, giving "abcde", nor leave the old third byte,
        // giving "dec".
        ASSERT_TRUE(m.write_text("de")) << mode;
        EXPECT_EQ(file_bytes("C:\\m.txt"), "de") << mode;
        EXPECT_TRUE(m.is_open()) << mode;
        EXPECT_TRUE(m.close()) << mode;
        // Checked once more after closing, since closing must not bring back or add anything.
        EXPECT_EQ(file_bytes("C:\\m.txt"), "de") << mode;
    }
}

TEST_F(ArchiFile, WriteBytesCountsAndPointerBlocks)
{
    put_file("C:\\f.bin", "old");
    Archi_file file("C:\\f.bin");
    // A block from BMAllocatePtr knows its own size, which is what lets a count of 0 stand for the
    // whole block.
    GSPtr block = BMAllocatePtr(5, 0, 0);
    std::memcpy(block, "ABCDE", 5);
    ASSERT_TRUE(file.write_bytes(block, 0)); // 0: the size of the pointer block
    EXPECT_EQ(file_bytes("C:\\f.bin"), "ABCDE");
    ASSERT_TRUE(file.write_bytes(block, 2));
    EXPECT_EQ(file_bytes("C:\\f.bin"), "AB");
    BMKillPtr(&block);
    const char plain[] = "xyz";
    EXPECT_FALSE(file.write_bytes(plain, 0)); // not a pointer block: no size to take
    EXPECT_FALSE(file.write_bytes(plain, -1));
    EXPECT_FALSE(file.write_bytes(nullptr, 3));
    EXPECT_EQ(file_bytes("C:\\f.bin"), "AB");
}

TEST_F(ArchiFile, AFailedWriteKeepsTheFormerContent)
{
    put_file("C:\\cfg\\settings.xml", "<settings version=\"1\"/>");
    Archi_file file("C:\\cfg\\settings.xml");
    // On an existing file this keeps the content and records the type information that is checked
    // at the end of the test.
    ASSERT_TRUE(file.create(fourcc(" XML"), ".xml"));

    // The disk now takes 5 more bytes, fewer than the new text needs, so the write breaks off
    // part-way.
    vqhost::set_disk_full_after(5);
    EXPECT_FALSE(file.write_text("<settings version=\"2\" much=\"longer\"/>"));
    vqhost::set_disk_full_after(-1);
    EXPECT_EQ(file_bytes("C:\\cfg\\settings.xml"), "<settings version=\"1\"/>");
    // The listing shows that the failed attempt left no partial or temporary file beside the
    // original.
    EXPECT_EQ(disk_listing("C:\\cfg"), "settings.xml");

    // The object still works, and the replaced file keeps its type information.
    ASSERT_TRUE(file.write_text("<settings version=\"3\"/>"));
    EXPECT_EQ(file_bytes("C:\\cfg\\settings.xml"), "<settings version=\"3\"/>");
    std::uint32_t extension_code = 0, type_code = 0;
    ASSERT_TRUE(file.get_type_info(extension_code, type_code));
    EXPECT_EQ(extension_code, 0x00786D6Cu);
    // The type code was set before the content was replaced, so a replacement made as a new file
    // has to carry it over.
    EXPECT_EQ(type_code, fourcc(" XML"));
}

TEST_F(ArchiFile, AWriteProtectedFileIsNotReplaced)
{
    put_file("C:\\ro.txt", "keep");
    Archi_file file("C:\\ro.txt");
    // Opened for writing before the protection is set, so the check made at opening cannot be what
    // stops the write.
    ASSERT_TRUE(file.open(3));
    // Protected while open: a replacement by name must not get round it.
    ASSERT_EQ(IO::File(IO::Location("C:\\ro.txt")).SetWriteProtection(), NoError);
    EXPECT_FALSE(file.write_text("lost"));
    EXPECT_EQ(file_bytes("C:\\ro.txt"), "keep");
    EXPECT_EQ(disk_listing("C:\\"), "ro.txt");
    file.close();
    // After closing, the protection shows at once: a writing mode is refused, while reading in
    // mode 0 still works.
    EXPECT_FALSE(file.open(3));
    EXPECT_TRUE(file.open(0));
}

TEST_F(ArchiFile, ReadsNeverPassTheEndOrTheBlock)
{
    put_file("C:\\f.bin", "abc");
    Archi_file file("C:\\f.bin");
    EXPECT_EQ(read_bytes(file, 2), "ab");
    EXPECT_EQ(read_bytes(file, 2), "<failed>"); // one byte left: not a whole read

    // A new object has its own position and starts at the first byte, whatever the earlier one has
    // read.
    Archi_file again("C:\\f.bin");
    GSHandle small = BMAllocateHandle(2, ALLOCATE_CLEAR, 0);
    EXPECT_FALSE(again.read(small, 3)); // the block holds 2 bytes
    EXPECT_FALSE(again.read(nullptr, 1));
    // The block keeps its 2 bytes: a read that does not fit is refused and does not enlarge it.
    EXPECT_EQ(BMGetHandleSize(small), 2);
    // Getting "ab" shows that the refused reads have not moved the position.
    ASSERT_TRUE(again.read(small, 2));
    EXPECT_EQ(std::string(*small, 2), "ab");
    BMKillHandle(&small);
}

TEST_F(ArchiFile, ReadLineOverMixedLineEnds)
{
    put_file("C:\\lines.txt", std::string("AB\r\nC\nD\rE\n\nF"));
    Archi_file file("C:\\lines.txt");
    std::vector<std::string> lines;
    // Nine reads for seven lines: the last two are past the end and return an empty string. That
    // looks the same as a blank line, so an empty result does not tell a caller that the file is
    // finished.
    for (int i = 0; i < 9; ++i)
        lines.push_back(file.read_line());
    EXPECT_EQ(lines, (std::vector<std::string>{"AB", "", "C", "D", "E", "", "F", "", ""}));

    // The length is given because the text holds a zero byte. Neither that byte nor 0xff, which
    // could be mistaken for an end-of-file value, may end the line; only the carriage return does.
    put_file("C:\\bytes.txt", std::string("A\0B\xff\r", 5));
    Archi_file bytes("C:\\bytes.txt");
    EXPECT_EQ(bytes.read_line(), std::string("A\0B\xff", 4));
}

TEST_F(ArchiFile, AppendTextWritesAtTheEndAndCloses)
{
    put_file("C:\\log.txt", "one\r\n");
    Archi_file file("C:\\log.txt");
    // The file is not open yet, so append_text opens it, writes behind the existing content and
    // closes it again.
    ASSERT_TRUE(file.append_text("two\r\n"));
    EXPECT_FALSE(file.is_open());
    ASSERT_TRUE(file.append_text("three"));
    EXPECT_EQ(file_bytes("C:\\log.txt"), "one\r\ntwo\r\nthree");

    ASSERT_TRUE(file.open(0));
    EXPECT_FALSE(file.append_text("four")); // not a writing mode
    // A refused append closes the file as well, so a caller that had it open must open it again
    // before reading on.
    EXPECT_FALSE(file.is_open());
    EXPECT_FALSE(Archi_file("C:\\none.txt").append_text("x"));

    ASSERT_TRUE(file.open(3));
    // With a limit of 0 not a single byte can be added, and the log must keep exactly its former
    // content.
    vqhost::set_disk_full_after(0);
    EXPECT_FALSE(file.append_text("five"));
    vqhost::set_disk_full_after(-1);
    EXPECT_EQ(file_bytes("C:\\log.txt"), "one\r\ntwo\r\nthree");
}

TEST_F(ArchiFile, CreateMakesTheFileAndItsTypeInformation)
{
    put_folder("C:\\out");
    Archi_file text("C:\\out\\export.txt");
    ASSERT_TRUE(text.create(fourcc("TEXT"), ".txt"));
    // create leaves the new, empty file open, so writing can follow directly.
    EXPECT_TRUE(text.is_open());
    EXPECT_EQ(file_bytes("C:\\out\\export.txt"), "");
    std::uint32_t extension_code = 0, type_code = 0;
    ASSERT_TRUE(text.get_type_info(extension_code, type_code));
    EXPECT_EQ(extension_code, 0x00747874u);
    EXPECT_EQ(type_code, fourcc("TEXT"));

    // The characters after the dot are shifted in 8 bits at a time, so .xml gives 78 6D 6C.
    // Without a dot the code is 0. For .abcdefg the fifth character pushes the first out of the 32
    // bits, and f and g are not taken in.
    struct
    {
        const char* extension;
        std::uint32_t code;
    } codes[] = {{".xml", 0x00786D6Cu},
                 {"xml", 0u},
                 {"", 0u},
                 {".abcdefg", 0x62636465u /* a shifted out */},
                 {"x.y", 0x79u}};
    for (const auto& c : codes)
    {
        // Every row uses the same path, so from the second row on the file already exists and
        // create must still update its type information.
        Archi_file file("C:\\out\\code");
        ASSERT_TRUE(file.create(0, c.extension)) << c.extension;
        ASSERT_TRUE(file.get_type_info(extension_code, type_code));
        EXPECT_EQ(extension_code, c.code) << c.extension;
    }

    // An existing file is opened unchanged; a folder of that name is not touched.
    put_file("C:\\out\\keep.txt", "kept");
    Archi_file existing("C:\\out\\keep.txt");
    ASSERT_TRUE(existing.create(fourcc("TEXT"), ".txt"));
    EXPECT_EQ(file_bytes("C:\\out\\keep.txt"), "kept");
    put_folder("C:\\out\\dir.txt");
    EXPECT_FALSE(Archi_file("C:\\out\\dir.txt").create(fourcc("TEXT"), ".txt"));
    EXPECT_EQ(disk_listing("C:\\out\\dir.txt"), "");
    // A missing parent folder is not made.
    EXPECT_FALSE(Archi_file("C:\\none\\x.txt").create(0, ".txt"));
    EXPECT_FALSE(on_disk("C:\\none"));
}

TEST_F(ArchiFile, CopyTo)
{
    put_file("C:\\a\\src.txt", "source");
    put_file("C:\\b\\dst.txt", "old destination");
    put_folder("C:\\b\\taken");
    const Archi_file source("C:\\a\\src.txt");

    ASSERT_TRUE(source.copy_to(Archi_file("C:\\b\\new.txt")));
    EXPECT_EQ(file_bytes("C:\\b\\new.txt"), "source");
    ASSERT_TRUE(source.copy_to(Archi_file("C:\\b\\dst.txt"))); // replaces
    EXPECT_EQ(file_bytes("C:\\b\\dst.txt"), "source");
    EXPECT_FALSE(source.copy_to(Archi_file("C:\\b\\taken")));          // a folder of that name
    EXPECT_FALSE(Archi_file("C:\\a").copy_to(Archi_file("C:\\b\\a"))); // a folder is no source
    EXPECT_FALSE(Archi_file("C:\\a\\none.txt").copy_to(Archi_file("C:\\b\\n.txt")));
    // A missing destination folder is not created, just as create does not make one.
    EXPECT_FALSE(source.copy_to(Archi_file("C:\\missing\\x.txt")));
    EXPECT_FALSE(source.copy_to(Archi_file()));
    // None of the refused copies has left anything behind: there is no a, no n.txt and no
    // temporary file.
    EXPECT_EQ(disk_listing("C:\\b"), "dst.txt new.txt taken");

    // A copy that fails half-way leaves the file it was to replace whole; onto itself it keeps it.
    put_file("C:\\b\\dst.txt", "old destination");
    // The source has 6 bytes, so a limit of 3 stops the copy in the middle.
    vqhost::set_disk_full_after(3);
    EXPECT_FALSE(source.copy_to(Archi_file("C:\\b\\dst.txt")));
    vqhost::set_disk_full_after(-1);
    EXPECT_EQ(file_bytes("C:\\b\\dst.txt"), "old destination");
    EXPECT_EQ(disk_listing("C:\\b"), "dst.txt new.txt taken");
    // Emptying the destination before reading the source would lose the content here, because both
    // are the same file.
    ASSERT_TRUE(source.copy_to(Archi_file("C:\\a\\src.txt")));
    EXPECT_EQ(file_bytes("C:\\a\\src.txt"), "source");
}
