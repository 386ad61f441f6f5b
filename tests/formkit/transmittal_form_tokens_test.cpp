// The texts the tokens of the transmittal images print, by table: Form
// 4804 (the type boxes by TransmittalType, the payee count also when 0,
// the TIN blanked with the file numbers in real-time mode) and the SSA
// sheet (its own TIN and type boxes, counts blank when 0, the WFID a
// resubmission leaves empty), capitals everywhere but the e-mail, and a
// token no table knows.
#include "formkit/description/transmittal_form_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit::transmittal_form_tokens_test {
namespace {

using efile::TransmittalData;
using efile::TransmittalKind;

// Builds one transmittal whose texts are in mixed case, some with stray blanks, so the expected
// texts show both capitalizing and trimming. TransmittalType is not set here; the tests that read
// the type boxes set it first.
TransmittalData Transmittal(TransmittalKind kind) {
    TransmittalData data;
    efile::TOptions& o = data.Options;
    o.Kind = kind;
    o.TransmitterName = "Tax Transmitter Inc";
    o.TransmitterName2 = "Payroll Dept";
    // The list for the SSA kinds ends in a blank, which "~2A" must drop: "2023 2024 " prints as
    // "2023 2024".
    o.TaxYears = kind == TransmittalKind::Irs ? "2024" : "2023 2024 ";
    o.TIN = "123456789";
    o.TCC = "12abc";
    o.UserId = "ab12cd34";
    // The leading blank must go too: " w1234" prints as "W1234" in "~8".
    o.WFID = " w1234";
    o.FormCaption = "W-2C";
    o.VendorCode = "99v1";
    o.ContactPhone = "937-555-1234";
    o.CompanyName = "Acme Widgets";
    o.CompanyName2 = "Second line";
    o.Address = "1 Main St Suite 200";
    o.City = "Dayton";
    o.State = "oh";
    o.Zip = "45402-1234";
    o.ContactName = "Pat Doe";
    o.ContactEmail = "Pat.Doe@example.com";
    o.FileSerial = "999sn";
    o.FileCode9 = "code9abcd";
    o.FileSub = "_sub";
    // A count of 0 tells the two tables apart: Form 4804 prints this one as "0" in "~6", while the
    // SSA sheet leaves the 0 of RCWCount blank in "~7".
    data.PayeeCount = 0;
    data.RWCount = 12;
    data.RCWCount = 0;
    return data;
}

// A text equal to its token means that the table in use doesn't know the token, which then comes
// back as it is.
struct TokenCase {
    const char* token;
    const char* text;
};

// The failure message carries the token and the mode because the cases run in a loop; a failed
// case doesn't stop those after it.
void ExpectTokens(const TransmittalData& data, bool realTime, const std::vector<TokenCase>& cases) {
    for (const TokenCase& c : cases)
        EXPECT_EQ(TransmittalFormTokenText(data, realTime, c.token), c.text) << c.token << " real-time " << realTime;
}

TEST(TransmittalFormTokensTest, Form4804ByTable) {
    TransmittalData data = Transmittal(TransmittalKind::Irs);
    data.TransmittalType = efile::kTransmittalTest;
    // A token's meaning depends on the table: here "~2" is the tax year and "~3" the TCC, while on
    // the SSA sheet they are the form caption and the user ID.
    ExpectTokens(data, false,
                 {
                     {"~SN", "999SN"},        {"~TIN", "123456789"},     {"~1O", ","},
                     {"~1T", "+"},            {"~1R", ","},              {"~1C", ","},
                     {"~2", "2024"},          {"~3", "12ABC"},           {"~4.1", "TAX TRANSMITTER INC"},
                     {"~4.2", "PAYROLL DEPT"}, {"~5.0", "ACME WIDGETS"}, {"~5.1", "SECOND LINE"},
                     {"~5.2", "1 MAIN ST SUITE 200"}, {"~5.3", "DAYTON"}, {"~5.4", "OH"},
                     {"~5.5", "45402-1234"},  {"~5.6", "PAT DOE"},       {"~5.7", "937-555-1234"},
                     {"~5.8", "Pat.Doe@example.com"}, {"~6", "0"},       {"~9", "CODE9ABCD"},
                     {"~SUB", "_SUB"},
                     // The SSA sheet's own rows are no 4804 tokens.
                     {"~VC", "~VC"},          {"~2A", "~2A"},            {"~8", "~8"},
                 });
    // Real-time mode blanks the file numbers and the TIN.
    ExpectTokens(data, true, {{"~SN", ""}, {"~TIN", ""}, {"~9", ""}, {"~SUB", ""}, {"~3", "12ABC"}});
}

TEST(TransmittalFormTokensTest, Form4804TypeBoxes) {
    struct Case {
        int type;
        const char* boxes; // ~1O ~1T ~1R ~1C
    };
    // "+" stands in the box of the chosen type and "," in the others, so type 2 gives ",,+,".
    const Case cases[] = {{0, "+,,,"}, {1, ",+,,"}, {2, ",,+,"}, {3, ",,,+"}};
    for (const Case& c : cases) {
        TransmittalData data = Transmittal(TransmittalKind::Irs);
        data.TransmittalType = c.type;
        std::string boxes;
        // The tokens must keep the order of the expected string, one character each. Real-time
        // mode is on, so this also shows that it leaves the type boxes filled.
        for (const char* token : {"~1O", "~1T", "~1R", "~1C"}) boxes += TransmittalFormTokenText(data, true, token);
        EXPECT_EQ(boxes, c.boxes) << "type " << c.type;
    }
}

TEST(TransmittalFormTokensTest, SsaSheetByTable) {
    // Both SSA kinds must give the same texts, as they share one table.
    for (const TransmittalKind kind : {TransmittalKind::SsaW2, TransmittalKind::SsaW2c}) {
        TransmittalData data = Transmittal(kind);
        data.TransmittalType = efile::kTransmittalOriginal;
        ExpectTokens(data, false,
                     {
                         {"~1O", "+"},          {"~1R", ","},          {"~2", "W-2C"},
                         {"~2A", "2023 2024"},  {"~SN", "999SN"},      {"~VC", "99V1"},
                         {"~3", "AB12CD34"},    {"~4", "123456789"},   {"~5.0", "ACME WIDGETS"},
                         {"~5.2", "1 MAIN ST SUITE 200"}, {"~5.3", "DAYTON"}, {"~5.4", "OH"},
                         {"~5.5", "45402-1234"}, {"~5.6", "PAT DOE"},  {"~5.7", "937-555-1234"},
                         {"~5.8", "Pat.Doe@example.com"}, {"~6", "12"}, {"~7", ""},
                         {"~8", "W1234"},       {"~9", "CODE9ABCD"},   {"~SUB", "_SUB"},
                         // Form 4804's own rows are no SSA tokens.
                         {"~TIN", "~TIN"},      {"~1T", "~1T"},        {"~5.1", "~5.1"},
                         {"~4.1", "~4.1"},
                     });
        // Unlike "~TIN" on Form 4804, the SSA sheet's "~4" keeps the TIN in real-time mode; only
        // the file numbers go blank.
        ExpectTokens(data, true, {{"~SN", ""}, {"~9", ""}, {"~SUB", ""}, {"~4", "123456789"}});
    }
}

TEST(TransmittalFormTokensTest, SsaCountsAndWfid) {
    struct Case {
        int type;
        int rw, rcw;
        const char* wfid;
        const char* boxes; // ~1O ~1R
        const char* rwText;
        const char* rcwText;
        const char* wfidText;
    };
    const Case cases[] = {
        {0, 0, 3, "      ", "+,", "", "3", ""},
        {2, 5, 0, "      ", ",+", "5", "", "??????"},
        {2, 5, 0, "", ",+", "5", "", "??????"},
        {2, 0, 7, " ab12 ", ",+", "", "7", "AB12"},
        {0, 1, 1, "", "+,", "1", "1", ""},
        {1, 0, 0, "", ",,", "", "", ""},
    };
    for (const Case& c : cases) {
        TransmittalData data = Transmittal(TransmittalKind::SsaW2c);
        data.TransmittalType = c.type;
        data.RWCount = c.rw;
        data.RCWCount = c.rcw;
        data.Options.WFID = c.wfid;
        // The quotes make a WFID of blanks visible in the failure message.
        SCOPED_TRACE("type " + std::to_string(c.type) + " wfid '" + c.wfid + "'");
        EXPECT_EQ(TransmittalFormTokenText(data, true, "~1O") + TransmittalFormTokenText(data, true, "~1R"), c.boxes);
        EXPECT_EQ(TransmittalFormTokenText(data, true, "~6"), c.rwText);
        EXPECT_EQ(TransmittalFormTokenText(data, true, "~7"), c.rcwText);
        EXPECT_EQ(TransmittalFormTokenText(data, true, "~8"), c.wfidText);
    }
}

TEST(TransmittalFormTokensTest, ImageIdsAndTheReplaySource) {
    EXPECT_EQ(TransmittalFormImageId(TransmittalKind::Irs), "F4804");
    EXPECT_EQ(TransmittalFormImageId(TransmittalKind::SsaW2), "F4804SSA");
    // Both SSA kinds print on the same image.
    EXPECT_EQ(TransmittalFormImageId(TransmittalKind::SsaW2c), "F4804SSA");
    const TransmittalData data = Transmittal(TransmittalKind::Irs);
    const TokenValues tokens = TransmittalFormTokens(data, false);
    // Through the image fill: the text arrives as the image holds it.
    EXPECT_EQ(FillImageText("~5.8", tokens), "Pat.Doe@example.com");
    EXPECT_EQ(FillImageText("~4.1", tokens), "TAX TRANSMITTER INC");
    // An unknown token comes back in capitals instead of going blank, whereas plain text such as
    // "Original" keeps its case.
    EXPECT_EQ(FillImageText("~zz", tokens), "~ZZ");
    EXPECT_EQ(FillImageText("Original", tokens), "Original");
}

} // namespace
} // namespace formkit::transmittal_form_tokens_test
