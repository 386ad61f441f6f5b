// A Maryland MW508 window for the wage-file writer tests: it keeps what the
// writer passes, answers OK or Cancel as told, and hands back the passed
// values with the amounts, representative and NAICS code a person would
// have typed (fixed in the fake, changeable per test).
#pragma once

#include "efile/maryland_reconciliation.h"
#include "platform/base/currency.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace efile::testing {

class Efw2MarylandFake final : public MarylandReconciliation {
public:
    void SetYear(std::string_view year) override { year_ = year; }
    void SetEIN(std::string_view ein) override { ein_ = ein; }
    void SetCentralRegNumber(std::string_view number) override { centralReg_ = number; }
    void SetNAICSCode(std::string_view code) override { passedNaics_ = code; }
    void SetW2Count(int32_t count) override { count_ = count; }
    void SetGrossPayroll(platform::Currency amount) override { grossPayroll_ = amount; }
    void SetStateLocalWithholding(platform::Currency amount) override { withholding_ = amount; }
    void SetRepresentativeName(std::string_view name) override { repName_ = name; }
    void SetRepresentativeTelephone(std::string_view telephone) override { repTelephone_ = telephone; }
    bool ShowModal() override {
        ++showings_;
        return ok_;
    }

    std::string Year() const override { return year_; }
    std::string EIN() const override { return ein_; }
    std::string CentralRegNumber() const override { return centralReg_; }
    std::string NAICSCode() const override { return typedNaics_.empty() ? passedNaics_ : typedNaics_; }
    int32_t W2Count() const override { return count_; }
    platform::Currency GrossPayroll() const override { return grossPayroll_; }
    platform::Currency MW506Total() const override { return mw506_; }
    platform::Currency StateLocalWithholding() const override { return withholding_; }
    platform::Currency TaxPaid() const override { return taxPaid_; }
    platform::Currency TaxExemptCredit() const override { return exemptCredit_; }
    platform::Currency AmountDue() const override { return amountDue_; }
    platform::Currency Overpayment() const override { return overpayment_; }
    platform::Currency CreditAmount() const override { return credit_; }
    platform::Currency RefundAmount() const override { return refund_; }
    std::string RepresentativeName() const override { return repName_; }
    std::string RepresentativeTitle() const override { return repTitle_; }
    std::string RepresentativeTelephone() const override { return repTelephone_; }
    std::string ReportDate() const override { return reportDate_; }
    bool ReportComplete() const override { return complete_; }
    std::string CancelMessage() const override {
        return "Maryland reporting has been canceled at operator's request!\r\nDo NOT submit file %s to "
               "Maryland's Dept. of Revenue";
    }

    bool ok_ = true;
    int showings_ = 0;
    // Passed by the writer.
    std::string year_, ein_, centralReg_, passedNaics_, repName_, repTelephone_;
    int32_t count_ = 0;
    platform::Currency grossPayroll_, withholding_;
    // Typed by the person; an empty NAICS code keeps the one passed.
    std::string typedNaics_;
    platform::Currency mw506_ = platform::Currency::FromCents(15000);
    platform::Currency taxPaid_ = platform::Currency::FromCents(20000);
    platform::Currency exemptCredit_;
    platform::Currency amountDue_;
    platform::Currency overpayment_ = platform::Currency::FromCents(2950);
    platform::Currency credit_ = platform::Currency::FromCents(1000);
    platform::Currency refund_ = platform::Currency::FromCents(1950);
    std::string repTitle_ = "Owner";
    std::string reportDate_ = "20250131";
    bool complete_ = false;
};

} // namespace efile::testing
