// The 1098 on preprinted copy A: the texts the drawer places for one return
// (column in tenths and line in sixths of an inch of the form's slot, font
// size), worked out by hand from the form's position table, for the
// ordinary copy (the borrower as the six-line address block) and the
// federal copy A (the borrower's own lines), with box 7 emptying box 8 and
// a long box 10 line drawn in 8 points. Box 8, 9 and 10 come from the
// form's own hooks, as the print job reads them.
#include "formkit/printing/preprinted_drawer.h"

#include "formkit/description/form_image_tokens.h"

#include "forms/mortgage/form_1098_hooks.h"
#include "forms/mortgage/form_1098_print_layouts.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "platform/base/currency.h"
#include "platform/datetime/date_time.h"
#include "tests/forms/w2c/map_record_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing::form_1098_preprinted_test {
namespace {

using forms::mortgage::k1098Description;
using forms::mortgage::k1098Hooks;
using forms::mortgage::k1098Preprinted;
using forms::w2::testing::MapRecordView;

// The drawer's view of a return held in a MapRecordView, with its dates.
class RecordValues final : public PreprintedReturnValues {
public:
    explicit RecordValues(const MapRecordView& record) : record_(record) {}
    std::string Text(std::string_view field) const override { return record_.Text(field); }
    bool Flag(std::string_view field) const override { return record_.Flag(field); }
    platform::Currency Amount(std::string_view field) const override {
        return platform::Currency::FromScaled(record_.Amount(field));
    }
    platform::TDateTime Date(std::string_view field) const override {
        if (field == "Origination") return platform::EncodeDate(2015, 3, 15);
        if (field == "Acquisition") return platform::EncodeDate(2024, 6, 1);
        return 0;
    }

private:
    const MapRecordView& record_;
};

MapRecordView JaneDoe(bool propertyIsHome, std::string desc1, std::string desc2 = {}) {
    MapRecordView record;
    record.Set("Name1", std::string("JANE DOE"))
        .Set("Name2", std::string("JOHN DOE"))
        .Set("TINType", std::string("SSN"))
        .Set("TIN", std::string("412345678"))
        .Set("Street", std::string("1 MAIN ST"))
        .Set("Apartment", std::string("4B"))
        .Set("City", std::string("ALBANY"))
        .Set("State", std::string("NY"))
        .Set("Zip", std::string("12207"))
        .Set("Account", std::string("LN-1001"))
        .Set("PropertyAddress1", std::string("12 MAPLE ST"))
        .Set("PropertyAddress2", std::string("SPRINGFIELD IL"))
        .Set("NumProperties", std::string("3"))
        .Set("Desc1", std::move(desc1))
        .Set("Desc2", std::move(desc2))
        .Set("PropertyIndicator", propertyIsHome)
        .Money("Interest", 50000000)
        .Money("Principal", 1500000000)
        .Money("PointsPaid", 2500000);
    return record;
}

const MapRecordView& PlainClient() {
    static const MapRecordView client;
    return client;
}

std::vector<PreprintedPlacement> Placements(const MapRecordView& record, bool fedCopyA,
                                            const MapRecordView& client = PlainClient()) {
    PreprintedContext context;
    context.Filer = {"ACME LENDING", "MORTGAGE DEPT", "9 PIER RD", "SUITE 2", "TROY NY 12180"};
    context.FilerTelephone = "Telephone: (518) 555-0142";
    context.ClientTINType = "EIN";
    context.ClientTIN = "271234567";
    context.Recipient = {"JANE DOE", "JOHN DOE", "1 MAIN ST", "APT 4B", "ALBANY NY 12207", ""};
    context.FedCopyA = fedCopyA;
    context.TaxYearText = "2024";
    context.ZeroRules = AmountZeroRules{true, false};
    // The form's own tokens first, then the every-form ones (the recipient
    // block), as the print job's token fill reads them.
    CommonTokenValues common;
    common.Recipient = context.Recipient;
    context.Token = [&record, &client, common](std::string_view token) -> std::optional<std::string> {
        if (std::optional<std::string> own = k1098Hooks.TokenValue(record, client, k1098Description, token)) return own;
        return CommonTokenValue(common, token);
    };
    return PreprintedPlacements(k1098Preprinted, RecordValues(record), context);
}

// The placement of `text` (compared without the blanks that right-align
// an amount), or one with an empty text when none draws it.
PreprintedPlacement Find(const std::vector<PreprintedPlacement>& placements, const std::string& text) {
    for (const PreprintedPlacement& placement : placements) {
        const std::size_t first = placement.Text.find_first_not_of(' ');
        if (first != std::string::npos && placement.Text.substr(first) == text) return placement;
    }
    return {};
}

enum class Copy { Every, Fed, Ordinary };

TEST(Form1098Preprinted, EachValueStandsAtItsColumnAndLine) {
    const struct {
        std::string text;
        float column, line;
        Copy copy;
    } cases[] = {
        {"ACME LENDING", 6.45F, 5.75F, Copy::Every},
        {"MORTGAGE DEPT", 6.45F, 6.65F, Copy::Every},
        {"TROY NY 12180", 6.45F, 9.35F, Copy::Every},
        {"Telephone: (518) 555-0142", 6.45F, 10.75F, Copy::Every},
        {"2024", 57, 8.75F, Copy::Every},
        {"5000.00", 41, 11.1F, Copy::Every},
        {"150000.00", 41, 13.6F, Copy::Every},
        {"03/15/2015", 56, 13.6F, Copy::Every},
        {"27-1234567", 10, 15.3F, Copy::Every},
        {"412-34-5678", 26, 15.3F, Copy::Every},
        {"250.00", 41, 18.1F, Copy::Every},
        {"12 MAPLE ST", 42, 24, Copy::Every},
        {"SPRINGFIELD IL", 42, 25, Copy::Every},
        {"LOT 7", 22.9F, 25.8F, Copy::Every},
        {"3", 14, 27, Copy::Every},
        {"LN-1001", 10, 29.5F, Copy::Every},
        {"06/01/2024", 69, 29.5F, Copy::Every},
        // The borrower: its own lines on the federal copy A, the address
        // block on the ordinary one.
        {"JANE DOE", 6.45F, 16.9F, Copy::Fed},
        {"JOHN DOE", 6.45F, 17.9F, Copy::Fed},
        {"1 MAIN ST #4B", 6.45F, 19.9F, Copy::Fed},
        {"ALBANY NY 12207", 6.45F, 23.25F, Copy::Fed},
        {"JANE DOE", 6.45F, 17.5F, Copy::Ordinary},
        {"JOHN DOE", 6.45F, 18.5F, Copy::Ordinary},
        {"APT 4B", 6.45F, 20.5F, Copy::Ordinary},
        {"ALBANY NY 12207", 6.45F, 21.5F, Copy::Ordinary},
    };
    for (const bool fedCopyA : {false, true}) {
        const std::vector<PreprintedPlacement> placements = Placements(JaneDoe(false, "LOT 7"), fedCopyA);
        for (const auto& c : cases) {
            if (c.copy == (fedCopyA ? Copy::Ordinary : Copy::Fed)) {
                // The other copy's line is not drawn at this place.
                for (const PreprintedPlacement& placement : placements)
                    EXPECT_FALSE(placement.Column == c.column && placement.Line == c.line) << c.text;
                continue;
            }
            SCOPED_TRACE(c.text + (fedCopyA ? " (Fed Copy A)" : ""));
            const PreprintedPlacement found = Find(placements, c.text);
            EXPECT_EQ(found.Column, c.column);
            EXPECT_EQ(found.Line, c.line);
            EXPECT_EQ(found.FontSize, 10);
        }
        // No zero amount is drawn while zeros are suppressed.
        EXPECT_EQ(Find(placements, "0.00").Text, "");
    }
}

TEST(Form1098Preprinted, BoxSevenMarksItsBoxAndEmptiesBoxEight) {
    const std::vector<PreprintedPlacement> home = Placements(JaneDoe(true, "LOT 7"), false);
    const PreprintedPlacement mark = Find(home, "X");
    EXPECT_EQ(mark.Column, 41.5F);
    EXPECT_EQ(mark.Line, 19.3F);
    for (const PreprintedPlacement& placement : home) EXPECT_NE(placement.Column, 42.0F) << placement.Text;
    EXPECT_EQ(Find(Placements(JaneDoe(false, "LOT 7"), false), "X").Text, "");
}

// Box 10's first two lines, cut to 25 characters, are both drawn in 8
// points when either of them is longer than 20 characters.
TEST(Form1098Preprinted, BoxTenLinesAreCutAndBothDrawnSmallWhenEitherIsLong) {
    const struct {
        const char* desc1;
        const char* desc2;
        const char* drawn1;
        const char* drawn2;
        int32_t fontSize;
    } cases[] = {
        {"LOT 7 BLOCK 9", "SOUTH HALF", "LOT 7 BLOCK 9", "SOUTH HALF", 10},
        {"LOT 7 BLOCK 9 MAPLE A", "SOUTH HALF", "LOT 7 BLOCK 9 MAPLE A", "SOUTH HALF", 8},
        {"LOT 7 BLOCK 9", "SOUTH HALF OF THE LOT", "LOT 7 BLOCK 9", "SOUTH HALF OF THE LOT", 8},
        {"LOT 7 BLOCK 9 MAPLE ACRES EAST", "NORTH HALF OF THE WEST LOTS", "LOT 7 BLOCK 9 MAPLE ACRES",
         "NORTH HALF OF THE WEST LO", 8},
        {"12345678901234567890", "SOUTH HALF", "12345678901234567890", "SOUTH HALF", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc1);
        const std::vector<PreprintedPlacement> placements = Placements(JaneDoe(false, c.desc1, c.desc2), false);
        std::vector<PreprintedPlacement> box10;
        for (const PreprintedPlacement& placement : placements)
            if (placement.Column == 22.9F) box10.push_back(placement);
        ASSERT_EQ(box10.size(), 2U);
        EXPECT_EQ(box10[0].Text, c.drawn1);
        EXPECT_EQ(box10[0].Line, 25.8F);
        EXPECT_EQ(box10[1].Text, c.drawn2);
        EXPECT_EQ(box10[1].Line, 26.8F);
        for (const PreprintedPlacement& line : box10) EXPECT_EQ(line.FontSize, c.fontSize) << line.Text;
    }
}

// With the client's "Suppress printing apartment number" the apartment
// reaches neither the address block nor the Fed Copy A street line; the
// rest of the block stays, in its order.
TEST(Form1098Preprinted, TheClientsChoiceLeavesTheApartmentOut) {
    MapRecordView suppressing;
    suppressing.Set("T98SuppressApartment", true);
    const MapRecordView jane = JaneDoe(false, "LOT 7");
    const PreprintedPlacement fedStreet = Find(Placements(jane, true, suppressing), "1 MAIN ST");
    EXPECT_EQ(fedStreet.Column, 6.45F);
    EXPECT_EQ(fedStreet.Line, 19.9F);
    EXPECT_EQ(Find(Placements(jane, true, suppressing), "1 MAIN ST #4B").Text, "");

    const std::vector<PreprintedPlacement> ordinary = Placements(jane, false, suppressing);
    std::vector<std::string> block;
    for (const PreprintedPlacement& placement : ordinary) {
        EXPECT_EQ(placement.Text.find("4B"), std::string::npos) << placement.Text;
        if (placement.Column == 6.45F && placement.Line >= 17.5F && placement.Line <= 22.5F)
            block.push_back(placement.Text);
    }
    EXPECT_EQ(block, (std::vector<std::string>{"JANE DOE", "JOHN DOE", "1 MAIN ST", "ALBANY NY 12207"}));
    // Without the choice the apartment prints.
    EXPECT_EQ(Find(Placements(jane, true), "1 MAIN ST #4B").Line, 19.9F);
    EXPECT_EQ(Find(Placements(jane, false), "APT 4B").Line, 20.5F);
}

} // namespace
} // namespace formkit::testing::form_1098_preprinted_test
