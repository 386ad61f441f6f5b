// Corrections of a correction client: the client record names a source
// filer (Client.SourceId) whose returns of the same form were filed; the
// user locates the original in the fetch dialog (fetch_dialog.h) over the
// source filer's return table, and the window's table receives a copy as a
// CORR(G) or CORR(C) return, or as the identifying / correcting pair of an
// IRS two-transaction ("Type 2") correction:
//   - Type 1 (mode 0): the original copied into the window's current
//     record with CORR(G) set;
//   - Type 2 (mode 0): an identifying record (CORR(G), names, texts and
//     dates only) posted at once; on Yes a correcting record (CORR(C), a
//     full copy) is inserted and left for the user's changes;
//   - mode 1 (the CORR(C) locator): OK copies the original into the
//     current record with CORR(C) set.
// Every copy sets Id to the window's client and keeps the record's own
// RGuid (a copy never shares its GUID with the original or with the other
// record of a pair), and the window's TIN-matching key follows the copy.
//
// Qt's user-interface thread only; the window must outlive the objects
// made here.
#pragma once

#include "formkit/window/fetch_dialog.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

class TTaxChild;

inline constexpr std::string_view kLocateOriginalCaption = "Locate the return to be corrected...";
inline constexpr std::string_view kType1Caption = "Type 1";
inline constexpr std::string_view kType2Caption = "Type 2";
inline constexpr std::string_view kTwoTransactionCaption = "Two Transaction Correction Set";
inline constexpr std::string_view kIdentifyingCreatedText =
    "The IDENTIFYING transaction has been successfully created.\r\nDo you want a CORRECTION transaction to be "
    "created?";
inline constexpr std::string_view kCorrectionCreatedText =
    "A CORRECTION transaction has been created but not posted.\r\nMake your changes to this transaction before "
    "posting.";
inline constexpr std::string_view kCorrectionNotCreatedText =
    "A CORRECTION transaction has NOT been created!\r\nOne must be created in order to record your corrections.";

// The correction a locate is for.
enum class OriginalReturnMode : int { CorrectedG = 0, CorrectedC = 1 };

// "Original " + form name + " forms do not exist for source filer " + id.
std::string MissingOriginalsText(std::string_view formName, std::string_view sourceId);
// "Source table\r\r" + form name + " (for client \"" + id + "\")\r\ris empty".
std::string EmptyOriginalsText(std::string_view formName, std::string_view sourceId);

// The fetch dialog over the source filer's returns (tbFetch and dlgFetch
// of the window), made by OpenOriginalReturns.
class OriginalReturnLocator {
public:
    // OpenOriginalReturns: the source filer's table (the form's table
    // prefix + the client's SourceId) opened on the window's locate index
    // (Fields().FetchIndex, which takes the window's current index when
    // empty) and the dialog set up for `mode`. A missing or empty table
    // shows its error box and raises the silent platform::EAbort; nothing
    // changes. The engine's errors pass on.
    OriginalReturnLocator(TTaxChild& window, OriginalReturnMode mode);
    ~OriginalReturnLocator();
    OriginalReturnLocator(const OriginalReturnLocator&) = delete;
    OriginalReturnLocator& operator=(const OriginalReturnLocator&) = delete;

    OriginalReturnMode Mode() const noexcept { return mode_; }
    const std::string& SourceId() const noexcept { return sourceId_; }
    zod::TZODTable& Originals() const noexcept { return *originals_; }
    TFetchDialog& Dialog() const noexcept { return *dialog_; }

    // "Type 1": CopyOriginalReturn (CORR(G)) of the located original, then
    // the dialog closes with OK.
    void Type1Click();
    // "Type 2": the identifying record posted, the question, on Yes the
    // correcting record inserted and left unposted; the dialog closes with
    // OK. A refused post passes its error on (the dialog stays open).
    void Type2Click();

    // Runs the dialog through `run`; in mode 1 OK copies the located
    // original into the current record (CORR(C)). Answers whether the
    // dialog closed with OK.
    bool Run(const FetchDialogRun& run = {});

private:
    TTaxChild& window_;
    OriginalReturnMode mode_;
    std::string sourceId_;
    std::unique_ptr<zod::TZODTable> originals_;
    std::unique_ptr<TFetchDialog> dialog_;
};

// TTaxChild.OpenOriginalReturns (see the class).
std::unique_ptr<OriginalReturnLocator> OpenOriginalReturns(TTaxChild& window, OriginalReturnMode mode);

// Copies the current record of `original` into the window's record (a
// new one is inserted when the window's table is in browse state): every
// field but Counter, the form's correction and printed roles, Summary,
// Mag and RGuid; Id := the window's client; CORR(G) for mode CorrectedG,
// CORR(C) for CorrectedC (by the form's roles; nothing where it has none);
// the window's TinMatchKey follows.
void CopyOriginalReturn(TTaxChild& window, const platform::TDataSet& original, OriginalReturnMode mode);

// The first record of a two-transaction correction: cancels the window's
// pending change, inserts a record with CORR(G) set and copies the text
// and date fields and "Foreign" of `original` (not RGuid; amounts stay
// empty); Id := the window's client; the TinMatchKey follows. Not posted.
void CreateIdentifyingReturn(TTaxChild& window, const platform::TDataSet& original);

// The whole command: OpenOriginalReturns, then the dialog through `run`.
// Answers whether it closed with OK; the errors of opening pass on.
bool LocateOriginalReturn(TTaxChild& window, OriginalReturnMode mode, const FetchDialogRun& run = {});

} // namespace formkit
