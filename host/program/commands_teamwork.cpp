// Session commands of Teamwork: the open project becomes a Teamwork project with the session's user
// as one member, other members join and reserve or release elements (the notes store among them) as
// their own hosts would on the Teamwork server, and the transcript shows who holds what and the
// journal of every reservation and release, the add-on's own calls included.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GS/guid.h"
#include "GS/unistring.h"
#include "command_table.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/project.h"
#include "host/quillmark_parts.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::elements;
using vqhost::model;

// Shared by check_element, which lets the word through, and find_element, which resolves it; a
// second spelling in either place would make the script check and the run disagree.
constexpr const char* notes_store_word = "notes-store";

// The guard of the commands that need a shared project. It has already reported the failure when
// it returns false, so a caller just returns false as well.
bool is_teamwork_project(session& s)
{
    const vqhost::project_state& p = model().project;
    if (!p.open)
        return s.fail("no project is open");
    if (!p.teamwork)
        return s.fail("the project is not a Teamwork project (teamwork share makes it one)");
    return true;
}

// ID LOGIN NAME of a member.
std::string member_check(const arguments& a)
{
    std::int64_t id = 0;
    // The upper limit is the largest std::int16_t, so the casts in teamwork_share and
    // teamwork_member lose nothing: 32767 passes, 32768 is turned away. Zero is excluded because
    // an owner or holder of 0 means that nobody has the element or set.
    if (!parse_number(a[0], id) || id < 1 || id > 32767)
        return "a member id is 1 to 32767, not " + shown(a[0]);
    return a[1].empty() ? "a member's login is not empty" : "";
}

// Signs are ignored on both sides, so 3 and -3 find the same member. An id that belongs to nobody
// gives null, which member_text turns into "member 9" and teamwork_member reads as a free id.
const vqhost::teamwork_user* member_of_id(std::int16_t id)
{
    for (const vqhost::teamwork_user& u : model().project.users)
        if (std::abs(u.id) == std::abs(id))
            return &u;
    return nullptr;
}

// "ben", or "member 9" for an id no member of the project has.
std::string member_text(std::int16_t id)
{
    const vqhost::teamwork_user* u = member_of_id(id);
    return u != nullptr ? vqhost::to_utf8(u->login) : "member " + std::to_string(id);
}

// A member named by login, or by id.
const vqhost::teamwork_user* find_member(session& s, const std::string& word)
{
    // Logins are tried before ids, so a member whose login is "7" is found by that word even when
    // another member has the id 7.
    for (const vqhost::teamwork_user& u : model().project.users)
        if (vqhost::to_utf8(u.login) == word)
            return &u;
    std::int64_t id = 0;
    // The range is tested before the cast to 16 bits; without it 65538 would wrap to 2 and find
    // the wrong member. A negative number is let through, since member_of_id compares without the
    // sign.
    if (parse_number(word, id) && id != 0 && id >= -32768 && id <= 32767)
        if (const vqhost::teamwork_user* u = member_of_id(static_cast<std::int16_t>(id)))
            return u;
    // Nothing matched, so the failure lists the members as "login (id)", the two forms that this
    // function accepts.
    std::string members;
    for (const vqhost::teamwork_user& u : model().project.users)
        members +=
            (members.empty() ? "" : ", ") + vqhost::to_utf8(u.login) + " (" + std::to_string(u.id) + ")";
    s.fail("unknown member " + shown(word) + "; the members are " + members);
    return nullptr;
}

// ---- elements: TYPE:INDEX of the current database, a GUID of any database, or the notes store

std::string check_element(const arguments& a)
{
    // An empty string means that the argument is accepted. Just the form is checked here; whether
    // the element exists is found out by find_element when the command runs, because earlier
    // commands of the script may change the project.
    return a[1] == notes_store_word ? std::string() : check_element_ref(a[1], notes_store_word);
}

