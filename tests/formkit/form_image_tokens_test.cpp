// The "~" tokens of the form images as tables of (values -> token -> what
// is drawn): what makes a text a token (case, the tilde, unknown tokens),
// the tokens every form window knows, the transmittal's and the notice's.
#include "formkit/description/form_image_tokens.h"

#include "platform/barcode/intelligent_mail.h"
#include "platform/base/currency.h"
#include "platform/datetime/date_time.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

// One table row. `name` only labels a failure; the filled `text` must equal `expected` exactly, so
// blanks, dashes and padding count.
struct TokenCase {
    const char* name;
    std::string_view text; // as the image holds it
    std::string expected;  // what is drawn
};

// A return with every part of the common tokens filled, each value
// different, so that a token that reads the wrong one shows.
CommonTokenValues SampleReturn() {
    CommonTokenValues v;
    v.CorrectedG = true;
    // The type picks the dash pattern: as an SSN, 123456789 prints as 123-45-6789. The client's
    // TIN below is an EIN, so 987654321 prints as 98-7654321, and a mix-up of the two numbers or
    // the two types shows.
    v.TINType = "SSN";
    v.TIN = "123456789";
    v.Counter = 42;
    v.Account = "ACCT-7";
    v.SecondTINNotice = false;
    v.Foreign = false;
    // The three ZIP parts join to the eleven digits 01234567891, the routing part of the mail
    // barcode. The leading zero is kept because the parts are text.
    v.Zip = "01234";
    v.ZipExt = "5678";
    v.DeliveryPoint = "91";
    v.Recipient = {"R ONE", "R TWO", "R THREE", "R FOUR", "R FIVE", "R SIX"};
    v.Filer = {"F ONE", "F TWO", "F THREE", "F FOUR", "F FIVE"};
    v.FilerTelephone = "Telephone: 555-1212";
    v.ClientTINType = "EIN";
    v.ClientTIN = "987654321";
    v.SuppressDashes = false;
    v.Indicia = {"I ONE", "I TWO", "I THREE", "I FOUR", "I FIVE"};
    // Decides which of two tokens prints the endorsement: "~ASE" while the indicia is active,
    // "~ASE.BELOW" while it is not. The other one prints nothing.
    v.IndiciaActive = true;
    v.Endorsement = "RETURN SERVICE REQUESTED";
    // The barcode, service type and mailer ids make the first 11 digits of the tracking code, 01 +
    // 234 + 567094. The test expects nine zeros after them, which gives 20 digits.
    v.BarcodeId = "01";
    v.ServiceTypeId = "234";
    v.MailerId = "567094";
    v.TruncateTINs = false;
    v.IncludeId = true;
    v.FormName = "1099-MISC";
    return v;
}

// Fills `text` from the common table alone. The lambda may hold `values` by reference because it
// is used only within this call.
std::string FillCommon(const CommonTokenValues& values, std::string_view text) {
    return FillImageText(text, [&values](std::string_view token) { return CommonTokenValue(values, token); });
}

