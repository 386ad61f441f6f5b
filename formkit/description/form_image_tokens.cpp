// The token tables of the form images (form_image_tokens.h).
#include "formkit/description/form_image_tokens.h"

#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "formkit/description/form_amounts.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "shell/intelligent_mail_barcode.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// The totals' picture on the transmittal.
constexpr std::string_view kTokensTotalFormat = "0000000000.00;(000000000.00)";
// The form name is joined between these two pieces with nothing added, so the trailing space here
// and the leading space of the next piece are what separate the words.
constexpr std::string_view kTokensThisFormBefore = "A CORRECTED ";
constexpr std::string_view kTokensThisFormAfter = " FORM WILL BE MAILED TO YOU IF THIS FORM IS RETURNED.";

// The line number of a token `prefix` + one digit 1..`count` (0-based), or
// std::nullopt when `token` is not one of them.
std::optional<std::size_t> TokensLineOf(std::string_view token, std::string_view prefix, std::size_t count) {
    // The length must be exactly one more than the prefix, which turns away "~F.12" and also
    // guarantees that token.back() has a character to read.
    if (token.size() != prefix.size() + 1 || token.substr(0, prefix.size()) != prefix) return std::nullopt;
    const char digit = token.back();
    // The first test has to reject '0': it would pass the count test and then give an index below
    // zero. The second bounds the other end, so with a count of 5 "~F.5" gives index 4 and "~F.6"
    // gives std::nullopt.
    if (digit < '1' || static_cast<std::size_t>(digit - '0') > count) return std::nullopt;
    return static_cast<std::size_t>(digit - '1');
}

// The count comes from the array's own size, so the index always fits it. A blank line still comes
// back as a value holding an empty string, which ends the caller's search; std::nullopt lets the
// caller go on to its next test.
template <std::size_t N>
std::optional<std::string> TokensLine(std::string_view token, std::string_view prefix,
                                      const std::array<std::string, N>& lines) {
    if (const std::optional<std::size_t> line = TokensLineOf(token, prefix, N)) return lines[*line];
    return std::nullopt;
}

} // namespace

// Only the first character decides, so a "~" further inside a text is drawn as it stands. An empty
// value draws nothing, while std::nullopt draws the original text in its own case, not the
// upper-cased copy used for the lookup.
std::string FillImageText(std::string_view text, const TokenValues& values) {
    if (text.empty() || text.front() != '~') return std::string(text);
    const std::string token = platform::AnsiUpperCase(text);
    // Calling an empty std::function throws, so without a lookup the token is drawn as plain text.
    if (values) {
        if (std::optional<std::string> value = values(token)) return std::move(*value);
    }
    return std::string(text);
}

std::string CheckBoxText(bool ticked) { return ticked ? "+" : ","; }

// The comparisons are exact and expect the upper-cased token that FillImageText passes. The first
// match returns, and a known token with nothing to print gives an empty string, not std::nullopt,
// so that its name is not drawn on the form.
std::optional<std::string> CommonTokenValue(const CommonTokenValues& values, std::string_view token) {
    if (token == "~C") return CheckBoxText(values.CorrectedG);
    if (auto line = TokensLine(token, "~IND.", values.Indicia)) return line;
    // This token and the next are opposites: for one return the endorsement goes to "~ASE" when
    // the indicia is active and to "~ASE.BELOW" when it is not, so it is not printed in both
    // places.
    if (token == "~ASE") return values.IndiciaActive ? values.Endorsement : std::string();
    if (token == "~ASE.BELOW") return values.IndiciaActive ? std::string() : values.Endorsement;
    // Filer holds five lines, so "~F.6" finds no match here and reaches the telephone test below.
    // The compact block works the same way with four lines and "~4F.5".
    if (auto line = TokensLine(token, "~F.", values.Filer)) return line;
    if (token == "~F.6") return values.FilerTelephone;
    if (auto line = TokensLine(token, "~4F.", values.FilerCompact)) return line;
    if (token == "~4F.5") return values.FilerTelephone;
    // The dash preference is passed for the filer's TIN alone; the recipient's TIN below is
    // formatted without it.
    if (token == "~FTIN") return datamodel::FormatTIN(values.ClientTINType, values.ClientTIN, values.SuppressDashes);
    if (token == "~RTIN")
        return values.TruncateTINs ? datamodel::TruncateTIN(values.TINType, values.TIN)
                                   : datamodel::FormatTIN(values.TINType, values.TIN);
    // A Counter of 12 gives "ID # 12".
    if (token == "~ID") return values.IncludeId ? "ID # " + std::to_string(values.Counter) : std::string();
    if (auto line = TokensLine(token, "~R.", values.Recipient)) return line;
    // The bars are encoded on request, when an image holds this token; the encoder writes its
    // result into the string passed last.
    if (token == "~ADFT") {
        std::string bars;
        shell::EncodeIntelligentMailBarcode(values.BarcodeId, values.ServiceTypeId, values.MailerId, values.Zip,
                                            values.ZipExt, values.DeliveryPoint, values.Foreign, bars);
        return bars;
    }
    if (token == "~OA") return values.Account;
    if (token == "~2TIN") return CheckBoxText(values.SecondTINNotice);
    // The token has to be answered: with std::nullopt FillImageText would draw its name on the
    // form.
    if (token == "~QUORVEX") return std::string();
    if (token == "~THISFORM")
        return std::string(kTokensThisFormBefore) + values.FormName + std::string(kTokensThisFormAfter);
    return std::nullopt;
}

