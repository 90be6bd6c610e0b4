#pragma once
// The stand-in's project files: the current project's content (its module data, its element
// databases with every element's record, memo, user data and links, and its attributes with their
// skins, layer entries and user data; a material's texture is not kept) as a readable text of its own,
// and reading such a text back. A text that is damaged or cut short is refused whole: the project
// is left as it was.
//
// Layout: a first line "VQPROJECT 1", then one item per line, ending with the line "end":
//   module-data VERSION SIGN NAME-HEX DATA-HEX
//   database TYPE FAMILY NUMBER SCALE NAME-HEX
//   element TYPE DELETED LOCKED OBSERVED RECORD-HEX        (in the database above, in index order)
//   memo SLOT DATA-HEX | memo SLOT -                       (a slot of the element above)
//   param-array RECORD DATA-HEX
//   user-data VERSION SIGN FLAGS DATA-HEX
//   link GUID-HEX
//   current-combination INDEX
//   attribute TYPE DELETED RECORD-HEX                      (by type, in index order)
//   skin SKIN-HEX | layer-entry ENTRY-HEX                  (of the attribute above)
//   attribute-user-data VERSION SIGN FLAGS DATA-HEX
// A file without attribute lines leaves the project's attributes as they are.
// Hex texts are two lower-case digits a byte; an empty one is "=". Names are UTF-8 bytes.
// After "end" comes the last line, "checksum CRC": the CRC-32 (zlib's) of every byte before it, in
// eight lower-case hex digits. A file without it, or whose contents do not match it, is refused.
#include <string>

#include "GS/types.h"

namespace vqhost
{
// The project as a sealed text (its checksum line last).
VQHOST_API std::string write_project_text();
// The contents (the header to the "end" line) with their checksum line appended.
VQHOST_API std::string seal_project_text(const std::string& contents);
// Replaces the project's module data and element databases with the text's (only checks it when
// `apply` is false); false with `error` set (naming the line, or telling that the checksum is
// missing or does not match) when the text is not a whole project file, and then nothing changes.
VQHOST_API bool read_project_text(const std::string& text, std::string& error, bool apply = true);
} // namespace vqhost
