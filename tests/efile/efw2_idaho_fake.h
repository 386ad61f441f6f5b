// An Idaho reconciliation window for the wage-file writer tests: it keeps
// what the writer passes, answers OK or Cancel as told, and hands back the
// cycle and amounts a person would have entered (fixed in the fake): a
// quarterly filer whose payments exceed the tax withheld.
#pragma once

#include "efile/idaho_reconciliation.h"
#include "platform/base/currency.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace efile::testing {

class Efw2IdahoFake final : public IdahoReconciliation {
public:
    void SetYear(std::string_view year) override { year_ = year; }
    void SetEIN(std::string_view ein) override { ein_ = ein; }
    void SetAccountNumber(std::string_view accountNumber) override { account_ = accountNumber; }
    void SetW2Count(int32_t count) override { count_ = count; }
    void SetWages(platform::Currency wages) override { wages_ = wages; }
    void SetWithheld(platform::Currency withheld) override { withheld_ = withheld; }
    bool ShowModal() override { return ok_; }

    std::string Year() const override { return year_; }
    std::string EIN() const override { return ein_; }
    std::string AccountNumber() const override { return account_; }
    int32_t W2Count() const override { return count_; }
    IdahoFilingCycle Cycle() const override { return cycle_; }
    platform::Currency Wages() const override { return wages_; }
    platform::Currency Withheld() const override { return withheld_; }
    platform::Currency TotalPayments() const override { return payments_; }
    platform::Currency SplitPayments() const override { return platform::Currency::FromCents(7000); }
    platform::Currency CalendarYearPayments() const override { return platform::Currency::FromCents(9000); }
    platform::Currency RemainingTaxDue() const override { return remaining_; }
    platform::Currency PenaltyOnTaxDue() const override { return platform::Currency(); }
    platform::Currency InterestOnTaxDue() const override { return platform::Currency(); }
    platform::Currency TotalAmountDue() const override { return remaining_; }
    platform::Currency PenaltyForLateFiling() const override { return platform::Currency::FromCents(1000); }
    platform::Currency TotalDue() const override {
        return platform::Currency::FromScaled(remaining_.Scaled() + PenaltyForLateFiling().Scaled());
    }

    bool ok_ = true;
    std::string year_, ein_, account_;
    int32_t count_ = 0;
    platform::Currency wages_, withheld_;
    IdahoFilingCycle cycle_ = IdahoFilingCycle::Quarterly;
    platform::Currency payments_ = platform::Currency::FromCents(18000);
    platform::Currency remaining_ = platform::Currency::FromCents(-2950);
};

} // namespace efile::testing
