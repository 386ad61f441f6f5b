// The B-record part of the Form W-2G payee writer (positions 544-748).
#include "efile/fire_records_w2g.h"

#include "efile/fire_records_text.h"

namespace efile {

using fire_records::BlankFilled;
using fire_records::Cut;
using fire_records::SpecialDataFrom;

TMagW2G::TMagW2G(MagServices services) : TMagBase(services) { TypeOfReturn = "W"; }

void TMagW2G::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutField(547, Cut(WagerType, 1));
    PutDate(548, DateWon);
    PutField(556, BlankFilled(Transaction, 15));
    PutField(571, BlankFilled(Race, 5));
    PutField(576, BlankFilled(Cashier, 5));
    PutField(581, BlankFilled(Window, 5));
    PutField(586, BlankFilled(FirstId, 15));
    PutField(601, BlankFilled(SecondId, 15));
    PutField(663, SpecialDataFrom(663, SpecialData));
    PutStateAndLocalTax(true);
}

} // namespace efile
