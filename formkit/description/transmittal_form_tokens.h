// What the "~" tokens of the transmittal images print: "F4804", the IRS
// Form 4804 of a FIRE file, and "F4804SSA", the SSA transmittal sheet of an
// EFW2 (W-2) or EFW2C (W-2c) file, each token's text from the transmittal
// the e-file viewer gathered while it loaded the file.
//
// Everything prints in capitals except the contact's e-mail address
// ("~5.8"); a token neither image knows prints its own text in capitals.
// With the real-time preference on, the in-house file numbers ("~SN",
// "~9", "~SUB") and, on Form 4804, the transmitter's TIN print nothing.
//
// Pure functions; safe from any thread.
#pragma once

#include "efile/transmittal_options.h"
#include "formkit/description/form_image_tokens.h"

#include <string>
#include <string_view>

namespace formkit {

// The overlay id of the image of `kind`: "F4804" (IRS) or "F4804SSA".
std::string_view TransmittalFormImageId(efile::TransmittalKind kind);

// The text `token` (upper case, "~" included) draws on the transmittal of
// `data`'s kind (data.Options.Kind): the token's value by the kind's
// table, upper-cased unless it is "~5.8"; the token itself upper-cased
// when the table has no row for it. `realTimeMode` is the program's
// PrefRealTimeMode.
std::string TransmittalFormTokenText(const efile::TransmittalData& data, bool realTimeMode, std::string_view token);

// The same as the image replay's token source (FillImageText); it knows
// every token.
TokenValues TransmittalFormTokens(const efile::TransmittalData& data, bool realTimeMode);

} // namespace formkit
