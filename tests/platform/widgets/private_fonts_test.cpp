// Private fonts: real font files register once each and in order, remove
// once; missing and non-font files are refused without raising.
#include "platform/widgets/private_fonts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace private_fonts_test {
namespace {

using namespace platform::widgets;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Up to `count` TrueType files installed on this system, DejaVu first.
std::vector<std::string> SystemTrueTypeFonts(size_t count) {
    std::vector<std::string> fonts;
    std::error_code error;
    for (const char* preferred : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"})
        if (std::filesystem::is_regular_file(preferred, error)) fonts.emplace_back(preferred);
    std::filesystem::recursive_directory_iterator walk("/usr/share/fonts", error), end;
    for (; !error && walk != end && fonts.size() < count; walk.increment(error)) {
        const std::string path = walk->path().string();
        if (walk->path().extension() == ".ttf" && std::find(fonts.begin(), fonts.end(), path) == fonts.end())
            fonts.push_back(path);
    }
    if (fonts.size() > count) fonts.resize(count);
    return fonts;
}

class PrivateFontsTest : public ::testing::Test {
protected:
    ~PrivateFontsTest() override {
        for (const std::string& font : PrivateFonts()) RemovePrivateFont(font);
    }
};

TEST_F(PrivateFontsTest, RegistersInOrderOnceEachAndRemovesOnce) {
    const std::vector<std::string> fonts = SystemTrueTypeFonts(2);
    if (fonts.size() < 2) GTEST_SKIP() << "fewer than two TrueType fonts on this system";
    EXPECT_TRUE(AddPrivateFont(fonts[1]));
    EXPECT_TRUE(AddPrivateFont(fonts[0]));
    EXPECT_TRUE(AddPrivateFont(fonts[1])); // again: nothing changes
    EXPECT_THAT(PrivateFonts(), ElementsAre(fonts[1], fonts[0]));

    EXPECT_TRUE(RemovePrivateFont(fonts[1]));
    EXPECT_FALSE(RemovePrivateFont(fonts[1]));
    EXPECT_THAT(PrivateFonts(), ElementsAre(fonts[0]));
    EXPECT_TRUE(RemovePrivateFont(fonts[0]));
    EXPECT_THAT(PrivateFonts(), IsEmpty());
}

TEST_F(PrivateFontsTest, MissingAndNonFontFilesAreRefused) {
    const std::string notAFont =
        (std::filesystem::temp_directory_path() / ("qy-not-a-font-" + std::to_string(::getpid()) + ".ttf")).string();
    std::ofstream(notAFont) << "this is no font";
    EXPECT_FALSE(AddPrivateFont(notAFont));
    EXPECT_FALSE(AddPrivateFont(notAFont + ".missing"));
    EXPECT_FALSE(AddPrivateFont(""));
    EXPECT_FALSE(AddPrivateFont(std::filesystem::temp_directory_path().string()));
    EXPECT_FALSE(RemovePrivateFont(notAFont));
    EXPECT_THAT(PrivateFonts(), IsEmpty());
    std::filesystem::remove(notAFont);
}

} // namespace
} // namespace private_fonts_test
