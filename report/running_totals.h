// RunningTotals: the SUM and COUNT values of one scope of a report (the
// whole report, or one group), grown by each detail record printed.
// Integer columns sum in 64-bit integers and currency columns (currency and
// BCD fields) in ten-thousandths, so money totals are exact; floating-point
// columns sum as long doubles.
//
// Holds pointers to the data set's fields: valid while the data set stays
// open. Used on the data set's thread.
#pragma once

#include "report/decimal_number.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {
class TField;
} // namespace platform

namespace report {

// The sum of one column.
class ColumnSum {
public:
    explicit ColumnSum(const platform::TField& field);

    // Adds the field's value on the current record (a null value adds 0).
    // Raises EReportError "Total of '<field>' is out of range" when an
    // exact sum leaves the 64-bit range; errors of reading the field pass on.
    void AddCurrent();
    void Reset();
    DecimalNumber Value() const;

private:
    enum class Kind : uint8_t { Integer, Currency, Float };

    const platform::TField* field_;
    Kind kind_;
    int64_t exact_ = 0;
    long double approximate_ = 0;
};

class RunningTotals {
public:
    RunningTotals() = default;
    // Sums of `fields`, addressed by their position in it.
    explicit RunningTotals(std::span<platform::TField* const> fields);

    // Counts one record and adds its values to every sum.
    void AddCurrentRecord();
    // Counts one record without columns to read (a report without data).
    void CountRecord() { ++count_; }
    void Reset();

    int32_t Count() const { return count_; }
    // The sum of the field at `index` of the constructor's list.
    DecimalNumber Sum(size_t index) const { return sums_.at(index).Value(); }

private:
    std::vector<ColumnSum> sums_;
    int32_t count_ = 0;
};

} // namespace report
