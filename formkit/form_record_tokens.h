// The token values of a form window's current return, as the form-image
// fill reads them while a copy prints: the form's own tokens (its
// description's list) first, then the tokens every form knows
// (form_image_tokens.h). Also the two plain reads of a return's columns the
// print paths share.
//
// User-interface thread (the window's table).
#pragma once

#include "formkit/form_image_tokens.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

class TGDIDlg;
class TTaxChild;

// The trimmed text of `field` of the current record; empty when the data
// set has no such column or `field` is empty (a role the form lacks).
std::string ReturnText(const platform::TDataSet& dataSet, std::string_view field);
// Whether the Boolean `field` of the current record is set (a missing
// column, an empty `field` or a null is not).
bool ReturnFlag(const platform::TDataSet& dataSet, std::string_view field);

// The value of one of the form's own tokens for the current return of
// `window` (its description's list, then FormHooks::TokenValue);
// std::nullopt for a token the form does not know.
std::optional<std::string> FormOwnTokenValue(TTaxChild& window, std::string_view token);

// The fill of the current return of `window` for the copy `dialog`
// prints: its own tokens, then the common ones. The common values are
// read once, when this is called.
TokenValues FormRecordTokens(TTaxChild& window, const TGDIDlg& dialog);

} // namespace formkit
