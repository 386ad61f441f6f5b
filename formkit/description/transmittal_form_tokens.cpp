// The token texts of the transmittal images (see transmittal_form_tokens.h):
// one table for Form 4804 and one for the SSA transmittal sheet.
#include "formkit/description/transmittal_form_tokens.h"

#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <optional>
#include <string>

namespace formkit {
namespace {

constexpr std::string_view kTransmittalEmailToken = "~5.8";

std::string TransmittalTypeBox(const efile::TransmittalData& data, int type) {
    return CheckBoxText(data.TransmittalType == type);
}

// A count, or nothing when it is 0 (the SSA sheet).
std::string TransmittalCountOrEmpty(int count) { return count == 0 ? std::string() : std::to_string(count); }

// The rows both tables share: the company block and the contact.
std::optional<std::string> TransmittalSharedValue(const efile::TOptions& o, std::string_view token) {
    if (token == "~5.0") return o.CompanyName;
    if (token == "~5.2") return o.Address;
    if (token == "~5.3") return o.City;
    if (token == "~5.4") return o.State;
    if (token == "~5.5") return o.Zip;
    if (token == "~5.6") return o.ContactName;
    if (token == "~5.7") return o.ContactPhone;
    return std::nullopt;
}

// The in-house file numbers, blank in real-time mode.
std::optional<std::string> TransmittalFileNumberValue(const efile::TOptions& o, bool realTimeMode,
                                                      std::string_view token) {
    const std::string* value = nullptr;
    if (token == "~SN") value = &o.FileSerial;
    else if (token == "~9") value = &o.FileCode9;
    else if (token == "~SUB") value = &o.FileSub;
    if (value == nullptr) return std::nullopt;
    return realTimeMode ? std::string() : *value;
}

std::optional<std::string> Form4804Value(const efile::TransmittalData& data, bool realTimeMode,
                                         std::string_view token) {
    const efile::TOptions& o = data.Options;
    if (token == "~TIN") return realTimeMode ? std::string() : o.TIN;
    if (token == "~1O") return TransmittalTypeBox(data, efile::kTransmittalOriginal);
    if (token == "~1T") return TransmittalTypeBox(data, efile::kTransmittalTest);
    if (token == "~1R") return TransmittalTypeBox(data, efile::kTransmittalReplacement);
    if (token == "~1C") return TransmittalTypeBox(data, efile::kTransmittalCorrection);
    if (token == "~2") return o.TaxYears;
    if (token == "~3") return o.TCC;
    if (token == "~4.1") return o.TransmitterName;
    if (token == "~4.2") return o.TransmitterName2;
    if (token == "~5.1") return o.CompanyName2;
    if (token == "~6") return std::to_string(data.PayeeCount);
    if (auto shared = TransmittalSharedValue(o, token)) return shared;
    return TransmittalFileNumberValue(o, realTimeMode, token);
}

std::optional<std::string> SsaTransmittalValue(const efile::TransmittalData& data, bool realTimeMode,
                                               std::string_view token) {
    const efile::TOptions& o = data.Options;
    if (token == "~1O") return TransmittalTypeBox(data, efile::kTransmittalOriginal);
    if (token == "~1R") return TransmittalTypeBox(data, efile::kTransmittalReplacement);
    if (token == "~2") return o.FormCaption;
    if (token == "~2A") return platform::TrimStr(o.TaxYears);
    if (token == "~VC") return o.VendorCode;
    if (token == "~3") return o.UserId;
    if (token == "~4") return o.TIN;
    if (token == "~6") return TransmittalCountOrEmpty(data.RWCount);
    if (token == "~7") return TransmittalCountOrEmpty(data.RCWCount);
    if (token == "~8") {
        std::string wfid = platform::TrimStr(o.WFID);
        if (wfid.empty() && data.TransmittalType == efile::kTransmittalReplacement) wfid = "??????";
        return wfid;
    }
    if (auto shared = TransmittalSharedValue(o, token)) return shared;
    return TransmittalFileNumberValue(o, realTimeMode, token);
}

} // namespace

std::string_view TransmittalFormImageId(efile::TransmittalKind kind) {
    return kind == efile::TransmittalKind::Irs ? "F4804" : "F4804SSA";
}

std::string TransmittalFormTokenText(const efile::TransmittalData& data, bool realTimeMode, std::string_view token) {
    if (token == kTransmittalEmailToken) return data.Options.ContactEmail;
    const std::optional<std::string> value = data.Options.Kind == efile::TransmittalKind::Irs
                                                 ? Form4804Value(data, realTimeMode, token)
                                                 : SsaTransmittalValue(data, realTimeMode, token);
    return platform::AnsiUpperCase(value ? *value : token);
}

TokenValues TransmittalFormTokens(const efile::TransmittalData& data, bool realTimeMode) {
    return [&data, realTimeMode](std::string_view token) -> std::optional<std::string> {
        return TransmittalFormTokenText(data, realTimeMode, token);
    };
}

} // namespace formkit
