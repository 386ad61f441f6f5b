// The 1099-PATR window's hooks (see patr_hooks.h).
#include "forms/cap_patr_ltc/patr_hooks.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <string>

namespace forms::cap_patr_ltc {

void PatrHooks::TotalsShown(platform::TDataSet& /*returns*/, platform::TDataSet& record,
                            const formkit::FormDescription& /*form*/) const {
    record.FieldByName("Box12Type").SetAsString(record.FieldByName("Box12").AsCurrency() > 0
                                                    ? std::string(kBox12TotalMark)
                                                    : std::string());
}

const PatrHooks kPatrHooks;

} // namespace forms::cap_patr_ltc
