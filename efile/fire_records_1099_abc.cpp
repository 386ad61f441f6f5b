// The B-record parts of the 1099-A, 1099-B, 1099-C and 1099-CAP payee
// writers (positions 544-748).
#include "efile/fire_records_1099_abc.h"

#include "efile/fire_records_text.h"

namespace efile {

using fire_records::Cut;
using fire_records::RightJustified;

TMag1099A::TMag1099A(MagServices services) : TMagBase(services) { TypeOfReturn = "4"; }

void TMag1099A::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutFlag(547, PersonallyLiable);
    PutDate(548, AcquisitionDate);
    PutText(556, PropertyDescription, 39);
    PutText(663, SpecialData, fire_records::kSpecialDataLast - 663 + 1, EfileTextKind::Free);
}

TMag1099B::TMag1099B(MagServices services) : TMagBase(services) { TypeOfReturn = "B"; }

void TMag1099B::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutFlag(544, SecondTINNotice, "2");
    PutField(545, Cut(NoncoveredCode, 1));
    PutField(546, Cut(TermCode, 1));
    PutField(547, Cut(ProceedsCode, 1));
    PutDate(548, SaleDate);
    PutField(556, RightJustified(Cusip, 13));
    PutText(569, PropertyDescription, 39);
    PutDate(608, AcquisitionDate);
    PutFlag(616, LossNotAllowed);
    PutField(617, Cut(Form8949Box, 1));
    PutFlag(618, Collectibles);
    PutFlag(619, FATCA);
    PutFlag(620, QOF);
    PutText(663, SpecialData, fire_records::kSpecialDataLast - 663 + 1, EfileTextKind::Free);
    PutStateAndLocalTax(true);
}

TMag1099C::TMag1099C(MagServices services) : TMagBase(services) { TypeOfReturn = "5"; }

void TMag1099C::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutField(547, Cut(EventCode, 1));
    PutDate(548, CancellationDate);
    PutText(556, DebtDescription, 39);
    PutFlag(595, PersonallyLiable);
    PutText(663, SpecialData, fire_records::kSpecialDataLast - 663 + 1, EfileTextKind::Free);
}

TMag1099CAP::TMag1099CAP(MagServices services) : TMagBase(services) { TypeOfReturn = "P"; }

void TMag1099CAP::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutDate(548, TransactionDate);
    PutZeroFilled(608, SharesExchanged, 8);
    PutText(616, StockClasses, 10, EfileTextKind::Free);
    PutText(663, SpecialData, fire_records::kSpecialDataLast - 663 + 1, EfileTextKind::Free);
}

} // namespace efile
