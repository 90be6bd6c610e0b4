#pragma once
// Drawing the notes library parts as the host does: the evaluation of the label's and the
// schedule's scripts, which ask the GDL extension's keyword QUILLMARK_DATA for the current note data
// exactly as the parts' scripts do, and what each object then shows, one text line per row.
#include <cstdint>
#include <string>
#include <vector>

#include "host/elements.h"
#include "host/export.h"

namespace vqhost
{
constexpr const char* quillmark_keyword = "QUILLMARK_DATA";

struct drawn_object
{
    std::string title;              // "label 16:2 All Keys", "schedule 6:1 from labels" ...
    std::vector<std::string> lines; // what it shows, row by row (UTF-8; long texts shortened)
    host_guid element{};            // the label or schedule drawn
};

// A symbol label of "Vantrel Quillmark Label", or an object of "Vantrel Quillmark Schedule".
VQHOST_API bool is_quillmark_label(const element_entry& entry);
VQHOST_API bool is_quillmark_schedule(const element_entry& entry);

// The label's script: each note row it shows is asked for by GUID ("GUID DESCRIPTION"), else by
// key ("KEY DESCRIPTION"); a row the project no longer knows shows its stored texts. Its own note
// (a label whose one key row is empty) is asked for by key. The notes drawn are kept in the label's
// all_ arrays, as the part's script keeps them.
VQHOST_API drawn_object draw_quillmark_label(element_entry& entry);
// The schedule's script: with data_from_labels it shows its all_keys_desc rows; without, it asks for
// "CATEGORIES" and then "CATEGORY NOTES FULL" of each category and shows those notes.
VQHOST_API drawn_object draw_quillmark_schedule(const element_entry& entry);
// Every label and schedule of the notes library parts in the current database, by type and index.
VQHOST_API std::vector<drawn_object> draw_quillmark_objects();

// A text cut to `limit` characters, "..." marking the cut.
VQHOST_API std::string shortened(const std::u16string& text, std::size_t limit);
} // namespace vqhost