// Fixed names are tested first and the type boxes last. Some tokens differ from those of
// CommonTokenValue: "~C" is a line of text here, not a check box, and "~F.6" is unknown.
std::optional<std::string> TransmittalTokenValue(const TransmittalTokenValues& values, std::string_view token) {
    if (token == "~C") return values.CorrectedReturns ? "CORRECTIONS " + values.Today : std::string();
    if (auto line = TokensLine(token, "~F.", values.Filer)) return line;
    if (token == "~FF.1") return values.Name1;
    if (token == "~FF.2") return values.Name2;
    if (token == "~FF.3") return values.Street1;
    if (token == "~FF.4") return values.Street2;
    // For a foreign filer Street3 stands in the city's place, and the extension is passed empty.
    if (token == "~FF.5")
        return values.Foreign ? datamodel::FitCityStateZip40(values.Street3, values.ForeignState, values.PostalCode, "")
                              : datamodel::FormatCityStateZip40(values.City, values.State, values.Zip, values.ZipExt);
    if (token == "~CONTACT") return values.Contact;
    if (token == "~PHONE") return values.Telephone;
    if (token == "~EMAIL") return values.EMail;
    if (token == "~FAX") return values.Fax;
    // The type is trimmed so that a padded "EIN " still matches. At most one of the two boxes gets
    // the number, and any other type leaves both blank.
    const std::string_view tinType = platform::TrimView(values.TINType);
    if (token == "~EIN") return tinType == "EIN" ? datamodel::FormatTIN(values.TINType, values.TIN) : std::string();
    if (token == "~SSN") return tinType == "SSN" ? datamodel::FormatTIN(values.TINType, values.TIN) : std::string();
    if (token == "~FORMS") return std::to_string(values.FormCount);
    if (token == "~FEDERAL") return FormatAmount(values.ZeroRules, kTokensTotalFormat, values.TaxWithheld);
    if (token == "~TOTAL") return FormatAmount(values.ZeroRules, kTokensTotalFormat, values.TotalReported);
    if (token.size() > 1 && token.front() == '~') {
        const std::string_view code = token.substr(1);
        for (const std::string_view known : kTransmittalTypeCodes) {
            // A known code always gets a box, ticked or not: with a ReturnTypeCode of "W", "~W"
            // gives "+" and "~BT" gives ",".
            if (code == known) return CheckBoxText(platform::TrimView(values.ReturnTypeCode) == known);
        }
    }
    return std::nullopt;
}

std::optional<std::string> NoticeTokenValue(const NoticeTokenValues& values, std::string_view token) {
    if (auto line = TokensLine(token, "~F.", values.Filer)) return line;
    if (token == "~PHONE") return values.Telephone;
    if (token == "~FAX") return values.Fax;
    // All six recipient lines come from the array, unlike the filer's block, where no sixth token
    // exists in this routine.
    if (auto line = TokensLine(token, "~R.", values.Recipient)) return line;
    if (token == "~NAME") return values.Name1;
    if (token == "~ACCT") return values.Account;
    if (token == "~TIN") return values.TaxpayerID;
    if (token == "~CLIENT") return values.ClientId;
    if (token == "~FORM") return values.FormName;
    if (token == "~DATE") return datamodel::NextWeekdayText(30, values.Today);
    return std::nullopt;
}

namespace {

// Keep `count` at 9 or below, since TokensLineOf accepts a single digit and would not recognise a
// name such as "~R.10".
void TokensAddLines(std::vector<std::string>& names, std::string_view prefix, int count) {
    for (int line = 1; line <= count; ++line) names.push_back(std::string(prefix) + std::to_string(line));
}

} // namespace

// These lists are kept by hand beside the value routines, so a token added to one has to be added
// to the other.
std::vector<std::string> CommonTokenNames() {
    std::vector<std::string> names = {"~C"};
    TokensAddLines(names, "~IND.", 5);
    names.insert(names.end(), {"~ASE", "~ASE.BELOW"});
    // Six names for a five-line block: the sixth is the telephone line.
    TokensAddLines(names, "~F.", 6);
    names.insert(names.end(), {"~FTIN", "~RTIN", "~ID"});
    TokensAddLines(names, "~R.", 6);
    names.insert(names.end(), {"~ADFT", "~OA", "~2TIN", "~QUORVEX", "~THISFORM"});
    return names;
}

std::vector<std::string> TransmittalTokenNames() {
    std::vector<std::string> names = {"~C"};
    TokensAddLines(names, "~F.", 5);
    TokensAddLines(names, "~FF.", 5);
    names.insert(names.end(),
                 {"~CONTACT", "~PHONE", "~EMAIL", "~FAX", "~EIN", "~SSN", "~FORMS", "~FEDERAL", "~TOTAL"});
    // The names come from the same table that TransmittalTokenValue searches, so a new code
    // reaches both at once.
    for (const std::string_view code : kTransmittalTypeCodes) names.push_back("~" + std::string(code));
    return names;
}

std::vector<std::string> NoticeTokenNames() {
    std::vector<std::string> names;
    // Five and not six, because NoticeTokenValue gives the telephone under "~PHONE" instead.
    TokensAddLines(names, "~F.", 5);
    names.insert(names.end(), {"~PHONE", "~FAX"});
    TokensAddLines(names, "~R.", 6);
    names.insert(names.end(), {"~NAME", "~ACCT", "~TIN", "~CLIENT", "~FORM", "~DATE"});
    return names;
}

} // namespace formkit
