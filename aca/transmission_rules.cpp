// The row-level decisions of the transmission management window.
#include "aca/transmission_rules.h"

#include "datamodel/aca_file_names.h"

#include <string>

namespace aca {
namespace {

// Turns one log row, with a few facts the caller passes in, into cell looks, allowed commands,
// refusals, warnings and texts, touching neither disk nor table. Many answers hang on TStatus:
// blank is undecided, "A" and "E" count as accepted, "R" as rejected; FType and TType then refine
// a rejection. Single characters in Notes act as flags. The functions keep no state, so they can
// be called in any order.
bool Decided(const TransmissionRow& row) { return !row.TStatus.empty(); }

// The mark counts wherever it stands, so the same character within ordinary notes sets the flag
// too.
bool NotesHold(const TransmissionRow& row, char mark) { return row.Notes.find(mark) != std::string::npos; }

} // namespace

CellLook TransmissionCellLook(const TransmissionRow& row, GridColumn column, int idBand,
                              std::string_view programYear) {
    CellLook look;
    switch (column) {
    case GridColumn::Id:
        // Bands 0, 2 and 4 are silver; 1, 3 and 5 stay plain. The sign test is needed because -2 %
        // 2 is also 0, which would shade a row with a negative band.
        if (idBand >= 0 && idBand % 2 == 0) look = {kSilver, kBlack};
        break;
    case GridColumn::Type:
        if (row.TType == "C") look = {kPaleGreen, kBlack};
        if (row.TType == "R") look = {kBlack, kRed};
        break;
    case GridColumn::Year:
        if (row.TaxYear != programYear) look = {kYellow, kBlack};
        break;
    case GridColumn::Payees:
        if (row.TotalPayees == 0) look = {kPaleGreen, kBlack};
        break;
    case GridColumn::Status:
        if (row.TStatus == "R") look = {kRed, kBlack};
        if (row.TStatus == "A") look = {kGreen, kWhite};
        if (row.TStatus == "E") look = {kPaleGreen, kBlack};
        break;
    case GridColumn::Transmittal:
        if (row.TStatus == "R" && (row.FType == "T" || row.TType == "C")) look.StruckOut = true;
        // Sets the colours one by one: assigning a whole new look here would clear the StruckOut
        // set just above.
        if (!row.OReceiptID.empty()) {
            look.Background = kRed;
            look.Text = kBlack;
        }
        break;
    case GridColumn::Form:
        if (NotesHold(row, '~') && row.TStatus == "E") look = {kLightRed, kBlack};
        break;
    case GridColumn::ReceiptId:
        if (NotesHold(row, '^') && Decided(row)) {
            look.Background = kGreen;
            look.Text = kWhite;
        }
        // Independent of the test for "^", so a decided row with both marks shows bold white on
        // green.
        if (NotesHold(row, '@') && Decided(row)) look.Bold = true;
        break;
    case GridColumn::Mode:
        break;
    }
    return look;
}

RowCommands CommandsForRow(const TransmissionRow* row) {
    RowCommands commands;
    if (row == nullptr) return commands;
    const bool receipted = !row->ReceiptID.empty();
    commands.ViewXml = commands.Export = commands.Notes = commands.Properties = true;
    commands.CreateManifest = commands.ViewManifest = commands.Explore = commands.Delete = commands.Refresh = true;
    commands.EnterReceiptId = !row->TCC.empty();
    commands.EnterStatus = commands.CreateXref = receipted;
    // On only between receipt and decision: once TStatus is set, the command goes off.
    commands.CheckStatus = receipted && row->TStatus.empty();
    commands.ViewAcknowledgement = row->TStatus == "E" || row->TStatus == "R";
    commands.CopyReceiptId = commands.ViewXref = receipted;
    commands.PurgeRejects = (row->TStatus == "A" || row->TStatus == "E") && !row->OReceiptID.empty();
    return commands;
}

std::optional<Refusal> ManifestRefusal(const TransmissionRow& row) {
    constexpr std::string_view kHead = "Unable to Manifest!\r\n\r\n";
    // Status is tested before the receipt ID; otherwise an accepted or rejected row with a receipt
    // would get the receipt message instead of its own.
    if (row.TStatus == "A" || row.TStatus == "E") return Refusal{std::string(kHead) + "Transmission already accepted.", false};
    if (row.TStatus == "R") {
        // A rejected test that is also a correction gets only this text, while RejectionWarnings
        // gives both.
        if (row.FType == "T") return Refusal{std::string(kHead) + "A new TEST is required.", true};
        if (row.TType == "C") return Refusal{std::string(kHead) + "A modified CORRECTION file is required.", true};
        return Refusal{std::string(kHead) + "A Replacement may be required.", true};
    }
    if (!row.ReceiptID.empty()) return Refusal{std::string(kHead) + "A Receipt ID has been assigned!", false};
    return std::nullopt;
}

CorrectionScan ScanCorrectedIndicators(std::string_view fileText) {
    bool submission = false;
    bool record = false;
    int submissionOriginals = 0, submissionCorrections = 0, recordOriginals = 0, recordCorrections = 0;
    std::size_t start = 0;
    // With <=, an empty text or the end after a last newline gives one harmless empty line. The
    // last line sets start to size + 1, which ends the loop.
    while (start <= fileText.size()) {
        std::size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        const std::string_view line = fileText.substr(start, end - start);
        // The latest marker sets the level for the lines that follow, so each flag clears the
        // other. With both markers on one line the record wins.
        if (line.find("<SubmissionId>") != std::string_view::npos) {
            submission = true;
            record = false;
        }
        if (line.find("<RecordId>") != std::string_view::npos) {
            record = true;
            submission = false;
        }
        if (line.find("<CorrectedInd>") != std::string_view::npos) {
            // The value must stand on the same line as the tag, and the whole line is searched for
            // it.
            const bool original = line.find(">0<") != std::string_view::npos;
            const bool correction = line.find(">1<") != std::string_view::npos;
            if (record) {
                recordOriginals += original;
                recordCorrections += correction;
            } else if (submission) {
                submissionOriginals += original;
                submissionCorrections += correction;
            }
        }
        start = end + 1;
    }
    CorrectionScan scan;
    // Levels are judged apart: a submission value of 1 over records all 0 is not mixed, but
    // records of 0 and 1 are.
    scan.Mixed = (recordOriginals > 0 && recordCorrections > 0) || (submissionOriginals > 0 && submissionCorrections > 0);
    scan.Corrections = recordCorrections + submissionCorrections > 0;
    return scan;
}

bool HiddenByHideAccepted(const TransmissionRow& row) {
    if (row.TStatus == "A") return true;
    // A "^" hides even a rejected row, but an undecided row stays in view.
    return Decided(row) && NotesHold(row, '^');
}

std::string ReceiptIdPrompt(const TransmissionRow& row) {
    const std::string prefix = row.FType == "T" ? "AATS" : "";
    const std::string letter = row.FormType.empty() ? std::string() : row.FormType.substr(row.FormType.size() - 1);
    // Years compare as text, which orders four-digit years correctly; a blank year counts as
    // before 2017. For "1094/1095C", 2016 gives "1095C" from the last five characters and 2017
    // gives "1094C".
    const std::string formPart =
        row.TaxYear < std::string("2017") && row.FormType.size() >= 5 ? row.FormType.substr(row.FormType.size() - 5)
                                                                       : "1094" + letter;
    return "Format = " + prefix + formPart + "-YY-XXXXXXXX";
}

std::string StatusLabel(std::string_view status) {
    if (status == "A") return "ACCEPTED!";
    if (status == "E") return "ACCEPTED WITH ERRORS!";
    if (status == "R") return "REJECTED!";
    return "UNKNOWN.";
}

std::vector<std::string> RejectionWarnings(const TransmissionRow& row) {
    std::vector<std::string> warnings;
    if (row.FType == "T") warnings.emplace_back("IRS will not accept a Replacement!\r\n\r\nA new TEST is required.");
    if (row.TType == "C")
        warnings.emplace_back("IRS will not accept a Replacement!\r\n\r\nA modified CORRECTION file is required.");
    if (warnings.empty()) warnings.emplace_back("IRS may require a Replacement!");
    return warnings;
}

PropertiesText TransmissionProperties(const TransmissionRow& row, bool folderExists, bool manifestExists,
                                      bool fileExists) {
    std::vector<std::string> blocks;
    blocks.push_back("File Folder: \r\n" + row.FilePath);
    if (!folderExists) blocks.emplace_back("Not Found?");
    blocks.push_back(manifestExists ? "Manifest: \r\n" + datamodel::ManifestFileName(row.FileSpec)
                                    : std::string("Manifest not found"));
    blocks.push_back("Time Stamp: " + row.TimeStamp);
    blocks.emplace_back(row.FType == "T" ? "TEST" : "PRODUCTION");
    if (row.TType == "O") blocks.emplace_back("ORIGINALS");
    if (row.TType == "C") blocks.emplace_back("CORRECTIONS");
    if (row.TType == "R") blocks.emplace_back("REPLACEMENT");
    if (row.TStatus.empty() && !row.ReceiptID.empty())
        blocks.emplace_back("IRS is Processing (see \"Check Status\" button below)");
    // StatusLabel answers "UNKNOWN." for other values, so this test keeps a blank status from
    // adding that block.
    if (row.TStatus == "R" || row.TStatus == "A" || row.TStatus == "E") blocks.push_back(StatusLabel(row.TStatus));
    if (!row.OReceiptID.empty()) blocks.push_back("ORIGINAL RECEIPT ID: " + row.OReceiptID);
    if (!fileExists) blocks.emplace_back("Transmittal not found?");
    PropertiesText text;
    for (std::size_t i = 0; i < blocks.size(); ++i) text.Text += (i == 0 ? "" : "\r\n\r\n") + blocks[i];
    // A missing manifest is mentioned in the text but does not make it a warning.
    text.Warning = !folderExists || !fileExists;
    return text;
}

std::string CsvField(std::string_view text) {
    bool quote = false;
    // Without the cast, bytes above 127 would be negative where char is signed and count as
    // control characters, quoting accented text. An empty text stays unquoted.
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"' || c == 127) quote = true;
    if (!quote) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace aca
