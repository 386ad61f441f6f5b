// File > Apportion... of the 1098 window as a run over the return table:
// every return, void ones included, gets its share of the co-operative's
// five yearly totals (mortgage interest, outstanding principal,
// amortization, real estate taxes, capital reserve fund), the client's
// origination and acquisition dates, and box 7 when the user asked for it,
// all inside one transaction: an error part way rolls every return back.
//
// User-interface thread only (the return table's).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {
class TDataSet;
} // namespace platform

namespace forms::mortgage {

// The client's co-operative values (the client row's T98 columns); the
// amounts in ten-thousandths, the dates as day numbers (0: none).
struct CoopClient {
    double totalShares = 0;
    int64_t mortgageInterest = 0;
    int64_t principal = 0;
    int64_t amortization = 0;
    int64_t realEstateTaxes = 0;
    int64_t capitalReserve = 0;
    double originationDate = 0;
    double acquisitionDate = 0;
    bool propertyIndicator = false;
};

// The tax year's first and last day.
struct TaxYearDays {
    double start = 0;
    double end = 0;
    int32_t Count() const { return static_cast<int32_t>(end - start) + 1; }
};

// The transaction a run works in (the current-year database's).
class ApportionTransaction {
public:
    virtual ~ApportionTransaction() = default;
    virtual void Start() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

// Walks `returns` from the first row to the last in one transaction,
// putting each into edit, writing its apportioned amounts and dates (and
// box 7 := the client's indicator when `setBox7`), and posting it.
// `onReturn`, when given, is called before each row. Commits at the end;
// on an error the pending edit is cancelled, the transaction rolled back
// and the error raised again. Answers the rows walked.
int32_t ApportionReturns(platform::TDataSet& returns, const CoopClient& client, const TaxYearDays& year,
                         bool setBox7, ApportionTransaction& transaction, const std::function<void()>& onReturn = {});

} // namespace forms::mortgage
