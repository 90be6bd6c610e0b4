/*
 * Streams an XML document through Expat to a handler as start, end and text events, without
 * building a tree. Both entry points create a session for one parse, feed it the document in
 * pieces and mark the last one, which lets Expat check that the document is complete. Expat's
 * callbacks go through one guard into the session, which holds back blank text until its stretch
 * shows content and passes the rest on in document order. A rejection by Expat comes back as a
 * result with a line kept and reported, while an exception from the handler stops the parse and
 * reaches the caller.
 */
#include "framework/io/xml_stream.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include <expat.h>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "framework/io/archi_file.h"
#include "framework/io/expat_support.h"
#include "framework/io/xml_parser.h"
#include "framework/io/xml_text.h"

namespace Archi_frame
{
static_assert(std::is_same_v<XML_Char, char>, "the reader expects Expat to deliver UTF-8");

// One parse: the handler, and the state the text rule needs between Expat's callbacks.
struct xml_stream_parser::session
{
    explicit session(xml_stream_handler& handler) : handler(handler)
    {
        expat.reset(XML_ParserCreate(nullptr));
        if (!expat)
            throw GS::OutOfMemoryException();
        // Expat keeps this address for its callbacks, so the session must stay where it was built
        // until its last feed.
        XML_SetUserData(expat.get(), this);
        XML_SetElementHandler(expat.get(), &session::on_start, &session::on_end);
        XML_SetCharacterDataHandler(expat.get(), &session::on_text);
    }

    // One piece of the document; false once Expat has refused it or the handler has failed.
    bool feed(const char* bytes, std::size_t length, bool last)
    {
        if (XML_Parse(expat.get(), bytes, static_cast<int>(length), last ? XML_TRUE : XML_FALSE) ==
            XML_STATUS_OK)
            return true;
        // A stopped parse also makes XML_Parse return an error, so a stored exception is looked
        // for first; it leaves by rethrow, and false then means that Expat itself refused the
        // text.
        if (failure)
            std::rethrow_exception(std::exchange(failure, nullptr));
        return false;
    }
    std::string rejection() const { return expat_rejection(expat.get()); }

    // Exceptions must not unwind through Expat's C frames, so they are stored here and rethrown by
    // feed once XML_Parse has returned.
    template <typename Step> static void guarded(void* user_data, Step step)
    {
        session& s = *static_cast<session*>(user_data);
        // Expat may still deliver a few callbacks after XML_StopParser; the handler must not see
        // them.
        if (s.failure)
            return;
        try
        {
            step(s);
        }
        catch (...)
        {
            s.failure = std::current_exception();
            XML_StopParser(s.expat.get(), XML_FALSE);
        }
    }
    static void on_start(void* user_data, const char* name, const char** attributes)
    {
        guarded(user_data,
                [&](session& s)
                {
                    // The tag ends the stretch of text before it, so held blanks are dropped
                    // before the handler hears of the element.
                    s.end_text_run();
                    ++s.depth;
                    s.handler.start_element(name, attributes);
                });
    }
    static void on_end(void* user_data, const char*)
    {
        guarded(user_data,
                [](session& s)
                {
                    s.end_text_run();
                    --s.depth;
                    s.handler.end_element();
                });
    }
    static void on_text(void* user_data, const char* bytes, int length)
    {
        guarded(user_data,
                [&](session& s)
                {
                    if (s.depth > 0 && length > 0)
                        s.add_text(bytes, static_cast<std::size_t>(length));
                });
    }

    // The document model's rule: blank pieces wait until their stretch shows content (and are
    // dropped with it when it never does); from then on the stretch goes to the handler as it comes.
    void add_text(const char* bytes, std::size_t length)
    {
        if (!text_has_content)
        {
            if (is_blank_bytes(bytes, length))
            {
                pending_text.append(bytes, length);
                return;
            }
            text_has_content = true;
            // For the pieces "\n", "a", "\n" the handler gets all three: the first is held until
            // "a" arrives, and the last passes straight through because content has been seen.
            if (!pending_text.empty())
                handler.text(pending_text.data(), pending_text.size());
            pending_text.clear();
        }
        handler.text(bytes, length);
    }
    void end_text_run()
    {
        pending_text.clear();
        text_has_content = false;
    }

    xml_stream_handler& handler;
    expat_parser expat;
    std::exception_ptr failure;
    std::string pending_text;
    bool text_has_content = false;
    std::size_t depth = 0;
};

bool xml_stream_parser::parse_buffer(xml_stream_handler& handler, const char* bytes, std::size_t length)
{
    rejection.clear();
    if (bytes == nullptr)
    {
        bytes = "";
        length = 0;
    }
    session s(handler);
    bool taken = true;
    // The body runs once even for zero bytes, so Expat still gets a final call and rejects an
    // empty document.
    do
    {
        const std::size_t piece = length < expat_piece_size ? length : expat_piece_size;
        taken = s.feed(bytes, piece, piece == length);
        bytes += piece;
        length -= piece;
    } while (taken && length > 0);
    if (taken)
        return true;
    rejection = s.rejection();
    report_xml_error(rejection);
    return false;
}

xml_stream_parser::outcome xml_stream_parser::parse_file(xml_stream_handler& handler,
                                                         const std::u16string& path)
{
    rejection.clear();
    if (path.empty())
        return outcome::not_read;
    Archi_file file(path);
    std::uint32_t length = 0;
    if (!file.open(Archi_file::read_mode) || !file.get_size(length))
        return outcome::not_read;
    const auto piece_size = static_cast<std::uint32_t>(length < expat_piece_size ? length : expat_piece_size);
    struct handle_release
    {
        // The handle is itself a char**, and BMKillHandle takes its address, hence the pointer to
        // the local copy.
        void operator()(char** handle) const { BMKillHandle(&handle); }
    };
    // An empty file still asks for one byte, as the loop below passes *buffer to Expat even when
    // nothing was read.
    const std::unique_ptr<char*, handle_release> buffer(
        BMAllocateHandle(piece_size > 0 ? piece_size : 1, 0, 0));
    if (!buffer)
        throw GS::OutOfMemoryException();

    session s(handler);
    bool taken = true;
    std::uint32_t left = length;
    do
    {
        const std::uint32_t piece = left < piece_size ? left : piece_size;
        // The handler may already have received events from earlier pieces when this returns.
        if (piece > 0 && !file.read(buffer.get(), piece))
            return outcome::not_read;
        left -= piece;
        // After a rejection the rest is still read: a file that cannot be read is told as that.
        if (taken)
            taken = s.feed(*buffer, piece, left == 0);
    } while (left > 0);
    file.close();
    if (taken)
        return outcome::read;
    rejection = s.rejection();
    report_xml_error(rejection);
    return outcome::rejected;
}
} // namespace Archi_frame
