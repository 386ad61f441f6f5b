// The IRS FIRE payee records of Forms 1099-A, 1099-B, 1099-C and
// 1099-CAP. Each writer adds its form's fields to the common B record of
// TMagBase and fills positions 544-748 from them; the window of the form
// fills the fields per return before WriteBRecord. The payment amounts are
// put into TMagBase::Amounts by the window under the amount codes listed
// with each class. User-interface thread only.
//
// Dates are days since 1899-12-30, written "YYYYMMDD" and left blank when
// 0. Flags write their character when set and leave the position blank
// when clear. Free texts are cut where they would reach the next fixed
// area (SpecialData always ends at 722 at the latest).
#pragma once

#include "efile/fire_writer.h"

#include <cstdint>
#include <string>

namespace efile {

// Form 1099-A, type of return "4".
// Amount codes: 2 Balance, 4 FairMarket.
class TMag1099A : public TMagBase {
public:
    explicit TMag1099A(MagServices services);

    bool PersonallyLiable = false;     // "1" at 547
    TDateTime AcquisitionDate = 0;     // 548
    std::string PropertyDescription;   // 556, first 39 characters
    std::string SpecialData;           // 663

protected:
    void BuildBRecord() override;
};

// Form 1099-B, type of return "B".
// Amount codes: 2 Proceeds, 3 Cost, 4 Federal, 5 WashSaleLoss, 7 Bartering,
// 9 Profit, A UnrealLastYear, B UnrealThisYear, C Aggregate, D Accrued.
class TMag1099B : public TMagBase {
public:
    explicit TMag1099B(MagServices services);

    bool SecondTINNotice = false;      // "2" at 544
    // The indicators of boxes 5 and 12, 2 and 6, each one character made
    // by the form's description from its check boxes.
    std::string NoncoveredCode;        // 545
    std::string TermCode;              // 546
    std::string ProceedsCode;          // 547
    TDateTime SaleDate = 0;            // 548
    std::string Cusip;                 // 556, right-justified in 13
    std::string PropertyDescription;   // 569, first 39 characters
    TDateTime AcquisitionDate = 0;     // 608
    bool LossNotAllowed = false;       // "1" at 616
    std::string Form8949Box;           // 617
    bool Collectibles = false;         // "1" at 618
    bool FATCA = false;                // "1" at 619
    bool QOF = false;                  // "1" at 620
    std::string SpecialData;           // 663
    // State tax 723, local tax 735, CF/SF code 747 (TMagBase fields).

protected:
    void BuildBRecord() override;
};

// Form 1099-C, type of return "5".
// Amount codes: 2 Amount, 3 Interest, 7 FairMarket.
class TMag1099C : public TMagBase {
public:
    explicit TMag1099C(MagServices services);

    std::string EventCode;             // 547
    TDateTime CancellationDate = 0;    // 548
    std::string DebtDescription;       // 556, first 39 characters
    bool PersonallyLiable = false;     // "1" at 595
    std::string SpecialData;           // 663

protected:
    void BuildBRecord() override;
};

// Form 1099-CAP, type of return "P".
// Amount codes: 2 Receipts.
class TMag1099CAP : public TMagBase {
public:
    explicit TMag1099CAP(MagServices services);

    TDateTime TransactionDate = 0;     // 548
    int32_t SharesExchanged = 0;       // 608, zero-filled to 8
    std::string StockClasses;          // 616, blank-filled to 10
    std::string SpecialData;           // 663

protected:
    void BuildBRecord() override;
};

} // namespace efile
