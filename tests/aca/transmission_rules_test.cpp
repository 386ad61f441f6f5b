// Tables of log rows against what the transmission management window
// decides from a row alone: each cell's colours and font, the commands a
// row allows, Create Manifest's refusals, the CorrectedInd scan of a
// form-data file, Hide "Accepted", the receipt ID prompt and check, the
// warnings of a rejection, the properties text and the CSV fields.
#include "aca/transmission_rules.h"

#include "datamodel/aca_file_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace aca {
namespace {

// Checks row-level decision functions by building one baseline row, altering it per case and
// comparing the result with a table of expectations. Row supplies a production 2024 1094/1095C row
// with no receipt ID, status or type, and Set packs the fields that matter most into a change that
// Row applies last. Most tests loop over a local table and label each case, so a failure names its
// entry and the loop goes on. The tests share no mutable state and can run in any order, but many
// expectations rest on the baseline values, so altering one here can shift results in several
// tables.
TransmissionRow Row(const std::function<void(TransmissionRow&)>& change = {}) {
    TransmissionRow row;
    row.Counter = 7;
    row.Id = "C001";
    row.TaxYear = "2024";
    row.FormType = "1094/1095C";
    row.FilePath = "/air/";
    row.FileSpec = "C001_1095-C_2024_01152025090807.xml";
    row.TotalPayees = 2;
    row.TotalPayers = 1;
    row.FType = "P";
    // An empty std::function throws when called, so this guard is what lets tables write {} for an
    // unchanged row.
    if (change) change(row);
    return row;
}

// A change setting status, receipt ID, type and the rest by name.
std::function<void(TransmissionRow&)> Set(const char* tcc, const char* receipt, const char* status,
                                          const char* original = "", const char* type = "", const char* mode = "P",
                                          const char* notes = "") {
    // The capture copies the pointers, not the text, so the strings must outlive the returned
    // function; string literals do. All seven fields are assigned, so an argument left out resets
    // its field to the default: Set("", "", "R") also forces mode P and clears the notes.
    return [=](TransmissionRow& r) {
        r.TCC = tcc;
        r.ReceiptID = receipt;
        r.TStatus = status;
        r.OReceiptID = original;
        r.TType = type;
        r.FType = mode;
        r.Notes = notes;
    };
}

TEST(TransmissionCellLook, ColoursFollowTheRowState) {
    struct Case {
        const char* name;
        std::function<void(TransmissionRow&)> change;
        GridColumn column;
        int band;
        CellLook expected;
    };
    // A default CellLook stands for a cell with no special look. The initialisers below are
    // positional: two optional colours, then strike-out, then bold.
    const CellLook plain;
    const CellLook struck{std::nullopt, std::nullopt, true, false};
    const CellLook bold{std::nullopt, std::nullopt, false, true};
    // Each rule has a near miss beside it. Bands 0 and 2 turn the ID cell silver while band 1 does
    // not, so the other columns mostly use band 1. Marks in the notes count only with the right
    // status: a tilde colours the Form cell on E but not on A, and a caret does nothing while the
    // status is empty. Looks also combine: a rejected correction with an original receipt ID is
    // both struck out and red.
    const Case cases[] = {
        {"first ID band silver", {}, GridColumn::Id, 0, {kSilver, kBlack}},
        {"third ID band silver", {}, GridColumn::Id, 2, {kSilver, kBlack}},
        {"second ID band plain", {}, GridColumn::Id, 1, plain},
        {"type corrections", Set("", "", "", "", "C"), GridColumn::Type, 1, {kPaleGreen, kBlack}},
        {"type replacement", Set("", "", "", "", "R"), GridColumn::Type, 1, {kBlack, kRed}},
        {"type originals", Set("", "", "", "", "O"), GridColumn::Type, 1, plain},
        {"program year", {}, GridColumn::Year, 1, plain},
        {"other year", [](TransmissionRow& r) { r.TaxYear = "2023"; }, GridColumn::Year, 1, {kYellow, kBlack}},
        {"no payees", [](TransmissionRow& r) { r.TotalPayees = 0; }, GridColumn::Payees, 1, {kPaleGreen, kBlack}},
        {"payees", {}, GridColumn::Payees, 1, plain},
        {"rejected", Set("", "", "R"), GridColumn::Status, 1, {kRed, kBlack}},
        {"accepted", Set("", "", "A"), GridColumn::Status, 1, {kGreen, kWhite}},
        {"with errors", Set("", "", "E"), GridColumn::Status, 1, {kPaleGreen, kBlack}},
        {"no status", {}, GridColumn::Status, 1, plain},
        {"rejected test struck out", Set("", "", "R", "", "O", "T"), GridColumn::Transmittal, 1, struck},
        {"rejected correction struck out", Set("", "", "R", "", "C"), GridColumn::Transmittal, 1, struck},
        {"rejected production original", Set("", "", "R", "", "O"), GridColumn::Transmittal, 1, plain},
        {"replacement red", Set("", "", "", "1094C-24-00000001", "R"), GridColumn::Transmittal, 1, {kRed, kBlack}},
        {"struck out and red", Set("", "", "R", "1094C-24-00000001", "C"), GridColumn::Transmittal, 1,
         {kRed, kBlack, true, false}},
        {"tilde on errors", Set("", "", "E", "", "", "P", "see ~"), GridColumn::Form, 1, {kLightRed, kBlack}},
        {"tilde on accepted", Set("", "", "A", "", "", "P", "~"), GridColumn::Form, 1, plain},
        {"caret on decided", Set("", "", "A", "", "", "P", "^"), GridColumn::ReceiptId, 1, {kGreen, kWhite}},
        {"caret without status", Set("", "", "", "", "", "P", "^"), GridColumn::ReceiptId, 1, plain},
        {"at on decided", Set("", "", "R", "", "", "P", "@"), GridColumn::ReceiptId, 1, bold},
        {"caret and at", Set("", "", "E", "", "", "P", "^@"), GridColumn::ReceiptId, 1, {kGreen, kWhite, false, true}},
        {"mode never coloured", Set("", "", "R", "", "", "T"), GridColumn::Mode, 0, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program year passed here equals the baseline TaxYear, so just the case that sets
        // 2023 gets the yellow year cell.
        EXPECT_EQ(TransmissionCellLook(Row(c.change), c.column, c.band, "2024"), c.expected);
    }
}

TEST(CommandsForRow, FollowTheRowState) {
    // Without a row only Copy UTID stays available.
    const RowCommands none;
    // Comparing with a default RowCommands ties the null-row result to the type's own initial
    // values; the next two checks then pin two of those values.
    EXPECT_EQ(CommandsForRow(nullptr), none);
    EXPECT_TRUE(none.CopyUtid);
    EXPECT_FALSE(none.Export);

    struct Case {
        const char* name;
        std::function<void(TransmissionRow&)> change;
        // The table fills these flags by position, so reordering them without reordering every
        // entry still compiles but checks the wrong commands.
        bool receiptId, status, xref, checkStatus, viewAck, copyReceipt, purge;
    };
    const char* id = "1094C-24-00012346";
    const char* original = "1094C-24-00012345";
    // The entries follow a row through its life. A receipt ID without a status is the one state
    // that allows Check Status; E and R open the acknowledgement instead. Purging needs an
    // original receipt ID together with A or E, so the plain accepted row and the rejected
    // replacement both lack it.
    const Case cases[] = {
        {"added", {}, false, false, false, false, false, false, false},
        {"manifested", Set("BB123", "", ""), true, false, false, false, false, false, false},
        {"receipted", Set("BB123", id, ""), true, true, true, true, false, true, false},
        {"accepted", Set("BB123", id, "A"), true, true, true, false, false, true, false},
        {"with errors", Set("BB123", id, "E"), true, true, true, false, true, true, false},
        {"rejected", Set("BB123", id, "R"), true, true, true, false, true, true, false},
        {"accepted replacement", Set("BB123", id, "A", original), true, true, true, false, false, true, true},
        {"replacement with errors", Set("BB123", id, "E", original), true, true, true, false, true, true, true},
        {"rejected replacement", Set("BB123", id, "R", original), true, true, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransmissionRow row = Row(c.change);
        const RowCommands commands = CommandsForRow(&row);
        // These eight commands are expected for every non-null row, whatever its state. Create
        // Manifest is among them even for an accepted row, because the refusal is a separate
        // decision made by ManifestRefusal.
        EXPECT_TRUE(commands.ViewXml && commands.Export && commands.Notes && commands.Properties &&
                    commands.CreateManifest && commands.ViewManifest && commands.Delete && commands.CopyUtid);
        EXPECT_EQ(commands.EnterReceiptId, c.receiptId);
        EXPECT_EQ(commands.EnterStatus, c.status);
        EXPECT_EQ(commands.CreateXref, c.xref);
        EXPECT_EQ(commands.CheckStatus, c.checkStatus);
        EXPECT_EQ(commands.ViewAcknowledgement, c.viewAck);
        EXPECT_EQ(commands.CopyReceiptId, c.copyReceipt);
        // View Xref has no column of its own: it is expected to match Copy Receipt ID, as both are
        // on exactly when the row has a receipt ID.
        EXPECT_EQ(commands.ViewXref, c.copyReceipt);
        EXPECT_EQ(commands.PurgeRejects, c.purge);
    }
}

TEST(ManifestRefusal, SaysWhatTheRowNeedsInstead) {
    struct Case {
        std::function<void(TransmissionRow&)> change;
        // An empty optional means the manifest may be created.
        std::optional<Refusal> expected;
    };
    const std::string head = "Unable to Manifest!\r\n\r\n";
    // Status picks the message first, and for R the mode and type narrow it: test mode asks for a
    // new TEST, a production correction for a modified file, a production original for a possible
    // replacement. The flag is true in just those three rejected cases. A receipt ID with no
    // status is still refused, while a row with only a TCC passes.
    const Case cases[] = {
        {{}, std::nullopt},
        {Set("BB123", "", ""), std::nullopt},
        {Set("BB123", "1094C-24-00012345", "A"), Refusal{head + "Transmission already accepted.", false}},
        {Set("BB123", "1094C-24-00012345", "E"), Refusal{head + "Transmission already accepted.", false}},
        {Set("BB123", "AATS1094C-24-00012345", "R", "", "O", "T"), Refusal{head + "A new TEST is required.", true}},
        {Set("BB123", "1094C-24-00012345", "R", "", "C"),
         Refusal{head + "A modified CORRECTION file is required.", true}},
        {Set("BB123", "1094C-24-00012345", "R", "", "O"), Refusal{head + "A Replacement may be required.", true}},
        {Set("BB123", "1094C-24-00012345", ""), Refusal{head + "A Receipt ID has been assigned!", false}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // These cases have no names, so the zero-based index identifies them; 4 is the rejected
        // test file.
        SCOPED_TRACE(i);
        EXPECT_EQ(ManifestRefusal(Row(cases[i].change)), cases[i].expected);
    }
}

TEST(ScanCorrectedIndicators, TellsMixedFilesAndCorrections) {
    struct Case {
        const char* name;
        std::string text;
        bool mixed;
        bool corrections;
    };
    const std::string submission = "<SubmissionId>1</SubmissionId>\r\n";
    const auto indicator = [](int corrected) {
        return "<CorrectedInd>" + std::to_string(corrected) + "</CorrectedInd>\r\n";
    };
    // The RecordId ahead of the indicator is what marks it as belonging to a record; an indicator
    // straight after a SubmissionId belongs to the submission.
    const auto record = [&](int id, int corrected) {
        return "<RecordId>" + std::to_string(id) + "</RecordId>\r\n" + indicator(corrected);
    };
    // Indicators are compared only within their own level. A submission at 0 with both records at
    // 1 is not mixed, but records at 0 and 1 are, and so are two submissions at 1 and 0. A single
    // 1 at either level is enough for Corrections.
    const Case cases[] = {
        {"originals", submission + indicator(0) + record(1, 0) + record(2, 0), false, false},
        {"record corrections only", submission + indicator(0) + record(1, 1) + record(2, 1), false, true},
        {"records mixed", submission + record(1, 0) + record(2, 1), true, true},
        {"submissions mixed", submission + indicator(1) + submission + indicator(0), true, true},
        {"submission correction", submission + indicator(1) + record(1, 0), false, true},
        {"no indicators", "<x/>", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CorrectionScan scan = ScanCorrectedIndicators(c.text);
        EXPECT_EQ(scan.Mixed, c.mixed);
        EXPECT_EQ(scan.Corrections, c.corrections);
    }
}

TEST(HiddenByHideAccepted, HidesAcceptedAndSettledRows) {
    struct Case {
        const char* status;
        const char* notes;
        bool hidden;
    };
    // A hides the row by itself. Any other status needs a caret somewhere in the notes, as in
    // "done ^", and a caret without a status hides nothing, so undecided rows stay visible.
    const Case cases[] = {
        {"A", "", true}, {"E", "", false}, {"E", "done ^", true}, {"R", "^", true},
        {"", "^", false}, {"", "", false}, {"R", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + "/" + c.notes);
        EXPECT_EQ(HiddenByHideAccepted(Row(Set("", "", c.status, "", "", "P", c.notes))), c.hidden);
    }
}

TEST(ReceiptIds, PromptAndCheckFollowModeFormAndYear) {
    struct Prompt {
        const char* fType;
        const char* formType;
        const char* year;
        const char* expected;
    };
    // Test mode adds the AATS prefix, and the form type supplies the final letter. The year
    // chooses the number: the 2016 entry expects 1095, the 2017 and 2024 entries 1094.
    const Prompt prompts[] = {
        {"T", "1094/1095C", "2024", "Format = AATS1094C-YY-XXXXXXXX"},
        {"P", "1094/1095C", "2024", "Format = 1094C-YY-XXXXXXXX"},
        {"P", "1094/1095B", "2017", "Format = 1094B-YY-XXXXXXXX"},
        {"P", "1094/1095C", "2016", "Format = 1095C-YY-XXXXXXXX"},
    };
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(p.expected);
        const TransmissionRow row = Row([&](TransmissionRow& r) {
            r.FType = p.fType;
            r.FormType = p.formType;
            r.TaxYear = p.year;
        });
        EXPECT_EQ(ReceiptIdPrompt(row), p.expected);
    }
    struct Check {
        const char* formType;
        const char* id;
        bool valid;
    };
    // The check gets only the form type and the ID, so it accepts both the AATS prefix and the
    // older 1095C form without knowing the row's mode or year. The failing IDs each break one
    // rule: seven digits instead of eight, the other form's letter, an underscore for a hyphen, a
    // letter in the year, and no text.
    const Check checks[] = {
        {"1094/1095C", "1094C-24-00012345", true},  {"1094/1095C", "AATS1094C-24-00012345", true},
        {"1094/1095C", "1095C-16-00012345", true},  {"1094/1095C", "1094C-24-0001234", false},
        {"1094/1095C", "1094B-24-00012345", false}, {"1094/1095B", "1094B-24-00012345", true},
        {"1094/1095C", "1094C_24-00012345", false}, {"1094/1095C", "1094C-2X-00012345", false},
        {"1094/1095C", "", false},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(datamodel::IsValidReceiptId(c.formType, c.id), c.valid);
    }
}

TEST(StatusTexts, LabelsAndRejectionWarnings) {
    EXPECT_EQ(StatusLabel("A"), "ACCEPTED!");
    EXPECT_EQ(StatusLabel("E"), "ACCEPTED WITH ERRORS!");
    EXPECT_EQ(StatusLabel("R"), "REJECTED!");
    EXPECT_EQ(StatusLabel("X"), "UNKNOWN.");
    const std::string test = "IRS will not accept a Replacement!\r\n\r\nA new TEST is required.";
    const std::string correction = "IRS will not accept a Replacement!\r\n\r\nA modified CORRECTION file is required.";
    EXPECT_EQ(RejectionWarnings(Row(Set("", "", "R", "", "O", "T"))), std::vector<std::string>{test});
    EXPECT_EQ(RejectionWarnings(Row(Set("", "", "R", "", "C", "P"))), std::vector<std::string>{correction});
    // Both conditions can hold at once, and the test warning comes first. The extra parentheses
    // are needed because the preprocessor would otherwise split the macro's arguments at the comma
    // inside the braces.
    EXPECT_EQ(RejectionWarnings(Row(Set("", "", "R", "", "C", "T"))), (std::vector<std::string>{test, correction}));
    // With neither test mode nor type C the list falls back to one general warning, so it is not
    // empty here. This row has no status either, so the function does not itself demand a
    // rejection.
    EXPECT_EQ(RejectionWarnings(Row()), std::vector<std::string>{"IRS may require a Replacement!"});
}

TEST(TransmissionProperties, BlocksForEachState) {
    // Receipt ID present and status empty produces the processing line, while type R and the
    // original ID produce the REPLACEMENT and ORIGINAL RECEIPT ID blocks.
    TransmissionRow row = Row(Set("BB123", "1094C-24-00012346", "", "1094C-24-00012345", "R"));
    row.TimeStamp = "2025-01-15T14:30:05Z";
    const PropertiesText shown = TransmissionProperties(row, true, true, true);
    // The manifest name is derived from FileSpec by putting _Manifest before the extension.
    EXPECT_EQ(shown.Text, "File Folder: \r\n/air/\r\n\r\nManifest: \r\nC001_1095-C_2024_01152025090807_Manifest.xml"
                          "\r\n\r\nTime Stamp: 2025-01-15T14:30:05Z\r\n\r\nPRODUCTION\r\n\r\nREPLACEMENT\r\n\r\n"
                          "IRS is Processing (see \"Check Status\" button below)\r\n\r\n"
                          "ORIGINAL RECEIPT ID: 1094C-24-00012345");
    EXPECT_FALSE(shown.Warning);
    const PropertiesText missing = TransmissionProperties(Row(), false, false, false);
    // With all three flags false the not-found lines appear and Warning is set. The Time Stamp
    // label stays although its value is empty, whereas the empty type adds no block.
    EXPECT_EQ(missing.Text, "File Folder: \r\n/air/\r\n\r\nNot Found?\r\n\r\nManifest not found\r\n\r\nTime Stamp: "
                            "\r\n\r\nPRODUCTION\r\n\r\nTransmittal not found?");
    EXPECT_TRUE(missing.Warning);
}

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A space, comma, quote or tab triggers quoting; a slash or an empty field does not. Inner
    // quotes are doubled, so say "hi" gains an outer pair and two extra inner quotes, while a tab
    // is kept as it is.
    const Case cases[] = {
        {"C001", "C001"},
        {"", ""},
        {"HARBOR FOODS", "\"HARBOR FOODS\""},
        {"A,B", "\"A,B\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"tab\there", "\"tab\there\""},
        {"1094/1095C", "1094/1095C"},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

} // namespace
} // namespace aca
