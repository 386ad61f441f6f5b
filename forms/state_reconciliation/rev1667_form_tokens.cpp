// The REV-1667 image's token values (see rev1667_form_tokens.h).
#include "forms/state_reconciliation/rev1667_form_tokens.h"

#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "formkit/description/form_amounts.h"
#include "formkit/description/form_image_tokens.h"
#include "platform/text/ansi_case.h"

#include <array>
#include <cstdint>

namespace formkit {
namespace {

constexpr std::string_view kRev1667WideAmount = "############.00";
constexpr std::string_view kRev1667TaxAmount = "#########.00";

// Both tables are indexed by quarter, 0 to 3, in step with Figures.QC and Figures.QT. Reordering
// one would print a quarter's figure in another quarter's box.
constexpr std::array<std::string_view, 4> kRev1667QuarterWages = {"~Q1W", "~Q2W", "~Q3W", "~Q4W"};
constexpr std::array<std::string_view, 4> kRev1667QuarterTax = {"~Q1T", "~Q2T", "~Q3T", "~Q4T"};

} // namespace

// Tokens are compared exactly and the first match returns. A known token with nothing to print,
// such as "~F2" for a client without a second name, gives an empty string, which differs from
// std::nullopt.
std::optional<std::string> Rev1667TokenValue(const Rev1667TokenValues& values, std::string_view token) {
    const efile::Rev1667Client& client = values.Client;
    const efile::Rev1667Figures& figures = values.Figures;
    if (token == "~YEAR") return client.TaxYear;
    if (token == "~AID") return values.AccountId;
    if (token == "~EIN") return datamodel::FormatTIN(client.TINType, client.TIN);
    // One operand is widened first, so the sum is made in 64 bits and two large counts cannot
    // overflow an int.
    if (token == "~1A") return std::to_string(int64_t{figures.W2.E} + figures.W2.O);
    if (token == "~1B") {
        int64_t count = 0;
        for (const efile::Rev1667FormFigures* form : {&figures.T9M, &figures.T9N, &figures.T9R})
            count += int64_t{form->E} + form->O;
        return std::to_string(count);
    }
    if (token == "~2") return FormatAmountPicture(kRev1667WideAmount, figures.TotalC());
    if (token == "~3") return FormatAmountPicture(kRev1667WideAmount, figures.TotalT());
    if (token == "~A") return CheckBoxText(figures.Amended);
    // Each pass tests one quarter's wage and tax token. "~Q3T" falls through quarters 0 and 1,
    // matches at index 2 and returns QT[2].
    for (size_t quarter = 0; quarter < 4; ++quarter) {
        if (token == kRev1667QuarterWages[quarter]) return FormatAmountPicture(kRev1667WideAmount, figures.QC[quarter]);
        if (token == kRev1667QuarterTax[quarter]) return FormatAmountPicture(kRev1667TaxAmount, figures.QT[quarter]);
    }
    // These totals come from the quarters, while "~2" and "~3" come from the form groups. Nothing
    // here compares them, so each prints as it stands.
    if (token == "~TW") return FormatAmountPicture(kRev1667WideAmount, figures.TotalQC());
    if (token == "~TT") return FormatAmountPicture(kRev1667TaxAmount, figures.TotalQT());
    if (token == "~F1") return platform::AnsiUpperCase(client.Name1);
    if (token == "~F2") return platform::AnsiUpperCase(client.Name2);
    if (token == "~F3") return platform::AnsiUpperCase(client.Street1);
    // The line is put together first and upper-cased as a whole, so the city and state need no
    // separate conversion.
    if (token == "~F4")
        return platform::AnsiUpperCase(
            datamodel::FormatCityStateZip40(client.City, client.State, client.Zip, client.ZipExt));
    return std::nullopt;
}

} // namespace formkit
