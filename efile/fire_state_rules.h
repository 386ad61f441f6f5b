// The per-state rules of IRS FIRE files written for a state revenue
// department (a state-only file) and of the state data a federal file
// carries for the Combined Federal/State Filing program: how the file is
// named, how its records end, which CF/SF code its B records are forced to
// and which fields the state adds. TMagBase runs these rules; nothing here
// writes a file.
//
// File names by the state of a state-only file (none: the federal file):
//   none   "RIRIDE"
//   IA     "IAIR-" + employer BEN (trimmed, zero-filled to 8) + "-" +
//          time "yyyymmddhhmm" + ".txt"
//   OK     form name without dashes + "_001_" + client TIN + "_2024.txt"
//   other  "RIRIDE_" + client id + "_" + form name + "_" + state + ".TXT"
// Records are 748 characters of data and the terminator: CR LF (750), two
// blanks (OR, 750) or two blanks and CR LF (DC, FL, GA, IN, MS, NC, NJ, VA,
// VT, WV; 752).
//
// Pure data and functions; safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace efile {

enum class FireFileNameKind {
    Federal,       // "RIRIDE"
    StateRiride,   // "RIRIDE_<client id>_<form>_<state>.TXT"
    Iowa,          // "IAIR-<BEN>-<time>.txt"
    Oklahoma,      // "<form without dashes>_001_<TIN>_2024.txt"
};

// A count a state requires on every payee record of one type of return:
// a record whose count at `At` is 0 stops the run with a message naming
// the return ("Record ID = " its id, "Recipient = " its name) and then
// `Message`. An empty TypeOfReturn: none.
struct FireRequiredCount {
    std::string_view TypeOfReturn;
    int32_t At = 0;
    std::string_view Message;
};

// What a state changes in the file; the federal file and a state without
// an entry of its own take kFireFederalRules' shape.
struct FireStateRules {
    std::string_view State;
    FireFileNameKind NameKind = FireFileNameKind::StateRiride;
    std::string_view Terminator = "\r\n";
    int32_t RecordLength = 750;
    // The CF/SF code every B record gets; -1 keeps the return's own.
    int32_t ForcedCfsfCode = -1;
    // B: the payee name lines cleaned as the name control is.
    bool CleanPayeeNames = false;
    // The T record replaced by the Illinois header line.
    bool IllinoisHeader = false;
    // K 682: the employer BEN right-justified in 8; 690: ten zeros.
    bool EmployerBenInK = false;
    // F 31: the run's state tax withheld, 19 wide.
    bool RunTaxInF = false;
    // A 663: "1" for an EIN client, "2" for an SSN client.
    bool ClientTinTypeInA = false;
    // C 508-748: the West Virginia IT-103 reconciliation block.
    bool WestVirginiaBlock = false;
    // B: the count the state requires (IL: the 1099-K's number of payment
    // transactions).
    FireRequiredCount RequiredCount = {};
};

// The rules of the state-only file for `efileState` ("" = the federal
// file). A state without an entry of its own gets the "RIRIDE_" name, CR LF
// and 750. Never raises.
const FireStateRules& FireStateRulesFor(std::string_view efileState);

// The file name (without folder) of a file written under `rules` for the
// state-only file of `State` ("" for the federal file).
struct FireFileNameParts {
    std::string_view State;
    std::string_view ClientId;
    std::string_view ClientBEN;
    std::string_view ClientTIN;
    std::string_view FormName;  // "1099-NEC"
    std::string_view Timestamp; // "yyyymmddhhmm"
};
std::string FireStateFileName(const FireStateRules& rules, const FireFileNameParts& parts);

// What the special data of one state line is built from.
struct FireSpecialDataInput {
    std::string_view EfileState;   // the state-only file's state, or ""
    std::string_view TypeOfReturn; // the form's ("W" W-2G, "A" MISC, "NE" NEC)
    std::string_view StateCode;    // the line's state
    std::string_view StateId;      // the payer's id number for that state
    std::string_view PayerTIN;
    std::string_view PayerTINType; // "EIN" or "SSN"
    int64_t Amount = 0;            // the line's state income, x 10,000
    // The state's FIPS code; called for WI only.
    std::function<std::string(std::string_view)> FipsCode;
};

// The special data text (B record 663) of one state line:
//   step 1: the state id; with a state-only file, empty unless the line is
//           of that state;
//   then by the line's state (whatever file is written):
//   DE  "DE" + id blank-filled to 20
//   IA  id blank-filled to 12 + amount (12)
//   KY  "21" + id blank-filled to 20
//   MD  38 blanks + 12 zeros + 2 blanks + id zero-filled to 8
//   MS  empty
//   NC  2 blanks + id blank-filled to 9 + 14 blanks + "NC" + 9 blanks;
//       W-2G + amount (12); MISC and NEC + 12 blanks + amount (12)
//   NJ  id without dashes
//   OR  digits of id zero-filled to 8 + (payer TIN zero-filled to 9 when the
//       id has no digits and the payer is "SSN", else 9 zeros) + "OR";
//       MISC and NEC + amount (12)
//   VT  id without dashes
//   WI  id blank-filled to 15 + FIPS code right-justified in 7
// Amounts are in the FIRE money format (whole cents, zero-filled). A
// FipsCode that is empty or raises std::exception gives the state code
// itself; nothing else raises.
std::string FireStateSpecialData(const FireSpecialDataInput& input);

} // namespace efile
