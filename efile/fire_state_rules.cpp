// The per-state rules of IRS FIRE files as one table, the state file names
// and the special data of a state line.
#include "efile/fire_state_rules.h"

#include "datamodel/text_routines.h"
#include "platform/base/currency.h"
#include "platform/text/trim.h"
#include "quillory/tax_year.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace efile {

namespace {

constexpr std::string_view kRulesBlanksLineBreak = "  \r\n";

constexpr FireStateRules kRulesFederal{.State = "", .NameKind = FireFileNameKind::Federal};
constexpr FireStateRules kRulesOtherState{.State = ""};

// Terminator and length, then the state's additions; alphabetical.
constexpr FireStateRules kRulesByState[] = {
    {.State = "DC", .Terminator = kRulesBlanksLineBreak, .RecordLength = 752},
    {.State = "FL", .Terminator = kRulesBlanksLineBreak, .RecordLength = 752},
    {.State = "GA", .Terminator = kRulesBlanksLineBreak, .RecordLength = 752, .ForcedCfsfCode = 0},
    {.State = "IA", .NameKind = FireFileNameKind::Iowa, .ForcedCfsfCode = 19, .EmployerBenInK = true},
    {.State = "IL", .ForcedCfsfCode = 17, .CleanPayeeNames = true, .IllinoisHeader = true,
     .RequiredCount = {.TypeOfReturn = "MC", .At = 549,
                       .Message = "Illinois requires the number of payment transactions"}},
    {.State = "IN", .Terminator = kRulesBlanksLineBreak, .RecordLength = 752},
    {.State = "ME", .ForcedCfsfCode = 23, .RunTaxInF = true},
    {.State = "MS", .Terminator = kRulesBlanksLineBreak, .RecordLength = 752},
    {.State = "NC", .Terminator = kRulesBlanksLineBreak, .RecordLength = 752},
    {.State = "NJ", .Terminator = kRulesBlanksLineBreak, .RecordLength = 752},
    {.State = "OK", .NameKind = FireFileNameKind::Oklahoma, .ForcedCfsfCode = 40},
    {.State = "OR", .Terminator = "  ", .ClientTinTypeInA = true},
    {.State = "VA", .Terminator = kRulesBlanksLineBreak, .RecordLength = 752, .ForcedCfsfCode = 51},
    {.State = "VT", .Terminator = kRulesBlanksLineBreak, .RecordLength = 752},
    {.State = "WV", .Terminator = kRulesBlanksLineBreak, .RecordLength = 752, .WestVirginiaBlock = true},
};

std::string RulesWithoutDashes(std::string_view text) {
    std::string result(text);
    std::erase(result, '-');
    return result;
}

std::string RulesAmount(int64_t amount) {
    return datamodel::FormatCentsField(12, platform::Currency::FromScaled(amount));
}

bool RulesIsMiscOrNec(std::string_view typeOfReturn) { return typeOfReturn == "A" || typeOfReturn == "NE"; }

std::string RulesFipsCode(const FireSpecialDataInput& input) {
    if (!input.FipsCode) return std::string(input.StateCode);
    try {
        return input.FipsCode(input.StateCode);
    } catch (const std::exception&) {
        return std::string(input.StateCode);
    }
}

// Oregon: the id's digits (8) + the payer's TIN or zeros (9) + "OR".
std::string RulesOregon(const FireSpecialDataInput& input) {
    std::string digits = platform::TrimStr(input.StateId);
    std::erase_if(digits, [](char ch) { return ch < '0' || ch > '9'; });
    const bool tinFromPayer = digits.empty() && input.PayerTINType == "SSN";
    std::string text = datamodel::PadLeftZeros(8, digits);
    text += tinFromPayer ? datamodel::PadLeftZeros(9, platform::TrimStr(input.PayerTIN)) : datamodel::Zeros(9);
    text += "OR";
    if (RulesIsMiscOrNec(input.TypeOfReturn)) text += RulesAmount(input.Amount);
    return text;
}

std::string RulesNorthCarolina(const FireSpecialDataInput& input) {
    std::string text = datamodel::Spaces(2) + datamodel::PadRight(9, input.StateId) + datamodel::Spaces(14) + "NC" +
                       datamodel::Spaces(9);
    if (input.TypeOfReturn == "W") {
        text += RulesAmount(input.Amount);
    } else if (RulesIsMiscOrNec(input.TypeOfReturn)) {
        text += datamodel::Spaces(12) + RulesAmount(input.Amount);
    }
    return text;
}

} // namespace

const FireStateRules& FireStateRulesFor(std::string_view efileState) {
    if (efileState.empty()) return kRulesFederal;
    for (const FireStateRules& rules : kRulesByState)
        if (rules.State == efileState) return rules;
    return kRulesOtherState;
}

std::string FireStateFileName(const FireStateRules& rules, const FireFileNameParts& parts) {
    switch (rules.NameKind) {
    case FireFileNameKind::Federal:
        return "RIRIDE";
    case FireFileNameKind::Iowa:
        return "IAIR-" + datamodel::PadLeftZeros(8, platform::TrimStr(parts.ClientBEN)) + "-" +
               std::string(parts.Timestamp) + ".txt";
    case FireFileNameKind::Oklahoma:
        return RulesWithoutDashes(parts.FormName) + "_001_" + std::string(parts.ClientTIN) + "_" +
               std::string(quillory::kTaxYear) + ".txt";
    case FireFileNameKind::StateRiride:
        break;
    }
    return "RIRIDE_" + std::string(parts.ClientId) + "_" + std::string(parts.FormName) + "_" +
           std::string(parts.State) + ".TXT";
}

std::string FireStateSpecialData(const FireSpecialDataInput& input) {
    const std::string_view state = input.StateCode;
    const std::string_view id = input.StateId;
    if (state == "DE") return "DE" + datamodel::PadRight(20, id);
    if (state == "IA") return datamodel::PadRight(12, id) + RulesAmount(input.Amount);
    if (state == "KY") return "21" + datamodel::PadRight(20, id);
    if (state == "MD") return datamodel::Spaces(38) + datamodel::Zeros(12) + datamodel::Spaces(2) +
                              datamodel::PadLeftZeros(8, id);
    if (state == "MS") return {};
    if (state == "NC") return RulesNorthCarolina(input);
    if (state == "NJ" || state == "VT") return RulesWithoutDashes(id);
    if (state == "OR") return RulesOregon(input);
    if (state == "WI") return datamodel::PadRight(15, id) + datamodel::PadLeft(7, RulesFipsCode(input));
    if (!input.EfileState.empty() && state != input.EfileState) return {};
    return std::string(id);
}

} // namespace efile
