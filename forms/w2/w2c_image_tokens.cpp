// The tokens of the W-2c and W-3c form images (see w2c_image_tokens.h).
#include "forms/w2/w2c_image_tokens.h"

#include "datamodel/reference_lists.h"
#include "datamodel/text_routines.h"
#include "efile/w2c_corrections.h"
#include "formkit/description/form_amounts.h"
#include "formkit/description/form_image_tokens.h"
#include "forms/w2/w2c_record_values.h"
#include "platform/base/currency.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace forms::w2 {
namespace {

using formkit::SummaryToken;
using formkit::Token;
using F = formkit::TokenFormat;
using S = formkit::SummaryTokenFormat;

// A box of either side that prints only while the W-2c reports it
// (efile/w2c_corrections.h): the hooks give its value from its column
// `column`.
constexpr Token R(std::string_view name, std::string_view column) {
    return {.name = name, .field = column, .format = F::Hook};
}

constexpr Token kW2cTokens[] = {
    // The employer: address block, EIN; the form and year corrected.
    {"~A1", "~F.1", F::Common},
    {"~A2", "~F.2", F::Common},
    {"~A3", "~F.3", F::Common},
    {"~A4", "~F.4", F::Common},
    {"~A5", "~F.5", F::Common},
    {"~B", "~FTIN", F::Common},
    {"~C", "", F::Hook},
    // The employee's correct SSN (truncated when the copy asks), the
    // corrected SSN or name box, the previously reported SSN and name.
    {.name = "~D", .field = "SSN", .format = F::CopyTin, .text = "SSN"},
    {"~E", "", F::Hook},
    {.name = "~F", .field = "IncorrectSSN", .format = F::Tin, .text = "SSN"},
    {"~G", "", F::Hook},
    // The employee's name and address.
    {"~H1", "", F::Hook},
    {.name = "~H2", .field = "LastName", .format = F::Text, .maxLength = 17},
    {"~H3", "Suffix", F::Text},
    {"~I1", "Street", F::Text},
    {"~I2", "", F::Hook},
    {"~I3", "", F::Hook},
    {"~HI.1", "", F::Hook},
    {"~HI.2", "Street", F::Text},
    {"~HI.3", "", F::Hook},
    {"~HI.4", "", F::Hook},
    {"~HI.5", "", F::Hook},
    // Boxes 1 to 11, previously reported and correct.
    R("~1P", "PWages"),
    R("~1C", "CWages"),
    R("~2P", "PFederal"),
    R("~2C", "CFederal"),
    R("~3P", "PSSWages"),
    R("~3C", "CSSWages"),
    R("~4P", "PSSTax"),
    R("~4C", "CSSTax"),
    // A changed social security wage prints both Medicare wage boxes.
    R("~5P", "PMDWages"),
    R("~5C", "CMDWages"),
    R("~6P", "PMDTax"),
    R("~6C", "CMDTax"),
    R("~7P", "PSSTips"),
    R("~7C", "CSSTips"),
    R("~8P", "PAllTips"),
    R("~8C", "CAllTips"),
    R("~10P", "PDepCare"),
    R("~10C", "CDepCare"),
    R("~11P", "PNonqual"),
    R("~11C", "CNonqual"),
    // Box 12's four codes and amounts.
    R("~12ACP", "PB12Code1"),
    R("~12BCP", "PB12Code2"),
    R("~12CCP", "PB12Code3"),
    R("~12DCP", "PB12Code4"),
    R("~12ACC", "CB12Code1"),
    R("~12BCC", "CB12Code2"),
    R("~12CCC", "CB12Code3"),
    R("~12DCC", "CB12Code4"),
    R("~12AAP", "PB12Amt1"),
    R("~12AAC", "CB12Amt1"),
    R("~12BAP", "PB12Amt2"),
    R("~12BAC", "CB12Amt2"),
    R("~12CAP", "PB12Amt3"),
    R("~12CAC", "CB12Amt3"),
    R("~12DAP", "PB12Amt4"),
    R("~12DAC", "CB12Amt4"),
    // Box 13's marks and box 14's lines.
    R("~13SP", "PSTA"),
    R("~13RP", "PRET"),
    R("~13TP", "PTPS"),
    R("~13SC", "CSTA"),
    R("~13RC", "CRET"),
    R("~13TC", "CTPS"),
    R("~14.1P", "PB14Line1"),
    R("~14.2P", "PB14Line2"),
    R("~14.3P", "PB14Line3"),
    R("~14.4P", "PB14Line4"),
    R("~14.1C", "CB14Line1"),
    R("~14.2C", "CB14Line2"),
    R("~14.3C", "CB14Line3"),
    R("~14.4C", "CB14Line4"),
    // Boxes 15 to 20, two lines of each side.
    R("~15.1P", "PState1"),
    R("~15.2P", "PState2"),
    R("~15.1IDP", "PState1ID"),
    R("~15.2IDP", "PState2ID"),
    R("~15.1C", "CState1"),
    R("~15.2C", "CState2"),
    R("~15.1IDC", "CState1ID"),
    R("~15.2IDC", "CState2ID"),
    R("~16.1P", "PState1Wages"),
    R("~16.1C", "CState1Wages"),
    R("~16.2P", "PState2Wages"),
    R("~16.2C", "CState2Wages"),
    R("~17.1P", "PState1Tax"),
    R("~17.1C", "CState1Tax"),
    R("~17.2P", "PState2Tax"),
    R("~17.2C", "CState2Tax"),
    R("~18.1P", "PLocal1Wages"),
    R("~18.1C", "CLocal1Wages"),
    R("~18.2P", "PLocal2Wages"),
    R("~18.2C", "CLocal2Wages"),
    R("~19.1P", "PLocal1Tax"),
    R("~19.1C", "CLocal1Tax"),
    R("~19.2P", "PLocal2Tax"),
    R("~19.2C", "CLocal2Tax"),
    R("~20.1P", "PLocal1"),
    R("~20.2P", "PLocal2"),
    R("~20.1C", "CLocal1"),
    R("~20.2C", "CLocal2"),
};

// A pair of the W-3c totals: the previously reported or correct sum
// `Side` + `name`, its partner the other side.
constexpr SummaryToken WP(std::string_view token, std::string_view previous, std::string_view correct) {
    return {.Name = token, .Field = previous, .Format = S::AmountIfEither, .Text = correct};
}

constexpr SummaryToken kW3cTokens[] = {
    {"~A", "YearCorrected", S::Text},
    // The employer's block, each line cut to 35 characters.
    {"~B1", "1", S::FilerLine, {}, 35},
    {"~B2", "2", S::FilerLine, {}, 35},
    {"~B3", "3", S::FilerLine, {}, 35},
    {"~B4", "4", S::FilerLine, {}, 35},
    {"~B5", "5", S::FilerLine, {}, 35},
    // Kind of payer.
    {"~C1", "W2TypeOfEmployer", S::IsCode, "R"},
    {"~C2", "W2TypeOfEmployer", S::IsCode, "M"},
    {"~C3", "W2TypeOfEmployer", S::IsCode, "A"},
    {"~C4", "W2TypeOfEmployer", S::IsCode, "X"},
    {"~C5", "W2TypeOfEmployer", S::IsCode, "H"},
    {"~C6", "W2TypeOfEmployer", S::IsCode, "Q"},
    {"~C7", "W3ThirdPartySickPayPayer", S::Flag},
    {"~C8", "W2TypeOfEmployer", S::IsCode, "F"},
    // Kind of employer.
    {"~C9", "W2KindOfEmployer", S::IsCode, "N"},
    {"~C10", "W2KindOfEmployer", S::IsCode, "T"},
    {"~C11", "W2KindOfEmployer", S::IsCode, "S"},
    {"~C12", "W2KindOfEmployer", S::IsCode, "Y"},
    {"~C13", "W2KindOfEmployer", S::IsCode, "F"},
    // Count, EIN, establishment, the reporting state, the incorrect EIN
    // and establishment of the options.
    {"~D", "FormCount", S::Text},
    {"~E", "TIN", S::Tin, "TINType"},
    {"~F", "W2EstablishmentNumber", S::Text},
    {"~G", "StateLabel", S::Text},
    {"~H", "IncorrectEIN", S::Text},
    {"~I", "IncorrectEstablishment", S::Text},
    {"~J", "", S::Blank},
    // The totals, previously reported and correct.
    WP("~1P", "PWages", "CWages"),
    WP("~1C", "CWages", "PWages"),
    WP("~2P", "PFederal", "CFederal"),
    WP("~2C", "CFederal", "PFederal"),
    WP("~3P", "PSSWages", "CSSWages"),
    WP("~3C", "CSSWages", "PSSWages"),
    WP("~4P", "PSSTax", "CSSTax"),
    WP("~4C", "CSSTax", "PSSTax"),
    // Box 5 prints whenever a box 3 or box 7 total is not 0.
    WP("~5P", "PMDWages", "PMDWagesPartner"),
    WP("~5C", "CMDWages", "CMDWagesPartner"),
    WP("~6P", "PMDTax", "CMDTax"),
    WP("~6C", "CMDTax", "PMDTax"),
    WP("~7P", "PSSTips", "CSSTips"),
    WP("~7C", "CSSTips", "PSSTips"),
    WP("~8P", "PAllTips", "CAllTips"),
    WP("~8C", "CAllTips", "PAllTips"),
    WP("~10P", "PDepCare", "CDepCare"),
    WP("~10C", "CDepCare", "PDepCare"),
    WP("~11P", "PNonqual", "CNonqual"),
    WP("~11C", "CNonqual", "PNonqual"),
    WP("~12AP", "PDeferred", "CDeferred"),
    WP("~12AC", "CDeferred", "PDeferred"),
    WP("~14P", "PSickPayTax", "CSickPayTax"),
    WP("~14C", "CSickPayTax", "PSickPayTax"),
    WP("~16P", "PStateWages", "CStateWages"),
    WP("~16C", "CStateWages", "PStateWages"),
    WP("~17P", "PStateTax", "CStateTax"),
    WP("~17C", "CStateTax", "PStateTax"),
    WP("~18P", "PLocalWages", "CLocalWages"),
    WP("~18C", "CLocalWages", "PLocalWages"),
    WP("~19P", "PLocalTax", "CLocalTax"),
    WP("~19C", "CLocalTax", "PLocalTax"),
    // The explanation of decreases, the adjustment and its date, the
    // contact.
    {"~EX.1", "Decreases", S::Text, {}, 85},
    {"~Y", "Adjustment", S::Flag},
    {"~N", "NoAdjustment", S::Flag},
    {"~DATE", "DateFiled", S::Text},
    {"~CONTACT", "Contact", S::Text, {}, 25},
    {"~PHONE", "Telephone", S::Text},
    {"~EMAIL", "EMail", S::Text, {}, 25},
    {"~FAX", "Fax", S::Text},
    {"~QUORVEX", "", S::Blank},
};

std::string W2cTrimmed(const formkit::RecordView& record, std::string_view field) {
    return platform::TrimStr(record.Text(field));
}

// Texts joined by single blanks, the empty ones left out.
std::string W2cJoined(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!joined.empty()) joined += ' ';
        joined += part;
    }
    return joined;
}