bool is_notes_store(const vqhost::element_database& db, const vqhost::element_entry& e)
{
    // Both types are tested before the record is read as an object record below. The cast is
    // meaningful for an object element alone, so this test has to stay first.
    if (db.info.type_id != HOST_DB_WORKSHEET || e.record.head.type_id != HOST_TYPE_OBJECT)
        return false;
    const auto& object = reinterpret_cast<const host_object_record&>(e.record);
    const vqhost::library_part* part = model().library.at(object.library_index);
    // A library index without a part gives null and counts as "not the store"; otherwise the
    // part's name decides.
    return part != nullptr && part->name == vqhost::quillmark_schedule_name;
}

// The notes schedule that keeps the project's notes: the first in a worksheet.
vqhost::element_entry* notes_store()
{
    // The search goes by database, then element type, then entry, and stops at the first match
    // that is not deleted. The result points into the model's own entry, not to a copy.
    for (vqhost::element_database& db : elements().databases)
        for (auto& [type, entries] : db.types)
            for (vqhost::element_entry& e : entries)
                if (!e.deleted && is_notes_store(db, e))
                    return &e;
    return nullptr;
}

vqhost::element_entry* find_element(session& s, const std::string& word)
{
    if (word == notes_store_word)
    {
        vqhost::element_entry* store = notes_store();
        if (store == nullptr)
            s.fail(
                "the project has no notes store yet (the add-on makes it when the notes are first written)");
        return store;
    }
    // The text of a GUID has no colon, so a colon is enough to tell TYPE:INDEX from a GUID.
    const std::size_t colon = word.find(':');
    if (colon != std::string::npos)
    {
        // TYPE:INDEX is looked up in the current database alone: "16:2" is type 16, index 2 there.
        // An element of another database has to be named by its GUID.
        vqhost::element_entry* entry =
            elements().current().find(static_cast<std::int32_t>(number_of(word.substr(0, colon))),
                                      static_cast<std::int32_t>(number_of(word.substr(colon + 1))));
        if (entry == nullptr)
            s.fail("no element " + shown(word) + " in the current database");
        return entry;
    }
    GS::Guid guid;
    (void)guid.ConvertFromString(word.c_str()); // checked with the script
    // The two GUID types are separate structs, so the value is carried over field by field; the
    // last field is an array, which cannot be assigned and is copied as bytes.
    host_guid g{guid.data1, guid.data2, guid.data3, {}};
    std::memcpy(g.data4, guid.data4, sizeof g.data4);
    vqhost::element_entry* entry = vqhost::find_in_any_database(g);
    if (entry == nullptr)
        s.fail("no element " + shown(word) + " in the project");
    return entry;
}

// "16:2 in \"Floor plan\"", with " (the notes store)" for it; the GUID when the element is gone.
std::string element_text(const host_guid& guid)
{
    // Filled in by the search along with the entry. It is read only after the null test on the
    // entry, for the database's name and for the notes store test.
    vqhost::element_database* db = nullptr;
    const vqhost::element_entry* e = vqhost::find_in_any_database(guid, &db);
    if (e == nullptr)
        return vqhost::guid_text(guid);
    return std::to_string(e->record.head.type_id) + ":" + std::to_string(e->record.head.index) + " in " +
           quoted(db->name) + (is_notes_store(*db, *e) ? " (the notes store)" : "");
}

// ---- commands

bool teamwork_share(session& s, const arguments& a)
{
    vqhost::project_state& p = model().project;
    if (!p.open)
        return s.fail("no project is open");
    // A second share is turned away before anything is written, because the steps below replace
    // the member list and clear the reservations.
    if (p.teamwork)
        return s.fail("the project is a Teamwork project already");
    p.teamwork = true;
    p.teamwork_connected = true;
    p.teamwork_online = true;
    p.teamwork_path = vqhost::from_utf8("\\\\Teamwork\\Projects\\" + vqhost::to_utf8(p.name));
    // The cast is exact because member_check has limited ID to 1 to 32767 when the script was
    // checked.
    p.user_id = static_cast<std::int16_t>(number_of(a[0]));
    // The list is replaced, not extended: the session's user is the one member after sharing, and
    // others come in through teamwork_member.
    p.users = {{vqhost::from_utf8(a[1]), vqhost::from_utf8(a[2]), p.user_id, true}};
    // A project shared anew has nothing reserved (a project opened before may have left holders).
    for (vqhost::element_database& db : elements().databases)
        for (auto& [type, entries] : db.types)
            for (vqhost::element_entry& e : entries)
                e.record.head.owner_user = 0;
    // Object sets keep their holder apart from the elements, so they are cleared in a loop of
    // their own; otherwise show_teamwork would still list old holders under "reserved".
    for (auto& [guid, set] : model().object_sets)
        set.holder = 0;
    s.out() << "the project is a Teamwork project; the user of this session is member " << p.user_id << ", "
            << a[1] << " " << quoted(a[2]) << "\n";
    return true;
}

