// The decisions of the transmission management window that depend on a
// log row alone, kept apart from the window so that tables of rows can
// test them: the colours of the grid's cells, which commands a row
// allows, why Create Manifest refuses a row, whether a form-data file
// mixes originals and corrections, whether Hide "Accepted" hides a row,
// the receipt ID prompt, the status labels and the warnings of a rejection.
// No state; any thread.
#pragma once

#include "aca/transmission_row.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aca {

struct Rgb {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr Rgb kPaleGreen{192, 220, 192};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kGreen{0, 128, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kLightRed{255, 128, 128};

// The grid's columns, left to right.
enum class GridColumn { Id, Year, Form, Transmittal, Payees, Mode, Type, ReceiptId, Status };

// How a cell is painted; an empty colour keeps the grid's own.
struct CellLook {
    std::optional<Rgb> Background;
    std::optional<Rgb> Text;
    bool StruckOut = false;
    bool Bold = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The look of `column` of `row`; `idBand` is the position of the row's Id
// among the sorted distinct Ids shown, `programYear` the program's tax year.
CellLook TransmissionCellLook(const TransmissionRow& row, GridColumn column, int idBand,
                              std::string_view programYear);

// Which commands the current row allows (all false without a row, apart
// from the ones that need none).
struct RowCommands {
    bool ViewXml = false;
    bool Export = false;
    bool Notes = false;
    bool Properties = false;
    bool CreateManifest = false;
    bool ViewManifest = false;
    bool Explore = false;
    bool Delete = false;
    bool Refresh = false;
    bool EnterReceiptId = false;
    bool EnterStatus = false;
    bool CreateXref = false;
    bool CheckStatus = false;
    bool ViewAcknowledgement = false;
    bool CopyReceiptId = false;
    bool ViewXref = false;
    bool PurgeRejects = false;
    // Always on (it does nothing without a row).
    bool CopyUtid = true;
    friend bool operator==(const RowCommands&, const RowCommands&) = default;
};

// `row` is nullptr when the table shows no row.
RowCommands CommandsForRow(const TransmissionRow* row);

// Why Create Manifest refuses `row` before reading its file; empty when it
// may go on. The text goes in a box captioned with the row's FileSpec.
struct Refusal {
    std::string Text;
    bool Warning = false; // else information
    friend bool operator==(const Refusal&, const Refusal&) = default;
};
std::optional<Refusal> ManifestRefusal(const TransmissionRow& row);

// The CorrectedInd values of a form-data file read as text lines.
struct CorrectionScan {
    bool Mixed = false;       // originals and corrections at one level
    bool Corrections = false; // at least one correction
};
CorrectionScan ScanCorrectedIndicators(std::string_view fileText);

// Hide "Accepted" hides accepted rows and decided rows whose notes hold "^".
bool HiddenByHideAccepted(const TransmissionRow& row);

// "Format = " + ("AATS" for a test row) + the form part + "-YY-XXXXXXXX".
std::string ReceiptIdPrompt(const TransmissionRow& row);

// "ACCEPTED!", "ACCEPTED WITH ERRORS!", "REJECTED!" or "UNKNOWN.".
std::string StatusLabel(std::string_view status);

// The warnings after a row is marked rejected, in order.
std::vector<std::string> RejectionWarnings(const TransmissionRow& row);

// The Properties box's text, and whether it is a warning; `folderExists`,
// `manifestExists`, `fileExists` tell what the disk holds.
struct PropertiesText {
    std::string Text;
    bool Warning = false;
};
PropertiesText TransmissionProperties(const TransmissionRow& row, bool folderExists, bool manifestExists,
                                      bool fileExists);

// One field of a CSV line: quoted (inner quotes doubled) when it holds a
// blank, a control character, a comma or a double quote.
std::string CsvField(std::string_view text);

} // namespace aca
