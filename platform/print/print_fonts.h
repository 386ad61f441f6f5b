// The installed fonts printing needs: the families the form images and the
// print jobs are drawn with (metafile_fonts.h, print_document.h) and the
// Debian package that brings each. cairo finds them through fontconfig; a
// family fontconfig cannot find is drawn in whatever font it picks instead,
// so the forms print with wrong widths and no OCR-A.
//
// Any thread (fontconfig's own locking).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::print {

struct PrintFontFamily {
    std::string_view Family;
    // The Debian package that installs it.
    std::string_view Package;
};

// The families printing needs, each once: Liberation Sans, Mono and Serif
// (fonts-liberation) and OCRA (fonts-ocr-a).
const std::vector<PrintFontFamily>& PrintFontFamilies();

// The families of PrintFontFamilies that fontconfig does not find (its best
// match is another family), in their order; empty when every one is
// installed. `configFile`: a fontconfig configuration file to look in
// instead of the system's (tests); empty: the system's, as cairo uses it.
// A configuration that cannot be loaded finds nothing. Never raises.
std::vector<PrintFontFamily> MissingPrintFonts(const std::string& configFile = {});

// The warning for `missing` (not empty), Windows-1252: the families that
// are missing and the packages that bring them.
std::string MissingPrintFontsText(const std::vector<PrintFontFamily>& missing);

} // namespace platform::print
