// IdahoReconciliation: what the wage-file writer asks of the Idaho
// withholding reconciliation window, shown when an Idaho file's RV record is
// built. The writer presets the run's values, shows the window, and on OK
// reads the completed reconciliation (RvReconciliationText places it as the
// RV record wants it); Cancel stops the run with CancelMessage. The form
// windows' layer implements it with a Qt window created at program start;
// tests script it.
//
// One user-interface thread.
#pragma once

#include "platform/base/currency.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace efile {

// The filing cycle the user chooses; None until one is chosen.
enum class IdahoFilingCycle : uint8_t { None, Monthly, SplitMonthly, Quarterly, Yearly };

// The cycle's letter in the RV record: "M", "B", "Q", "Y", or " " for none.
char IdahoCycleCode(IdahoFilingCycle cycle);

// An RV amount in whole dollars: the absolute amount rounded half up, as 9
// digits zero-filled followed by "00" (11 characters); an amount beyond
// 999,999,999 dollars is written as 999999999.
std::string IdahoWholeDollars(platform::Currency amount);
// The same 11 characters followed by the sign: "-" when negative, else " ".
std::string IdahoSignedWholeDollars(platform::Currency amount);

class IdahoReconciliation {
public:
    // The text RvReconciliationText answers: RV positions 25 to 177.
    static constexpr int kRvFirstPosition = 25;
    static constexpr int kRvTextLength = 153;
    static constexpr std::string_view kCancelMessagePrefix =
        "Idaho reporting has been canceled at operator's request!\r\nDo NOT submit file ";
    static constexpr std::string_view kCancelMessageSuffix = " to Idaho's Dept. of Revenue";

    virtual ~IdahoReconciliation() = default;

    virtual void SetYear(std::string_view year) = 0;
    virtual void SetEIN(std::string_view ein) = 0;
    virtual void SetAccountNumber(std::string_view accountNumber) = 0;
    virtual void SetW2Count(int32_t count) = 0;
    virtual void SetWages(platform::Currency wages) = 0;
    virtual void SetWithheld(platform::Currency withheld) = 0;
    // Shows the window modally; true for OK, false for Cancel.
    virtual bool ShowModal() = 0;

    // What the window holds after OK.
    virtual std::string Year() const = 0;
    virtual std::string EIN() const = 0;
    virtual std::string AccountNumber() const = 0;
    virtual int32_t W2Count() const = 0;
    virtual IdahoFilingCycle Cycle() const = 0;
    virtual platform::Currency Wages() const = 0;
    virtual platform::Currency Withheld() const = 0;
    virtual platform::Currency TotalPayments() const = 0;
    virtual platform::Currency SplitPayments() const = 0;
    virtual platform::Currency CalendarYearPayments() const = 0;
    // The computed amounts; each may be negative.
    virtual platform::Currency RemainingTaxDue() const = 0;
    virtual platform::Currency PenaltyOnTaxDue() const = 0;
    virtual platform::Currency InterestOnTaxDue() const = 0;
    virtual platform::Currency TotalAmountDue() const = 0;
    virtual platform::Currency PenaltyForLateFiling() const = 0;
    virtual platform::Currency TotalDue() const = 0;

    // The message that stops a cancelled run; `fileName` is the output
    // file's name without its folder.
    static std::string CancelMessage(std::string_view fileName);

    // RV positions 25 to 177 (kRvTextLength characters) from the values
    // above: the cycle, "12" and the year, the amounts in whole dollars
    // (the split and calendar-year payments only for "Split Monthly",
    // blank otherwise; the three computed totals with their signs), and
    // the W-2 count twice around "0000000" and "0". The writer places the
    // employer's EIN, name control and account number before it.
    std::string RvReconciliationText() const;
};

} // namespace efile
