/*
 * Draws the current element database as one SVG text. Each live element becomes an item, shapes
 * and texts in plan metres with y upwards; the items are sorted by rank, their points give the
 * extent and the scale, and only then does a frame map them to pixels with y downwards. Windows
 * and doors are made before the walls, because a wall finds its openings by their owner's GUID and
 * writes their place into them. An item without a caption point counts as unplaced and is listed
 * below the plan. Items point into the database, which must therefore stay unchanged meanwhile.
 */
#include "plan_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "host/cut_planes.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/polygon_elements.h"
#include "host/project.h"
#include "svg_writer.h"

namespace hostprog
{
namespace
{
using vqhost::element_entry;

constexpr double pi = 3.14159265358979323846;
constexpr double margin = 40.0;        // pixels around the plan
constexpr double header = 30.0;        // the title line above it
constexpr double plan_width = 720.0;   // the most the plan takes, in pixels
constexpr double plan_height = 540.0;  //
constexpr double min_extent = 4.0;     // metres: a plan smaller than this is shown at this size
constexpr double max_scale = 200.0;    // pixels per metre
constexpr double row_height = 14.0;    // label rows and table rows (12-pixel text)
constexpr double char_width = 7.3;     // of the 12-pixel monospace text
constexpr int arc_steps_per_turn = 64; // curves are drawn as polylines

// Holds metres on the plan or pixels on the canvas, with nothing in the type to tell them apart;
// frame::map is the crossing from one to the other.
struct point
{
    double x = 0;
    double y = 0;
};

point operator+(point a, point b)
{
    return {a.x + b.x, a.y + b.y};
}
point operator-(point a, point b)
{
    return {a.x - b.x, a.y - b.y};
}
point operator*(point a, double k)
{
    return {a.x * k, a.y * k};
}

using path = std::vector<point>;

// A text block in plan coordinates: rows drawn downwards from the anchor.
struct text_block
{
    point at;
    std::vector<std::string> rows;
    std::string css;           // "label-row", "text" ...
    double angle = 0;          // radians, counter-clockwise
    std::string anchor = "";   // text-anchor; empty: start
    std::string baseline = ""; // dominant-baseline; empty: alphabetic
    double first = 12;         // pixels from the anchor down to the first row's baseline
};

// A schedule's table: its title and rows, its top left corner at `at`.
struct table
{
    point at;
    std::string title;
    std::vector<std::string> rows;
};

// Everything drawn for one element, in plan metres, filled by make_item and its helpers. An item
// counts as placed only when `caption` is set: without it, shapes that were added are neither
// measured nor drawn.
struct item
{
    // Borrowed from the database, not owned.
    const element_entry* entry = nullptr;
    std::string ref;              // "16:1"
    std::string css;              // the kind: "wall", "slab" ...
    int rank = 0;                 // drawing order: fills below outlines below texts
    std::vector<path> areas;      // closed; holes drawn even-odd
    std::vector<path> lines;      // open
    std::vector<path> dashed;     // open, dashed (pivot lines, pointers)
    std::vector<point> dots;      // small filled circles
    std::optional<point> caption; // where the id stands; none: listed beside the plan
    std::vector<text_block> texts;
    std::optional<table> schedule;
};

// Reads the general record as the record of one element type. The caller must have matched the
// type id first, as nothing is checked here.
template <typename Record> Record record_of(const element_entry& entry)
{
    Record r{};
    // The smaller of the two sizes is copied, so neither side is overrun, and whatever the source
    // does not cover stays zero from the initialisation above.
    std::memcpy(static_cast<void*>(&r), &entry.record, std::min(sizeof r, sizeof entry.record));
    return r;
}

std::string ref_of(const host_element_head& head)
{
    return std::to_string(head.type_id) + ":" + std::to_string(head.index);
}

// A field filled to its last byte has no terminating NUL; strnlen then stops at `size`.
std::string fixed_text(const char* bytes, std::size_t size)
{
    return std::string(bytes, strnlen(bytes, size));
}

double length(point v)
{
    return std::hypot(v.x, v.y);
}

// The centre of the bounding box, not of the surface, so in an L-shaped outline it can lie outside
// the shape. Without any point the answer is (0, 0).
point centre_of(const std::vector<path>& paths)
{
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool any = false;
    for (const path& p : paths)
        for (const point& q : p)
        {
            // The first point sets all four limits. Starting from the zeros instead would pull the
            // origin into the box: x values 10 and 14 would give 7 and not 12.
            min_x = any ? std::min(min_x, q.x) : q.x;
            max_x = any ? std::max(max_x, q.x) : q.x;
            min_y = any ? std::min(min_y, q.y) : q.y;
            max_y = any ? std::max(max_y, q.y) : q.y;
            any = true;
        }
    return {(min_x + max_x) / 2, (min_y + max_y) / 2};
}

// The edge from a to b bulging by the central angle `arc` (0: straight), without its end point.
void append_edge(path& out, point a, point b, double arc)
{
    // Added before the early return, so that a straight or zero-length edge still gives its
    // corner.
    out.push_back(a);
    if (std::abs(arc) < 1e-9 || length(b - a) < 1e-12)
        return;
    const double chord = length(b - a);
    // From chord = 2 r sin(arc / 2): a half turn over a chord of 2 has the radius 1. The return
    // above keeps the sine of tiny angles out of the divisor.
    const double radius = chord / (2 * std::sin(std::abs(arc) / 2));
    const point mid = (a + b) * 0.5;
    const point along = (b - a) * (1 / chord);
    const point left{-along.y, along.x};
    // The centre lies left of the chord for a counter-clockwise (positive) arc of less than a half turn.
    const double to_centre = radius * std::cos(std::abs(arc) / 2) * (arc > 0 ? 1 : -1);
    // Past a half turn the cosine goes negative and moves the centre to the other side of the
    // chord, so large arcs need no case of their own.
    const point centre = mid + left * to_centre;
    const double start = std::atan2(a.y - centre.y, a.x - centre.x);
    // A quarter turn gets 16 steps. At least two are taken, so that even a shallow arc keeps one
    // point off its chord.
    const int steps = std::max(2, static_cast<int>(std::abs(arc) / (2 * pi) * arc_steps_per_turn));
    // Only the points between: `a` is already in, and `b` comes from the next edge or from the
    // caller. `arc` keeps its sign, so a negative one runs clockwise.
    for (int i = 1; i < steps; ++i)
    {
        const double t = start + arc * i / steps;
        out.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
}

// Joins the edges of a closed contour. The first point is not repeated at the end, because
// area_path closes the ring with Z.
path contour_path(const vqhost::plan_contour& contour)
{
    path out;
    for (std::size_t i = 0; i < contour.size(); ++i)
    {
        const vqhost::plan_vertex& v = contour[i];
        // A vertex's `arc` belongs to the edge that starts there; the modulo leads the last edge
        // back to the first vertex.
        const vqhost::plan_vertex& next = contour[(i + 1) % contour.size()];
        append_edge(out, {v.x, v.y}, {next.x, next.y}, v.arc);
    }
    return out;
}

// Adds the outline and then its holes to `areas`, which are later drawn as one even-odd path. An
// empty outline adds nothing and leaves the caption unset, so the element is listed as unplaced
// unless the caller sets one.
void add_polygon(item& it, const vqhost::plan_polygon& polygon)
{
    if (polygon.outline.empty())
        return;
    it.areas.push_back(contour_path(polygon.outline));
    for (const vqhost::plan_contour& hole : polygon.holes)
        it.areas.push_back(contour_path(hole));
    it.caption = centre_of(it.areas);
}

void add_polygon(item& it, const element_entry& entry, const host_polygon_counts& counts)
{
    add_polygon(it, vqhost::polygon_of(entry.memo, counts));
}

// An ellipse's points from angle `from` to `to` (radians, counter-clockwise), the main half axis
// `radius` turned by `axis`, the other half axis radius / ratio.
path elliptic_arc(point centre, double radius, double ratio, double axis, double from, double to)
{
    // A ratio of 0 is taken as a circle, which avoids the division; radius 2 with ratio 2 gives a
    // minor half axis of 1.
    const double minor = ratio != 0 ? radius / ratio : radius;
    // Lifts the end above the start by whole turns: from 270 to 90 degrees becomes 270 to 450, a
    // half turn. Equal angles become a full turn.
    while (to <= from)
        to += 2 * pi;
    const int steps = std::max(2, static_cast<int>((to - from) / (2 * pi) * arc_steps_per_turn));
    path out;
    // Runs up to and including `steps`, so unlike append_edge the result holds its end point, and
    // at least three points in all.
    for (int i = 0; i <= steps; ++i)
    {
        // `t` is the ellipse's parameter; it equals the angle seen from the centre all along the
        // curve only when both half axes are the same.
        const double t = from + (to - from) * i / steps;
        const double x = radius * std::cos(t), y = minor * std::sin(t);
        // The point is turned by `axis` about the ellipse's own centre first and moved to its
        // place afterwards.
        out.push_back({centre.x + x * std::cos(axis) - y * std::sin(axis),
                       centre.y + x * std::sin(axis) + y * std::cos(axis)});
    }
    return out;
}

// A rectangle of the given size whose corner `origin` is turned by `angle` about it.
path turned_box(point origin, double width, double height, double angle)
{
    // `u` runs along the width and `v` is `u` turned a quarter turn to the left. At 90 degrees the
    // width therefore goes up the plan and the height goes towards negative x.
    const point u{std::cos(angle), std::sin(angle)};
    const point v{-u.y, u.x};
    return {origin, origin + u * width, origin + u * width + v * height, origin + v * height};
}

// ---- walls and their openings

point lerp(point a, point b, double t)
{
    return a + (b - a) * t;
}

// A wall as the host outlines it ('POLY'); its windows and doors as gaps across it, cut from the
// outline's two long sides at their distances along the reference line.
void add_wall(item& it, const element_entry& entry, std::vector<item>& openings)
{
    const auto wall = record_of<host_wall_record>(entry);
    const point begin{wall.begin.x, wall.begin.y}, end{wall.end.x, wall.end.y};
    const double total = length(end - begin);
    // For kind 2 the outline is decoded from the element's memo; for the other kinds
    // wall_plan_outline supplies it, possibly as several contours.
    if (wall.geometry_kind == 2)
        add_polygon(it, entry, wall.polygon_counts);
    else
        for (const std::vector<host_coord>& contour : vqhost::wall_plan_outline(entry))
        {
            path p;
            for (const host_coord& c : contour)
                p.push_back({c.x, c.y});
            it.areas.push_back(p);
        }
    // A wall without length has no direction and would make the fractions below divide by zero, so
    // it becomes a dot and places no openings.
    if (total > 1e-9)
    {
        // The reference line, curved by the wall's arc angle.
        path line;
        // append_edge leaves the end point out, hence the push after it.
        append_edge(line, begin, end, wall.arc_angle);
        line.push_back(end);
        it.lines.push_back(line);
    }
    else
        it.dots.push_back(begin);
    // Replaces whatever add_polygon set. The midpoint of the reference line stands in when there
    // is no outline, so a wall does have a caption.
    it.caption = it.areas.empty() ? (begin + end) * 0.5 : centre_of(it.areas);
    // The record's quadrilateral: near side from begin to end (corners 0, 1), far side back (2, 3).
    const bool quad = wall.geometry_kind != 2 && it.areas.size() == 1 && it.areas.front().size() == 4;
    // Looks through all openings and fills in those that name this wall as their owner. An opening
    // that no wall claims keeps its caption unset and ends up in the row of unplaced elements.
    for (item& o : openings)
    {
        const auto opening = record_of<host_opening_record>(*o.entry);
        if (!vqhost::same_guid(opening.owner_wall, entry.record.head.guid) || total <= 1e-9)
            continue;
        // Fractions of the wall's length: an opening 1 m wide at 4 m of a 10 m wall runs from 0.35
        // to 0.45. The clamp cuts off what would hang over a wall's end.
        const double from = std::clamp((opening.wall_position - opening.width / 2) / total, 0.0, 1.0);
        const double to = std::clamp((opening.wall_position + opening.width / 2) / total, 0.0, 1.0);
        const double middle = std::clamp(opening.wall_position / total, 0.0, 1.0);
        if (quad)
        {
            // Corner 3 faces corner 0 and corner 2 faces corner 1, so the far side is measured
            // from 3 to 2 to run the same way as the near side. Going out on the near side and
            // back on the far one keeps the gap's outline from crossing itself.
            const path& q = it.areas.front();
            o.areas.push_back(
                {lerp(q[0], q[1], from), lerp(q[0], q[1], to), lerp(q[3], q[2], to), lerp(q[3], q[2], from)});
        }
        else
            o.lines.push_back({lerp(begin, end, from), lerp(begin, end, to)});
        // This is what makes the opening count as placed. The point lies on the straight line from
        // begin to end, also for a curved wall.
        o.caption = lerp(begin, end, middle);
    }
}

// ---- labels, schedules, texts

std::string memo_text(const element_entry& entry)
{
    // The size is tested before the slot is dereferenced; an element without text gives an empty
    // string.
    if (entry.memo.slot_size(HOST_MEMO_TEXT) <= 0)
        return {};
    const std::string& bytes = *entry.memo.slots[HOST_MEMO_TEXT];
    // The text ends at its first NUL; without one, find answers npos and the whole slot is taken.
    return bytes.substr(0, bytes.find('\0'));
}

// Takes CR, LF and CR LF each as one line break and keeps empty rows: "a\r\nb\r" gives "a", "b"
// and an empty row, and an empty text gives one empty row.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> rows;
    std::size_t from = 0;
    // With <= the rest after a final break is still added, empty as it is.
    while (from <= text.size())
    {
        std::size_t end = text.find_first_of("\r\n", from);
        if (end == std::string::npos)
            end = text.size();
        rows.push_back(text.substr(from, end - from));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        from = end + 1;
    }
    return rows;
}

// Finds what the add-on drew for an element, the first match winning. The pointer leads into the
// caller's vector; null means that nothing was drawn for this element.
const vqhost::drawn_object* drawn_for(const std::vector<vqhost::drawn_object>& drawn, const host_guid& guid)
{
    for (const vqhost::drawn_object& d : drawn)
        if (vqhost::same_guid(d.element, guid))
            return &d;
    return nullptr;
}

// An index without a library part gives an empty name.
std::string part_name(std::int32_t library_index)
{
    const vqhost::library_part* part = vqhost::model().library.at(library_index);
    return part != nullptr ? vqhost::to_utf8(GS::UniString(part->name)) : std::string();
}

// Takes the label's rows from the best source at hand: what the add-on drew, else the label's own
// text, else the name of its library part. Only labels of the first kind are counted in `summary`.
void add_label(item& it, const element_entry& entry, const std::vector<vqhost::drawn_object>& drawn,
               picture_summary& summary)
{
    const auto label = record_of<host_label_record>(entry);
    const point begin{label.pointer_begin[0], label.pointer_begin[1]};
    const point middle{label.pointer_middle[0], label.pointer_middle[1]};
    const point end{label.pointer_end[0], label.pointer_end[1]};
    // Put among the dashed paths, although the style sheet draws a label's pointer as a solid
    // line.
    it.dashed.push_back({begin, middle, end});
    it.dots.push_back(begin);
    it.caption = end;
    text_block rows{end, {}, "label-row"};
    if (const vqhost::drawn_object* d = drawn_for(drawn, entry.record.head.guid))
    {
        rows.rows = d->lines;
        ++summary.labels;
    }
    else if (label.kind == HOST_LABEL_TEXT)
        rows.rows = split_lines(memo_text(entry));
    else
        rows.rows = {part_name(label.library_index)};
    it.texts.push_back(rows);
}

// Having drawn output is what makes an object a schedule here: it then becomes a table and
// replaces the style class its caller chose. Any other object is a box with its part's name.
void add_object(item& it, const element_entry& entry, const std::vector<vqhost::drawn_object>& drawn,
                picture_summary& summary)
{
    const auto object = record_of<host_object_record>(entry);
    const point at{object.position[0], object.position[1]};
    if (const vqhost::drawn_object* d = drawn_for(drawn, entry.record.head.guid))
    {
        // The schedule's table hangs from its placement point.
        it.css = "schedule";
        it.schedule = table{at, d->title, d->lines};
        it.dots.push_back(at);
        it.caption = at;
        ++summary.schedules;
        return;
    }
    // The two scales serve directly as the box's width and height in metres.
    it.areas.push_back(turned_box(at, object.x_scale, object.y_scale, object.angle));
    it.caption = at;
    it.texts.push_back({at + point{0, object.y_scale}, {part_name(object.library_index)}, "part"});
}

void add_text(item& it, const element_entry& entry)
{
    const auto text = record_of<host_text_record>(entry);
    const point at{text.origin.x, text.origin.y};
    static const char* const anchors[] = {"start", "middle", "end"};
    static const char* const baselines[] = {"hanging", "middle", "alphabetic"};
    // The nine anchors are three rows of three: the remainder picks the horizontal alignment, the
    // quotient the vertical one. Anchor 5 gives "end" and "middle". Values outside the range go to
    // the nearest valid anchor.
    const int anchor = std::clamp(text.anchor, 0, 8);
    // The last value sets `first` to 0, so that the baseline keyword alone decides how the first
    // row sits at the anchor.
    it.texts.push_back({at, split_lines(memo_text(entry)), "text", text.angle, anchors[anchor % 3],
                        baselines[anchor / 3], 0});
    it.dots.push_back(at);
    it.caption = at;
}

void add_drawing(item& it, const element_entry& entry)
{
    const auto drawing = record_of<host_placed_drawing_record>(entry);
    const point at{drawing.placement.x, drawing.placement.y};
    // Without a boundary `areas` stays empty, and the name and the caption fall back to the
    // placement point.
    if (drawing.has_boundary)
        add_polygon(it, entry, drawing.boundary_counts);
    // The linked name comes before the fixed field of the record.
    std::string name = entry.drawing_link ? entry.drawing_link->first_text : std::string();
    if (name.empty())
        name = fixed_text(drawing.first_text, sizeof drawing.first_text);
    point corner = at;
    if (!it.areas.empty())
    {
        // The name stands inside the frame's top left corner.
        corner = it.areas.front().front();
        // The highest point wins, and among points equally high within 1e-9 the leftmost. On a
        // turned frame this is simply its highest corner.
        for (const point& p : it.areas.front())
            if (p.y > corner.y + 1e-9 || (std::abs(p.y - corner.y) <= 1e-9 && p.x < corner.x))
                corner = p;
    }
    // The two factors multiply: 0.5 and 0.02 make 0.01, shown as "1:100". A product that is not
    // positive is left out, which also keeps 1 / scale from dividing by zero.
    const double scale = drawing.first_scale * drawing.second_scale;
    std::string shown = name.empty() ? "(drawing)" : name;
    if (scale > 0)
    {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "  1:%g", 1 / scale);
        shown += ratio;
    }
    it.texts.push_back({corner, {shown}, "frame-name"});
    // The source's origin on the sheet, captioned so that it is not taken for a label's pointer.
    it.dots.push_back(at);
    it.texts.push_back(
        {at, {"origin of " + (name.empty() ? std::string("the drawing") : name)}, "origin", 0, "", "", 4});
    // Set here once more because a drawing without a frame must still count as placed.
    it.caption = it.areas.empty() ? at : centre_of(it.areas);
}

std::string view_name(const host_database_id& id)
{
    const vqhost::element_database* db = vqhost::elements().find_database(id);
    return db != nullptr ? db->name : std::string();
}

// Turns one element into its item: the case sets the style class and the rank, and the helpers add
// the shapes. Ranks run from zones (0) over slabs and hatches (1), walls and objects (2), openings
// (3) and lines (4) to texts and tables (5) and labels (6). `openings` is changed only when the
// element is a wall.
item make_item(const element_entry& entry, const std::vector<vqhost::drawn_object>& drawn,
               picture_summary& summary, std::vector<item>& openings)
{
    item it;
    it.entry = &entry;
    it.ref = ref_of(entry.record.head);
    const std::int32_t type = entry.record.head.type_id;
    switch (type)
    {
    case HOST_TYPE_WALL:
        it.css = "wall";
        it.rank = 2;
        add_wall(it, entry, openings);
        break;
    case HOST_TYPE_COLUMN:
    {
        const auto column = record_of<host_column_record>(entry);
        it.css = "column";
        it.rank = 2;
        const point o{column.origin.x, column.origin.y};
        // The column's origin is its centre, so the box starts half a size to the left and below:
        // 0.4 by 0.6 at (1, 1) starts at (0.8, 0.7).
        it.areas.push_back(
            turned_box(o - point{column.width / 2, column.length / 2}, column.width, column.length, 0));
        it.caption = o;
        break;
    }
    case HOST_TYPE_BEAM:
    {
        const auto beam = record_of<host_beam_record>(entry);
        it.css = "beam";
        it.rank = 2;
        const point b{beam.begin.x, beam.begin.y}, e{beam.end.x, beam.end.y};
        const double l = length(e - b);
        if (l > 1e-9)
        {
            // The beam's direction turned a quarter turn and cut to half its width. From (0, 0) to
            // (4, 0) with width 0.4 it is (0, 4) * 0.05 = (0, 0.2), which puts the sides at y =
            // 0.2 and y = -0.2.
            const point n = point{-(e - b).y, (e - b).x} * (beam.width / 2 / l);
            it.areas.push_back({b + n, e + n, e - n, b - n});
        }
        else
            it.dots.push_back(b);
        it.caption = (b + e) * 0.5;
        break;
    }
    case HOST_TYPE_OBJECT:
    case HOST_TYPE_LAMP:
        it.css = type == HOST_TYPE_LAMP ? "lamp" : "object";
        it.rank = 2;
        add_object(it, entry, drawn, summary);
        // add_object may have made a table of it; tables are lifted above walls and lines so that
        // these do not cross their rows.
        if (it.schedule)
            it.rank = 5;
        break;
    case HOST_TYPE_SLAB:
    case HOST_TYPE_ROOF:
    case HOST_TYPE_MESH:
        it.css = type == HOST_TYPE_SLAB ? "slab" : type == HOST_TYPE_ROOF ? "roof" : "mesh";
        it.rank = 1;
        // Dereferenced without a test: polygon_counts_of has to answer with counts for each of
        // these three types.
        add_polygon(it, entry, *vqhost::polygon_counts_of(entry.record));
        if (type == HOST_TYPE_ROOF)
        {
            const auto roof = record_of<host_roof_record>(entry);
            it.dashed.push_back(
                {{roof.pivot_begin.x, roof.pivot_begin.y}, {roof.pivot_end.x, roof.pivot_end.y}});
        }
        // Asks the record and not the type, so the level lines come wherever a record has such
        // counts. Their heights are dropped for the plan.
        if (const host_mesh_level_counts* levels = vqhost::level_counts_of(entry.record))
            for (const vqhost::level_line& line : vqhost::level_lines_of(entry.memo, *levels))
            {
                path p;
                for (const host_coord_3d& c : line)
                    p.push_back({c.x, c.y});
                it.dashed.push_back(p);
            }
        break;
    case HOST_TYPE_ZONE:
        it.css = "zone";
        it.rank = 0;
        add_polygon(it, entry, record_of<host_zone_record>(entry).polygon);
        break;
    case HOST_TYPE_HATCH:
        it.css = "hatch";
        it.rank = 1;
        add_polygon(it, entry, record_of<host_hatch_record>(entry).polygon_counts);
        break;
    case HOST_TYPE_WORKSHEET:
    case HOST_TYPE_DETAIL:
        it.css = type == HOST_TYPE_WORKSHEET ? "worksheet" : "detail";
        it.rank = 1;
        // Both types are read through the worksheet record.
        add_polygon(it, entry, record_of<host_worksheet_record>(entry).polygon);
        break;
    case HOST_TYPE_LINE:
    {
        const auto line = record_of<host_line_record>(entry);
        it.css = "line";
        it.rank = 4;
        it.lines.push_back({{line.begin.x, line.begin.y}, {line.end.x, line.end.y}});
        it.caption = centre_of(it.lines);
        break;
    }
    case HOST_TYPE_ARC:
    {
        const auto arc = record_of<host_arc_record>(entry);
        it.css = "arc";
        it.rank = 4;
        it.lines.push_back(elliptic_arc({arc.centre.x, arc.centre.y}, arc.radius, arc.ratio, arc.axis,
                                        arc.begin_angle, arc.end_angle));
        // The middle point of the polyline lies on the arc itself, where the centre of a box could
        // lie far from it.
        it.caption = it.lines.back()[it.lines.back().size() / 2];
        break;
    }
    case HOST_TYPE_CIRCLE:
    {
        const auto circle = record_of<host_circle_record>(entry);
        it.css = "circle";
        it.rank = 4;
        path p = elliptic_arc({circle.centre.x, circle.centre.y}, circle.radius, circle.ratio, circle.axis, 0,
                              2 * pi);
        // After a full turn the last point repeats the first; the area's closing Z draws that edge
        // already.
        p.pop_back();
        it.areas.push_back(p);
        it.caption = point{circle.centre.x, circle.centre.y};
        break;
    }
    case HOST_TYPE_CUT_PLANE:
    case HOST_TYPE_ELEVATION:
    {
        it.css = type == HOST_TYPE_CUT_PLANE ? "section-line" : "elevation-line";
        it.rank = 4;
        path p;
        for (const host_coord& c : vqhost::cut_line_of(entry))
            p.push_back({c.x, c.y});
        // Without a cut line there is no caption either, so the element is listed and not drawn.
        if (p.empty())
            break;
        it.lines.push_back(p);
        it.caption = p.front();
        // The view's name goes to the line's last point, away from the id at its first.
        const std::string name = view_name(record_of<host_cut_plane_record>(entry).database_id);
        if (!name.empty())
            it.texts.push_back({p.back(), {name}, "view-name"});
        break;
    }
    case HOST_TYPE_PLACED_DRAWING:
        it.css = "drawing";
        it.rank = 4;
        add_drawing(it, entry);
        break;
    case HOST_TYPE_TEXT:
        it.css = "text";
        it.rank = 5;
        add_text(it, entry);
        break;
    case HOST_TYPE_LABEL:
        it.css = "label";
        it.rank = 6;
        add_label(it, entry, drawn, summary);
        break;
    case HOST_TYPE_WINDOW:
    case HOST_TYPE_DOOR:
        it.css = type == HOST_TYPE_WINDOW ? "window" : "door";
        it.rank = 3; // placed by its wall
        break;
    default:
        // A type without a case of its own gets no caption, so it is still counted and listed by
        // its id.
        it.css = "element";
        break;
    }
    return it;
}

// ---- the canvas

struct frame
{
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    double scale = 1; // pixels per metre
    point map(point p) const
    {
        // Flips the y axis: max_y lands at 30 + 40 = 70 pixels and lower points further down. At
        // 100 pixels per metre a point 2 m right of min_x is at x = 40 + 200 = 240.
        return {margin + (p.x - min_x) * scale, header + margin + (max_y - p.y) * scale};
    }
};

// Counts code points by passing over UTF-8 continuation bytes (10xxxxxx), so that a two-byte
// letter takes one character's width in the layout.
std::size_t characters(const std::string& utf8)
{
    std::size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string points_text(const frame& f, const path& p)
{
    std::string text;
    for (const point& q : p)
    {
        const point m = f.map(q);
        text += (text.empty() ? "" : " ") + svg_writer::number(m.x) + "," + svg_writer::number(m.y);
    }
    return text;
}

// Puts all contours into one path's data, each from M to Z. They must share one path, as the
// even-odd rule cuts holes only among the contours of the same path.
std::string area_path(const frame& f, const std::vector<path>& areas)
{
    std::string d;
    for (const path& p : areas)
    {
        if (p.empty())
            continue;
        d += (d.empty() ? "M " : " M ") + points_text(f, {p.front()});
        if (p.size() > 1)
            d += " L " + points_text(f, path(p.begin() + 1, p.end()));
        d += " Z";
    }
    return d;
}

// The plan's nice scale bar length: 1, 2 or 5 times a power of ten metres, about 120 pixels long.
double bar_length(double scale)
{
    // At 50 pixels per metre 2.4 m are wanted and the power is 1: 5 is too long, 2 fits, and the
    // bar is 2 m or 100 pixels long.
    const double wanted = 120 / scale;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    // The largest step comes first, so the first one that fits is the longest.
    for (const double step : {5.0, 2.0, 1.0})
        if (step * power <= wanted)
            return step * power;
    // The floor puts `power` at or below `wanted`, so this is reached only if rounding makes the
    // last comparison fail.
    return power;
}

// %g drops trailing zeros: "0.5 m", "20 m".
std::string metres_text(double metres)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g m", metres);
    return text;
}

std::string picture_title(const vqhost::element_database& db)
{
    switch (db.info.type_id)
    {
    case HOST_DB_FLOOR_PLAN:
        return "Floor plan";
    case HOST_DB_LAYOUT:
        return "Layout \"" + db.name + "\"";
    case HOST_DB_SECTION:
        return "Section \"" + db.name + "\"";
    case HOST_DB_ELEVATION:
        return "Elevation \"" + db.name + "\"";
    case HOST_DB_WORKSHEET:
        return "Worksheet \"" + db.name + "\"";
    default:
        return "Database \"" + db.name + "\"";
    }
}

// The class names must match those set in make_item, its helpers and plan_picture. A rule with two
// classes, such as ".wall .area", outranks the plain ".area", whatever their order.
const char* const style =
    "\n"
    "    text { font-family: monospace; font-size: 12px; fill: #222; }\n"
    "    .title { font-size: 14px; font-weight: bold; }\n"
    "    .caption { font-size: 9px; fill: #777; }\n"
    "    .area { fill: #eee; fill-opacity: 0.6; stroke: #444; stroke-width: 1; }\n"
    "    .wall .area { fill: #999; }\n"
    "    .window .area { fill: #cdf; }\n"
    "    .door .area { fill: #fff; stroke-dasharray: 2 2; }\n"
    "    .zone .area { fill: #ffd; }\n"
    "    .drawing .area { fill: none; stroke: #06c; }\n"
    "    .line { fill: none; stroke: #444; stroke-width: 1; }\n"
    "    .dashed { fill: none; stroke: #888; stroke-width: 1; stroke-dasharray: 4 3; }\n"
    "    .label .dashed { stroke: #c30; stroke-dasharray: none; }\n"
    "    .dot { fill: #c30; }\n"
    // A white halo under each label row keeps it legible where it crosses outlines and fills.
    "    .label-row { fill: #c30; stroke: #fff; stroke-width: 4px; stroke-linejoin: round; paint-order: "
    "stroke; }\n"
    "    .drawing .dot { fill: #06c; }\n"
    "    .origin { font-size: 9px; fill: #06c; }\n"
    "    .table { fill: #fff; stroke: #06c; }\n"
    "    .table-title { font-weight: bold; fill: #06c; }\n"
    "    .bar { stroke: #222; stroke-width: 2; }\n"
    "  ";
} // namespace

