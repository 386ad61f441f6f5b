// The USPS Intelligent Mail barcode (USPS-B-3200): a tracking code and a
// routing code turned into the 65 bars of the 4-state symbol, written as the
// letters the USPS barcode font prints. Pure function over zint; safe from
// any thread.
#pragma once

#include <string>
#include <string_view>

namespace platform::barcode {

// The 65 bars, left to right, one letter each: "A" ascender, "D"
// descender, "F" full bar, "T" tracker (neither).
//
// `trackingCode` is 20 digits whose second digit is 0 to 4 (barcode id,
// service type, mailer id and serial number); `routingCode` is the
// delivery point ZIP code of 0, 5, 9 or 11 digits. Any other input (a
// wrong length, a character other than a digit, a second digit above 4)
// answers an empty string; nothing is raised.
std::string IntelligentMailBars(std::string_view trackingCode, std::string_view routingCode);

} // namespace platform::barcode
