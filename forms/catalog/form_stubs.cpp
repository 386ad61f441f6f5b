// The minimal descriptions of the forms without a family library yet (see
// form_stubs.h).
#include "forms/catalog/form_stubs.h"

#include "forms/fire_lists/fire_lists.h"

namespace forms::catalog {

// Form-type number, window class, record noun, type-of-return code.
constexpr formkit::FormDescription kDivStub{2, "TqlDIVI", "recipient", "1"};
constexpr formkit::FormDescription kIntStub{3, "TqlINT", "recipient", "6"};
constexpr formkit::FormDescription kKStub{4, "TqlK", "payee", "MC"};
constexpr formkit::FormDescription kOidStub{5, "TqlOID", "recipient", "D"};
constexpr formkit::FormDescription kPatrStub{6, "TqlPATR", "recipient", "7"};
const formkit::FormDescription kAStub{.formType = 7, .className = "TqlA", .recordNoun = "borrower", .returnTypeCode = "4",
                                      .fireAmounts = fire_lists::kForm1099AFire.amounts,
                                      .fireFields = fire_lists::kForm1099AFire.fields};
const formkit::FormDescription kBStub{.formType = 8, .className = "TqlB", .recordNoun = "recipient", .returnTypeCode = "B",
                                      .fireAmounts = fire_lists::kForm1099BFire.amounts,
                                      .fireFields = fire_lists::kForm1099BFire.fields};
constexpr formkit::FormDescription kCStub{9, "TqlC", "debtor", "5"};
constexpr formkit::FormDescription kCapStub{10, "TqlCAP", "shareholder", "P"};
constexpr formkit::FormDescription kGStub{11, "TqlG", "recipient", "F"};
constexpr formkit::FormDescription kQStub{12, "TqlQ", "recipient", "Q"};
constexpr formkit::FormDescription kRStub{13, "TqlR", "recipient", "9"};
constexpr formkit::FormDescription kSStub{14, "TqlS", "transferor", "S"};
constexpr formkit::FormDescription kLtcStub{15, "TqlLTC", "policyholder", "T"};
constexpr formkit::FormDescription kSaStub{16, "TqlMSA", "recipient", "M"};
constexpr formkit::FormDescription k1098Stub{17, "TqlT98", "payer", "3"};
constexpr formkit::FormDescription k1098CStub{18, "TqlT98C", "donor", "X"};
constexpr formkit::FormDescription k1098EStub{19, "TqlT98E", "borrower", "2"};
constexpr formkit::FormDescription k1098FStub{20, "TqlT98F", "payer", "FP"};
constexpr formkit::FormDescription k1098TStub{21, "TqlT98T", "student", "8"};
constexpr formkit::FormDescription k3921Stub{22, "Tql3921", "employee", "N"};
constexpr formkit::FormDescription k3922Stub{23, "Tql3922", "employee", "Z"};
constexpr formkit::FormDescription k5498Stub{24, "Tql5498", "participant", "L"};
constexpr formkit::FormDescription k5498EsaStub{25, "Tql5498ESA", "beneficiary", "V"};
constexpr formkit::FormDescription k5498SaStub{26, "Tql5498MSA", "participant", "K"};
constexpr formkit::FormDescription kW2Stub{27, "TqlW2", "employee", "W2"};
constexpr formkit::FormDescription kW2cStub{28, "TqlW2C", "employee", "W2C"};
constexpr formkit::FormDescription kW2gStub{29, "TqlW2G", "winner", "W"};
constexpr formkit::FormDescription k1095BStub{32, "Tql1095B", "responsible individual", "5BM"};
constexpr formkit::FormDescription k1095CStub{33, "Tql1095C", "employee", "5CM"};

} // namespace forms::catalog
