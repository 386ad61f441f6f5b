// Tools > Assign Control Numbers... of the W-2 window: every W-2 that is
// not VOID and has no control number (trimmed) gets one of its own: the
// first letter of the employee's last name, upper-cased, and nine random
// digits (ReturnMaintenance::AccountNumber's shape), drawn again while it
// equals a control number the table holds or the run gave already. The
// run walks the table in "IX_DEFAULT" order inside one transaction: all
// W-2s get theirs or, on an error, none.
//
// The item is enabled while the window browses at least one W-2 of a
// table it may change, and the employer lets the program assign control
// numbers (the client's W2SetControl).
//
// User-interface thread only.
#pragma once

#include "formkit/description/form_hooks.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace forms::w2 {

inline constexpr std::string_view kAssignControlNumbersQuestion =
    "IMPORTANT:\r\n\r\nA unique 10 character control number will be assigned to each employee\r\n"
    "for whom a control number has not already been assigned.";
inline constexpr std::string_view kControlNumbersAssigned = "Control number assignment complete.";

// A draw from 0 to 999,999,999.
using ControlNumberDraw = std::function<int32_t()>;

// Gives the control numbers over `returns` (open, browsing) as above,
// without the transaction; `step` runs once per W-2 walked. Answers the
// number of W-2s that got one. Fails with std::runtime_error when no
// unused number comes in many draws; the engine's errors pass on.
int32_t GiveControlNumbers(platform::TDataSet& returns, const ControlNumberDraw& draw,
                           const std::function<void()>& step = {});

bool AssignControlNumbersEnabled(const formkit::FormCommandContext& context);
// The command: ConfirmProceed with kAssignControlNumbersQuestion, then the
// run with the meter and the updating state, commit, and
// kControlNumbersAssigned. The index and the position the window stood on
// are restored also after an error, which passes on once every change is
// rolled back. `draw` empty: a generator seeded from the clock.
void AssignControlNumbers(const formkit::FormCommandContext& context, const ControlNumberDraw& draw);
void AssignControlNumbersCommand(const formkit::FormCommandContext& context);

} // namespace forms::w2
