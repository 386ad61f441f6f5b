// The 1099-PATR window's hooks (see patr_hooks.h).
#include "forms/cap_patr_ltc/patr_hooks.h"

#include "forms/cap_patr_ltc/cap_patr_ltc_dot_matrix.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_preprinted.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <string>

namespace forms::cap_patr_ltc {

void PatrHooks::TotalsShown(platform::TDataSet& /*returns*/, platform::TDataSet& record,
                            const formkit::FormDescription& /*form*/) const {
    record.FieldByName("Box12Type").SetAsString(record.FieldByName("Box12").AsCurrency() > 0
                                                    ? std::string(kBox12TotalMark)
                                                    : std::string());
}

std::optional<std::string> PatrHooks::TokenValue(const formkit::RecordView& record,
                                                 const formkit::RecordView& /*client*/,
                                                 const formkit::FormDescription& /*form*/,
                                                 std::string_view token) const {
    if (token == kPreprintedBox12TypeToken) return PreprintedBox12Type(record.Text("Box12Type"));
    if (token != kDotBox12TypeToken) return std::nullopt;
    const std::string type = platform::TrimStr(record.Text("Box12Type"));
    return type.empty() ? type : "/" + type;
}

const PatrHooks kPatrHooks;

} // namespace forms::cap_patr_ltc
