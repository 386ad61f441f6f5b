// Tests of the wage-file writer's field placement: texts, aligned texts,
// counts and fills land where the shared text routines would build them,
// upper-cased, never past position 512 and never over the positions around
// them; and one writer that runs files of different states, one after the
// other, follows the state of each run.
#include "efile/efw2_writer.h"

#include "datamodel/text_routines.h"
#include "platform/text/ansi_case.h"
#include "tests/efile/efw2_test_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace efile::efw2_field_placement_testing {
namespace {

using Efw2PlacementTest = efw2_testing::Efw2WriterTest;

class Efw2PlacementProbe : public TMagW2 {
public:
    using TMagW2::FillField;
    using TMagW2::PutAligned;
    using TMagW2::PutCount;
    using TMagW2::TMagW2;
};

enum class Placement { Text, Padded, ZeroFilled, RightJustified, Count, Blanks, Zeros };

struct PlacementCase {
    const char* What;
    Placement How;
    int32_t Position;
    int32_t Width;
    std::string_view Text = {};
    int64_t Count = 0;
};

// The field as the shared text routines build it whole; empty: nothing is
// placed.
std::string PlacementReferenceField(const PlacementCase& c) {
    switch (c.How) {
    case Placement::Text:
        return c.Width <= 0 ? std::string()
                            : platform::AnsiUpperCase(c.Text.substr(0, static_cast<std::size_t>(c.Width)));
    case Placement::Padded: return platform::AnsiUpperCase(datamodel::PadRight(c.Width, c.Text));
    case Placement::ZeroFilled: return platform::AnsiUpperCase(datamodel::PadLeftZeros(c.Width, c.Text));
    case Placement::RightJustified: return platform::AnsiUpperCase(datamodel::PadLeft(c.Width, c.Text));
    case Placement::Count:
        return datamodel::PadLeftZeros(c.Width, std::to_string(std::max<int64_t>(c.Count, 0)));
    case Placement::Blanks: return std::string(static_cast<std::size_t>(std::max(c.Width, 0)), ' ');
    case Placement::Zeros: return std::string(static_cast<std::size_t>(std::max(c.Width, 0)), '0');
    }
    return {};
}

TEST_F(Efw2PlacementTest, FieldsArePlacedAsTheSharedTextRoutinesBuildThemUpToPosition512) {
    const PlacementCase cases[] = {
        {"text", Placement::Text, 40, 57, "Acme Widgets"},
        {"lower case and 1252 letters upper-cased", Placement::Text, 10, 15, "o'brien \xE9l\xE8ve"},
        {"text cut to its width", Placement::Text, 3, 4, "ABCDEFGHIJ"},
        {"text cut at 512", Placement::Text, 505, 12, "abcdefghijkl"},
        {"empty text leaves the field as it was", Placement::Text, 20, 5, ""},
        {"position 513 places nothing", Placement::Text, 513, 2, "AB"},
        {"position 0 places nothing", Placement::Padded, 0, 2, "AB"},
        {"width 0 places nothing", Placement::ZeroFilled, 10, 0, "12"},
        {"padded", Placement::Padded, 100, 8, "pa"},
        {"padded empty text blanks the field", Placement::Padded, 100, 8, ""},
        {"padded longer text keeps its first characters", Placement::Padded, 100, 4, "ABCDEFGHIJ"},
        {"padded cut at 512", Placement::Padded, 510, 8, "wxyz"},
        {"zero-filled", Placement::ZeroFilled, 248, 8, "1234"},
        {"zero-filled longer text keeps its rightmost", Placement::ZeroFilled, 248, 8, "x1234567890"},
        {"zero-filled cut at 512", Placement::ZeroFilled, 509, 8, "12"},
        {"zero-filled empty text is zeros", Placement::ZeroFilled, 30, 6, ""},
        {"right-justified", Placement::RightJustified, 60, 6, "abc"},
        {"right-justified longer text keeps its rightmost", Placement::RightJustified, 60, 3, "ABCDEFGH"},
        {"right-justified text beyond 512", Placement::RightJustified, 510, 8, "AB"},
        {"count", Placement::Count, 3, 7, {}, 1234},
        {"count zero", Placement::Count, 3, 7, {}, 0},
        {"negative count is zeros", Placement::Count, 3, 7, {}, -5},
        {"longer count keeps its rightmost digits", Placement::Count, 3, 7, {}, 123456789},
        {"largest count", Placement::Count, 476, 20, {}, INT64_MAX},
        {"count cut at 512", Placement::Count, 509, 7, {}, 42},
        {"blanks", Placement::Blanks, 347, 166},
        {"blanks past 512", Placement::Blanks, 500, 40},
        {"zeros", Placement::Zeros, 217, 134},
        {"zeros wider than the record", Placement::Zeros, 1, 600},
    };
    for (const PlacementCase& c : cases) {
        Efw2PlacementProbe probe(Services());
        // Marks around the field show what the placement touched.
        probe.RecordBuffer.assign(514, '#');
        std::string expected = probe.RecordBuffer;
        const std::string field = PlacementReferenceField(c);
        if (c.Position >= 1 && c.Position <= 512 && !field.empty()) {
            const auto start = static_cast<std::size_t>(c.Position - 1);
            expected.replace(start, std::min(field.size(), 512 - start), field, 0, std::min(field.size(), 512 - start));
        }
        switch (c.How) {
        case Placement::Text: probe.PutField(c.Position, c.Text, c.Width); break;
        case Placement::Padded: probe.PutAligned(c.Position, c.Text, c.Width, ' ', false); break;
        case Placement::ZeroFilled: probe.PutAligned(c.Position, c.Text, c.Width, '0', true); break;
        case Placement::RightJustified: probe.PutAligned(c.Position, c.Text, c.Width, ' ', true); break;
        case Placement::Count: probe.PutCount(c.Position, c.Count, c.Width); break;
        case Placement::Blanks: probe.FillField(c.Position, ' ', c.Width); break;
        case Placement::Zeros: probe.FillField(c.Position, '0', c.Width); break;
        }
        EXPECT_EQ(probe.RecordBuffer, expected) << c.What;
    }
}

// One writer object runs a Pennsylvania file, the federal file and a Kansas
// file in turn: each run keeps and leaves out the records of its own state
// (a local-only state line is dropped by Pennsylvania and Kansas, kept by
// the federal file; Pennsylvania leaves out RW, RT and writes RV).
TEST_F(Efw2PlacementTest, OneWriterFollowsTheStateOfEachRun) {
    TMagW2 writer(Services());
    writer.ClientId = "C1";
    const auto run = [&](std::string_view state) {
        writer.EfileState = std::string(state);
        Prepare(writer);
        writer.Open();
        writer.WriteRARecord();
        writer.WriteRERecord();
        // A line with local amounts only, then one with state amounts.
        for (const bool stateAmounts : {false, true}) {
            SetEmployee(writer, stateAmounts ? "111223333" : "444556666", "Roe", 5000000, 600000);
            writer.WriteRWRecord();
            writer.StateFIPS = stateAmounts ? "42" : "20";
            writer.StateAccountNumber = "12345678";
            writer.StateWages = Currency::FromCents(stateAmounts ? 5000000 : 0);
            writer.StateTax = Currency::FromCents(stateAmounts ? 150000 : 0);
            writer.LocalName = "WICHITA";
            writer.LocalWages = Currency::FromCents(stateAmounts ? 0 : 5000000);
            writer.LocalTax = Currency::FromCents(stateAmounts ? 0 : 25000);
            writer.WriteRSRecord();
        }
        writer.WriteRFRecord();
        writer.CloseFile();
    };
    run("PA");
    run("");
    run("KS");
    EXPECT_EQ(Types("W2REPORT_C1_PA.TXT"), (std::vector<std::string>{"RA", "RE", "RS", "RV", "RF"}));
    EXPECT_EQ(Types(), (std::vector<std::string>{"RA", "RE", "RW", "RS", "RW", "RS", "RT", "RF"}));
    EXPECT_EQ(Types("W2REPORT_C1_KS.TXT"), (std::vector<std::string>{"RA", "RE", "RW", "RW", "RS", "RT", "RF"}));
}

} // namespace
} // namespace efile::efw2_field_placement_testing
