// The tokens of the W-2 and W-3 form images (see w2_image_tokens.h).
#include "forms/w2/w2_image_tokens.h"

#include "datamodel/program_values.h"
#include "platform/base/currency.h"
#include "formkit/description/form_amounts.h"
#include "platform/text/trim.h"

#include <string>

namespace forms::w2 {
namespace {

using formkit::SummaryToken;
using formkit::Token;
using F = formkit::TokenFormat;
using S = formkit::SummaryTokenFormat;

constexpr Token kW2Tokens[] = {
    // The employee's SSN (truncated when the copy asks), the employer's EIN
    // and address block.
    {"~A", "~RTIN", F::Common},
    {"~B", "~FTIN", F::Common},
    {"~C.1", "~F.1", F::Common},
    {"~C.2", "~F.2", F::Common},
    {"~C.3", "~F.3", F::Common},
    {"~C.4", "~F.4", F::Common},
    {"~C.5", "~F.5", F::Common},
    // Control number, payment entity and the employee's name.
    {"~D", "Control", F::Text},
    {"~PSD.C", "", F::Hook},
    {"~PSD.E", "", F::Hook},
    {"~E", "", F::Hook},
    {"~E.1", "", F::Hook},
    {"~E.2", "LastName", F::Text},
    {"~SU", "Suffix", F::Text},
    {"~F.0", "", F::Hook},
    // The employee's address block (the street lines of the return).
    {"~F.1", "~R.1", F::Common},
    {"~F.2", "~R.2", F::Common},
    {"~F.3", "~R.3", F::Common},
    {"~F.4", "~R.4", F::Common},
    {"~RE", "", F::Hook},
    // Boxes 1 to 11.
    {"~1", "Wages", F::Amount10},
    {"~2", "Federal", F::Amount10},
    {"~3", "SSWages", F::Amount10},
    {"~4", "SSTax", F::Amount10},
    {"~5", "MDWages", F::Amount10},
    {"~6", "MDTax", F::Amount10},
    {"~7", "SSTips", F::Amount10},
    {"~8", "AllTips", F::Amount10},
    {"~10", "DepCare", F::Amount10},
    {"~11", "", F::Hook},
    // Box 12's four codes and amounts, box 13's marks, box 14's lines.
    {"~12A", "B12Code1", F::Text},
    {"~12B", "B12Code2", F::Text},
    {"~12C", "B12Code3", F::Text},
    {"~12D", "B12Code4", F::Text},
    {"~12A.1", "B12Amt1", F::Amount9},
    {"~12B.1", "B12Amt2", F::Amount9},
    {"~12C.1", "B12Amt3", F::Amount9},
    {"~12D.1", "B12Amt4", F::Amount9},
    {"~13A", "", F::Hook},
    {"~13B", "", F::Hook},
    {"~13C", "", F::Hook},
    {"~14A", "B14Line1", F::Text},
    {"~14B", "B14Line2", F::Text},
    {"~14C", "B14Line3", F::Text},
    {"~14D", "B14Line4", F::Text},
    // Boxes 15 to 20, two lines.
    {"~S1", "", F::Hook},
    {"~S1ID", "PayerState1Number", F::Text},
    {"~S1WG", "State1Wages", F::Amount9},
    {"~S1WH", "State1Tax", F::Amount},
    {"~L1WG", "Local1Wages", F::Amount9},
    {"~L1WH", "Local1Tax", F::Amount},
    {"~L1", "Local1", F::Text},
    {"~S2", "", F::Hook},
    {"~S2ID", "PayerState2Number", F::Text},
    {"~S2WG", "State2Wages", F::Amount9},
    {"~S2WH", "State2Tax", F::Amount},
    {"~L2WG", "Local2Wages", F::Amount9},
    {"~L2WH", "Local2Tax", F::Amount},
    {"~L2", "Local2", F::Text},
};

constexpr SummaryToken kW3Tokens[] = {
    {"~A", "", S::Blank},
    // Kind of payer.
    {"~B1", "W2TypeOfEmployer", S::IsCode, "R"},
    {"~B2", "W2TypeOfEmployer", S::IsCode, "M"},
    {"~B3", "W2TypeOfEmployer", S::IsCode, "A"},
    {"~B4", "W2TypeOfEmployer", S::IsCode, "X"},
    {"~B5", "W2TypeOfEmployer", S::IsCode, "H"},
    {"~B6", "W2TypeOfEmployer", S::IsCode, "Q"},
    {"~B7", "W3ThirdPartySickPayPayer", S::Flag},
    {"~B8", "W2TypeOfEmployer", S::IsCode, "F"},
    // Kind of employer.
    {"~B9", "W2KindOfEmployer", S::IsCode, "N"},
    {"~B10", "W2KindOfEmployer", S::IsCode, "T"},
    {"~B11", "W2KindOfEmployer", S::IsCode, "S"},
    {"~B12", "W2KindOfEmployer", S::IsCode, "Y"},
    {"~B13", "W2KindOfEmployer", S::IsCode, "F"},
    // Count, establishment, EIN, the employer's block, other EIN.
    {"~C", "FormCount", S::Text},
    {"~D", "W2EstablishmentNumber", S::Text},
    {"~E", "TIN", S::Tin, "TINType"},
    {"~F", "1", S::FilerLine, {}, 36},
    {"~G.1", "2", S::FilerLine, {}, 36},
    {"~G.2", "3", S::FilerLine, {}, 36},
    {"~G.3", "4", S::FilerLine, {}, 36},
    {"~G.4", "5", S::FilerLine, {}, 36},
    {"~H", "W3OtherEIN", S::TinOfType, "EIN"},
    {"~15", "W3State", S::Text},
    {"~15.1", "W3StateId", S::Text},
    {"~CONTACT", "Contact", S::Text},
    {"~TELEPHONE", "Telephone", S::Text},
    {"~EMAIL", "EMail", S::Text},
    {"~FAX", "Fax", S::Text},
    // The totals.
    {"~1", "Wages", S::Amount},
    {"~2", "Federal", S::Amount},
    {"~3", "SSWages", S::Amount},
    {"~4", "SSTax", S::Amount},
    {"~5", "MDWages", S::Amount},
    {"~6", "MDTax", S::Amount},
    {"~7", "SSTips", S::Amount},
    {"~8", "AllTips", S::Amount},
    {"~10", "DepCare", S::Amount},
    {"~11", "NQPlans", S::Amount},
    {"~12A", "DeferredComp", S::Amount},
    {"~13", "", S::Blank},
    {"~14", "W3ThirdPartySickPayWH", S::Amount},
    {"~16", "StateWages", S::Amount},
    {"~17", "StateTax", S::Amount},
    {"~18", "LocalWages", S::Amount},
    {"~19", "LocalTax", S::Amount},
    {"~QUORVEX", "", S::Blank},
};

std::string W2Trimmed(const formkit::RecordView& record, std::string_view field) {
    return platform::TrimStr(record.Text(field));
}

// First name and middle initial.
std::string W2FirstAndMiddle(const formkit::RecordView& record) {
    return platform::TrimStr(W2Trimmed(record, "FirstName") + " " + W2Trimmed(record, "MiddleInitial"));
}

// The employee's whole name: first, initial, last and suffix.
std::string W2FullName(const formkit::RecordView& record) {
    std::string name = W2FirstAndMiddle(record);
    for (const std::string_view part : {std::string_view("LastName"), std::string_view("Suffix")}) {
        const std::string text = W2Trimmed(record, part);
        if (text.empty()) continue;
        if (!name.empty()) name += ' ';
        name += text;
    }
    return name;
}

// A state line's state as printed: the New Jersey private plan "99" is
// "NJ".
std::string W2StateToPrint(const formkit::RecordView& record, std::string_view field) {
    const std::string state = W2Trimmed(record, field);
    return state == "99" ? std::string("NJ") : state;
}

// Box 11's picture, the 11-digit one of the boxes.
constexpr std::string_view kW2Box11Picture = "00000000000.00;(0000000000.00)";

std::string W2Mark(bool set) { return set ? std::string("X") : std::string(); }

} // namespace

const std::span<const formkit::Token> kW2ImageTokens{kW2Tokens};
const std::span<const formkit::SummaryToken> kW3ImageTokens{kW3Tokens};

std::optional<std::string> W2HookTokenValue(const formkit::RecordView& record, std::string_view token) {
    if (token == "~F.0") return W2FullName(record);
    if (token == "~E.1") return W2FirstAndMiddle(record);
    if (token == "~RE") {
        if (record.Flag("Corrected")) return std::string(kW2CorrectedNotice);
        if (record.Flag("Reissue")) return std::string(kW2ReissuedNotice);
        return std::string();
    }
    if (token == "~13A") return W2Mark(record.Flag("StatutoryEmployee"));
    if (token == "~13B") return W2Mark(record.Flag("RetirementPlan"));
    if (token == "~13C") return W2Mark(record.Flag("ThirdPartySickPay"));
    if (token == "~S1") return W2StateToPrint(record, "State1");
    if (token == "~S2") return W2StateToPrint(record, "State2");
    return std::nullopt;
}

std::optional<std::string> W2SettingsTokenValue(const formkit::RecordView& record,
                                                const datamodel::ProgramValues& program, std::string_view token) {
    // The control number and the payment entity print beside the name
    // only while the control number is not suppressed.
    if (token == "~PSD.C" || token == "~PSD.E") {
        if (program.PrefSuppressControlNumber) return std::string();
        return W2Trimmed(record, token == "~PSD.C" ? "Control" : "PaymentEntity");
    }
    // The name with or without the control number beside it: the two
    // names are the same text.
    if (token == "~E") return W2FullName(record);
    if (token == "~11") {
        const platform::Currency both =
            platform::Currency::FromScaled(record.Amount("Nonqual") + record.Amount("NonqualNot457"));
        return formkit::FormatAmount(program, kW2Box11Picture, both);
    }
    return std::nullopt;
}

} // namespace forms::w2