bool teamwork_member(session& s, const arguments& a)
{
    if (!is_teamwork_project(s))
        return false;
    const auto id = static_cast<std::int16_t>(number_of(a[0]));
    // Neither an id nor a login may occur twice. find_member and member_of_id return the first
    // match, so a second member with the same id or login could not be reached by it.
    if (const vqhost::teamwork_user* u = member_of_id(id))
        return s.fail("the member id " + std::to_string(id) + " is " + vqhost::to_utf8(u->login) + "'s");
    for (const vqhost::teamwork_user& u : model().project.users)
        if (vqhost::to_utf8(u.login) == a[1])
            return s.fail("the login " + shown(a[1]) + " is member " + std::to_string(u.id) + "'s");
    model().project.users.push_back({vqhost::from_utf8(a[1]), vqhost::from_utf8(a[2]), id, true});
    s.out() << "member " << id << ", " << a[1] << " " << quoted(a[2]) << ", joined the project\n";
    return true;
}

bool teamwork_online(session& s, const arguments& a)
{
    if (!is_teamwork_project(s))
        return false;
    // Changes the online flag alone: members, reservations and teamwork_connected stay as they
    // are. A word other than "on" means offline; the argument is declared as the choice on|off.
    model().project.teamwork_online = a[0] == "on";
    s.out() << "the user of this session is " << (a[0] == "on" ? "online" : "offline") << "\n";
    return true;
}

// MEMBER ELEMENT of hold and release, in a Teamwork project; false when either is not found (said).
bool member_and_element(session& s, const arguments& a, const vqhost::teamwork_user*& member,
                        const vqhost::element_entry*& entry)
{
    // The order matters: the project is tested before its members are searched, and the member is
    // settled before the element. With both words wrong, the message is about the member.
    if (!is_teamwork_project(s) || (member = find_member(s, a[0])) == nullptr)
        return false;
    entry = find_element(s, a[1]);
    return entry != nullptr;
}

bool teamwork_hold(session& s, const arguments& a)
{
    const vqhost::teamwork_user* member = nullptr;
    const vqhost::element_entry* entry = nullptr;
    if (!member_and_element(s, a, member, entry))
        return false;
    // A copy, so that the call below and the messages after it work from the GUID and do not
    // depend on the entry pointer.
    const host_guid guid = entry->record.head.guid;
    std::vector<std::pair<host_guid, std::int16_t>> refused;
    // Reserves in the name of the given member, not of the session's user. The elements that
    // others hold come back in refused as pairs of GUID and holder.
    const GSErrCode answer = vqhost::teamwork_reserve_for(member->id, false, {guid}, &refused);
    const std::string login = vqhost::to_utf8(member->login);
    // One element was asked for, so the first refused pair is the one that names its holder. A
    // refusal without pairs falls through to the general message with the error code.
    if (answer == HOST_ERR_REFUSED && !refused.empty())
        return s.fail(element_text(guid) + " is held by " + member_text(refused.front().second) + "; " +
                      login + " cannot reserve it");
    if (answer != NoError)
        return s.fail("the reservation answered " + hex(static_cast<std::uint32_t>(answer)));
    s.out() << login << " holds " << element_text(guid) << "\n";
    return true;
}

