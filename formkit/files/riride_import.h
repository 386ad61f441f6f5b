// File > Import > RIRIDE File... of a form window: the returns an IRS FIRE
// file (fixed-length 750-character records, as the Electronic Reporting
// run writes them) holds for the active client and the window's form,
// added to the window's table.
//
// The command, in order:
//   1. The open dialog "Locate the IRS Transmittal for Client "<id>"" in
//      PrefRIRIDEDirectory, RIRIDE files offered first; Cancel ends it. The
//      chosen folder becomes PrefRIRIDEDirectory.
//   2. The counting pass: every record read (the main window's meter one
//      part per 750 bytes), the payer ("A") records of the client's TIN,
//      of the current or the prior tax year and of the window's type of
//      return counted, and the payee ("B") records that follow them. None:
//      "File specification ... does not contain any <form> returns for
//      this filer." and nothing is written.
//   3. "RIRIDE Import Options" with the two counts; anything but Begin ends
//      the command without a word.
//   4. The import pass in one transaction with the window in its importing
//      state (import_run.h): one new return per payee record of a matching
//      payer, every one of them or none (an error anywhere, a value one of
//      the form's boxes would not take included, rolls the whole run back). A new return starts from the window's start values
//      without the address it remembers for typing: a foreign payee never
//      keeps another recipient's city or ZIP code.
//   5. Always: the client header, the meter hidden, the window's index as
//      before, the return that was current before (the first of a table
//      that was empty) and the TIN edit focused.
//
// The pure parts (the record splitter and the readers of one record) are
// public for the tests; the reading of the file and the store of payees
// into a return table are the steps of riride_import_step.h, which the
// command runs. Qt's user-interface thread only for the command.
#pragma once

#include "formkit/description/form_description.h"
#include "platform/base/currency.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {

class TTaxChild;
struct FormDescription;

inline constexpr std::string_view kRirideOpenTitle = "Locate the IRS Transmittal for Client \"%s\"";
inline constexpr int32_t kRirideOpenFilterIndex = 1;
inline constexpr std::string_view kRirideNoReturns =
    "File specification\r\r%s\r\rdoes not contain any %s returns for this filer";
// A payee record's date that is neither blank nor "YYYYMMDD".
inline constexpr std::string_view kRirideBadDate = "'%s' is not a valid date";
// A count that refuses text (FireField::refusesText) holding neither blanks
// nor a number.
inline constexpr std::string_view kRirideBadCount = "'%s' is not a valid integer value";
inline constexpr std::string_view kRirideReadingTitle = "Reading...Do NOT Interrupt";
inline constexpr std::string_view kRirideImportingTitle = "Importing...";
inline constexpr int32_t kRirideReadingThreshold = 500;
inline constexpr int32_t kRirideImportingThreshold = 200;
inline constexpr int32_t kRirideReturnCountInterval = 100;

inline constexpr std::size_t kRirideRecordLength = 750;
// Records of this many characters or fewer carry nothing and are skipped.
inline constexpr std::size_t kRirideShortestRecord = 27;

// Cuts a byte stream into records: a record ends with a line end (LF, or
// CR LF), or after 750 characters, or at the end of the data. A line end
// that directly follows 750 characters belongs to that record, so every
// layout the FIRE writer makes reads alike: 750 characters with CR LF at
// 749-750, 750 without a line end, and 750 followed by CR LF or LF, mixed
// in one file, the last record with or without its line end. A blank line
// is no record. The stream may come in pieces of any size.
class RirideRecordSplitter {
public:
    // Moves characters from the front of `input` into the record until it
    // is complete (true: take it with Take before the next Fill) or `input`
    // is used up (false).
    bool Fill(std::string_view& input);
    // The record so far (the completed one after Fill answered true), and
    // a fresh start.
    std::string Take();
    // The same into `record`, whose storage the next record then reuses.
    void Take(std::string& record);
    bool Empty() const noexcept { return record_.empty(); }

private:
    std::string record_;
    // The record holds 750 characters: only its line end may follow.
    bool full_ = false;
};

// Every record of `bytes`, as read (a final CR LF kept), the last one
// however short.
std::vector<std::string> SplitRirideRecords(std::string_view bytes);

enum class RirideRecordKind : uint8_t {
    Skipped, // 27 characters or fewer, or neither "A" nor "B" at position 1
    Payer,   // "A"
    Payee,   // "B"
};
RirideRecordKind RirideRecordKindOf(std::string_view record);

// Whom an import is for: the active client's TIN and the window's type of
// return ("A" 1099-MISC, "NE" 1099-NEC).
struct RirideFiler {
    std::string Tin;
    std::string ReturnTypeCode;
};

// Whether the payer record `record` opens the filer's returns: payment year
// (2-5) the current or the prior tax year, payer TIN (12-20) the filer's
// character for character, type of return (26-27, trimmed) the filer's.
bool IsRirideFilerPayer(std::string_view record, const RirideFiler& filer);

