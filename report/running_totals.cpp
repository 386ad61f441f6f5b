// ColumnSum and RunningTotals: exact sums of report columns.
#include "report/running_totals.h"

#include "platform/base/format.h"
#include "platform/dataset/field.h"
#include "report/report_error.h"

namespace report {

ColumnSum::ColumnSum(const platform::TField& field) : field_(&field) {
    switch (field.DataType()) {
    case platform::ftSmallint:
    case platform::ftInteger:
    case platform::ftWord:
    case platform::ftAutoInc:
    case platform::ftLargeint:
    case platform::ftBoolean: kind_ = Kind::Integer; break;
    case platform::ftCurrency:
    case platform::ftBCD:
    case platform::ftFMTBcd: kind_ = Kind::Currency; break;
    default: kind_ = Kind::Float; break;
    }
}

void ColumnSum::AddCurrent() {
    if (field_->IsNull()) return;
    int64_t add = 0;
    switch (kind_) {
    case Kind::Integer:
        add = field_->DataType() == platform::ftBoolean ? (field_->AsBoolean() ? 1 : 0) : field_->AsLargeInt();
        break;
    case Kind::Currency: add = field_->AsCurrency(); break;
    case Kind::Float: approximate_ += field_->AsFloat(); return;
    }
    if (__builtin_add_overflow(exact_, add, &exact_))
        throw EReportError(platform::Format("Total of '%s' is out of range", field_->FieldName()));
}

void ColumnSum::Reset() {
    exact_ = 0;
    approximate_ = 0;
}

DecimalNumber ColumnSum::Value() const {
    switch (kind_) {
    case Kind::Integer: return DecimalNumber::FromInteger(exact_);
    case Kind::Currency: return DecimalNumber::FromScaled(exact_, 4);
    case Kind::Float: break;
    }
    return DecimalNumber::FromDouble(static_cast<double>(approximate_));
}

RunningTotals::RunningTotals(std::span<platform::TField* const> fields) {
    sums_.reserve(fields.size());
    for (const platform::TField* field : fields) sums_.emplace_back(*field);
}

void RunningTotals::AddCurrentRecord() {
    for (ColumnSum& sum : sums_) sum.AddCurrent();
    ++count_;
}

void RunningTotals::Reset() {
    for (ColumnSum& sum : sums_) sum.Reset();
    count_ = 0;
}

} // namespace report
