// Whether the fonts printing needs are installed, asked of fontconfig as
// cairo asks it: the system's configuration (CI installs fonts-liberation
// and fonts-ocr-a, so nothing is missing), a configuration without font
// folders (everything is), and one with only the Liberation folder (OCRA
// is).
#include "platform/print/print_fonts.h"

#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace platform::print {
namespace {

std::vector<std::string> Families(const std::vector<PrintFontFamily>& fonts) {
    std::vector<std::string> names;
    for (const PrintFontFamily& font : fonts) names.emplace_back(font.Family);
    return names;
}

TEST(PrintFontsTest, MissingFamiliesAreThoseTheConfigurationCannotFind) {
    struct Case {
        const char* name;
        // The configuration file's body; nullptr: the system's.
        const char* config;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"system", nullptr, {}},
        {"no font folders", "<fontconfig></fontconfig>",
         {"Liberation Sans", "Liberation Mono", "Liberation Serif", "OCRA"}},
        {"Liberation only", "<fontconfig><dir>/usr/share/fonts/truetype/liberation</dir></fontconfig>", {"OCRA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file;
        platform::testing::TempDir folder;
        if (c.config != nullptr) {
            file = (folder.Path() / "fonts.conf").string();
            std::ofstream(file) << "<?xml version=\"1.0\"?>\n" << c.config << "\n";
        }
        EXPECT_EQ(Families(MissingPrintFonts(file)), c.missing);
    }
}

TEST(PrintFontsTest, AConfigurationThatCannotBeLoadedFindsNothing) {
    platform::testing::TempDir folder;
    EXPECT_EQ(MissingPrintFonts((folder.Path() / "missing.conf").string()).size(), PrintFontFamilies().size());
}

} // namespace
} // namespace platform::print
