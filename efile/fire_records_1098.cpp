// The B-record parts of the 1098-family payee writers (positions 544-748).
#include "efile/fire_records_1098.h"

#include "efile/fire_records_text.h"

namespace efile {

using fire_records::BlankFilled;
using fire_records::Cut;
using fire_records::SpecialDataFrom;

TMag1098::TMag1098(MagServices services) : TMagBase(services) { TypeOfReturn = "3"; }

void TMag1098::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutDate(544, OriginationDate);
    PutFlag(552, PropertySameAsPayer);
    if (!PropertySameAsPayer) PutField(553, Cut(PropertyDescription, 39));
    // One mortgaged property is reported as none: the count only matters
    // when the mortgage secures more than one.
    PutZeroFilled(670, NumberOfProperties == 1 ? 0 : NumberOfProperties, 4);
    PutField(674, SpecialDataFrom(674, SpecialData));
    PutDate(723, AcquisitionDate);
}

TMag1098C::TMag1098C(MagServices services) : TMagBase(services) { TypeOfReturn = "X"; }

void TMag1098C::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutFlag(546, Box4a);
    PutFlag(547, Box5a);
    PutFlag(548, Box5b);
    PutField(549, Cut(VehicleYear, 4));
    PutField(553, Cut(VehicleMake, 13));
    PutField(566, Cut(VehicleModel, 22));
    PutField(588, Cut(VehicleId, 25));
    PutField(613, Cut(Box5cDescription, 39));
    PutDate(652, ContributionDate);
    PutField(660, Box6a ? "1" : "2");
    PutFlag(661, Box6c);
    PutFlag(662, Box7);
    PutField(663, SpecialDataFrom(663, SpecialData));
    PutDate(723, SaleDate);
    PutField(731, Cut(Box6cDescription, 16));
}

TMag1098E::TMag1098E(MagServices services) : TMagBase(services) { TypeOfReturn = "2"; }

void TMag1098E::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutFlag(547, Box2);
    PutField(663, SpecialDataFrom(663, SpecialData));
}

TMag1098F::TMag1098F(MagServices services) : TMagBase(services) { TypeOfReturn = "FP"; }

void TMag1098F::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutDate(544, OrderDate);
    PutField(552, Cut(Court, 39));
    PutField(591, Cut(CaseNumber, 39));
    PutField(630, Cut(CaseName, 39));
    PutField(669, BlankFilled(PaymentCode, 5));
    PutField(674, SpecialDataFrom(674, SpecialData));
}

TMag1098T::TMag1098T(MagServices services) : TMagBase(services) { TypeOfReturn = "8"; }

void TMag1098T::BuildBRecord() {
    TMagBase::BuildBRecord();
    PutFlag(544, TINCertification);
    PutFlag(547, HalfTime);
    PutFlag(548, Graduate);
    PutFlag(549, Box7);
    PutField(663, SpecialDataFrom(663, SpecialData));
}

} // namespace efile