bool teamwork_release(session& s, const arguments& a)
{
    const vqhost::teamwork_user* member = nullptr;
    const vqhost::element_entry* entry = nullptr;
    if (!member_and_element(s, a, member, entry))
        return false;
    const host_guid guid = entry->record.head.guid;
    // Read before the release is tried, so that the failure message can name who held the element
    // at that moment.
    const std::int16_t holder = entry->record.head.owner_user;
    const std::string login = vqhost::to_utf8(member->login);
    const GSErrCode answer = vqhost::teamwork_release_for(member->id, false, {guid});
    // If ann holds 16:2 and ben releases it, the text ends with "is not held by ben (it is held by
    // ann)"; for an owner of 0 it ends with "(it is free)".
    if (answer == HOST_ERR_NOTMINE)
        return s.fail(element_text(guid) + " is not held by " + login + " (" +
                      (holder == 0 ? std::string("it is free") : "it is held by " + member_text(holder)) +
                      ")");
    if (answer != NoError)
        return s.fail("the release answered " + hex(static_cast<std::uint32_t>(answer)));
    s.out() << login << " released " << element_text(guid) << "\n";
    return true;
}

bool show_teamwork(session& s, const arguments&)
{
    const vqhost::project_state& p = model().project;
    // Unlike is_teamwork_project, this does not fail: a project that is closed or not shared is
    // something to show, and the script goes on.
    if (!p.open || !p.teamwork)
    {
        s.out() << "  not a Teamwork project\n";
        return true;
    }
    s.out() << "  Teamwork project, " << (p.teamwork_online ? "online" : "offline") << "\n";
    for (const vqhost::teamwork_user& u : p.users)
        s.out() << "  member " << u.id << " " << vqhost::to_utf8(u.login) << " "
                << quoted(vqhost::to_utf8(u.name))
                << (std::abs(u.id) == std::abs(p.user_id) ? " (the user of this session)" : "") << "\n";
    s.out() << "  reserved:\n";
    // Shared by the loop over elements and the loop over object sets, so "nothing" appears just
    // when neither of them printed a line.
    bool any = false;
    for (const vqhost::element_database& db : elements().databases)
        for (const vqhost::element_entry* e : db.live())
            if (e->record.head.owner_user != 0)
            {
                s.out() << "    " << element_text(e->record.head.guid) << " "
                        << vqhost::guid_text(e->record.head.guid) << ": "
                        << member_text(e->record.head.owner_user) << "\n";
                any = true;
            }
    for (const auto& [guid, set] : model().object_sets)
        if (set.holder != 0)
        {
            s.out() << "    object set " << guid << ": " << member_text(set.holder) << "\n";
            any = true;
        }
    if (!any)
        s.out() << "    nothing\n";
    return true;
}

// "16:1, 16:2 in \"Floor plan\", 6:1 in \"Sheet 2\"": the elements by database, in order.
std::string elements_text(const std::vector<host_guid>& guids)
{
    // A place is held back until the next element has a different one. For 16:1 and 16:2 in "Floor
    // plan" and 6:1 in "Sheet 2", text grows to "16:1, 16:2"; the third element then adds the
    // place "Floor plan" and a comma before "6:1", and the return adds the place "Sheet 2".
    std::string text;
    std::string pending_place;
    for (const host_guid& g : guids)
    {
        const std::string one = element_text(g);
        // The first " in " is the separator, even when the database's name contains the same word,
        // because only TYPE:INDEX stands before it.
        const std::size_t in = one.find(" in ");
        // An element that is gone comes back as a bare GUID without a place, so the whole text is
        // the reference. The note "(the notes store)" is part of the place, which keeps the store
        // from being merged with its neighbours in the same worksheet.
        const std::string place = in == std::string::npos ? "" : one.substr(in);
        const std::string ref = in == std::string::npos ? one : one.substr(0, in);
        if (!text.empty() && place != pending_place)
            text += pending_place + ", ";
        else if (!text.empty())
            text += ", ";
        text += ref;
        pending_place = place;
    }
    // Adds the place of the last group, which the loop has left pending. An empty list gives an
    // empty string.
    return text + pending_place;
}