// The payer records that opened the filer's returns and the payee records
// that followed them.
struct RirideCounts {
    int64_t Payers = 0;
    int64_t Payees = 0;
    friend bool operator==(const RirideCounts&, const RirideCounts&) = default;
};

// Follows the records of a file in order: a payer record of the filer opens
// its returns, any other payer record closes them; the payee records in
// between are the filer's (those before the first payer record are not).
class RirideFilerRecords {
public:
    explicit RirideFilerRecords(RirideFiler filer) : filer_(std::move(filer)) {}
    // Takes the next record; true for a payee record of the filer.
    bool IsFilerPayee(std::string_view record);
    const RirideCounts& Counts() const noexcept { return counts_; }

private:
    RirideFiler filer_;
    bool open_ = false;
    RirideCounts counts_;
};

// What a payee record gives a new return. Fields left std::nullopt keep
// the new return's value.
struct RiridePayee {
    bool Foreign = false;                  // 287 "1"
    std::optional<std::string> TINType;    // 11: "1" EIN, "2" SSN; "N/A" for a blank TIN
    std::string TIN;                       // 12-20 as read
    std::string Name1, Name2;              // 288-327, 328-367
    std::string NameControl;               // 7-10
    std::string Street, Street2;           // 368-407, 408-447
    std::optional<std::string> City;       // 448-472, domestic
    std::optional<std::string> State;      // 488-489, domestic
    std::optional<std::string> Zip;        // 490-494, domestic
    std::optional<std::string> ZipExt;     // 495-498, domestic
    std::optional<std::string> Street3;    // 448-487, foreign
    std::string Account;                   // 21-40
    std::optional<std::string> CFSP;       // the state of the CF/SF code at 747-748
    struct Flag {
        std::string_view Field;
        bool Set = false;
        friend bool operator==(const Flag&, const Flag&) = default;
    };
    struct Amount {
        std::string_view Field;
        platform::Currency Value;
        friend bool operator==(const Amount&, const Amount&) = default;
    };
    struct Text {
        std::string_view Field;
        std::string Value;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Date {
        std::string_view Field;
        double Value = 0; // 0: no date
        friend bool operator==(const Date&, const Date&) = default;
    };
    struct Count {
        std::string_view Field;
        int64_t Value = 0;
        friend bool operator==(const Count&, const Count&) = default;
    };
    // The form's own fields (FormFiling::fireFields) by kind.
    std::vector<Flag> Flags;     // the indicators' columns
    std::vector<Text> Texts;
    std::vector<Date> Dates;
    std::vector<Count> Counts;
    std::vector<Amount> Amounts; // the payment amounts and the form's
                                 // amount fields (local tax), with payment
                                 // information only
};

// The state line the record's state tax withheld (723-734) and local tax
// withheld (735-746) go to: the form's first (no columns for a form without
// state lines). The taxes are read with the amounts into its `withheld` and
// `localTax` columns (where the line has them), and a return given some
// state tax gets its `state`.
constexpr StateLineColumns RirideStateLine(const FormDescription& form) {
    const std::span<const StateLineColumns> lines = StateLineColumnsOf(form);
    return lines.empty() ? StateLineColumns{} : lines.front();
}

// Reads the payee record `record` (a final CR LF cut, padded or cut to 750
// characters first) for `form`: the common positions, the form's own
// fields (FormFiling::fireFields, by kind; those of a domestic or
// foreign payee only for such a payee) and, with `includeAmounts`, the
// form's payment amounts by amount code (FormFiling::fireAmounts) and
// the state and local tax (RirideStateLine); a field of the payment block (FireField::withAmounts,
// 1099-MISC's direct sales) only with the amounts. An amount is twelve
// digits of whole cents, or blanks for 0; its first place may hold a "-"
// only for a type of return that takes negative amounts
// (efile::FireTypeAllowsNegative); anything else raises
// platform::EConvertError naming the record by `recordNumber` (its place
// in the file, from 1; 0: none) and the amount's column (ImportFixedCents). An amount of the
// recent years only (FireAmount::recentYearsOnly) is read only from a
// record whose payment year (2-5) is the program's tax year or the year
// before. A blank date is no date; any other text that is no "YYYYMMDD"
// date raises platform::EConvertError (kRirideBadDate), and so does a
// count that refuses text with neither blanks nor a number
// (kRirideBadCount).
RiridePayee ReadRiridePayee(std::string_view record, const FormDescription& form, bool includeAmounts,
                            uint32_t recordNumber = 0);

// The postal code of the state whose combined federal/state filing code is
// `code` ("06" gives "CA"); empty when no state has it.
std::string RirideCfspState(std::string_view code);

// Runs the command on `window` (see the top of the file). Ends with the
// silent platform::EAbort after a message the user has seen; other errors
// (a file that cannot be read included) pass on after everything was
// rolled back.
void ImportRirideFile(TTaxChild& window);

} // namespace formkit
