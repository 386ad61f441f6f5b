// Starting a W-2c from a W-2 the client filed: a double click in the
// employee's name or address of a W-2c being added shows the client's
// W-2s; the one chosen fills the employee, the address, the SSN, the
// e-mail and the box 13 flags, and, when the user wants them, the wages,
// withholding and state lines as previously reported (with the client's
// state ids). Nothing is posted.
//
// User-interface thread only.
#pragma once

#include "formkit/window/fetch_dialog.h"
#include "formkit/description/form_hooks.h"

#include <string_view>

namespace forms::w2 {

inline constexpr std::string_view kFetchCaption = "Select the W-2 to Retrieve...";
inline constexpr std::string_view kFetchWagesQuestion = "Do you want to include wages and withholding?";

// Whether a double click on `field` fetches a W-2 (the six employee boxes).
bool FetchesW2(std::string_view field);

// The fetch above into `context.returns`, which must be inserting (else
// nothing happens); a missing W-2 table does nothing. `run` shows the
// dialog (empty: modally).
void FetchOriginalW2(const formkit::FormCommandContext& context, const formkit::FetchDialogRun& run = {});

} // namespace forms::w2
