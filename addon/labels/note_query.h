#pragma once
// The module command 'GTNT' (version 2): which notes the labels of a view show, optionally only
// those whose pointer starts inside an area. The answering side reads the labels of this project;
// the calling side asks this same add-on in another project file and merges the answer. Texts
// travel as narrow (ANSI) text.
#include <cstdint>
#include <string>

#include "GS/guid.h"
#include "GS/types.h"
#include "GS/unistring.h"
#include "framework/core/addon_command.h"
#include "framework/geometry/archi_polygon.h"

namespace Archi_frame
{
class Archi_label;
}
class note_record;
class notes_list;

// The view a query asks about and the area it is limited to.
struct note_query_view
{
    GS::Guid view_guid;
    bool use_boundary = false;
    Archi_frame::Archi_polygon boundary;
};

namespace note_query
{
constexpr std::uint32_t command_id = 0x47544E54; // 'GTNT'
constexpr std::int32_t command_version = 2;
// The add-on's module identifiers (its module-id resource), which the command is called under.
constexpr std::uint32_t addon_developer_id = 0xC281668B;
constexpr std::uint32_t addon_local_id = 0xC281668B;
constexpr std::int32_t answer_block = 6; // parameters per note of an answer

// The largest coordinate magnitude of an area the answering side takes: beyond it the plan
// tests' fixed decimals no longer hold and the area is no area.
constexpr double coordinate_limit = 1e16;

// ---- answering side
// Reads the request (by position) and appends the answer; nothing for an empty list. Answers
// NoError, or the reason the request could not be answered (nothing is appended then): an area
// with a coordinate that is not finite or of coordinate_limit or more, an area the plan tests
// cannot use, a view that cannot be reached (HOST_ERR_BADPARS), a missing label part
// (HOST_ERR_LIBPART_NOT_FOUND; its alert is shown only when the call is not `silent`).
GSErrCode answer(Archi_frame::command_parameter_list& list, bool silent = false);
// True when every vertex of the area's outer contour is finite and below coordinate_limit in
// magnitude.
bool usable_area(const Archi_frame::Archi_polygon& boundary);
// The request as a view: parameter 1 the view's GUID text (the null GUID when it does not parse),
// then the area's vertices as x, y pairs (a missing parameter reads as 0).
note_query_view read_request(const Archi_frame::command_parameter_list& list);
// The area's vertices of a request, appended to `boundary`: the values of parameters p and p + 1
// for p = 2, 4, 6 ... while p is not above the count (a parameter past the end reads as 0).
void read_boundary_parameters(const Archi_frame::command_parameter_list& list,
                              Archi_frame::Archi_polygon& boundary);
// Goes to the view ('GOVW') and merges the notes of every label of the label library part on a
// visible layer of the current story (inside the area when it has one). False when the view
// cannot be reached.
bool collect_view_notes(const note_query_view& view, std::int32_t label_index, notes_list& notes);
// The notes a label's script keeps in its all_ arrays, merged into `notes`.
void read_label_notes(Archi_frame::Archi_label& label, notes_list& notes);
// Adds the note, or, when its key is there with other contents, marks the stored note as a
// duplicate (it keeps the contents met first); a note equal to the stored one changes nothing.
void merge_note(notes_list& notes, const note_record& note);

// ---- calling side
// Asks the add-on in the project file for the notes of the view and merges them. A failed call adds
// nothing and is written to the report window with the file and the error. Always false: the
// current database is never switched, so there is nothing to restore.
bool query_external_notes(const GS::UniString& file_path, const note_query_view& view, notes_list& notes);
// The outer contour's vertices once, as "x1", "y1", "x2" ...; answers the list's count afterwards.
std::int32_t add_boundary_parameters(Archi_frame::command_parameter_list& list,
                                     const Archi_frame::Archi_polygon& boundary);
// The notes of an answer that follows `request_count` parameters, in blocks of six (a position past
// the end reads as empty); a note without key, as a block cut short may give, is not added.
void read_answer(const Archi_frame::command_parameter_list& list, std::int32_t request_count,
                 notes_list& notes);
} // namespace note_query
