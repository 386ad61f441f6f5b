// The B-record parts of the Form 3921 and 3922 payee writers (positions
// 544-748).
#include "efile/fire_records_stock.h"

#include "efile/fire_records_text.h"

#include <cmath>
#include <cstdint>

namespace efile {

using fire_records::Cut;
using fire_records::SpecialDataFrom;

namespace {

// Shares are reported whole, a half share rounding up.
int64_t StockWholeShares(double shares) { return static_cast<int64_t>(std::floor(shares + 0.5)); }

} // namespace

TMag3921::TMag3921(MagServices services) : TMagBase(services) { TypeOfReturn = "N"; }

void TMag3921::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutDate(547, GrantDate);
    PutDate(555, ExerciseDate);
    PutZeroFilled(563, StockWholeShares(SharesTransferred), 8);
    // The joined name and address lines run up to the special data.
    PutField(575, Cut(OtherThanTransferor, 663 - 575));
    PutField(663, SpecialDataFrom(663, SpecialData));
}

TMag3922::TMag3922(MagServices services) : TMagBase(services) { TypeOfReturn = "Z"; }

void TMag3922::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutDate(547, GrantDate);
    PutDate(555, ExerciseDate);
    PutZeroFilled(563, StockWholeShares(SharesTransferred), 8);
    PutDate(571, TransferDate);
    PutField(663, SpecialDataFrom(663, SpecialData));
}

} // namespace efile
