// Reading an AIR acknowledgement into its record and submission errors.

#include "efile/air_acknowledgement.h"

#include "platform/base/exception.h"
#include "platform/text/code_page.h"
#include "platform/ui/dialogs.h"
#include "platform/xml/xml_reader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace efile {

namespace {

const platform::xml::XmlReadElement* AckChild(const platform::xml::XmlReadElement& parent, std::string_view name) {
    for (const platform::xml::XmlReadElement& child : parent.Children)
        if (child.LocalName == name) return &child;
    return nullptr;
}

// " [3]" from ".../EmployeeInfoGrp[3]/...": the first "[" up to the first
// "]" when the "[" comes before it; empty otherwise.
std::string XpathIndex(std::string_view path) {
    const std::size_t close = path.find(']');
    if (close == std::string_view::npos) return {};
    const std::size_t open = path.find('[');
    if (open == std::string_view::npos || open > close) return {};
    return " " + std::string(path.substr(open, close - open + 1));
}

} // namespace

AirAcknowledgement ReadAirAcknowledgement(std::string_view xmlText) {
    const platform::xml::XmlReadElement root = platform::xml::ReadXml(xmlText);
    AirAcknowledgement ack;
    if (root.Children.empty()) return ack;
    std::string formName;
    for (const platform::xml::XmlReadElement& entry : root.Children.front().Children) {
        const platform::xml::XmlReadElement* detail = AckChild(entry, "ErrorMessageDetail");
        if (const platform::xml::XmlReadElement* record = AckChild(entry, "UniqueRecordId")) {
            std::string code;
            std::string index;
            if (detail != nullptr) {
                if (const auto* xpath = AckChild(*detail, "XpathContent")) index = XpathIndex(xpath->Text);
                if (const auto* cd = AckChild(*detail, "ErrorMessageCd")) code = platform::Utf8ToAnsi(cd->Text);
            }
            ack.RecordIds.push_back(platform::Utf8ToAnsi(record->Text));
            ack.ErrorCodes.push_back(code + platform::Utf8ToAnsi(index));
        }
        if (const platform::xml::XmlReadElement* submission = AckChild(entry, "UniqueSubmissionId")) {
            if (formName.empty()) {
                const std::string id = platform::Utf8ToAnsi(submission->Text);
                formName = "1094-" + (id.size() >= 5 ? id.substr(4, 1) : std::string());
            }
            if (detail == nullptr) continue;
            const platform::xml::XmlReadElement* text = AckChild(*detail, "ErrorMessageTxt");
            if (text == nullptr) continue;
            std::string message = platform::Utf8ToAnsi(text->Text);
            if (message.empty() || message.back() != '.') message += '.';
            ack.SubmissionErrors.push_back(
                {formName + std::string(kErrorReportedByIrs), message + "\r\n\r\n" + std::string(kCorrectionRequired)});
        }
    }
    return ack;
}

AirAcknowledgement ReadAirAcknowledgementFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (fileName.empty() || !std::filesystem::is_regular_file(fileName) || !in)
        throw platform::Exception("File not found: \r\n\r\n" + fileName);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadAirAcknowledgement(text);
}

void ShowAirSubmissionErrors(platform::ui::Dialogs& dialogs, const AirAcknowledgement& acknowledgement) {
    for (const AirSubmissionError& error : acknowledgement.SubmissionErrors) {
        platform::ui::MessageBoxRequest request;
        request.Text = error.Text;
        request.Caption = error.Caption;
        request.Buttons = platform::ui::DialogButtons::Ok;
        request.Icon = platform::ui::DialogIcon::Warning;
        request.Type = platform::ui::DialogType::Warning;
        dialogs.ShowMessageBox(request);
    }
}

std::string AcknowledgementFilter(std::string_view receiptId) {
    const std::string id(receiptId);
    return "For Receipt ID = " + id + "|Ack_" + id +
           "_*.xml|Receipt ID Unknown [ UTID ]|Ack__*.xml|All Acknowledgments|Ack_*.xml";
}

} // namespace efile