// Puts a journal entry's error code into words. The two refusals that concern members also name
// them; a code without a case of its own is printed in hex.
std::string answer_text(const vqhost::teamwork_journal_entry& e)
{
    switch (e.answer)
    {
    case NoError:
        return "done";
    case HOST_ERR_REFUSED:
    {
        std::string held;
        // Lists each refused element with its holder, joined by semicolons, as in: refused (ben
        // holds 16:2 in "Floor plan"; ann holds 16:3 in "Floor plan"). Without pairs the answer is
        // plain "refused".
        for (const auto& [guid, holder] : e.refused)
            held += (held.empty() ? "" : "; ") + member_text(holder) + " holds " + elements_text({guid});
        return "refused" + (held.empty() ? std::string() : " (" + held + ")");
    }
    case HOST_ERR_NOTMINE:
        // Names the member who asked for the release, not the holder, since the code says just
        // that something in the request was not theirs.
        return "refused (not all held by " + member_text(e.member) + ")";
    case HOST_ERR_NOTSUPPORTED:
        return "refused (no Teamwork connection)";
    case HOST_ERR_BADID:
        return "refused (an unknown element)";
    default:
        return "answered " + hex(static_cast<std::uint32_t>(e.answer));
    }
}

bool show_teamwork_journal(session& s, const arguments&)
{
    const std::vector<vqhost::teamwork_journal_entry>& journal = model().project.teamwork_journal;
    if (journal.empty())
    {
        s.out() << "  (none)\n";
        return true;
    }
    std::size_t number = 0;
    for (const vqhost::teamwork_journal_entry& e : journal)
    {
        // The add-on's own calls are told apart from those that a hold or release command made for
        // a member, though both carry a member id.
        const std::string who =
            e.by_addon ? "the add-on for " + member_text(e.member) : member_text(e.member);
        // An entry concerns either an object set or a list of elements; an empty set name means
        // the list. The element texts are made now, not when the entry was written, so an element
        // that can no longer be found appears as its GUID.
        const std::string what =
            e.object_set.empty() ? elements_text(e.elements) : "object set " + e.object_set;
        s.out() << "  " << ++number << ". " << who << ": " << (e.reserve ? "reserve " : "release ") << what
                << ": " << answer_text(e) << "\n";
    }
    return true;
}

// The last field of an entry, where given, checks the arguments before the handler sees them, and
// the handlers rely on it: member_check reads ID and LOGIN, check_element reads ELEMENT in second
// place. Changing the order of the parameters means changing the indexes in both.
const command_registration commands({
    {"teamwork share",
     {{"ID", arg_kind::number}, {"LOGIN"}, {"NAME"}},
     {},
     repeat::once,
     "the open project becomes a Teamwork project; the session's user is member ID (LOGIN, NAME), online",
     &teamwork_share,
     &member_check},
    {"teamwork member",
     {{"ID", arg_kind::number}, {"LOGIN"}, {"NAME"}},
     {},
     repeat::once,
     "another member ID (LOGIN, NAME) joins the Teamwork project",
     &teamwork_member,
     &member_check},
    {"teamwork online",
     {{"on|off", arg_kind::choice}},
     {},
     repeat::once,
     "the session's user goes online or offline in Teamwork",
     &teamwork_online},
    {"teamwork hold",
     {{"MEMBER"}, {"ELEMENT"}},
     {},
     repeat::once,
     "the member (login or id) reserves the element (TYPE:INDEX, GUID or notes-store) in a host of their own",
     &teamwork_hold,
     &check_element},
    {"teamwork release",
     {{"MEMBER"}, {"ELEMENT"}},
     {},
     repeat::once,
     "the member gives the element they hold back",
     &teamwork_release,
     &check_element},
    {"show teamwork",
     {},
     {},
     repeat::once,
     "the Teamwork members and who holds which element and object set",
     &show_teamwork},
    {"show teamwork-journal",
     {},
     {},
     repeat::once,
     "every reservation and release of the project, by whom, and the answer",
     &show_teamwork_journal},
});
} // namespace
} // namespace hostprog
