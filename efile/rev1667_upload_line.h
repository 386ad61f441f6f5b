// The Pennsylvania REV-1667 annual withholding reconciliation as data: the
// client's and the PA1667 row's values, the balance of the four forms'
// totals against the four quarters, and the one-line comma-separated
// upload file the state takes ("REV-1667_<client id>.csv" in the IRS
// output folder).
//
// The line holds 29 fields, joined by "," (datamodel/comma_text.h: a field
// with a blank, a control character, a double quote or a comma is put in
// double quotes with inner quotes doubled; an empty field stays empty),
// followed by CR LF:
//    1  client TIN as stored
//    2  "001" for TIN type "EIN", "002" for "SSN" (any other type is
//       refused: ERev1667Refusal, kRev1667InvalidTinFormat)
//    3  PA account id          4  tax year
//    5  W-2 through myPATH     6  W-2 by other methods
//    7  1099-R through myPATH  8  1099-R by other methods
//    9  1099-MISC + 1099-NEC through myPATH
//   10  1099-MISC + 1099-NEC by other methods
//   11  total compensation    12  total PA tax withheld
//   13-16  compensation of quarters 1 to 4
//   17-20  PA tax withheld of quarters 1 to 4
//   21-28  with a PA account id (not blank after trimming): eight empty
//          fields; otherwise name, street 1, street 2, then for a foreign
//          client street 3, "", foreign state, postal code, country code,
//          and for any other client "", city, state, ZIP, ""
//   29  "A" for an amended reconciliation, else "O"
// Counts are plain integers; amounts have two decimals rounded half away
// from zero, a "." and no thousands separator ("0.00", "1234.50",
// "-12.00").
//
// Pure functions but WriteRev1667UploadFile, which writes one file; any
// thread.
#pragma once

#include "platform/base/currency.h"
#include "platform/base/exception.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace efile {

// What refuses an upload line; the message is the system's text.
class ERev1667Refusal : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// Filled with the client id.
inline constexpr std::string_view kRev1667InvalidTinFormat = "Taxpayer ID (TIN) for client \"%s\" is not valid";
// The caption of the window's quarterly group, and the refusal of an
// unbalanced reconciliation (the caption followed by "does not balance").
inline constexpr std::string_view kRev1667ReconciliationCaption = " Annual Reconciliation ";
inline constexpr std::string_view kRev1667UnbalancedMessage = " Annual Reconciliation does not balance";
// Two totals balance when they differ by no more than half a cent (in
// ten-thousandths).
inline constexpr int64_t kRev1667BalanceTolerance = 50;

// The client's values the reconciliation uses.
struct Rev1667Client {
    std::string Id;
    std::string TIN;
    std::string TINType; // "EIN", "SSN", ...
    std::string TaxYear;
    std::string Name1, Name2, Street1, Street2, Street3;
    std::string City, State, Zip, ZipExt;
    bool Foreign = false;
    std::string ForeignState, PostalCode, CountryCode; // used when Foreign
};

// The four values of one form: counts filed through myPATH (E) and by
// other methods (O), compensation (C) and PA tax withheld (T).
struct Rev1667FormFigures {
    int32_t E = 0;
    int32_t O = 0;
    platform::Currency C;
    platform::Currency T;
};

// One client's PA1667 row.
struct Rev1667Figures {
    Rev1667FormFigures W2, T9R, T9M, T9N;
    // Quarters 1 to 4: compensation and PA tax withheld.
    std::array<platform::Currency, 4> QC{};
    std::array<platform::Currency, 4> QT{};
    bool Amended = false;

    // The calculated columns: the four forms' compensation and tax, the
    // four quarters' compensation and tax.
    platform::Currency TotalC() const;
    platform::Currency TotalT() const;
    platform::Currency TotalQC() const;
    platform::Currency TotalQT() const;
};

// Whether `a` and `b` differ by no more than kRev1667BalanceTolerance.
bool Rev1667Balances(platform::Currency a, platform::Currency b) noexcept;

struct Rev1667Balance {
    bool Compensation = true; // TotalC against TotalQC
    bool Tax = true;          // TotalT against TotalQT
    bool Balanced() const noexcept { return Compensation && Tax; }
};
Rev1667Balance Rev1667BalanceOf(const Rev1667Figures& figures);

// Field 2: "001" for "EIN", "002" for "SSN", empty for any other type.
std::string Rev1667TinTypeCode(std::string_view tinType);

// An amount field: two decimals, no separators.
std::string Rev1667Amount(platform::Currency amount);

// The 29 fields (see the top of this file). Raises ERev1667Refusal
// (kRev1667InvalidTinFormat with the client id) for a TIN type other than
// "EIN" and "SSN".
std::vector<std::string> Rev1667UploadFields(const Rev1667Client& client, std::string_view accountId,
                                             const Rev1667Figures& figures);

// The fields joined into the line, without its line end. Raises as
// Rev1667UploadFields.
std::string Rev1667UploadLine(const Rev1667Client& client, std::string_view accountId, const Rev1667Figures& figures);

// The upload file of client `clientId` in `folder`: "REV-1667_<id>.csv".
std::string Rev1667UploadFileName(std::string_view folder, std::string_view clientId);

// Writes `line` followed by CR LF as the whole file `path`, replacing an
// earlier file in one step: the file holds either its old or its new
// contents, never part of them. Raises platform::EInOutError naming the
// file when it cannot be written; an earlier file then stays as it was.
void WriteRev1667UploadFile(const std::string& path, std::string_view line);

} // namespace efile