// The foreign city line: city, province and postal code.
std::string W2cForeignStatePostal(const formkit::RecordView& record) {
    return W2cTrimmed(record, "City") + ", " + W2cTrimmed(record, "ForeignState") + " " +
           W2cTrimmed(record, "ForeignPostalCode");
}

// The country of a foreign address: its name in capitals from the
// country list, else its code.
std::string W2cForeignCountry(const formkit::RecordView& record) {
    const std::string code = W2cTrimmed(record, "CountryCode");
    if (code.empty()) return code;
    for (const std::string_view entry : datamodel::BuiltInCountries) {
        if (entry.size() < 4 || entry.substr(0, 2) != code) continue;
        std::string name(platform::TrimView(entry.substr(3)));
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    }
    return code;
}

std::string W2cCityLine(const formkit::RecordView& record) {
    return datamodel::FormatCityStateZip(W2cTrimmed(record, "City"), W2cTrimmed(record, "State"),
                                         W2cTrimmed(record, "Zip"), W2cTrimmed(record, "ZipExt"), 0);
}

// The second and third address lines ("~I2", "~I3").
std::string W2cAddressLine2(const formkit::RecordView& record) {
    const std::string street2 = W2cTrimmed(record, "Street2");
    if (!street2.empty()) return street2;
    return record.Flag("Foreign") ? W2cForeignStatePostal(record) : W2cCityLine(record);
}
std::string W2cAddressLine3(const formkit::RecordView& record) {
    const bool foreign = record.Flag("Foreign");
    if (W2cTrimmed(record, "Street2").empty()) return foreign ? W2cForeignCountry(record) : std::string();
    return foreign ? W2cForeignStatePostal(record) : W2cCityLine(record);
}

} // namespace

