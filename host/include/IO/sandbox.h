#pragma once
// Where the stand-in's file library keeps its files: every location C:\a\b lives at
// <root>/C/a/b on disk, names in UTF-8. Nothing outside the root is ever reached: a path that
// leaves its drive is refused, links inside the root are not followed, and only drive folders that
// exist under the root are drives (set_file_sandbox makes C).
//
// Until a root is set, the first file operation makes a fresh temporary folder and removes it when
// the process ends.
#include <cstdint>
#include <string>

#include "GS/types.h"
#include "GS/unistring.h"
#include "IO/location.h"

namespace vqhost
{
// Makes `root` (and its drive folder C) when missing and uses it from now on. False when it cannot
// be made; the former root stays then. The empty text goes back to the process's temporary folder.
VQHOST_API bool set_file_sandbox(const std::string& root);
// The root in use (made first when none is set), as an absolute path without links.
VQHOST_API std::string file_sandbox();
// The file on disk that stands for `location`; false for a refused location.
VQHOST_API bool sandbox_path(const IO::Location& location, std::string* path);

// Why the path text makes no location (IO::Location refuses it): "its \"..\" climbs above the
// drive", ...; the empty text for a path it takes.
VQHOST_API std::string location_refusal(const GS::UniString& path);

// Test hook: after `bytes` more bytes have been written by the file library, writes fail with
// IO::ERR_DISK as on a full disk (what fits is written). -1 turns it off.
VQHOST_API void set_disk_full_after(std::int64_t bytes);
// Seconds the file library has spent waiting for written files to reach the disk (their flush on
// close or copy) since the process began: lets a benchmark report the flush apart.
VQHOST_API double flush_seconds();

// The process is being stopped (a termination signal): from now on the file library writes
// nothing more. Writes, new files and folders and copies fail with IO::ERR_DISK, so that a writer
// drops the file it has not finished; reading, closing, renaming and deleting go on. Safe from any
// thread; false turns it off again.
VQHOST_API void set_file_writes_stopped(bool stopped);
VQHOST_API bool file_writes_stopped();

// The location the host reports as the running add-on's file (host_get_own_location). The default
// is "C:\Program Files\Host\Add-Ons\VantrelTools\Vantrel Quillmarks.apx": its folder two levels up
// is the host's "Add-Ons" folder of special location 2. An empty location makes the host unable to
// report it.
VQHOST_API void set_own_location(const IO::Location& location);
VQHOST_API void reset_own_location();
// The host operation: copies the location into `location` and makes its folder; HOST_ERR_BADPARS
// for null, HOST_ERR_GENERAL when the host cannot report one.
VQHOST_API GSErrCode get_own_location(IO::Location* location);
} // namespace vqhost
