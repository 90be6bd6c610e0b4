// Resource manager: every registered module gets a store parsed from its compiled `*.rc` files
// (the text format of resources/README.md). A malformed block is reported with its file and line
// and left out; the rest of the module's resources stay usable.
#include "GS/resources.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "GS/chars.h"

namespace
{
// Item numbers count from 1 in the resource text and in the lookups, so item n is items[n - 1].
struct string_list
{
    std::vector<std::u16string> items;
};

// Holds what the parser extracted from one module's files. The files array is borrowed, not
// copied, and the icon entries point into it, so it has to outlive the registration.
struct module_store
{
    std::string name;
    const vq_embedded_file* files = nullptr;
    std::size_t count = 0;
    std::map<std::int16_t, string_list> strings;
    std::map<std::int16_t, RSDialog> dialogs;
    std::map<std::int16_t, const vq_embedded_file*> icons;
    // Item help of a dialog: item number -> help text.
    std::map<std::int16_t, std::map<std::int16_t, std::u16string>> help;
    std::vector<std::string> errors;
};

// The lock covers all the other members. The SysResModule entry is created here and
// RSUnregisterModule refuses to remove it, so the active module can fall back to it.
struct resource_registry
{
    std::mutex lock;
    std::map<GSResModule, std::unique_ptr<module_store>> modules;
    GSResModule next_id = 1;
    GSResModule active = SysResModule;

