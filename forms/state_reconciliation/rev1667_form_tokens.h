// The values of the "~" tokens of the Pennsylvania REV-1667 form image
// ("REV1667"), printed from the REV-1667 reconciliation window:
//   "~YEAR"  the client's tax year        "~AID"  the PA account id
//   "~EIN"   FormatTIN of the client's TIN type and TIN, with dashes
//   "~1A"    W-2 forms (through myPATH + by other methods)
//   "~1B"    1099-R, 1099-MISC and 1099-NEC forms, both ways, together
//   "~2" "~3"              total compensation and tax ("############.00")
//   "~Q1W".."~Q4W", "~TW"  the quarters' compensation and its total
//                          ("############.00")
//   "~Q1T".."~Q4T", "~TT"  the quarters' tax and its total ("#########.00")
//   "~A"     "+" (ticked) for an amended reconciliation, else ","
//   "~F1".."~F3"  the client's name 1, name 2 and street 1, upper-cased
//   "~F4"    FormatCityStateZip40 of city, state, ZIP and extension,
//            upper-cased
// Amounts have no thousands separator and no leading zero: zero prints as
// ".00", a negative amount with a leading "-".
//
// Pure functions; safe from any thread.
#pragma once

#include "efile/rev1667_upload_line.h"

#include <optional>
#include <string>
#include <string_view>

namespace formkit {

struct Rev1667TokenValues {
    efile::Rev1667Client Client;
    std::string AccountId;
    efile::Rev1667Figures Figures;
};

// The value of `token` (upper case, "~" included); std::nullopt for a token
// the image's table does not name.
std::optional<std::string> Rev1667TokenValue(const Rev1667TokenValues& values, std::string_view token);

} // namespace formkit
