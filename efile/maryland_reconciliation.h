// MarylandReconciliation: what the wage-file writer asks of the Maryland
// MW508 annual reconciliation window, whose values fill the RV record of a
// Maryland state file. The writer presets the run's values, shows the
// window, and on OK reads what the user completed; Cancel stops the run
// with CancelMessage. The form windows' layer implements it with a Qt
// window created at program start; tests script it.
//
// One user-interface thread.
#pragma once

#include "platform/base/currency.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace efile {

class MarylandReconciliation {
public:
    virtual ~MarylandReconciliation() = default;

    // ---- What the writer presets; each setter stores and shows.
    virtual void SetYear(std::string_view year) = 0;
    virtual void SetEIN(std::string_view ein) = 0;
    virtual void SetCentralRegNumber(std::string_view number) = 0;
    virtual void SetNAICSCode(std::string_view code) = 0;
    virtual void SetW2Count(int32_t count) = 0;
    virtual void SetGrossPayroll(platform::Currency amount) = 0;
    virtual void SetStateLocalWithholding(platform::Currency amount) = 0;
    // The representative: the client's contact and telephone (digits).
    virtual void SetRepresentativeName(std::string_view name) = 0;
    virtual void SetRepresentativeTelephone(std::string_view telephone) = 0;
    // Shows the window modally; true for OK, false for Cancel.
    virtual bool ShowModal() = 0;

    // ---- What the window holds after OK (the RV record's values).
    virtual std::string Year() const = 0;
    virtual std::string EIN() const = 0;
    virtual std::string CentralRegNumber() const = 0;
    // The code as typed; OK only closes with digits in it.
    virtual std::string NAICSCode() const = 0;
    virtual int32_t W2Count() const = 0;
    virtual platform::Currency GrossPayroll() const = 0;
    virtual platform::Currency MW506Total() const = 0;
    virtual platform::Currency StateLocalWithholding() const = 0;
    virtual platform::Currency TaxPaid() const = 0;
    virtual platform::Currency TaxExemptCredit() const = 0;
    virtual platform::Currency AmountDue() const = 0;
    virtual platform::Currency Overpayment() const = 0;
    virtual platform::Currency CreditAmount() const = 0;
    virtual platform::Currency RefundAmount() const = 0;
    virtual std::string RepresentativeName() const = 0;
    virtual std::string RepresentativeTitle() const = 0;
    virtual std::string RepresentativeTelephone() const = 0;
    // The date submitted as "YYYYMMDD".
    virtual std::string ReportDate() const = 0;
    // True when "Yes" (complete filing) is checked.
    virtual bool ReportComplete() const = 0;
    // The format of the message that stops a cancelled run, with one "%s"
    // for the file's name without its folder.
    virtual std::string CancelMessage() const = 0;
};

} // namespace efile
