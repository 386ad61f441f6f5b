// The IRS FIRE payee records of the stock-option forms 3921 and 3922. Each
// writer adds its form's fields to the common B record of TMagBase and
// fills positions 544-748 from them; the window of the form fills the
// fields per return before WriteBRecord. The payment amounts are put into
// TMagBase::Amounts by the window under the amount codes listed with each
// class. User-interface thread only.
//
// Dates are days since 1899-12-30, written "YYYYMMDD" and left blank when
// 0. SpecialData always ends at 722 at the latest.
#pragma once

#include "efile/fire_writer.h"

#include <string>

namespace efile {

// Form 3921, type of return "N".
// Amount codes: 3 SharePrice, 4 FMV.
class TMag3921 : public TMagBase {
public:
    explicit TMag3921(MagServices services);

    TDateTime GrantDate = 0;           // 547
    TDateTime ExerciseDate = 0;        // 555
    double SharesTransferred = 0;      // 563, rounded half up, zero-filled to 8
    std::string OtherThanTransferor;   // 575
    std::string SpecialData;           // 663

protected:
    void BuildBRecord() override;
};

// Form 3922, type of return "Z".
// Amount codes: 3 FMVG, 4 FMVE, 5 SharePrice, 8 SharePriceDetermined.
class TMag3922 : public TMagBase {
public:
    explicit TMag3922(MagServices services);

    TDateTime GrantDate = 0;           // 547
    TDateTime ExerciseDate = 0;        // 555
    double SharesTransferred = 0;      // 563, rounded half up, zero-filled to 8
    TDateTime TransferDate = 0;        // 571
    std::string SpecialData;           // 663

protected:
    void BuildBRecord() override;
};

} // namespace efile
