// The apportioned shares of 1098 returns (see apportioned_shares.h).
#include "forms/mortgage/apportioned_shares.h"

#include "datamodel/text_routines.h"
#include "forms/mortgage/coop_share.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"

#include <array>
#include <charconv>
#include <optional>

namespace forms::mortgage {
namespace {

double NumberOf(const platform::TDataSet& row, const char* field) {
    const platform::TField& value = row.FieldByName(field);
    return value.IsNull() ? 0 : value.AsFloat();
}

} // namespace

std::optional<double> PeriodDate(const platform::TDataSet& record, const char* field) {
    const platform::TField& value = record.FieldByName(field);
    if (value.IsNull() || value.AsDateTime() == 0) return std::nullopt;
    return value.AsDateTime();
}

double ApportionedShares(const platform::TDataSet& row) {
    const platform::TField& voided = row.FieldByName("Void");
    if (!voided.IsNull() && voided.AsBoolean()) return 0;
    const std::optional<double> from = PeriodDate(row, "OwnedFrom");
    const std::optional<double> to = PeriodDate(row, "OwnedTo");
    if (!from || !to) return 0;
    int year = 0, month = 0, day = 0;
    platform::DecodeDate(*from, year, month, day);
    const double daysInYear = platform::IsLeapYear(year) ? 366 : 365;
    return DaysOccupied(*from, *to, false) / daysInYear * NumberOf(row, "TotalShares") *
           NumberOf(row, "MntPaidPct") / 100;
}

double RoundedShareTotal(double sum) { return datamodel::RoundToDigits(sum, 2); }

std::string ShareTotalText(double sum) {
    const double rounded = RoundedShareTotal(sum);
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), rounded == 0 ? 0.0 : rounded);
    return std::string(text.data(), result.ptr);
}

} // namespace forms::mortgage
