// A West Virginia IT-103 window for the wage-file writer tests: it keeps
// what the writer passes, answers OK or Cancel as told and gives fixed
// quarters and total.
#pragma once

#include "efile/west_virginia_reconciliation.h"
#include "platform/base/currency.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace efile::testing {

class Efw2WestVirginiaFake final : public WestVirginiaReconciliation {
public:
    void SetYear(std::string_view year) override { year_ = year; }
    void SetEIN(std::string_view ein) override { ein_ = ein; }
    void SetAccountNumber(std::string_view accountNumber) override { account_ = accountNumber; }
    void SetStatementCount(int32_t count) override { count_ = count; }
    void SetWithheld(platform::Currency withheld) override { withheld_ = withheld; }
    bool ShowModal() override { return ok_; }
    std::string Year() const override { return year_; }
    std::string EIN() const override { return ein_; }
    std::string AccountNumber() const override { return account_; }
    platform::Currency Withheld() const override { return withheld_; }
    platform::Currency QuarterTaxDue(int quarter) const override { return quarters_.at(quarter - 1); }
    std::string TotalDueText() const override { return "1001.25"; }
    std::string CancelMessage() const override {
        return "West Virginia reporting has been canceled at operator's request!\r\nDo NOT submit file %s to "
               "West Virginia's Dept. of Revenue";
    }

    bool ok_ = true;
    std::array<platform::Currency, 4> quarters_{platform::Currency::FromCents(25050), platform::Currency::FromCents(25000),
                                                platform::Currency(), platform::Currency::FromCents(50075)};
    std::string year_, ein_, account_;
    int32_t count_ = 0;
    platform::Currency withheld_;
};

} // namespace efile::testing
