// PageRect: a rectangle on a printed page in points (1/72 inch) from the
// page's top-left corner. The printer canvas answers it for a rectangle of
// device pixels, and the metafile player scales a form image onto it.
// A plain value type; no thread rules.
#pragma once

namespace platform::print {

struct PageRect {
    double X = 0, Y = 0, Width = 0, Height = 0;
};

} // namespace platform::print
