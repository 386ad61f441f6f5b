// Tests of the extension-of-time request record against the record table
// typed apart from the writer (extension_record_checker.h) and against the
// golden file worked out by hand: the layout covers 198 characters and a
// CR LF, each field is left-justified, cut and upper-cased, ZIP and its
// extension run together, the foreign and recipient indicators, the
// document indicator of each type, and the choice of the control code.
#include "clients/extension_request_record.h"

#include "tests/clients/extension_record_checker.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace clients {
namespace extension_request_record_test {
namespace {

using testing::RecordField;
using testing::RecordLineProblems;

ExtensionFilerValues ValuesOf(const testing::GoldenFiler& filer) {
    return ExtensionFilerValues{.Tin = filer.Tin,
                                .Name1 = filer.Name1,
                                .Name2 = filer.Name2,
                                .Street1 = filer.Street1,
                                .City = filer.City,
                                .State = filer.State,
                                .Zip = filer.Zip,
                                .ZipExt = filer.ZipExt,
                                .Foreign = filer.Foreign};
}

std::string Line(std::string_view tcc, const ExtensionFilerValues& filer, int indicator) {
    return BuildExtensionRequestRecord(tcc, filer, indicator) + std::string(kExtensionLineEnd);
}

// The checker's table itself: the fields follow each other from 1 to 200
// without a gap or an overlap.
TEST(ExtensionRequestRecordTest, TheCheckersLayoutCoversTheWholeLine) {
    int next = 1;
    for (const testing::RecordFieldSpec& spec : testing::kRequestRecordLayout) {
        EXPECT_EQ(spec.First, next) << spec.Name;
        next = spec.First + spec.Width;
    }
    EXPECT_EQ(next, 201);
    EXPECT_EQ(kExtensionRecordLength + kExtensionLineEnd.size(), 200u);
}

// Two filers and three types: the six lines of the golden file, grouped by
// filer, each passing the layout checks.
TEST(ExtensionRequestRecordTest, TwoFilersAndThreeTypesGiveTheGoldenFile) {
    std::string file;
    for (const testing::GoldenFiler& filer : testing::kGoldenFilers)
        for (const int type : testing::kGoldenTypes) file += Line(testing::kGoldenTcc, ValuesOf(filer), type + 1);
    for (const std::string& line : testing::FileLines(file))
        EXPECT_TRUE(RecordLineProblems(line).empty()) << ::testing::PrintToString(RecordLineProblems(line));
    const std::optional<std::string> golden = testing::GoldenRequestFile();
    if (!golden) GTEST_SKIP() << "QY_SOURCE_DIR is not set (ctest sets it to the source root)";
    EXPECT_EQ(file, *golden);
    const std::vector<std::string> lines = testing::FileLines(*golden);
    ASSERT_EQ(lines.size(), 6u);
    const std::vector<std::string> expected = {"ACME2", "ACME3", "ACME9", "NORD2", "NORD3", "NORD9"};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string who = RecordField(lines[i], "foreign") == "X" ? "NORD" : "ACME";
        EXPECT_EQ(who + RecordField(lines[i], "document"), expected[i]);
    }
}

// One field at a time: what a filer's values become in the record.
TEST(ExtensionRequestRecordTest, FieldsAreLeftJustifiedCutAndUpperCased) {
    const ExtensionFilerValues base = ValuesOf(testing::kGoldenFilers[0]);
    // The values are views: the long name lives as long as the cases.
    static const std::string kLongName = std::string(40, 'b') + "Z";
    struct Case {
        const char* what;
        std::function<void(ExtensionFilerValues&)> change;
        const char* field;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"tin as stored", [](ExtensionFilerValues&) {}, "tin", "123456789"},
        {"lower-case name upper-cased", [](ExtensionFilerValues& f) { f.Name1 = "acme widgets"; }, "name1",
         "ACME WIDGETS" + std::string(28, ' ')},
        {"Windows-1252 letters upper-cased", [](ExtensionFilerValues& f) { f.City = "M\xE9rida"; }, "city",
         "M\xC9RIDA" + std::string(34, ' ')},
        {"name of 41 characters cut to 40", [](ExtensionFilerValues& f) { f.Name1 = kLongName; },
         "name1", std::string(40, 'B')},
        {"leading and trailing blanks dropped", [](ExtensionFilerValues& f) { f.Name2 = "   Second Line  "; },
         "name2", "SECOND LINE" + std::string(29, ' ')},
        {"empty second name is blanks", [](ExtensionFilerValues&) {}, "name2", std::string(40, ' ')},
        {"line break inside a value becomes a blank", [](ExtensionFilerValues& f) { f.Street1 = "1 Main\r\nSt"; },
         "street", "1 MAIN  ST" + std::string(30, ' ')},
        {"state", [](ExtensionFilerValues&) {}, "state", "IL"},
        {"zip and extension run together", [](ExtensionFilerValues&) {}, "zip", "627011234"},
        {"zip without extension", [](ExtensionFilerValues& f) { f.ZipExt = ""; }, "zip", "62701    "},
        {"zip with a blank extension", [](ExtensionFilerValues& f) { f.ZipExt = "    "; }, "zip", "62701    "},
        {"domestic filer: 187 blank", [](ExtensionFilerValues&) {}, "foreign", " "},
        {"foreign filer: X at 187", [](ExtensionFilerValues& f) { f.Foreign = true; }, "foreign", "X"},
        {"foreign filer: 188 still blank", [](ExtensionFilerValues& f) { f.Foreign = true; }, "recipient", " "},
        {"foreign filer without tin", [](ExtensionFilerValues& f) { f.Foreign = true; f.Tin = ""; }, "tin",
         std::string(9, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtensionFilerValues filer = base;
        c.change(filer);
        const std::string line = Line("22k07", filer, 3);
        EXPECT_TRUE(RecordLineProblems(line).empty()) << ::testing::PrintToString(RecordLineProblems(line));
        EXPECT_EQ(RecordField(line, c.field), c.expected);
        EXPECT_EQ(RecordField(line, "tcc"), "22K07");
        EXPECT_EQ(RecordField(line, "document"), "3");
    }
}

// Each type's position in the list is its document indicator; one outside
// the list is a caller's mistake.
TEST(ExtensionRequestRecordTest, TheDocumentIndicatorIsTheTypesPosition) {
    const ExtensionFilerValues filer = ValuesOf(testing::kGoldenFilers[0]);
    for (int indicator = 1; indicator <= 9; ++indicator)
        EXPECT_EQ(RecordField(Line("22K07", filer, indicator), "document"), std::to_string(indicator));
    EXPECT_EQ(kExtensionReturnTypes[2], "5498");
    EXPECT_EQ(kExtensionReturnTypes[8], "1094/1095-C");
    EXPECT_THROW(BuildExtensionRequestRecord("22K07", filer, 0), std::out_of_range);
    EXPECT_THROW(BuildExtensionRequestRecord("22K07", filer, 10), std::out_of_range);
}

TEST(ExtensionRequestRecordTest, TheTccFallsBackToTcc42WhenBlank) {
    struct Case {
        const char* tcc;
        const char* tcc42;
        const char* expected;
    };
    const Case cases[] = {
        {"22K07", "44X11", "22K07"}, {" 22K07 ", "", "22K07"}, {"", "44X11", "44X11"},
        {"     ", " 44X11", "44X11"}, {"", "", ""},             {" ", " ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.tcc + "' / '" + c.tcc42 + "'");
        EXPECT_EQ(ExtensionTcc(c.tcc, c.tcc42), c.expected);
    }
    // A longer code is cut to the field's five characters.
    EXPECT_EQ(RecordField(Line("123456", ValuesOf(testing::kGoldenFilers[0]), 2), "tcc"), "12345");
}

} // namespace
} // namespace extension_request_record_test
} // namespace clients
