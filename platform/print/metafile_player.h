// Replaying form images onto a print job's page. The player reads the
// image's records (metafile_reader.h) and draws them with cairo on the
// current page of a PrintDocument, keeping the state the records select as
// a device context would: the handle table of pens, brushes and fonts (and
// the stock objects), saved and restored states, the world transform, text
// alignment, text and background colours and the background mode, the
// current position. Text records pass their text through a filter, which
// is how printing fills the "~" tokens of an image with values; the value
// is drawn where the token stands, in its font, colour and alignment.
// Record types outside the subset are skipped.
//
// Coordinates: a logical unit is a pixel of the image's reference device;
// it is turned into 0.01 mm through the header's micrometre size (or its
// millimetre size when the header has none) and the image's frame is
// scaled onto the target rectangle. Fonts: metafile_fonts.h.
//
// One thread per document.
#pragma once

#include "platform/print/metafile.h"
#include "platform/print/page_rect.h"
#include "platform/print/print_document.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::print {

// Answers what a text record draws in place of its text (both Windows-1252).
using MetafileTextFilter = std::function<std::string(std::string_view text)>;

// Replays `image` onto the current page of `document`, its frame scaled onto `target`; each text record's
// text (nChars UTF-16 characters at offString, converted to Windows-1252) passes through `filter` (none:
// drawn as it stands) while font, colour, alignment and transform stay as the image selected them.
// A damaged or truncated image raises EMetafileError (nothing is read past the end of the bytes);
// what was drawn before the damage stays on the page. A target without area draws nothing but
// still reads the whole image. The document's own drawing state (colour, fonts, transform) is
// as it was afterwards. Exceptions of the filter pass on.
void PlayMetafile(PrintDocument& document, const TMetafile& image, const PageRect& target,
                  const MetafileTextFilter& filter = {});

// The texts of the image's text records, in record order (Windows-1252). Raises EMetafileError like PlayMetafile.
std::vector<std::string> MetafileTexts(const TMetafile& image);

} // namespace platform::print
