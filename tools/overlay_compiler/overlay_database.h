// The forms-overlay database the program reads its form images from: one
// file of our engine with the current-year password, holding the table
// Forms (FORMID String(10), EMF BLOB) and its primary index IX_FORMID on
// FORMID. Written whole at build time by the overlay compiler; never
// updated in place. One thread at a time.
#pragma once

#include "tools/overlay_compiler/layout_metafile_canvas.h"

#include <span>
#include <string>

namespace overlay {

// Writes `images` into a new database that replaces `target` in one step:
// the file is built beside it (named like it with ".new" appended) and
// renamed over it only when complete, so a failure leaves `target` as it
// was. Raises ELayoutError "image id '<ID>' given twice" when two images
// share an id (letter case ignored); the engine's and the file system's
// exceptions pass on.
void WriteOverlayDatabase(std::span<const CompiledImage> images, const std::string& target);

} // namespace overlay
