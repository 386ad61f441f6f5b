// The parser of form-image layout sources: one text file per image (UTF-8),
// checked line by line and turned into LayoutCanvas calls. Pure; safe from
// any thread with a canvas of its own.
//
// The language (one directive per line; "#" outside a quoted text starts a
// comment to the end of the line; blank lines are ignored; numbers are
// inches from the image's top-left corner unless said otherwise):
//
//   image <ID> <width> <height>                  first directive, once; ID of
//                                                1 to 10 characters
//   font <name> "<face>" <points> [bold] [italic]  defines a font (points =
//                                                character height)
//   pen <points> [gray <0-255>]                  current pen (default 0.5 pt
//                                                black); pen 0 = no outline
//   fill none | gray <0-255>                     current fill of rectangles
//                                                (default none)
//   color <r> <g> <b>                            current text colour (default
//                                                black)
//   line <x1> <y1> <x2> <y2>
//   rect <x> <y> <w> <h>                         outlined with the pen,
//                                                filled with the fill
//   polyline <x1> <y1> <x2> <y2> ...             two points or more
//   text <font> left|center|right <x> <y> "<text>"  base line at y
//   box <font> <x> <y>                           the same as: text <font> left
//                                                <x> <y> "," (an empty box of
//                                                the tax-form font)
//
// A quoted text has "" for a double quote and holds only characters of
// Windows-1252. Texts starting with "~" are tokens the printing code fills;
// they are stored as written. Everything drawn must lie inside the image.
// No directive was added to this language beyond the list above.
#pragma once

#include "tools/overlay_compiler/layout_canvas.h"

#include <string_view>

namespace overlay {

// Checks `source` (the contents of the file `fileName`) and makes its calls
// on `canvas`, Begin first. Raises ELayoutError "<fileName>:<line>: <what is
// wrong>" at the first fault; the canvas may have received the calls of the
// lines before it.
void ParseLayout(std::string_view source, std::string_view fileName, LayoutCanvas& canvas);

} // namespace overlay