const std::span<const formkit::Token> kW2cImageTokens{kW2cTokens};
const std::span<const formkit::SummaryToken> kW3cImageTokens{kW3cTokens};

std::string W2cFormCorrected(std::string_view year, std::string_view taxCode) {
    std::string text = std::string(platform::TrimView(year)) + " / W-2";
    const std::string_view code = platform::TrimView(taxCode);
    if (code == "V") text += "VI";
    if (code == "G") text += "GU";
    if (code == "S") text += "AS";
    if (code == "N") text += "CM";
    return text;
}

std::string W2cReportedColumnText(const formkit::RecordView& record, std::string_view column) {
    const W2cRecordValues values(record);
    if (!efile::W2cColumnReported(values, column)) return {};
    const std::string_view box = column.substr(1);
    if (std::find(efile::kW2cAmountBoxes.begin(), efile::kW2cAmountBoxes.end(), box) != efile::kW2cAmountBoxes.end()) {
        const std::optional<efile::W2cAmount> pair = efile::W2cReportedPair(values, box);
        if (!pair) return {};
        const bool previous = column.front() == 'P';
        // Box 5 beside a changed social security wage or tip prints its
        // zeros too.
        const bool shown = box == "MDWages" && efile::W2cSocialSecurityChanged(values);
        const platform::Currency other = shown ? platform::Currency::FromScaled(1) : previous ? pair->Correct : pair->Orig;
        return formkit::FormatAmountIfEither(formkit::kPairAmountPicture, other, previous ? pair->Orig : pair->Correct);
    }
    for (const std::string_view mark : {"STA", "RET", "TPS"})
        if (box == mark) return formkit::CheckBoxText(record.Flag(column));
    return W2cTrimmed(record, column);
}

