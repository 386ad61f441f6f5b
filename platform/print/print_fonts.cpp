// The fonts printing needs, looked up through fontconfig (print_fonts.h).
#include "platform/print/print_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace platform::print {
namespace {

char PrintFontsFold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool PrintFontsSameFamily(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return PrintFontsFold(x) == PrintFontsFold(y);
           });
}

struct PrintFontsPatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PrintFontsPattern = std::unique_ptr<FcPattern, PrintFontsPatternFree>;

struct PrintFontsConfigFree {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using PrintFontsConfig = std::unique_ptr<FcConfig, PrintFontsConfigFree>;

// Whether fontconfig's best match for `family` in `config` (nullptr: the
// current configuration) is that family.
bool PrintFontFound(FcConfig* config, std::string_view family) {
    const std::string name(family);
    PrintFontsPattern pattern(FcPatternCreate());
    if (!pattern) return false;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PrintFontsPattern match(FcFontMatch(config, pattern.get(), &result));
    if (!match) return false;
    FcChar8* found = nullptr;
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &found) == FcResultMatch; ++i) {
        if (PrintFontsSameFamily(reinterpret_cast<const char*>(found), family)) return true;
    }
    return false;
}

} // namespace

const std::vector<PrintFontFamily>& PrintFontFamilies() {
    static const std::vector<PrintFontFamily> families{
        {"Liberation Sans", "fonts-liberation"},
        {"Liberation Mono", "fonts-liberation"},
        {"Liberation Serif", "fonts-liberation"},
        {"OCRA", "fonts-ocr-a"},
    };
    return families;
}

std::vector<PrintFontFamily> MissingPrintFonts(const std::string& configFile) {
    PrintFontsConfig own;
    if (!configFile.empty()) {
        own.reset(FcConfigCreate());
        if (own && (!FcConfigParseAndLoad(own.get(), reinterpret_cast<const FcChar8*>(configFile.c_str()), FcTrue) ||
                    !FcConfigBuildFonts(own.get())))
            own.reset();
        if (!own) return PrintFontFamilies();
    } else if (!FcInit()) {
        return PrintFontFamilies();
    }
    std::vector<PrintFontFamily> missing;
    for (const PrintFontFamily& font : PrintFontFamilies()) {
        if (!PrintFontFound(own.get(), font.Family)) missing.push_back(font);
    }
    return missing;
}

std::string MissingPrintFontsText(const std::vector<PrintFontFamily>& missing) {
    std::string families;
    std::vector<std::string_view> packages;
    for (const PrintFontFamily& font : missing) {
        if (!families.empty()) families += ", ";
        families += font.Family;
        if (std::find(packages.begin(), packages.end(), font.Package) == packages.end())
            packages.push_back(font.Package);
    }
    std::string text = "The fonts the forms are printed with are not installed: " + families + ".\r\n\r\n";
    text += packages.size() == 1 ? "Install the Debian package " : "Install the Debian packages ";
    for (size_t i = 0; i < packages.size(); ++i) {
        if (i > 0) text += i + 1 == packages.size() ? " and " : ", ";
        text += packages[i];
    }
    text += " to print forms as they should look.";
    return text;
}

} // namespace platform::print
