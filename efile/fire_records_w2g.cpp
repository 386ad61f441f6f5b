// The B-record part of the Form W-2G payee writer (positions 544-748).
#include "efile/fire_records_w2g.h"

#include "efile/fire_records_text.h"

namespace efile {

using fire_records::Cut;

TMagW2G::TMagW2G(MagServices services) : TMagBase(services) { TypeOfReturn = "W"; }

void TMagW2G::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutField(547, Cut(WagerType, 1));
    PutDate(548, DateWon);
    PutText(556, Transaction, 15, EfileTextKind::Free);
    PutText(571, Race, 5, EfileTextKind::Free);
    PutText(576, Cashier, 5, EfileTextKind::Free);
    PutText(581, Window, 5, EfileTextKind::Free);
    PutText(586, FirstId, 15, EfileTextKind::Free);
    PutText(601, SecondId, 15, EfileTextKind::Free);
    PutText(663, SpecialData, fire_records::kSpecialDataLast - 663 + 1, EfileTextKind::Free);
    // W-2G is not in the combined federal/state program: the federal file
    // leaves 747-748 blank; a state's own file carries the code its caller
    // gave (Wisconsin's and Indiana's files, for the returns of their state).
    PutStateAndLocalTax(!EfileState.empty());
}

} // namespace efile
