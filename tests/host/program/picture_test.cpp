// The picture of `draw svg PATH` through the real host program: a small fixed session's picture is
// well-formed XML (read back by the framework's XML reader, and by xmllint where it is installed),
// plain ASCII, y up, and holds each label's drawn rows, each schedule's table and each element's
// caption; bad paths are refused with a message and lose nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GS/unistring.h"
#include "framework/io/xml_node.h"
#include "framework/io/xml_parser.h"
#include "host/project.h"
#include "support/host_program.h"
#include "svg_writer.h"

namespace
{
namespace fs = std::filesystem;

// Reads in binary, so that pictures are compared byte by byte. A missing file gives an empty
// string, so a caller has to check for content as well as for equality.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The XML reader hands out UTF-16; the tests compare in UTF-8, as the scripts and the program's
// output are written.
std::string utf8(const std::u16string& text)
{
    return vqhost::to_utf8(GS::UniString(text));
}

// A fresh folder for one test's script and pictures.
class picture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The test's name and the process id make the folder its own. It is cleared first, since
        // an interrupted run with the same id may have left files there.
        folder = fs::path(::testing::TempDir()) /
                 ("picture_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // Googletest calls this after a fatal assertion too, so a failed test also clears its folder.
    void TearDown() override { fs::remove_all(folder); }

    // Runs the script with the pictures below `folder`; answers the exit code.
    int run(const std::string& script, std::string& output)
    {
        // The script lies in the picture folder itself, so session.qms turns up when a test lists
        // that folder.
        const fs::path path = folder / "session.qms";
        std::ofstream(path) << script;
        return run_host("--seed 1 --picture-dir '" + folder.string() + "' '" + path.string() + "'", output);
    }

    fs::path folder;
};

// A parsed picture with the two indexes the tests search. The pointers in `groups` point into the
// tree that `root` owns and are good only as long as it lives; moving the struct keeps them valid,
// because the nodes themselves stay where they are.
struct svg_content
{
    std::unique_ptr<Archi_frame::xml_node> root;
    std::vector<std::string> texts;                       // every <text>, in order
    std::map<std::string, Archi_frame::xml_node*> groups; // <g id=...>
};

// Walks the tree depth first, a node before its children, which gives `texts` the order of the
// document. A group without an id is not indexed but its children are still visited; if an id
// occurs twice, the later group replaces the earlier one.
void collect(Archi_frame::xml_node* node, svg_content& content)
{
    if (node->get_name() == u"text")
        content.texts.push_back(utf8(node->get_value()));
    if (node->get_name() == u"g")
        if (const auto* id = node->find_attribute(u"id"))
            content.groups[utf8(id->get_value())] = node;
    for (std::int32_t i = 0; i < node->child_count(); ++i)
        collect(node->get_child(i), content);
}

// Takes ownership of the parsed tree and indexes it. When the reader answers null, `root` stays
// null and both indexes stay empty, so callers assert on `root` before they look anything up.
svg_content parse_svg(const std::string& bytes)
{
    svg_content content;
    Archi_frame::xml_parser parser;
    content.root.reset(parser.parse_buffer(bytes.data(), bytes.size()));
    if (content.root != nullptr)
        collect(content.root.get(), content);
    return content;
}

// The whole text has to be equal; a row that is merely part of a longer text does not count.
bool has_text(const svg_content& svg, const std::string& text)
{
    for (const std::string& t : svg.texts)
        if (t == text)
            return true;
    return false;
}

// The smallest pixel y of the group's area outline.
double top_of(const Archi_frame::xml_node* group)
{
    // Only the first path among the direct children is read. A group without one gives -1, which
    // no comparison with 0 as its lower bound accepts.
    for (std::int32_t i = 0; i < group->child_count(); ++i)
    {
        const Archi_frame::xml_node* child = group->get_child(i);
        if (child->get_name() != u"path")
            continue;
        // The path data is split at blanks and only words with a comma count as points:
        // "12.00,34.50" gives 34.5, while a lone command letter is skipped.
        std::istringstream d(utf8(child->find_attribute(u"d")->get_value()));
        double top = 1e9;
        for (std::string word; d >> word;)
            if (const std::size_t comma = word.find(','); comma != std::string::npos)
                top = std::min(top, std::stod(word.substr(comma + 1)));
        return top;
    }
    return -1;
}

// The common opening of the scripts that need a project. The source folder's path is joined in by
// the compiler as one more string literal, and the fixed seed keeps sessions repeatable.
const std::string session_start = "language English\n"
                                  "load\n"
                                  "module-data put \"\" 7 \"" VQ_SOURCE_DIR "/examples/notes_block_v7.bin\"\n"
                                  "project open \"Pictured\"\n"
                                  "seed 5\n";

TEST_F(picture, a_small_session_draws_every_element_and_the_rows_its_labels_showed)
{
    // The expected counts follow from this script: ten place commands make ten elements, and
    // attaching adds a label per note, three for the wall (D1, D2, W2) and one for 5:1 (D2). That
    // gives 4 notes labels and 14 elements.
    const std::string script = session_start + "place wall 0 0 6 0 0.25\n"
                                               "place window 1:1 1.5 1.2\n"
                                               "place door 1:1 4.5 0.9\n"
                                               "user-data 1:1 2 0x0100000D 37 D1,D2,W2\n"
                                               "user-data 5:1 2 0x0100000D 37 D2\n"
                                               "place slab 0 -4 6 -4 6 -1 0 -1\n"
                                               "place roof 0 1 6 1 6 3 0 3\n"
                                               "place mesh -1 -6 0 7 -6 0 7 -5 1 -1 -5 1\n"
                                               "place element 19\n"
                                               "place element 4\n"
                                               "place text-label \"T\xC3\xBCr <1> & \\\"2\\\" 'x'\"\n"
                                               "place object \"Vantrel Quillmark Schedule\" 8 0\n"
                                               "menu \"Vantrel/Quillmarks\" \"Label per Note Mode\"\n"
                                               "select 1:1 5:1\n"
                                               "menu \"Vantrel/Quillmarks\" \"Attach Notes\"\n"
                                               "draw\n"
                                               "draw svg small/plan.svg\n"
                                               "show elements\n";
    std::string output;
    ASSERT_EQ(run(script, output), 0) << output;
    EXPECT_NE(output.find(
                  "picture \"small/plan.svg\": 14 elements, 4 notes labels, 1 schedule, 1 without a place, "),
              std::string::npos)
        << output;
    const std::string bytes = read_file(folder / "small" / "plan.svg");
    ASSERT_FALSE(bytes.empty());
    // The cast matters: where char is signed, a byte of 0x80 or more is negative and would pass
    // the comparison.
    for (const char c : bytes)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << "escaped to ASCII, as the project's XML is";
    // This looks at the escaped bytes in the file; further down the same label is looked up as the
    // reader gives it back, unescaped.
    EXPECT_NE(bytes.find("T&#252;r &lt;1&gt; &amp; &quot;2&quot; &apos;x&apos;"), std::string::npos);

    const svg_content svg = parse_svg(bytes);
    ASSERT_NE(svg.root, nullptr) << "the project's XML reader takes the picture";
    EXPECT_EQ(svg.root->get_name(), u"svg");
    // xmllint is in CI (scripts/deps.sh); a machine without it checks with the project's reader only.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
    {
        const std::string lint = "xmllint --noout '" + (folder / "small" / "plan.svg").string() + "'";
        EXPECT_EQ(std::system(lint.c_str()), 0);
    }

    // Each label and schedule `draw` printed: its rows, as it showed them.
    std::istringstream transcript(output);
    std::string line, drawn;
    std::size_t rows = 0;
    bool in_draw = false, in_elements = false;
    std::vector<std::string> refs;
    // The program echoes each command after "> ", and that echo decides how the lines after it are
    // read. The comparison is exact, so the output of "draw svg" is not taken for that of "draw".
    while (std::getline(transcript, line))
    {
        if (line.rfind("> ", 0) == 0)
        {
            in_draw = line == "> draw";
            in_elements = line == "> show elements";
            continue;
        }
        if (in_draw && line.rfind("  ", 0) == 0)
        {
            // Under "> draw" an indented line is a row, and a line without indent is the heading
            // of the label that follows, kept for the failure message. The indent is not part of
            // the drawn text.
            EXPECT_TRUE(has_text(svg, line.substr(2))) << drawn << ": " << line;
            ++rows;
        }
        else if (in_draw)
            drawn = line;
        // The reference runs from the third character to the next blank. Each output line of this
        // command counts as an element, so an extra line would upset the size check below.
        if (in_elements)
            refs.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    // Without a lower bound the loop would also pass on a transcript in which it found no rows.
    EXPECT_GE(rows, 6u) << output;
    EXPECT_TRUE(has_text(svg, "schedule 6:1 of the project's notes"));
    EXPECT_TRUE(has_text(svg, "T\xC3\xBCr <1> & \"2\" 'x'")) << "the text label's own text";

    // Each element: its group and its caption.
    ASSERT_EQ(refs.size(), 14u) << output;
    for (const std::string& ref : refs)
    {
        SCOPED_TRACE(ref);
        EXPECT_TRUE(has_text(svg, ref));
        // A reference such as 4:1 becomes the group id e4-1.
        const std::string id = "e" + ref.substr(0, ref.find(':')) + "-" + ref.substr(ref.find(':') + 1);
        EXPECT_EQ(svg.groups.count(id), 1u);
    }
    // The window and the door lie in their wall: gaps of its outline, not elements without a
    // place.
    for (const char* id : {"e4-1", "e5-1"})
    {
        // Fatal, because at() throws for an id that is not there.
        ASSERT_EQ(svg.groups.count(id), 1u);
        // top_of gives -1 for a group without an outline, so a value above 0 shows that one was
        // drawn.
        EXPECT_GT(top_of(svg.groups.at(id)), 0) << id << " is drawn as an area";
    }
    // y points up: the roof (y 1 to 3) stands above the wall, the wall above the slab (y -4 to
    // -1).
    EXPECT_LT(top_of(svg.groups.at("e9-1")), top_of(svg.groups.at("e1-1")));
    // Pixel rows count downwards, so the smaller value is the higher one on the page.
    EXPECT_LT(top_of(svg.groups.at("e1-1")), top_of(svg.groups.at("e8-1")));
    bool bar = false;
    // Looks for a text that ends in " m" with at least one character before it, whatever length
    // the bar has.
    for (const std::string& t : svg.texts)
        bar = bar || (t.size() > 2 && t.compare(t.size() - 2, 2, " m") == 0);
    EXPECT_TRUE(bar) << "a scale bar in metres";
}

// Label rows stay legible over outlines: each is drawn over a white halo of its own strokes. A
// placed drawing's origin is captioned, so that its dot is not taken for a label's pointer.
TEST_F(picture, label_rows_have_a_halo_and_a_drawings_origin_is_captioned)
{
    const std::string script = session_start +
                               "place text-label \"Over the wall\"\n"
                               "place drawing \"Section A\" 10 20 0 100 \"5,15 30,15 30,30 5,30\"\n"
                               "draw svg sheet.svg\n";
    std::string output;
    ASSERT_EQ(run(script, output), 0) << output;
    const std::string bytes = read_file(folder / "sheet.svg");
    const svg_content svg = parse_svg(bytes);
    ASSERT_NE(svg.root, nullptr) << bytes;

    const std::size_t rule = bytes.find(".label-row {");
    ASSERT_NE(rule, std::string::npos) << bytes;
    // Cut at the closing brace, so that a property of some other rule cannot satisfy the checks.
    const std::string label_rule = bytes.substr(rule, bytes.find('}', rule) - rule);
    for (const char* part : {"stroke: #fff;", "paint-order: stroke;", "fill: #c30;"})
        EXPECT_NE(label_rule.find(part), std::string::npos) << part << " in " << label_rule;

    // The group is found by its class, so the test does not depend on the id the drawing gets. The
    // script places a single drawing, which makes the match unambiguous.
    const Archi_frame::xml_node* drawing = nullptr;
    for (const auto& [id, group] : svg.groups)
        if (const auto* css = group->find_attribute(u"class");
            css != nullptr && css->get_value() == u"drawing")
            drawing = group;
    ASSERT_NE(drawing, nullptr) << bytes;
    // The starting values lie far enough apart that a missing dot or caption fails the
    // comparisons: with neither found, -100 would be compared with -1 + 3.
    double dot_x = -1, dot_y = -1, text_x = -100, text_y = -100;
    for (std::int32_t i = 0; i < drawing->child_count(); ++i)
    {
        const Archi_frame::xml_node* child = drawing->get_child(i);
        // Reads an attribute of the current child without a null check, so it is called only for
        // nodes that are expected to carry that attribute.
        const auto number = [&](const char16_t* name)
        { return std::stod(utf8(child->find_attribute(name)->get_value())); };
        if (child->get_name() == u"circle")
            dot_x = number(u"cx"), dot_y = number(u"cy");
        if (child->get_name() == u"text" && child->get_value() == u"origin of Section A")
            text_x = number(u"x"), text_y = number(u"y");
    }
    EXPECT_NEAR(text_x, dot_x + 3, 1e-9) << "the caption begins beside the origin's dot";
    // Four units further down the page, since y grows downwards in the file.
    EXPECT_NEAR(text_y, dot_y + 4, 1e-9);
}

TEST_F(picture, the_same_session_draws_the_same_picture)
{
    // Both pictures come from one session, so equal bytes also mean that neither the file's name
    // nor an earlier drawing shows in the picture.
    const std::string script = session_start + "place wall 0 0 6 0 0.25\n"
                                               "draw svg a.svg\n"
                                               "draw svg b.svg\n";
    std::string output;
    ASSERT_EQ(run(script, output), 0) << output;
    EXPECT_EQ(read_file(folder / "a.svg"), read_file(folder / "b.svg"));
    // Two missing files would compare equal as well; finding the title shows that a picture was
    // really written.
    EXPECT_NE(read_file(folder / "a.svg").find("<title>Floor plan</title>"), std::string::npos);
}

TEST_F(picture, bad_paths_are_refused_and_lose_nothing)
{
    // The obstacles are made once and have to survive all the cases; only the script and kept.svg
    // are written anew in each round.
    fs::create_directories(folder / "a folder");
    std::ofstream(folder / "kept.svg") << "kept";
    std::ofstream(folder / "a file") << "file";
    // Between them the paths name an existing folder, with and without a trailing slash, nothing
    // at all, and a place below "a file", where a folder would have to be made but a plain file
    // stands.
    const struct
    {
        std::string script;
        std::string message;
    } cases[] = {
        {"draw svg \"a folder\"", "cannot write the picture \"a folder\": it is a folder, not a file"},
        {"draw svg \"a folder/\"", "it is a folder, not a file"},
        {"draw svg \"\"", "cannot write the picture \"\": it is an empty name"},
        {"draw svg \"a file/plan.svg\"",
         "cannot write the picture \"a file/plan.svg\": it cannot have its folder made"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        std::string output;
        // The first draw has to succeed, so exit code 1 belongs to the bad path after it.
        EXPECT_EQ(run(session_start + "draw svg kept.svg\n" + c.script + "\n", output), 1) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_TRUE(fs::is_directory(folder / "a folder") && fs::is_empty(folder / "a folder"));
        EXPECT_EQ(read_file(folder / "a file"), "file");
        // The picture written before the failure is whole, and no half-written file is left.
        EXPECT_NE(read_file(folder / "kept.svg").find("</svg>"), std::string::npos);
        // Comparing the full listing catches any stray file under whatever name. A set is used
        // because directory iteration has no fixed order.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"a file", "a folder", "kept.svg", "session.qms"}));
    }
}

TEST_F(picture, there_is_no_picture_without_a_project_and_none_of_a_malformed_command)
{
    std::string output;
    // The script leaves out session_start, so no project is open. The command is well formed and
    // fails with 1 when it runs; the malformed ones below give 2.
    EXPECT_EQ(run("draw svg plan.svg\n", output), 1);
    EXPECT_NE(output.find("no project is open"), std::string::npos) << output;
    // A refused command must not leave even an empty file behind.
    EXPECT_FALSE(fs::exists(folder / "plan.svg"));
    EXPECT_EQ(run("draw svg\n", output), 2);
    EXPECT_NE(output.find("missing PATH; usage: draw [svg PATH]"), std::string::npos) << output;
    EXPECT_EQ(run("draw png plan.png\n", output), 2);
    EXPECT_NE(output.find("\"png\" is not svg"), std::string::npos) << output;
}

TEST_F(picture, walls_and_openings_are_placed_only_as_their_tools_would)
{
    // Code 2 goes with words that are wrong by themselves, code 1 with words that are fine one by
    // one but not together or not in this session: "1.5 2 1.5 2" holds four good numbers, yet the
    // wall would have no length.
    const struct
    {
        std::string line;
        int code;
        std::string message;
    } cases[] = {
        {"place wall 0 0 x 0 0.2", 2, "X1 Y1 X2 Y2 are numbers, not \"x\""},
        {"place wall 0 0 1 0 0", 2, "THICKNESS is a number above 0, not \"0\""},
        {"place door 1:1 -1 0.9", 2, "POSITION is a distance from the wall's begin point, not \"-1\""},
        {"place window 1:1 1 0", 2, "WIDTH is a number above 0, not \"0\""},
        {"place wall 1.5 2 1.5 2 0.2", 1, "a wall needs two different end points"},
        {"place window 1:2 1 0.9", 1, "\"1:2\" is no wall of this view"},
        {"place door 19:1 1 0.9", 1, "\"19:1\" is no wall of this view"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        std::string output;
        // The wall and element 19 are placed first, so 1:1 is a real wall, 1:2 does not exist, and
        // 19:1 exists but is not a wall. Each refusal is thus for the reason its message gives.
        EXPECT_EQ(run(session_start + "place wall 0 0 4 0 0.2\nplace element 19\n" + c.line + "\n", output),
                  c.code);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

// The writer's texts and attribute values read back as they were given; characters XML cannot
// hold become U+FFFD, as in the project's other XML.
TEST(svg_writer, texts_and_attributes_read_back_as_given)
{
    // Holds the five characters XML escapes and then UTF-8 sequences of two, three and four bytes.
    // The last lies beyond U+FFFF, so it takes a surrogate pair in the reader's UTF-16.
    const std::string tricky = "a<b>&\"c\" 'd' T\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x98\x80";
    hostprog::svg_writer svg(10, 20);
    svg.begin("g", {{"id", tricky}});
    // With two decimals -0.001 would round to "-0.00"; the last check expects the sign to be gone.
    svg.with_text("text", {{"x", hostprog::svg_writer::number(-0.001)}}, tricky);
    // Code 7 is a control character that XML 1.0 does not allow, even as a reference.
    svg.with_text("text", {}, std::string("bell\x07"));
    // The group is still open when finish() is called, so the parse below also shows that the
    // document comes out closed.
    const std::string bytes = svg.finish();
    const svg_content read = parse_svg(bytes);
    ASSERT_NE(read.root, nullptr) << bytes;
    EXPECT_EQ(utf8(read.root->find_attribute(u"viewBox")->get_value()), "0 0 10.00 20.00");
    // The id takes the path through an attribute and the first text the path through element
    // content, so both kinds of escaping are tried with the same string.
    ASSERT_EQ(read.groups.count(tricky), 1u) << bytes;
    ASSERT_EQ(read.texts.size(), 2u);
    EXPECT_EQ(read.texts[0], tricky);
    // EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(read.texts[1], "bell\xEF\xBF\xBD");
    EXPECT_NE(bytes.find("x=\"0.00\""), std::string::npos) << "no negative zero";
}
} // namespace
