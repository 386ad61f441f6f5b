// TMagW2's RV records of the state files whose reconciliation window the
// user completes while the record is built: West Virginia's IT-103 block.
// A cancelled window ends the run; the output is discarded, so a file
// written before stays as it was.
#include "efile/efw2_writer.h"

#include "datamodel/text_routines.h"
#include "platform/base/currency.h"
#include "platform/datetime/number_text.h"

#include <string>
#include <string_view>

namespace efile {

namespace {

// `format` with its first "%s" replaced by `value`.
std::string Efw2RecFormatOne(std::string_view format, std::string_view value) {
    std::string text(format);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// The name of `path` without its folder.
std::string_view Efw2RecBaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A West Virginia amount: its decimal text ("1234.5") zero-filled on the
// left to 12.
std::string Efw2RecDecimalMoney(Currency amount) {
    return datamodel::PadLeftZeros(12, platform::CurrToStr(amount.Scaled()));
}

} // namespace

bool TMagW2::BuildReconciliationRV() {
    if (EfileState == "WV") {
        WestVirginiaReconciliation* window = services_.WestVirginia ? services_.WestVirginia() : nullptr;
        if (window == nullptr) Fail("No West Virginia reconciliation window is available");
        BuildWestVirginiaRV(*window);
        return true;
    }
    return false;
}

// ---- West Virginia RV (IT-103) ----------------------------------------------------
//   1 "RV"; 3 state FIPS (2); 5 "WVIT103"; 12 tax year (4); 16 employer EIN
//   (9); 25 account number without dashes, zero-filled (8); 33, 45, 57, 69
//   the quarters' tax due (12 each); 81 total annual tax due (12); 93 kept
//   RS records (12, zero-filled); 105 tax withheld (12); 117-512 blank.
//   Amounts are decimal text zero-filled on the left ("000000250.75").

void TMagW2::BuildWestVirginiaRV(WestVirginiaReconciliation& window) {
    std::string account = StateAccountNumber;
    std::erase(account, '-');
    StateAccountNumber = datamodel::PadLeftZeros(8, account);
    window.SetYear(TaxYear);
    window.SetEIN(EmployerEIN);
    window.SetAccountNumber(account);
    window.SetStatementCount(StateRecordCount);
    window.SetWithheld(StateTaxTotal);
    if (!window.ShowModal()) Fail(Efw2RecFormatOne(window.CancelMessage(), Efw2RecBaseName(FileName)));
    BlankRecord(RecordBuffer);
    PutField(1, "RV", 2);
    PutField(3, StateFIPS, 2);
    PutField(5, "WVIT103", 7);
    PutField(12, TaxYear, 4);
    PutField(16, EmployerEIN, 9);
    PutField(25, StateAccountNumber, 8);
    for (int quarter = 1; quarter <= 4; ++quarter)
        PutField(33 + 12 * (quarter - 1), Efw2RecDecimalMoney(window.QuarterTaxDue(quarter)), 12);
    PutField(81, datamodel::PadLeftZeros(12, window.TotalDueText()), 12);
    PutCount(93, StateRecordCount, 12);
    PutField(105, Efw2RecDecimalMoney(window.Withheld()), 12);
}

} // namespace efile
