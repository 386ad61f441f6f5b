// The token values of a form window's current return, as the form-image
// fill reads them while a copy prints: the form's own tokens (its
// description's list) first, then the tokens every form knows
// (form_image_tokens.h).
//
// User-interface thread (the window's table).
#pragma once

#include "formkit/description/form_image_tokens.h"
#include "formkit/window/return_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

class TGDIDlg;
class TTaxChild;


// The value of one of the form's own tokens for the current return of
// `window` (its description's list, then FormHooks::TokenValue);
// std::nullopt for a token the form does not know.
std::optional<std::string> FormOwnTokenValue(TTaxChild& window, std::string_view token);

// The fill of the current return of `window` for the copy `dialog`
// prints: its own tokens, then the common ones. The common values are
// read once, when this is called.
TokenValues FormRecordTokens(TTaxChild& window, const TGDIDlg& dialog);

} // namespace formkit