std::string plan_picture(const std::vector<vqhost::drawn_object>& drawn, picture_summary& summary)
{
    // Cleared first, as the helpers add to its counts.
    summary = {};
    const vqhost::element_database& db = vqhost::elements().current();
    const std::vector<const element_entry*> live = db.live();
    std::vector<item> items;
    items.reserve(live.size());
    // Openings first, so that their walls can place them.
    std::vector<item> openings;
    // make_item is handed the very vector that its result is pushed into. This works because the
    // cases for windows and doors leave `openings` alone and the push happens after the call has
    // returned.
    for (const element_entry* entry : live)
        if (entry->record.head.type_id == HOST_TYPE_WINDOW || entry->record.head.type_id == HOST_TYPE_DOOR)
            openings.push_back(make_item(*entry, drawn, summary, openings));
    for (const element_entry* entry : live)
        if (entry->record.head.type_id != HOST_TYPE_WINDOW && entry->record.head.type_id != HOST_TYPE_DOOR)
            items.push_back(make_item(*entry, drawn, summary, openings));
    // The openings are copied only now, after the walls have written areas and captions into them;
    // an earlier copy would lack its place.
    items.insert(items.end(), openings.begin(), openings.end());
    // Stable, so that elements of one rank keep the database's order and the same plan gives the
    // same drawing order.
    std::stable_sort(items.begin(), items.end(),
                     [](const item& a, const item& b) { return a.rank < b.rank; });
    // Includes the elements that turn out to have no place.
    summary.elements = items.size();

    // The plan's extent in metres.
    frame f;
    bool any = false;
    // Widens the extent by one point. As in centre_of, the first point sets all limits, so a plan
    // far from the origin is not stretched to it.
    const auto take = [&](point p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return; // a record's stray value does not stretch the plan
        f.min_x = any ? std::min(f.min_x, p.x) : p.x;
        f.max_x = any ? std::max(f.max_x, p.x) : p.x;
        f.min_y = any ? std::min(f.min_y, p.y) : p.y;
        f.max_y = any ? std::max(f.max_y, p.y) : p.y;
        any = true;
    };
    // Points into `items`, which must not grow or be sorted again from here on.
    std::vector<const item*> unplaced;
    for (const item& it : items)
    {
        if (!it.caption)
        {
            unplaced.push_back(&it);
            continue;
        }
        for (const auto* paths : {&it.areas, &it.lines, &it.dashed})
            for (const path& p : *paths)
                std::for_each(p.begin(), p.end(), take);
        std::for_each(it.dots.begin(), it.dots.end(), take);
        take(*it.caption);
        // Only the anchors count here: a text's size is in pixels, and the scale that would turn
        // it into metres is not known yet.
        for (const text_block& t : it.texts)
            take(t.at);
        if (it.schedule)
            take(it.schedule->at);
    }
    summary.unplaced = unplaced.size();
    // Widens a short side about its middle: a single point at x = 3 gives 1 to 5, and an empty
    // plan -2 to 2. This also keeps the divisions below away from zero.
    for (auto [low, high] : {std::pair{&f.min_x, &f.max_x}, std::pair{&f.min_y, &f.max_y}})
        if (*high - *low < min_extent)
        {
            const double middle = (*low + *high) / 2;
            *low = middle - min_extent / 2;
            *high = middle + min_extent / 2;
        }
    // The smallest wins, so that both directions fit: a plan of 18 by 6 m could have 40 or 90
    // pixels per metre and gets 40.
    f.scale = std::min({plan_width / (f.max_x - f.min_x), plan_height / (f.max_y - f.min_y), max_scale});

    // The canvas grows to hold the texts that run right and down from their anchors.
    double width = 2 * margin + (f.max_x - f.min_x) * f.scale;
    double height = header + 2 * margin + (f.max_y - f.min_y) * f.scale;
    // Grows the canvas around a block given by its top left pixel and its size in characters and
    // rows. It makes nothing smaller and looks only to the right and downwards.
    const auto reach = [&](point px, std::size_t chars, std::size_t rows)
    {
        width = std::max(width, px.x + static_cast<double>(chars) * char_width + margin);
        height = std::max(height, px.y + static_cast<double>(rows) * row_height + margin);
    };
    for (const item& it : items)
    {
        if (!it.caption)
            continue;
        for (const text_block& t : it.texts)
        {
            std::size_t chars = 0;
            for (const std::string& r : t.rows)
                chars = std::max(chars, characters(r));
            // One spare character covers the small shift to the right that rows get when drawn.
            reach(f.map(t.at), chars + 1, t.rows.size());
        }
        if (it.schedule)
        {
            std::size_t chars = characters(it.schedule->title);
            for (const std::string& r : it.schedule->rows)
                chars = std::max(chars, characters(r));
            // Two characters for the table's side padding, and two rows for its title and the
            // space around it.
            reach(f.map(it.schedule->at), chars + 2, it.schedule->rows.size() + 2);
        }
    }
    // Fixed before anything below the plan is added; the row of unplaced ids and the scale bar are
    // both measured from here.
    const double plan_bottom = height;
    std::size_t unplaced_chars = 0;
    // Each id counts with two characters of space, as in the loop that draws them. Two ids of four
    // characters make 12, and at 7.3 * 0.8 pixels each about 70 pixels.
    for (const item* it : unplaced)
        unplaced_chars += characters(it->ref) + 2;
    if (!unplaced.empty())
        width =
            std::max(width, margin + 40 + static_cast<double>(unplaced_chars) * char_width * 0.8 + margin);
    // 28 pixels for the heading and the ids if there are any, then 30 for the scale bar. The bar's
    // own position below repeats the first part and must change along with it.
    height = plan_bottom + (unplaced.empty() ? 0 : row_height * 2) + 30;

    // Rounded up, so that a fraction of a pixel is not cut off at the right or the bottom.
    svg_writer svg(std::ceil(width), std::ceil(height));
    svg.with_text("title", {}, picture_title(db));
    svg.with_text("style", {}, style);
    // An SVG has no background of its own; without this rectangle the picture would be
    // transparent.
    svg.empty("rect", {{"x", "0"},
                       {"y", "0"},
                       {"width", svg_writer::number(std::ceil(width))},
                       {"height", svg_writer::number(std::ceil(height))},
                       {"fill", "#fff"}});
    svg.with_text("text", {{"class", "title"}, {"x", svg_writer::number(margin)}, {"y", "24"}},
                  picture_title(db));

    for (const item& it : items)
    {
        if (!it.caption)
            continue;
        // An XML id may not start with a digit, hence the "e": element 16:1 has the id "e16-1".
        // The class on the group is what the two-part style rules match.
        svg.begin("g", {{"id", "e" + std::to_string(it.entry->record.head.type_id) + "-" +
                                   std::to_string(it.entry->record.head.index)},
                        {"class", it.css}});
        // Within a group later shapes cover earlier ones: areas lie lowest, then lines, dots,
        // texts and the table, with the id on top.
        if (!it.areas.empty())
            svg.empty("path", {{"class", "area"}, {"fill-rule", "evenodd"}, {"d", area_path(f, it.areas)}});
        for (const path& p : it.lines)
            svg.empty("polyline", {{"class", "line"}, {"points", points_text(f, p)}});
        for (const path& p : it.dashed)
            svg.empty("polyline", {{"class", "dashed"}, {"points", points_text(f, p)}});
        for (const point& d : it.dots)
        {
            const point m = f.map(d);
            svg.empty("circle", {{"class", "dot"},
                                 {"cx", svg_writer::number(m.x)},
                                 {"cy", svg_writer::number(m.y)},
                                 {"r", "2"}});
        }
        for (const text_block& t : it.texts)
        {
            const point m = f.map(t.at);
            for (std::size_t r = 0; r < t.rows.size(); ++r)
            {
                // Row r has its baseline at first + 14 r pixels below the anchor: 12, 26, 40 with
                // the default. The 3 pixels to the right are left out when `first` is 0, so that
                // such a text stays exactly on its anchor.
                svg_writer::attributes attrs = {
                    {"class", t.css},
                    {"x", svg_writer::number(m.x + (t.first > 0 ? 3 : 0))},
                    {"y", svg_writer::number(m.y + t.first + row_height * static_cast<double>(r))}};
                if (!t.anchor.empty() && t.anchor != "start")
                    attrs.emplace_back("text-anchor", t.anchor);
                if (!t.baseline.empty() && t.baseline != "alphabetic")
                    attrs.emplace_back("dominant-baseline", t.baseline);
                // Plan angles run counter-clockwise, while SVG turns clockwise for positive ones,
                // hence the minus. All rows turn about the same anchor and so stay together as one
                // block.
                if (std::abs(t.angle) > 1e-9)
                    attrs.emplace_back("transform", "rotate(" + svg_writer::number(-t.angle * 180 / pi) +
                                                        " " + svg_writer::number(m.x) + " " +
                                                        svg_writer::number(m.y) + ")");
                svg.with_text("text", attrs, t.rows[r]);
            }
        }
        if (it.schedule)
        {
            const point m = f.map(it.schedule->at);
            std::size_t chars = characters(it.schedule->title);
            for (const std::string& r : it.schedule->rows)
                chars = std::max(chars, characters(r));
            // One character of padding on either side of the longest row. The height takes the
            // title and the rows plus 6 pixels: three rows give 4 * 14 + 6 = 62.
            const double w = static_cast<double>(chars + 2) * char_width;
            const double h = static_cast<double>(it.schedule->rows.size() + 1) * row_height + 6;
            svg.empty("rect", {{"class", "table"},
                               {"x", svg_writer::number(m.x)},
                               {"y", svg_writer::number(m.y)},
                               {"width", svg_writer::number(w)},
                               {"height", svg_writer::number(h)}});
            // The rule under the title, 17 pixels down, between the title's baseline at 12 and the
            // first row's at 28.
            svg.empty("line", {{"class", "table"},
                               {"x1", svg_writer::number(m.x)},
                               {"y1", svg_writer::number(m.y + row_height + 3)},
                               {"x2", svg_writer::number(m.x + w)},
                               {"y2", svg_writer::number(m.y + row_height + 3)}});
            svg.with_text("text",
                          {{"class", "table-title"},
                           {"x", svg_writer::number(m.x + char_width)},
                           {"y", svg_writer::number(m.y + row_height - 2)}},
                          it.schedule->title);
            // The offset r + 2 leaves the first row height to the title.
            for (std::size_t r = 0; r < it.schedule->rows.size(); ++r)
                svg.with_text("text",
                              {{"class", "table-row"},
                               {"x", svg_writer::number(m.x + char_width)},
                               {"y", svg_writer::number(m.y + row_height * static_cast<double>(r + 2))}},
                              it.schedule->rows[r]);
        }
        // The id stands a little above and to the right of its point, clear of a dot drawn there.
        const point c = f.map(*it.caption);
        svg.with_text(
            "text",
            {{"class", "caption"}, {"x", svg_writer::number(c.x + 3)}, {"y", svg_writer::number(c.y - 3)}},
            it.ref);
        svg.end();
    }

    // The scale bar below the plan.
    const double bar = bar_length(f.scale);
    const double bar_y = plan_bottom + (unplaced.empty() ? 0 : row_height * 2) + 10;
    svg.begin("g", {{"class", "scale-bar"}});
    svg.empty("line", {{"class", "bar"},
                       {"x1", svg_writer::number(margin)},
                       {"y1", svg_writer::number(bar_y)},
                       {"x2", svg_writer::number(margin + bar * f.scale)},
                       {"y2", svg_writer::number(bar_y)}});
    svg.with_text(
        "text", {{"x", svg_writer::number(margin + bar * f.scale + 6)}, {"y", svg_writer::number(bar_y + 4)}},
        metres_text(bar));
    svg.end();

    // Elements whose place the stand-in does not know: their ids in one row.
    if (!unplaced.empty())
    {
        svg.begin("g", {{"class", "unplaced"}});
        svg.with_text("text", {{"x", svg_writer::number(margin)}, {"y", svg_writer::number(plan_bottom + 4)}},
                      "without a place on the plan:");
        // Starts at the margin and moves on by the same estimate that widened the canvas, so that
        // the ids stay within it.
        double x = margin;
        for (const item* it : unplaced)
        {
            // The same id and class as for a placed element, so that an element is found in the
            // picture by its id in either case.
            svg.begin("g", {{"id", "e" + std::to_string(it->entry->record.head.type_id) + "-" +
                                       std::to_string(it->entry->record.head.index)},
                            {"class", it->css}});
            svg.with_text("text",
                          {{"class", "caption"},
                           {"x", svg_writer::number(x)},
                           {"y", svg_writer::number(plan_bottom + 4 + row_height)}},
                          it->ref);
            svg.end();
            x += static_cast<double>(characters(it->ref) + 2) * char_width * 0.8;
        }
        svg.end();
    }
    return svg.finish();
}
} // namespace hostprog
