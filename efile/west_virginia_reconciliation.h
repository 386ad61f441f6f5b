// WestVirginiaReconciliation: what the electronic-file writers ask of the
// West Virginia IT-103 reconciliation window, whose block ends each payer
// (employer) of a West Virginia file. The writer presets the run's values,
// shows the window, and on OK reads what the user completed; Cancel stops
// the run with CancelMessage. The form windows' layer implements it with a
// Qt window created at program start; tests script it.
//
// One user-interface thread.
#pragma once

#include "platform/base/currency.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace efile {

class WestVirginiaReconciliation {
public:
    virtual ~WestVirginiaReconciliation() = default;

    virtual void SetYear(std::string_view year) = 0;
    virtual void SetEIN(std::string_view ein) = 0;
    virtual void SetAccountNumber(std::string_view accountNumber) = 0;
    virtual void SetStatementCount(int32_t count) = 0;
    virtual void SetWithheld(platform::Currency withheld) = 0;
    // Shows the window modally; true for OK, false for Cancel.
    virtual bool ShowModal() = 0;

    // What the window holds after OK.
    virtual std::string Year() const = 0;
    virtual std::string EIN() const = 0;
    virtual std::string AccountNumber() const = 0;
    virtual platform::Currency Withheld() const = 0;
    virtual platform::Currency QuarterTaxDue(int quarter) const = 0; // 1 .. 4
    // The decimal text of the total annual tax due ("1234.5").
    virtual std::string TotalDueText() const = 0;
    // The format of the message that stops a cancelled run, with one "%s"
    // for the file's name without its folder.
    virtual std::string CancelMessage() const = 0;
};

} // namespace efile