    resource_registry() { modules.emplace(SysResModule, std::make_unique<module_store>()); }
};

// Never destroyed: modules unregister from their own static destructors, in any order.
resource_registry& registry()
{
    static resource_registry* r = new resource_registry;
    return *r;
}

// The caller must hold the registry lock and keep it while using the result, since unregistering a
// module destroys its store. Null means the id is not registered.
module_store* find_module(resource_registry& r, GSResModule module)
{
    auto it = r.modules.find(module);
    return it != r.modules.end() ? it->second.get() : nullptr;
}

// ---- text helpers -------------------------------------------------------------------------------
bool decode_utf8(const std::string& text, std::u16string& out)
{
    // Strict decoding to UTF-16. On failure, out may hold the part decoded so far, so callers must
    // drop it.
    out.clear();
    for (std::size_t i = 0; i < text.size();)
    {
        // The lead byte gives the count of continuation bytes. Stray continuation bytes (80 to
        // BF), C0 and C1, which could only start overlong forms, and anything above F4 match no
        // range and are refused.
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0;
        std::size_t extra = 0;
        if (b0 < 0x80)
            cp = b0;
        else if (b0 >= 0xC2 && b0 <= 0xDF)
            cp = b0 & 0x1Fu, extra = 1;
        else if (b0 >= 0xE0 && b0 <= 0xEF)
            cp = b0 & 0x0Fu, extra = 2;
        else if (b0 >= 0xF0 && b0 <= 0xF4)
            cp = b0 & 0x07u, extra = 3;
        else
            return false;
        // Catches a sequence cut off by the end of the text: a lone C3 at i = 0 in a one-byte text
        // gives 0 + 1 >= 1 and fails, so the loop below cannot read past the end.
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // No overlong forms, no surrogates, nothing beyond U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (cp >= 0x10000)
        {
            // Code points above U+FFFF need a surrogate pair: U+1F600 less 0x10000 is 0xF600,
            // whose upper ten bits give D83D and whose lower ten bits give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
        else
            out.push_back(static_cast<char16_t>(cp));
        i += extra + 1;
    }
    return true;
}

// The buffer has one byte per UTF-16 unit plus one spare, and is then cut to the length the
// conversion reports.
std::string to_ansi(const std::u16string& text)
{
    std::string out(text.size() + 1, '\0');
    const std::int32_t n = CHUnicode2ANSI(text.data(), static_cast<std::int32_t>(text.size()), out.data(),
                                          static_cast<std::int32_t>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// ---- the parser -----------------------------------------------------------------------------------
struct token
{
    std::string text; // UTF-8, escapes resolved
    // Keeps "5" apart from 5 and "END" apart from END: quoted tokens are not accepted as numbers
    // or keywords.
    bool quoted = false;
};

// Splits one line into words and quoted texts; '#' where a token would start begins a comment.
bool tokenize(const std::string& line, std::vector<token>& tokens, std::string& error)
{
    // A blank or pure comment line succeeds with no tokens. On failure, error is set and tokens
    // may hold what was split before the fault.
    tokens.clear();
    std::size_t i = 0;
    while (true)
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        // Tested only where a token would begin, so a#b is one word, while a #b leaves just a.
        if (i >= line.size() || line[i] == '#')
            return true;
        token t;
        if (line[i] == '"')
        {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size())
            {
                const char c = line[i++];
                if (c == '"')
                {
                    closed = true;
                    break;
                }
                if (c != '\\')
                {
                    t.text.push_back(c);
                    continue;
                }
                // A backslash at the very end of the line reads as a zero character here and ends
                // up in the default case as an unknown escape.
                const char e = i < line.size() ? line[i++] : '\0';
                switch (e)
                {
                case '"':
                    t.text.push_back('"');
                    break;
                case '\\':
                    t.text.push_back('\\');
                    break;
                case 'n':
                    t.text.push_back('\n');
                    break;
                case 'r':
                    t.text.push_back('\r');
                    break;
                case 't':
                    t.text.push_back('\t');
                    break;
                default:
                    error = "unknown escape in a text";
                    return false;
                }
            }
            if (!closed)
            {
                error = "text without its closing quote";
                return false;
            }
            // Two texts, or a text and a word, must be separated by a blank: "a""b" and "a"5 are
            // both refused.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t')
            {
                error = "no blank after a text";
                return false;
            }
        }
        else
        {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            {
                if (line[i] == '"')
                {
                    error = "quote inside a word";
                    return false;
                }
                t.text.push_back(line[i++]);
            }
        }
        tokens.push_back(std::move(t));
    }
}

// The whole word must be a decimal number within low and high. 12x fails because parsing stops
// early, +5 because from_chars takes no plus sign, and 40000 because it exceeds a limit of 32767.
std::optional<long> number_of(const token& t, long low, long high)
{
    if (t.quoted)
        return std::nullopt;
    long value = 0;
    const char* begin = t.text.data();
    const char* end = begin + t.text.size();
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

// A line-driven state machine for one file. Items of the open block gather in strings, dialog or
// help and move to the store only at a valid END, which is why a broken block leaves nothing
// behind. The store and file are held by reference and must outlive the parser.
class rc_parser
{
  public:
    rc_parser(module_store& store, const vq_embedded_file& file) : store(store), file(file) {}

    void run()
    {
        std::string content(reinterpret_cast<const char*>(file.data), file.size);
        // A UTF-8 byte order mark would otherwise become part of the first word, and the first
        // block keyword would not be recognised.
        if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
            content.erase(0, 3);
        std::size_t start = 0;
        int line_number = 0;
        // The last line is handled with or without a newline after it. For "a\nb", the second pass
        // finds no newline, takes b and leaves the loop through the break.
        while (start <= content.size())
        {
            std::size_t stop = content.find('\n', start);
            if (stop == std::string::npos)
                stop = content.size();
            // Lines may end in LF or CRLF; the carriage return is cut off so that it does not
            // stick to the last word.
            std::string line = content.substr(start, stop - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            ++line_number;
            handle_line(line, line_number);
            if (stop == content.size())
                break;
            start = stop + 1;
        }
        // A block being skipped at the end of the file was already reported, so it is not reported
        // again. The message names the line where the block began.
        if (state == in_strings || state == in_dialog || state == in_help)
            fail(block_line, "block without END");
    }

  private:
    // ICON has no state of its own because it is complete on one line. The state skipping discards
    // lines until END or the next block keyword.
    enum parse_state
    {
        outside,
        in_strings,
        in_dialog,
        in_help,
        skipping
    };

    static bool is_block_start(const std::string& word)
    {
        return word == "STR#" || word == "DLG" || word == "ICON" || word == "HELP";
    }

    // Prints the error and keeps it in the store for resource_errors. The state stays as it is;
    // callers that must discard the following lines use fail_block.
    void fail(int line, const std::string& what)
    {
        std::string message = std::string(file.name) + ":" + std::to_string(line) + ": " + what;
        std::fprintf(stderr, "resources of module \"%s\": %s\n", store.name.c_str(), message.c_str());
        store.errors.push_back(std::move(message));
    }

    // A failure inside a block drops the whole block.
    void fail_block(int line, const std::string& what)
    {
        fail(line, what);
        state = skipping;
    }

    void handle_line(const std::string& line, int n)
    {
        std::vector<token> tokens;
        std::string error;
        if (!tokenize(line, tokens, error))
        {
            // A broken line drops the block it starts or stands in.
            if (state != skipping)
                fail_block(n, error);
            return;
        }
        if (tokens.empty())
            return;
        // A quoted first token gives an empty word, so a quoted "END" or "DLG" does not act as a
        // keyword.
        const std::string& word = tokens[0].quoted ? std::string() : tokens[0].text;
        switch (state)
        {
        case skipping:
            // Any line starting with END closes a skipped block, whatever follows it. A new block
            // keyword ends the skipping too, so a missing END does not swallow the next block.
            if (word == "END")
                state = outside;
            else if (is_block_start(word))
            {
                // The reset has to come first: an ICON line does not set the state itself, and
                // without it the parser would go on skipping after the icon.
                state = outside;
                start_block(tokens, n);
            }
            return;
        case outside:
            start_block(tokens, n);
            return;
        case in_strings:
        case in_dialog:
        case in_help:
            if (is_block_start(word))
            {
                // Must run before start_block, which overwrites block_line with the new block's
                // line. The unfinished block is not stored.
                fail(block_line, "block without END");
                state = outside;
                start_block(tokens, n);
            }
            else if (word == "END")
                end_block(tokens, n);
            else if (state == in_strings)
                string_item(tokens, n);
            else if (state == in_help)
                help_item(tokens, n);
            else
                dialog_item(tokens, n);
            return;
        }
    }

    // Checks the header line and opens the block. The matching collector is reset on opening,
    // because a block that failed earlier can leave items in it.
    void start_block(const std::vector<token>& tokens, int n)
    {
        const std::string word = tokens[0].quoted ? std::string() : tokens[0].text;
        block_line = n;
        if (word == "STR#")
        {
            // The purpose text may be missing but must be quoted if present; it is checked and not
            // stored.
            std::optional<long> id = tokens.size() >= 2 ? number_of(tokens[1], 1, 32767) : std::nullopt;
            if (!id || tokens.size() > 3 || (tokens.size() == 3 && !tokens[2].quoted))
                return fail_block(n, "expected STR# <id> \"<purpose>\"");
            block_id = static_cast<std::int16_t>(*id);
            // The first definition of an id stays in force, and the repeated block is skipped with
            // all its items.
            if (store.strings.count(block_id) != 0)
                return fail_block(n, "string list " + std::to_string(block_id) + " defined twice");
            strings = string_list();
            state = in_strings;
        }
        else if (word == "DLG")
        {
            // With a wrong token count all three numbers stay empty, so the single check below
            // reports it and tokens[2] is not read.
            std::optional<long> id = tokens.size() == 5 ? number_of(tokens[1], 1, 32767) : std::nullopt;
            std::optional<long> width = tokens.size() == 5 ? number_of(tokens[3], 0, 32767) : std::nullopt;
            std::optional<long> height = tokens.size() == 5 ? number_of(tokens[4], 0, 32767) : std::nullopt;
            std::u16string title;
            if (!id || !width || !height || !tokens[2].quoted)
                return fail_block(n, "expected DLG <id> \"<title>\" <width> <height>");
            if (!decode_utf8(tokens[2].text, title))
                return fail_block(n, "text is not UTF-8");
            block_id = static_cast<std::int16_t>(*id);
            if (store.dialogs.count(block_id) != 0)
                return fail_block(n, "dialog " + std::to_string(block_id) + " defined twice");
            dialog = RSDialog();
            dialog.id = block_id;
            // Dialog texts are kept in ANSI form, whereas string lists and item help stay UTF-16.
            dialog.title = to_ansi(title);
            dialog.width = static_cast<std::int16_t>(*width);
            dialog.height = static_cast<std::int16_t>(*height);
            state = in_dialog;
        }
        else if (word == "HELP")
        {
            std::optional<long> id = tokens.size() == 2 ? number_of(tokens[1], 1, 32767) : std::nullopt;
            if (!id)
                return fail_block(n, "expected HELP <dialog id>");
            block_id = static_cast<std::int16_t>(*id);
            if (store.help.count(block_id) != 0)
                return fail_block(n, "item help " + std::to_string(block_id) + " defined twice");
            help.clear();
            state = in_help;
        }
        else if (word == "ICON")
        {
            std::optional<long> id = tokens.size() == 3 ? number_of(tokens[1], 1, 32767) : std::nullopt;
            // Uses fail rather than fail_block: an icon has no body, so skipping would wrongly
            // discard the lines after it.
            if (!id || !tokens[2].quoted)
                return fail(n, "expected ICON <id> \"<file>\"");
            const auto icon_id = static_cast<std::int16_t>(*id);
            if (store.icons.count(icon_id) != 0)
                return fail(n, "icon " + std::to_string(icon_id) + " defined twice");
            const vq_embedded_file* image = find_icon_file(tokens[2].text);
            if (image == nullptr)
                return fail(n, "icon file \"" + tokens[2].text + "\" is not among the module's files");
            store.icons.emplace(icon_id, image);
        }
        else if (word == "END")
            fail(n, "END outside a block");
        else
        {
            // Skipping keeps the items of an unknown block from being reported one by one as
            // further unknown blocks.
            fail(n, "unknown block \"" + (tokens[0].quoted ? tokens[0].text : word) + "\"");
            state = skipping;
        }
    }

    void string_item(const std::vector<token>& tokens, int n)
    {
        std::optional<long> number = number_of(tokens[0], 1, 32767);
        if (!number || tokens.size() != 2 || !tokens[1].quoted)
            return fail_block(n, "expected <number> \"<text>\"");
        // Item numbers must run 1, 2, 3 without gaps, because the position in the list is the
        // number. With two items stored, only 3 is accepted.
        if (*number != static_cast<long>(strings.items.size()) + 1)
            return fail_block(n, "item " + std::to_string(*number) + " where item " +
                                     std::to_string(strings.items.size() + 1) + " was due");
        std::u16string text;
        if (!decode_utf8(tokens[1].text, text))
            return fail_block(n, "text is not UTF-8");
        strings.items.push_back(std::move(text));
    }

    // Items without help are left out, so the numbers only have to rise.
    void help_item(const std::vector<token>& tokens, int n)
    {
        std::optional<long> number = number_of(tokens[0], 1, 32767);
        if (!number || tokens.size() != 2 || !tokens[1].quoted)
            return fail_block(n, "expected <item> \"<help text>\"");
        // The map is ordered, so its last key is the highest number so far: after 3, item 7 is
        // accepted, but then another 7 or a 5 drops the block.
        if (!help.empty() && *number <= help.rbegin()->first)
            return fail_block(n, "item " + std::to_string(*number) + " after item " +
                                     std::to_string(help.rbegin()->first));
        std::u16string text;
        if (!decode_utf8(tokens[1].text, text))
            return fail_block(n, "text is not UTF-8");
        help.emplace(static_cast<std::int16_t>(*number), std::move(text));
    }

    void dialog_item(const std::vector<token>& tokens, int n)
    {
        // Eight tokens: the word ITEM, six numbers and the quoted text.
        if (tokens.size() != 8 || tokens[0].quoted || tokens[0].text != "ITEM" || !tokens[7].quoted)
            return fail_block(n, "expected ITEM <type> <subtype> <left> <top> <width> <height> \"<text>\"");
        std::int16_t values[6] = {};
        for (int k = 0; k < 6; ++k)
        {
            // The + 1 steps over the word ITEM. Negative values are allowed here, unlike in the
            // dialog header.
            std::optional<long> v = number_of(tokens[static_cast<std::size_t>(k) + 1], -32768, 32767);
            if (!v)
                return fail_block(n, "dialog item value is not a 16-bit number");
            values[k] = static_cast<std::int16_t>(*v);
        }
        std::u16string text;
        if (!decode_utf8(tokens[7].text, text))
            return fail_block(n, "text is not UTF-8");
        RSDialogItem item;
        item.type = values[0];
        item.subtype = values[1];
        item.left = values[2];
        item.top = values[3];
        item.width = values[4];
        item.height = values[5];
        item.text = to_ansi(text);
        dialog.items.push_back(std::move(item));
    }

    // Publishes the collected block. The emplace calls meet no existing entry, since start_block
    // already refused duplicate ids.
    void end_block(const std::vector<token>& tokens, int n)
    {
        // A malformed END drops the block and leaves the parser skipping until a clean END line or
        // another block keyword arrives.
        if (tokens.size() != 1)
            return fail_block(n, "END takes nothing after it");
        if (state == in_strings)
            store.strings.emplace(block_id, std::move(strings));
        else if (state == in_help)
            store.help.emplace(block_id, std::move(help));
        else
            store.dialogs.emplace(block_id, std::move(dialog));
        state = outside;
    }

    // An icon names a file of the resource file's own language folder or of common/.
    const vq_embedded_file* find_icon_file(const std::string& path) const
    {
        // For a resource file en/app.rc and the icon a.png, en/a.png is tried first and
        // common/a.png second. A resource file name without a slash has only the common/
        // candidate.
        const std::string own = file.name;
        const std::size_t slash = own.find('/');
        std::vector<std::string> candidates;
        if (slash != std::string::npos)
            candidates.push_back(own.substr(0, slash + 1) + path);
        candidates.push_back("common/" + path);
        // Candidates form the outer loop, so the language folder wins over common/ whatever the
        // order of the files.
        for (const std::string& candidate : candidates)
            for (std::size_t i = 0; i < store.count; ++i)
                if (store.files[i].name != nullptr && candidate == store.files[i].name)
                    return &store.files[i];
        return nullptr;
    }

    module_store& store;
    const vq_embedded_file& file;
    parse_state state = outside;
    // Line of the latest block header, used when a block turns out to have no END.
    int block_line = 0;
    std::int16_t block_id = 0;
    string_list strings;
    RSDialog dialog;
    std::map<std::int16_t, std::u16string> help;
};

// The comparison is case-sensitive, so a file ending in .RC is not parsed.
bool ends_with_rc(const char* name)
{
    const std::size_t n = std::strlen(name);
    return n >= 3 && std::strcmp(name + n - 3, ".rc") == 0;
}

// Accepts a null store, so the result of find_module can be passed straight in. As with that
// function, the lock must be held while the list is in use.
const string_list* find_strings(module_store* store, std::int16_t id)
{
    if (store == nullptr)
        return nullptr;
    auto it = store->strings.find(id);
    return it != store->strings.end() ? &it->second : nullptr;
}
} // namespace

// Parse errors do not fail the registration; they are collected in the store. A null files pointer
// is accepted only with a count of 0.
GSResModule RSRegisterModule(const char* module_name, const vq_embedded_file* files, std::size_t count)
{
    if (files == nullptr && count > 0)
        return InvalidResModule;
    auto store = std::make_unique<module_store>();
    store->name = module_name != nullptr ? module_name : "";
    store->files = files;
    store->count = count;
    // Parsing finishes before the lock is taken: other threads see a complete store or none, and
    // are not held up meanwhile.
    for (std::size_t i = 0; i < count; ++i)
        if (files[i].name != nullptr && files[i].data != nullptr && ends_with_rc(files[i].name))
            rc_parser(*store, files[i]).run();
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Ids only count up, so the id of an unregistered module is not handed to the next one.
    const GSResModule id = r.next_id++;
    r.modules.emplace(id, std::move(store));
    return id;
}

void RSUnregisterModule(GSResModule module)
{
    if (module == SysResModule)
        return;
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Keeps the active id from naming a module that is gone. Unknown ids have no effect.
    if (r.modules.erase(module) != 0 && r.active == module)
        r.active = SysResModule;
}

// Walks the map from the highest id down, which is the reverse of registration order. The system
// module is passed over and cannot be found by name.
GSResModule RSGetModule(const char* module_name)
{
    if (module_name == nullptr)
        return InvalidResModule;
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // The latest registration of a name wins.
    for (auto it = r.modules.rbegin(); it != r.modules.rend(); ++it)
        if (it->first != SysResModule && it->second->name == module_name)
            return it->first;
    return InvalidResModule;
}

// Returns the previously active module so that a caller can restore it later. An unknown id gives
// InvalidResModule and leaves the active module unchanged.
GSResModule RSSetActiveModule(GSResModule module)
{
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (find_module(r, module) == nullptr)
        return InvalidResModule;
    const GSResModule previous = r.active;
    r.active = module;
    return previous;
}

GSResModule RSGetActiveModule()
{
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.active;
}

// Takes no lock itself: RSGetIndUniString locks the registry, and std::mutex must not be locked
// twice by one thread.
bool RSGetIndString(char* buffer, std::size_t capacity, std::int16_t id, std::int16_t index,
                    GSResModule module)
{
    if (buffer == nullptr || capacity == 0)
        return false;
    // Set before the lookup, so a failed lookup leaves an empty string in the buffer rather than
    // old contents.
    buffer[0] = 0;
    std::u16string text;
    if (!RSGetIndUniString(text, id, index, module))
        return false;
    // The conversion takes a 32-bit signed size, so larger capacities are capped at its maximum.
    const auto room = static_cast<std::int32_t>(capacity > 0x7FFFFFFF ? 0x7FFFFFFF : capacity);
    CHUnicode2ANSI(text.data(), static_cast<std::int32_t>(text.size()), buffer, room);
    return true;
}

// The index counts from 1; 0, negative values and values past the end return false and leave text
// untouched. The text is copied under the lock, so it stays valid after the module is
// unregistered.
bool RSGetIndUniString(std::u16string& text, std::int16_t id, std::int16_t index, GSResModule module)
{
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const string_list* list = find_strings(find_module(r, module), id);
    if (list == nullptr || index < 1 || static_cast<std::size_t>(index) > list->items.size())
        return false;
    text = list->items[static_cast<std::size_t>(index) - 1];
    return true;
}

// Returns -1 for an unknown module or list, which keeps it distinct from 0 for a list that exists
// but has no items.
std::int32_t RSGetStringListCount(std::int16_t id, GSResModule module)
{
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const string_list* list = find_strings(find_module(r, module), id);
    return list != nullptr ? static_cast<std::int32_t>(list->items.size()) : -1;
}

// Hands out a copy made under the lock; on failure, dialog keeps its previous contents.
bool RSGetDialog(std::int16_t id, GSResModule module, RSDialog& dialog)
{
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    module_store* store = find_module(r, module);
    if (store == nullptr)
        return false;
    auto it = store->dialogs.find(id);
    if (it == store->dialogs.end())
        return false;
    dialog = it->second;
    return true;
}

// Help is looked up by dialog id in its own map, so it can exist without a matching DLG block. An
// item without help returns false and leaves text as it was.
bool RSGetItemHelp(std::u16string& text, std::int16_t id, std::int16_t item, GSResModule module)
{
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    module_store* store = find_module(r, module);
    if (store == nullptr)
        return false;
    auto dialog = store->help.find(id);
    if (dialog == store->help.end())
        return false;
    auto found = dialog->second.find(item);
    if (found == dialog->second.end())
        return false;
    text = found->second;
    return true;
}

// Both icon types consult the same map. Item help has no case here, so a search cannot find it.
bool RSSearchResource(std::uint32_t type, std::int16_t id, GSResModule module)
{
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    module_store* store = find_module(r, module);
    if (store == nullptr)
        return false;
    switch (type)
    {
    case RS_STRING_LIST:
        return store->strings.count(id) != 0;
    case RS_DIALOG:
        return store->dialogs.count(id) != 0;
    case RS_ICON:
    case RS_GROUP_ICON:
        return store->icons.count(id) != 0;
    default:
        return false;
    }
}

// The name must match in full, folder included, and the first match wins. The pointer refers to
// the array the module registered, not to a copy.
const vq_embedded_file* RSGetEmbeddedFile(const char* name, GSResModule module)
{
    if (name == nullptr)
        return nullptr;
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    module_store* store = find_module(r, module);
    if (store == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < store->count; ++i)
        if (store->files[i].name != nullptr && std::strcmp(store->files[i].name, name) == 0)
            return &store->files[i];
    return nullptr;
}

// The file was resolved while parsing, so this is only a map lookup; the pointer leads into the
// registered array as well.
const vq_embedded_file* RSGetIcon(std::int16_t id, GSResModule module)
{
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    module_store* store = find_module(r, module);
    if (store == nullptr)
        return nullptr;
    auto it = store->icons.find(id);
    return it != store->icons.end() ? it->second : nullptr;
}

namespace vqhost
{
// Returns a copy. An unknown module gives an empty list, the same as a module that parsed without
// errors.
std::vector<std::string> resource_errors(GSResModule module)
{
    resource_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    module_store* store = find_module(r, module);
    return store != nullptr ? store->errors : std::vector<std::string>();
}
} // namespace vqhost
