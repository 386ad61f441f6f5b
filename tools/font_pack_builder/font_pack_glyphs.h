// The glyphs of the printer font pack at 300 dots per inch: the text
// fonts rendered from an outline font through cairo (no anti-aliasing,
// whole dots), and the line-drawing characters of the PC-8 code page drawn
// from a table of their arms. Build-time only; one thread.
#pragma once

#include "tools/font_pack_builder/pcl_soft_font.h"

#include <string>

namespace font_pack {

// A proportional text font of the ASCII symbol set, codes 32 to 126, from
// the outline family `family` at `points` points.
SoftFont RenderTextFont(const std::string& family, double points, bool bold);

// The fixed-pitch 10-pitch, 12-point line-drawing font: the PC-8 box
// characters 0xB3 to 0xDA, the full, lower-half and upper-half blocks and
// the blank.
SoftFont DrawLineFont();

} // namespace font_pack