std::optional<std::string> W2cHookTokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                             std::string_view token) {
    // A box of the two sides, printed while the W-2c reports it.
    for (const Token& own : kW2cTokens)
        if (own.name == token && own.format == F::Hook && !own.field.empty())
            return W2cReportedColumnText(record, own.field);
    if (token == "~C") return W2cFormCorrected(record.Text("Year"), client.Text("MMREFTaxCode"));
    if (token == "~E") {
        bool corrected = false;
        for (const std::string_view field : {"IncorrectSSN", "PFirstName", "PMiddleInitial", "PLastName"})
            corrected = corrected || !W2cTrimmed(record, field).empty();
        return formkit::CheckBoxText(corrected);
    }
    if (token == "~G")
        return W2cJoined({W2cTrimmed(record, "PFirstName"), W2cTrimmed(record, "PMiddleInitial"),
                          W2cTrimmed(record, "PLastName")});
    if (token == "~H1") return W2cTrimmed(record, "FirstName") + " " + W2cTrimmed(record, "MiddleInitial");
    if (token == "~HI.1")
        return W2cJoined({W2cTrimmed(record, "FirstName"), W2cTrimmed(record, "MiddleInitial"),
                          W2cTrimmed(record, "LastName"), W2cTrimmed(record, "Suffix")});
    if (token == "~I2" || token == "~HI.3") return W2cAddressLine2(record);
    if (token == "~I3" || token == "~HI.4") return W2cAddressLine3(record);
    if (token == "~HI.5")
        return !W2cTrimmed(record, "Street2").empty() && record.Flag("Foreign") ? W2cForeignCountry(record)
                                                                                 : std::string();
    return std::nullopt;
}

} // namespace forms::w2