// The rows use the common table, but what they pin down is FillImageText: only a text whose first
// character is the tilde is looked up, the whole text is the token, and a failed lookup gives the
// text back in its own letter case.
TEST(FormImageTokensTest, ATokenIsAnUpperCasedTextStartingWithATilde) {
    const CommonTokenValues values = SampleReturn();
    const TokenCase cases[] = {
        {"plain caption", "Payer's name", "Payer's name"},
        {"a tilde later in the text", "Box ~C", "Box ~C"},
        {"lower case is the same token", "~c", "+"},
        {"mixed case", "~f.1", "F ONE"},
        {"unknown token prints itself, tilde included", "~NoSuchBox", "~NoSuchBox"},
        {"a lone tilde", "~", "~"},
        {"empty text", "", ""},
        {"blanks after a token make another token", "~C ", "~C "},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(FillCommon(values, c.text), c.expected) << c.name;
    // Without a table every token prints itself.
    EXPECT_EQ(FillImageText("~C", TokenValues()), "~C");
}

TEST(FormImageTokensTest, CommonTokensOfAReturn) {
    const CommonTokenValues values = SampleReturn();
    // The expected bars come from the encoder itself, so the "~ADFT" row checks which digits are
    // passed and in what order, not the encoding.
    const std::string bars = platform::barcode::IntelligentMailBars("01234567094000000000", "01234567891");
    // An Intelligent Mail barcode has 65 bars. Without this stop, an encoder that gave back an
    // empty text could match an equally empty token, and the barcode row would prove nothing.
    ASSERT_EQ(bars.size(), 65U);
    // Check boxes print "+" when ticked and "," when empty. A known token with nothing to say
    // prints an empty text, as "~QUORVEX" does, while a number past the last line, such as
    // "~IND.6" or "~R.7", is unknown and prints itself.
    const TokenCase cases[] = {
        {"corrected box ticked", "~C", "+"},
        {"indicia line 1", "~IND.1", "I ONE"},
        {"indicia line 5", "~IND.5", "I FIVE"},
        {"no sixth indicia line", "~IND.6", "~IND.6"},
        {"endorsement in the active indicia", "~ASE", "RETURN SERVICE REQUESTED"},
        {"no endorsement below an active indicia", "~ASE.BELOW", ""},
        {"filer line 1", "~F.1", "F ONE"},
        {"filer line 5", "~F.5", "F FIVE"},
        {"filer telephone", "~F.6", "Telephone: 555-1212"},
        {"filer TIN with dashes", "~FTIN", "98-7654321"},
        {"recipient TIN in full", "~RTIN", "123-45-6789"},
        {"ID number", "~ID", "ID # 42"},
        {"recipient line 1", "~R.1", "R ONE"},
        {"recipient line 6", "~R.6", "R SIX"},
        {"no seventh recipient line", "~R.7", "~R.7"},
        {"barcode of the ZIP parts", "~ADFT", bars},
        {"account", "~OA", "ACCT-7"},
        {"second TIN notice box empty", "~2TIN", ","},
        {"marker prints nothing", "~QUORVEX", ""},
        {"corrected form line", "~THISFORM",
         "A CORRECTED 1099-MISC FORM WILL BE MAILED TO YOU IF THIS FORM IS RETURNED."},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(FillCommon(values, c.text), c.expected) << c.name;
}

// Each row changes one condition of the sample return and looks at the token that depends on it,
// so the expected text differs from the one in the test above or covers the opposite branch.
TEST(FormImageTokensTest, CommonTokensFollowTheDialogAndTheIndicia) {
    struct Case {
        const char* name;
        // Applied to a fresh sample return just before the token is filled.
        std::function<void(CommonTokenValues&)> change;
        std::string_view text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"truncated recipient TIN", [](CommonTokenValues& v) { v.TruncateTINs = true; }, "~RTIN", "XXX-XX-6789"},
        {"truncated EIN", [](CommonTokenValues& v) {
             // Truncation keeps the last four digits and the dashes of the type: 123456789 becomes
             // XXX-XX-6789 as an SSN and XX-XXX6789 as an EIN. This row therefore has to change
             // the type as well as the switch.
             v.TruncateTINs = true;
             v.TINType = "EIN";
         }, "~RTIN",
         "XX-XXX6789"},
        {"no ID without Include ID #", [](CommonTokenValues& v) { v.IncludeId = false; }, "~ID", ""},
        {"corrected box empty", [](CommonTokenValues& v) { v.CorrectedG = false; }, "~C", ","},
        {"second TIN notice ticked", [](CommonTokenValues& v) { v.SecondTINNotice = true; }, "~2TIN", "+"},
        {"filer TIN without dashes", [](CommonTokenValues& v) { v.SuppressDashes = true; }, "~FTIN", "987654321"},
        {"endorsement moves below an inactive indicia", [](CommonTokenValues& v) { v.IndiciaActive = false; },
         "~ASE.BELOW", "RETURN SERVICE REQUESTED"},
        {"no endorsement in an inactive indicia", [](CommonTokenValues& v) { v.IndiciaActive = false; }, "~ASE",
         ""},
        {"no barcode for a foreign address", [](CommonTokenValues& v) { v.Foreign = true; }, "~ADFT", ""},
        {"no barcode without a delivery point", [](CommonTokenValues& v) { v.DeliveryPoint = ""; }, "~ADFT", ""},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so that a change such as Foreign = true doesn't reach the rows
        // after it.
        CommonTokenValues values = SampleReturn();
        c.change(values);
        EXPECT_EQ(FillCommon(values, c.text), c.expected) << c.name;
    }
}

// Client data for the transmittal. It holds a domestic and a foreign address at once, so that the
// "~FF.5" rows show which set of fields the Foreign flag selects.
TransmittalTokenValues SampleClient() {
    TransmittalTokenValues v;
    v.CorrectedReturns = false;
    v.Today = "03/14/25";
    v.Filer = {"F ONE", "F TWO", "F THREE", "F FOUR", "F FIVE"};
    v.Name1 = "ACME INC";
    v.Name2 = "DBA ROADRUNNER";
    v.Street1 = "1 DESERT RD";
    v.Street2 = "SUITE 9";
    // Stands for the city in the foreign address: with Foreign set, "~FF.5" joins Street3,
    // ForeignState and PostalCode and leaves out City, State and Zip.
    v.Street3 = "LONDON";
    v.City = "TUCSON";
    v.State = "AZ";
    v.Zip = "85701";
    v.ZipExt = "1234";
    v.ForeignState = "GREATER LONDON";
    v.PostalCode = "SW1A 1AA";
    v.Contact = "W COYOTE";
    v.Telephone = "520-555-0100";
    v.EMail = "w@acme.example";
    v.Fax = "520-555-0199";
    v.TINType = "EIN";
    v.TIN = "123456789";
    v.FormCount = 17;
    // Amounts are given in cents and print right-aligned in 13 characters: 123450 cents becomes
    // 1234.50 with six blanks before it.
    v.TaxWithheld = platform::Currency::FromCents(123450);
    v.TotalReported = platform::Currency::FromCents(9876543);
    v.ReturnTypeCode = "NE";
    return v;
}

TEST(FormImageTokensTest, TransmittalTokens) {
    struct Case {
        const char* name;
        std::function<void(TransmittalTokenValues&)> change;
        std::string_view text;
        std::string expected;
    };
    // For rows that test the sample client as it stands.
    const auto same = [](TransmittalTokenValues&) {};
    const std::vector<Case> cases = {
        {"no corrections", same, "~C", ""},
        {"corrections with today's date", [](TransmittalTokenValues& v) { v.CorrectedReturns = true; }, "~C",
         "CORRECTIONS 03/14/25"},
        {"filer line 3", same, "~F.3", "F THREE"},
        {"name 1", same, "~FF.1", "ACME INC"},
        {"name 2", same, "~FF.2", "DBA ROADRUNNER"},
        {"street 1", same, "~FF.3", "1 DESERT RD"},
        {"street 2", same, "~FF.4", "SUITE 9"},
        {"domestic city line", same, "~FF.5", "TUCSON AZ 85701-1234"},
        {"foreign city line", [](TransmittalTokenValues& v) { v.Foreign = true; }, "~FF.5",
         "LONDON GREATER LONDON SW1A 1AA"},
        {"contact", same, "~CONTACT", "W COYOTE"},
        {"phone", same, "~PHONE", "520-555-0100"},
        {"e-mail", same, "~EMAIL", "w@acme.example"},
        {"fax", same, "~FAX", "520-555-0199"},
        {"EIN box", same, "~EIN", "12-3456789"},
        {"no SSN for an EIN", same, "~SSN", ""},
        {"SSN box", [](TransmittalTokenValues& v) { v.TINType = "SSN"; }, "~SSN", "123-45-6789"},
        {"no EIN for an SSN", [](TransmittalTokenValues& v) { v.TINType = "SSN"; }, "~EIN", ""},
        {"form count", same, "~FORMS", "17"},
        {"federal tax withheld", same, "~FEDERAL", "      1234.50"},
        {"total reported", same, "~TOTAL", "     98765.43"},
        {"a zero total is suppressed", [](TransmittalTokenValues& v) { v.TotalReported = {}; }, "~TOTAL", ""},
        {"a zero total in a corrected run",
         [](TransmittalTokenValues& v) {
             // A zero amount normally prints as an empty text. With PrintCorrected set it prints
             // as 0.00, padded to the same 13 characters, so this row needs both changes.
             v.TotalReported = {};
             v.ZeroRules.PrintCorrected = true;
         },
         "~TOTAL", "         0.00"},
        {"own return type ticked", same, "~NE", "+"},
        {"other return type empty", same, "~A", ","},
        {"lower-case type box", same, "~ne", "+"},
        {"a code that is no return type", same, "~ZZ", "~ZZ"},
        {"common tokens are not the transmittal's", same, "~R.1", "~R.1"},
    };
    for (const Case& c : cases) {
        TransmittalTokenValues values = SampleClient();
        c.change(values);
        // Only the transmittal's table is asked here, which is why "~R.1" from the common tokens
        // prints itself, and why "~C" gives the corrections line and not a check box.
        EXPECT_EQ(FillImageText(c.text, [&values](std::string_view t) { return TransmittalTokenValue(values, t); }),
                  c.expected)
            << c.name;
    }
    // Every type box: ticked exactly for the window's code.
    for (const std::string_view code : kTransmittalTypeCodes) {
        // Runs through each pair of codes. The inner loop finds "+" once, where the two codes are
        // equal, and "," elsewhere, so a code missing from the token table or ticked for a
        // neighbour's code fails.
        TransmittalTokenValues values = SampleClient();
        values.ReturnTypeCode = std::string(code);
        for (const std::string_view other : kTransmittalTypeCodes) {
            // Asks the table directly, without FillImageText, so a code the table doesn't know
            // can't pass by printing itself.
            EXPECT_EQ(TransmittalTokenValue(values, "~" + std::string(other)), code == other ? "+" : ",")
                << code << " / " << other;
        }
    }
}

TEST(FormImageTokensTest, NoticeTokens) {
    NoticeTokenValues v;
    v.Filer = {"F ONE", "F TWO", "F THREE", "F FOUR", "F FIVE"};
    v.Telephone = "520-555-0100";
    v.Fax = "520-555-0199";
    v.Recipient = {"R ONE", "R TWO", "R THREE", "R FOUR", "R FIVE", "R SIX"};
    v.Name1 = "JOHN Q PUBLIC";
    v.Account = "A-17";
    // Already masked and dashed. The notice has no TIN type or truncation switch set here and
    // prints the text as given.
    v.TaxpayerID = "XXX-XX-6789";
    v.ClientId = "ACME";
    v.FormName = "1099-NEC";
    // Friday 2025-03-14: 30 days on is Sunday 04-13, so Monday 04-14.
    v.Today = platform::EncodeDate(2025, 3, 14);
    const TokenCase cases[] = {
        {"filer line 1", "~F.1", "F ONE"},
        {"filer line 5", "~F.5", "F FIVE"},
        {"no filer telephone line", "~F.6", "~F.6"},
        {"phone", "~PHONE", "520-555-0100"},
        {"fax", "~FAX", "520-555-0199"},
        {"recipient line 6", "~R.6", "R SIX"},
        {"name", "~NAME", "JOHN Q PUBLIC"},
        {"account", "~ACCT", "A-17"},
        {"TIN as the window shows it", "~TIN", "XXX-XX-6789"},
        {"client", "~CLIENT", "ACME"},
        {"form", "~FORM", "1099-NEC"},
        {"reply date on the next weekday", "~DATE", "04/14/2025"},
        {"the corrected box is not the notice's", "~C", "~C"},
    };
    for (const TokenCase& c : cases) {
        // Resolved by the notice's own table only, so "~C" finds nothing and stays as it is.
        EXPECT_EQ(FillImageText(c.text, [&v](std::string_view t) { return NoticeTokenValue(v, t); }), c.expected)
            << c.name;
    }
}

} // namespace
} // namespace formkit::testing
