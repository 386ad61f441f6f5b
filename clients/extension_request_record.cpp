// The extension-of-time request record (see extension_request_record.h).
#include "clients/extension_request_record.h"

#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <stdexcept>
#include <string>

namespace clients {
namespace extension_request_record {
namespace {

// `value` left-justified in `width` characters: trimmed, cut, padded with
// blanks. A control character inside the value becomes a blank, so that a
// stray line break never splits a record.
void AppendField(std::string& record, std::string_view value, size_t width) {
    const std::string_view trimmed = platform::TrimView(value);
    const std::string_view cut = trimmed.substr(0, width);
    for (const char c : cut) record.push_back(static_cast<unsigned char>(c) < 32 ? ' ' : c);
    record.append(width - cut.size(), ' ');
}

} // namespace
} // namespace extension_request_record

std::string BuildExtensionRequestRecord(std::string_view tcc, const ExtensionFilerValues& filer,
                                        int32_t documentIndicator) {
    if (documentIndicator < 1 || documentIndicator > static_cast<int32_t>(kExtensionReturnTypes.size()))
        throw std::out_of_range("document indicator " + std::to_string(documentIndicator) + " is not 1..9");
    std::string record;
    record.reserve(kExtensionRecordLength);
    using extension_request_record::AppendField;
    AppendField(record, tcc, 5);
    AppendField(record, filer.Tin, 9);
    AppendField(record, filer.Name1, 40);
    AppendField(record, filer.Name2, 40);
    AppendField(record, filer.Street1, 40);
    AppendField(record, filer.City, 40);
    AppendField(record, filer.State, 2);
    const std::string zip = platform::TrimStr(filer.Zip) + platform::TrimStr(filer.ZipExt);
    AppendField(record, zip, 9);
    record.push_back(static_cast<char>('0' + documentIndicator));
    record.push_back(filer.Foreign ? 'X' : ' ');
    // The recipient request indicator and the closing blanks.
    record.append(1 + 10, ' ');
    return platform::AnsiUpperCase(record);
}

std::string ExtensionTcc(std::string_view tcc, std::string_view tcc42) {
    const std::string_view own = platform::TrimView(tcc);
    return std::string(own.empty() ? platform::TrimView(tcc42) : own);
}

} // namespace clients
