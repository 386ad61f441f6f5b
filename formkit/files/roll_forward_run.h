// The copying of a roll forward: the prior-year returns of a client, one by
// one, appended as new returns to the current-year return table of the same
// form, carrying the recipient data always and the indicators, amounts and
// notes as the user chose (roll_forward_dialog.h).
//
// Carried fields, in this order (a field the target table lacks, or a role
// the form does not name, is passed over; the roles are the description's
// columns by role):
//   1. the CORR (G), CORR (C) and printed roles  unless ZeroNumerics
//   2. TINType .. DeliveryPoint (the recipient)  always
//      and the account role
//   3. CFSP                                       only a code of the
//                                                 Combined Federal/State
//                                                 Filing program
//   4. SecondTINNotice, BulkTinResult, BulkTinId, Email, the W-9 date
//      role, B1Date, B2Date, then the            always
//      description's rollForward.own
//   5. Notes                                      unless EraseNotes
//   6. the description's rollForward.amounts     unless ZeroNumerics
//      (box amounts, indicators, state lines)
// Never carried: Id, Counter, the void role, Summary, Mag, RGuid and the create and
// update stamps; the target table's new-record handling gives them (a
// window's insert defaults and before-post stamping, or the OnNewRecord
// hook). A value missing or null in the prior year arrives as the neutral
// value of its type: empty text, False, 0, the zero date.
//
// The run holds no transaction of its own: the caller starts one before
// and commits (or rolls back) after, so that the returns of one run appear
// together or not at all. Qt is not used; any thread that owns both tables.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/files/roll_forward_dialog.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// The fields a roll forward of `form` carries with `choices`, in the order
// they are set.
std::vector<std::string> RollForwardCarriedFields(const FormDescription& form, const RollForwardChoices& choices);

struct RollForwardCounts {
    int32_t Imported = 0;
    int32_t Excluded = 0;
    friend bool operator==(const RollForwardCounts&, const RollForwardCounts&) = default;
};

struct RollForwardHooks {
    // Whether a CFSP code belongs to the program (TQLDM::IsCFSPState);
    // empty: every code is dropped.
    std::function<bool(std::string_view code)> IsCfspState;
    // Runs on each new record before the carried fields are set (the
    // defaults a table without a window's handlers needs); may be empty.
    std::function<void(platform::TDataSet& target)> OnNewRecord;
    // After each prior-year record read: the number read so far, and the
    // counts; answers false to stop the run (the user's Cancel), which then
    // raises platform::EAbort. May be empty.
    std::function<bool(int32_t read, const RollForwardCounts& counts)> Progress;
    // After each return carried: the prior-year return and the new one,
    // posted (a master/detail form's rows follow their return). May be
    // empty.
    std::function<void(const platform::TDataSet& source, const platform::TDataSet& target)> Carried;
};

// Appends the prior-year returns of `source` (from its first record) to
// `target`, both open: a void return (by the form's void role; a form
// without one has none) is skipped as excluded when choices.ExcludeVoids;
// a return whose copying or post fails is cancelled and counted as
// excluded, and the run goes on. Answers the counts. Raises
// platform::EAbort when Progress stops the run (the insertion in hand
// cancelled).
RollForwardCounts RollForwardReturns(platform::TDataSet& source, platform::TDataSet& target,
                                     const FormDescription& form, const RollForwardChoices& choices,
                                     const RollForwardHooks& hooks = {});

} // namespace formkit
