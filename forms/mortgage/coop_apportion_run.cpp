// The apportionment run over the 1098 returns (see coop_apportion_run.h).
#include "forms/mortgage/coop_apportion_run.h"

#include "forms/mortgage/coop_share.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <utility>

namespace forms::mortgage {
namespace {

double DateOf(const platform::TDataSet& row, const char* field) {
    const platform::TField& value = row.FieldByName(field);
    return value.IsNull() ? 0 : value.AsDateTime();
}

double FloatOf(const platform::TDataSet& row, const char* field) {
    const platform::TField& value = row.FieldByName(field);
    return value.IsNull() ? 0 : value.AsFloat();
}

// The current return's holding in the co-operative.
CoopHolding HoldingOf(const platform::TDataSet& row) {
    const platform::TField& voided = row.FieldByName("Void");
    const bool isVoid = !voided.IsNull() && voided.AsBoolean();
    const bool dated = !row.FieldByName("OwnedFrom").IsNull() && !row.FieldByName("OwnedTo").IsNull();
    return {.shares = FloatOf(row, "TotalShares"),
            .daysOccupied = dated ? DaysOccupied(DateOf(row, "OwnedFrom"), DateOf(row, "OwnedTo"), isVoid) : 0,
            .maintenancePercent = FloatOf(row, "MntPaidPct")};
}

} // namespace

int32_t ApportionReturns(platform::TDataSet& returns, const CoopClient& client, const TaxYearDays& year,
                         bool setBox7, ApportionTransaction& transaction, const std::function<void()>& onReturn) {
    const CoopYear coopYear{.totalShares = client.totalShares, .daysInYear = year.Count()};
    const std::pair<const char*, int64_t> totals[] = {
        {"Interest", client.mortgageInterest},   {"Principal", client.principal},
        {"Amortization", client.amortization},   {"CapitalReserve", client.capitalReserve},
        {"RETax", client.realEstateTaxes},
    };
    const bool acquiredThisYear = client.acquisitionDate >= year.start && client.acquisitionDate < year.end + 1;
    int32_t walked = 0;
    transaction.Start();
    try {
        for (returns.First(); !returns.Eof(); returns.Next()) {
            if (onReturn) onReturn();
            returns.Edit();
            const CoopHolding holding = HoldingOf(returns);
            for (const auto& [field, total] : totals)
                returns.FieldByName(field).SetAsCurrency(ApportionedAmount(total, holding, coopYear));
            if (client.originationDate > 0) returns.FieldByName("Origination").SetAsDateTime(client.originationDate);
            if (acquiredThisYear) returns.FieldByName("Acquisition").SetAsDateTime(client.acquisitionDate);
            if (setBox7) returns.FieldByName("PropertyIndicator").SetAsBoolean(client.propertyIndicator);
            returns.Post();
            ++walked;
        }
        transaction.Commit();
    } catch (...) {
        if (returns.State() != platform::dsBrowse) returns.Cancel();
        transaction.Rollback();
        throw;
    }
    return walked;
}

} // namespace forms::mortgage
