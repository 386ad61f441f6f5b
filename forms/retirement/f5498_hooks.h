// What the 5498 window does beyond its description: box 12a's date picker
// ends on December 31 two years after the tax year; the four check boxes
// of box 7 show their labels black and underlined while they have the
// focus (red otherwise); box 11 turns button-face grey while it has the
// focus. The 13a/13b check and box 11's caption are data of the
// description.
//
// Constant object; the user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"
#include "platform/datetime/date_time.h"

#include <string>
#include <string_view>

namespace forms::retirement {

// The latest date box 12a (the required minimum distribution's date) takes
// for the program's tax year `taxYear`: December 31 of `taxYear` + 2.
platform::TDateTime Latest12aDate(int taxYear);

// The kind of account of box 7 as the control report lists it: the last of
// "[TRADITIONAL", "[SEP", "[SIMPLE", "[ROTH" whose flag is set, followed by
// " IRA]"; empty when none is set.
std::string KindOfAccountText(bool ira, bool sep, bool simple, bool roth);

class F5498Hooks final : public formkit::FormHooks {
public:
    void Created(formkit::TTaxChild& window) const override;
};

extern const F5498Hooks kF5498Hooks;

} // namespace forms::retirement
