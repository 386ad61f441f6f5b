// The Pennsylvania upload line of the 1099-MISC and 1099-NEC windows: a
// "PA" Electronic Reporting run writes no IRS records but one comma-text
// line per reported return (34 columns, 35 for a corrected return) to a
// ".csv" file the user uploads to the state's revenue system. This file
// builds that line from the payer's and the payee's values, names the
// ".csv" file after the run's state-only file and saves the lines.
//
// Column layout of one line:
//    1- 4  payer TIN, payer TIN type code, payer PA account, tax year
//    5- 7  payee TIN, payee TIN type code, account
//    8-11  last (or business) name, first name, middle name, (empty)
//   12-18  address, address line 2, (empty), city, state, ZIP, "US"
//   19-24  the form's six amounts (PaCsvPayee::Amounts, in column order)
//   25-26  PA tax withheld, PA income
//   27-34  payer name and address; all empty when the payer has a PA
//          account number
//   35     only for a corrected return: "D" (corrected G) or "A" (C)
// A form with columns of its own (PaCsvPayee::OwnColumns) has them from
// column 19 in place of the six amounts, the rest following on: the
// 1099-R's three make a line of 31 columns, 32 corrected.
// TIN type codes: "N/A" -> "000", "EIN" -> "001", "SSN" -> "002"; any
// other stored type leaves its column empty (the line keeps its columns).
// Amounts have two decimals, no thousands separator, a leading "-" when
// negative. The joined line is upper-cased as a whole.
//
// The PA account number: the line builder trims it and drops every "-"
// itself ("1234-5678" -> "12345678"), so a caller may hand over the state
// number as it is stored.
//
// Pure functions but SavePaCsvFile, which writes one file; any thread.
#pragma once

#include "platform/base/currency.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

// The client (payer) values of the line.
struct PaCsvPayer {
    std::string Tin;
    std::string TinType;   // "EIN", "SSN" or "N/A"
    std::string PaAccount; // the run's PA state number; dashes are dropped
    std::string TaxYear;
    std::string Name1, Street1, Street2, Street3, City, State, Zip;
    bool Foreign = false;
    std::string ForeignState, PostalCode, CountryCode; // used when Foreign
};

// The return (payee) values of the line.
struct PaCsvPayee {
    std::string Tin;
    std::string TinType; // "EIN", "SSN" or "N/A"
    std::string Account;
    std::string Name1;
    std::string Address; // Street + " " + Apartment
    std::string Address2;
    std::string City, State;
    std::string Zip;       // five characters, no extension
    std::string Corrected; // "G", "C" or ""
    // Columns 19..24 (the form's paCsvAmounts fields; zero where a form has
    // no field for a column).
    std::array<platform::Currency, 6> Amounts{};
    platform::Currency PaTax{};    // the sum over the return's "PA" lines
    platform::Currency PaIncome{}; // the same
    // The form's own columns from column 19, already formatted, in place
    // of the six Amounts when not empty (FormFiling::paCsvColumns).
    std::vector<std::string> OwnColumns;
};

// The code of a TIN type in columns 2 and 6: "000", "001", "002", or empty
// for a type other than "N/A", "EIN" and "SSN".
std::string PaCsvTinTypeCode(std::string_view tinType);

// An amount column: two decimals, no separators ("1234.50", "0.00",
// "-12.00").
std::string PaCsvAmount(platform::Currency amount);

// The columns of one line, before joining and upper-casing: 34, or 35 for
// a corrected return ("G" or "C").
std::vector<std::string> PaCsvColumns(const PaCsvPayer& payer, const PaCsvPayee& payee);

// The line: the columns joined by the comma-text rule, upper-cased.
std::string PaCsvLine(const PaCsvPayer& payer, const PaCsvPayee& payee);

// Writes `lines` with CR LF after each to `path`, replacing any earlier file
// in one step: the file holds either its old or its new contents, never
// part of them. Raises platform::EInOutError naming the file when it
// cannot be written (the folder missing, the disk full); an earlier file
// then stays as it was.
void SavePaCsvFile(const std::string& path, std::span<const std::string> lines);

// `stateFileName` with its extension replaced by ".csv" (the extension is
// the text from the last "." of the last path part; a name without one
// gets ".csv" added): "/out/RIRIDE_C1_1099-NEC_PA.TXT" ->
// "/out/RIRIDE_C1_1099-NEC_PA.csv".
std::string PaCsvFileName(std::string_view stateFileName);

} // namespace formkit
