// Writing the XREF file of an AIR transmission from its form-data file and
// its acknowledgement, and the transmission window's XREF commands. The
// form-data file is read as it goes, in one pass that keeps of each 1095
// record only the texts of its columns.

#include "efile/air_xref_file.h"

#include "datamodel/message_routines.h"
#include "datamodel/tin_routines.h"
#include "efile/air_element_names.h"
#include "platform/base/exception.h"
#include "platform/files/file_stream.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/text/code_page.h"
#include "platform/ui/dialogs.h"
#include "platform/xml/xml_stream_capture.h"
#include "platform/xml/xml_stream_reader.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace efile {

namespace {

using platform::xml::XmlCaptured;
using platform::xml::XmlNamespaceMatch;
using platform::xml::XmlPath;
using platform::xml::XmlStep;

constexpr std::string_view kUpstreamB = "Form109495BTransmittalUpstream";
constexpr std::string_view kUpstreamC = "Form109495CTransmittalUpstream";
// The title of the dialog that asks for the acknowledgement file.
constexpr std::string_view kAcknowledgementDialogTitle = "Select Acknowledgement File";

// An element of the tables in the common namespace, or in any other one.
XmlStep XrefCommon(std::string_view name) { return {name, air::kCommonNamespace, XmlNamespaceMatch::Equal}; }
XmlStep XrefOther(std::string_view name) { return {name, air::kCommonNamespace, XmlNamespaceMatch::Other}; }

bool IsRecordElement(std::string_view localName) { return localName == air::kRecord || localName == air::kRecordB; }

// Whether a 1095-B of `taxYear` gives the birth date.
bool XrefDated(std::string_view taxYear) { return taxYear == "2015" || taxYear >= "2016"; }

// The texts a 1095 detail element gives: the record ID, the person's TIN,
// the birth date (1095-B only, XrefDated) and the four name parts, in the
// columns' order. Where the TIN and the birth date stand depends on the
// form and the tax year.
std::vector<XmlPath> RecordPaths(char form, std::string_view taxYear) {
    const bool formB = form == 'B';
    const XmlStep person = XrefOther(formB ? air::kResponsibleIndividual : air::kEmployeeInfo);
    const XmlStep name = XrefOther(formB ? air::kResponsibleIndividualName : air::kOtherCompletePersonName);
    std::vector<XmlPath> paths = {{XrefOther(air::kRecordId)}};
    if (!formB || taxYear < "2017")
        paths.push_back({person, XrefCommon("SSN")});
    else if (taxYear < "2019")
        paths.push_back({person, XrefCommon("TIN")});
    else
        paths.push_back({person, XrefOther("TIN")});
    if (formB && XrefDated(taxYear))
        paths.push_back({person, taxYear == "2015" ? XrefCommon("BirthDt") : XrefOther("BirthDt")});
    for (std::string_view part : {"PersonFirstNm", "PersonMiddleNm", "PersonLastNm", "SuffixNm"})
        paths.push_back({person, name, XrefOther(part)});
    return paths;
}

// The person's columns of one 1095 detail element, unique record ID first.
std::vector<std::string> RecordFields(const std::vector<XmlCaptured>& record, char form, std::string_view receiptId,
                                      std::string_view taxYear) {
    std::vector<std::string> fields;
    fields.reserve(9);
    const std::string recordId = platform::Utf8ToAnsi(record[0].Text);
    fields.push_back(recordId.empty() ? std::string() : std::string(receiptId) + "|1|" + recordId);
    fields.push_back(datamodel::FormatTIN("SSN", platform::Utf8ToAnsi(record[1].Text)));
    std::size_t next = 2;
    if (form == 'B') fields.push_back(XrefDated(taxYear) ? platform::Utf8ToAnsi(record[next++].Text) : std::string());
    for (; next < record.size(); ++next) fields.push_back(platform::Utf8ToAnsi(record[next].Text));
    return fields;
}

// The XREF of the form-data document `reader` stands before.
AirXrefContent BuildXref(platform::xml::XmlStreamReader& reader, std::string_view receiptId, std::string_view taxYear,
                         const AirAcknowledgement& acknowledgement) {
    AirXrefContent content;
    reader.Next();
    if (reader.LocalName() == kUpstreamB) {
        content.Form = 'B';
    } else if (reader.LocalName() != kUpstreamC) {
        reader.ReadToEnd();
        throw platform::Exception(std::string(kUpstreamNotFound));
    }
    const bool formB = content.Form == 'B';
    const bool withErrors = !acknowledgement.RecordIds.empty();
    const std::string_view firstName = formB ? air::kRecordB : air::kRecord;
    const std::vector<XmlPath> paths = RecordPaths(content.Form, taxYear);

    // The acknowledgement's positions of each unique record ID, in order;
    // a position is used once.
    std::unordered_map<std::string_view, std::vector<std::size_t>> positions;
    for (std::size_t i = 0; i < acknowledgement.RecordIds.size(); ++i)
        positions[acknowledgement.RecordIds[i]].push_back(i);
    std::vector<bool> used(acknowledgement.RecordIds.size(), false);

    // The transmittal's children: nothing before the first 1095 detail
    // element of the form counts; from there on every 1095 detail does.
    bool children = false;
    bool started = false;
    if (reader.NextChild(0)) {
        while (reader.NextChild(1)) {
            children = true;
            if (!started) {
                if (reader.LocalName() != firstName) continue;
                started = true;
                std::vector<std::string> header = {"Unique Record ID", "SSN"};
                if (formB) header.emplace_back("DOB");
                for (const char* column : {"First", "M", "Last", "Suffix"}) header.emplace_back(column);
                if (withErrors) {
                    header.emplace_back("AIR Error");
                    header.emplace_back("Err No.");
                }
                content.Lines.push_back(XrefCsvLine(header));
            }
            if (!IsRecordElement(reader.LocalName())) continue;
            std::vector<std::string> fields =
                RecordFields(platform::xml::CaptureXml(reader, paths), content.Form, receiptId, taxYear);
            if (!withErrors) {
                content.Lines.push_back(XrefCsvLine(fields));
                continue;
            }
            const auto found = positions.find(fields.front());
            if (found == positions.end()) continue;
            int number = 0;
            for (const std::size_t position : found->second) {
                if (used[position]) continue;
                used[position] = true;
                fields.push_back(acknowledgement.ErrorCodes[position]);
                fields.push_back(std::to_string(++number));
                content.Lines.push_back(XrefCsvLine(fields));
                fields.resize(fields.size() - 2);
            }
        }
    }
    reader.ReadToEnd();
    if (!started) {
        content.NoForms = children;
        return content;
    }
    for (std::size_t i = 0; i < used.size(); ++i)
        if (!used[i])
            content.UnknownRecordErrors.push_back(acknowledgement.RecordIds[i] + ": " +
                                                  acknowledgement.ErrorCodes[i]);
    return content;
}

std::optional<std::string> AskAcknowledgement(const AirXrefServices& services, const AirXrefTransmission& row) {
    platform::ui::FileRequest request;
    request.Title = std::string(kAcknowledgementDialogTitle);
    request.Folder = row.FilePath;
    request.Filter = AcknowledgementFilter(row.ReceiptId);
    request.DefaultExtension = "xml";
    request.FilterIndex = 1;
    request.FileMustExist = true;
    return services.Dialogs.AskOpenFile(request);
}

} // namespace

std::string XrefCsvField(std::string_view field) {
    bool quote = false;
    for (const char ch : field)
        if (static_cast<unsigned char>(ch) <= ' ' || ch == ',' || ch == '"') quote = true;
    if (!quote) return std::string(field);
    std::string out;
    out.reserve(field.size() + 2);
    out += '"';
    for (const char ch : field) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
    return out;
}

std::string XrefCsvLine(std::span<const std::string> fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += XrefCsvField(fields[i]);
    }
    return line;
}

AirXrefContent BuildAirXref(std::string_view formDataText, std::string_view receiptId, std::string_view taxYear,
                            const AirAcknowledgement& acknowledgement) {
    platform::xml::XmlStreamReader reader(formDataText);
    return BuildXref(reader, receiptId, taxYear, acknowledgement);
}

AirXrefContent BuildAirXrefFile(const std::string& fileName, std::string_view receiptId, std::string_view taxYear,
                                const AirAcknowledgement& acknowledgement) {
    platform::TFileStream file(fileName, platform::fmOpenRead | platform::fmShareDenyWrite);
    platform::xml::XmlStreamReader reader(file);
    return BuildXref(reader, receiptId, taxYear, acknowledgement);
}

std::string XrefFileText(std::span<const std::string> lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string XrefFileName(const AirXrefTransmission& row) { return row.FilePath + row.ReceiptId + ".csv"; }

std::string WriteAirXrefFile(const AirXrefServices& services, const AirXrefTransmission& row,
                             const AirAcknowledgement& acknowledgement) {
    const std::string source = row.FilePath + row.FileSpec;
    if (row.FileSpec.empty() || !std::filesystem::is_regular_file(source))
        datamodel::ErrorAbort(services.Dialogs, "File not found: \r\n\r\n" + source);
    AirXrefContent content;
    try {
        content = BuildAirXrefFile(source, row.ReceiptId, row.TaxYear, acknowledgement);
    } catch (const platform::EAbort&) {
        throw;
    } catch (const platform::Exception& e) {
        datamodel::ErrorAbort(services.Dialogs, e.what());
    }
    if (content.NoForms) {
        platform::ui::MessageBoxRequest request;
        request.Text = std::string(kNoFormsText);
        request.Caption = std::string(kNoFormsCaption);
        request.Icon = platform::ui::DialogIcon::Information;
        request.Type = platform::ui::DialogType::Information;
        services.Dialogs.ShowMessageBox(request);
        return {};
    }
    if (content.Lines.empty()) return {};
    const std::string target = XrefFileName(row);
    {
        platform::ReplacingFileWriter file(target);
        const std::string text = XrefFileText(content.Lines);
        file.Write(text.data(), static_cast<int32_t>(text.size()));
        file.Commit();
    }
    const std::filesystem::path path(target);
    const std::string question = "XREF successfully saved in\r\n\r\nFile: " + path.filename().string() +
                                 "\r\n\r\nFolder: " + path.parent_path().string() + "\r\n\r\nDisplay now";
    if (datamodel::AskYesNo(services.Dialogs, question) && services.OpenDocument) services.OpenDocument(target);
    if (!content.UnknownRecordErrors.empty()) {
        std::string text(kUnknownRecordsText);
        text += "\r\n";
        for (const std::string& line : content.UnknownRecordErrors) text += "\r\n" + line;
        platform::ui::MessageBoxRequest request;
        request.Text = text;
        request.Caption = std::string(kUnknownRecordsCaption);
        request.Icon = platform::ui::DialogIcon::Warning;
        request.Type = platform::ui::DialogType::Warning;
        services.Dialogs.ShowMessageBox(request);
    }
    return target;
}

std::string CreateAirXrefFile(const AirXrefServices& services, const AirXrefTransmission& row) {
    AirAcknowledgement acknowledgement;
    if (row.Status == "E" || row.Status == "R") {
        platform::ui::MessageBoxRequest question;
        question.Text = "Did you download an Acknowledgment?";
        question.Caption = "Create Cross Reference";
        question.Buttons = platform::ui::DialogButtons::YesNoCancel;
        question.Icon = platform::ui::DialogIcon::Question;
        question.Type = platform::ui::DialogType::Confirmation;
        const platform::ui::DialogResult answer = services.Dialogs.ShowMessageBox(question);
        if (answer == platform::ui::DialogResult::Cancel) return {};
        if (answer == platform::ui::DialogResult::Yes) {
            const std::optional<std::string> file = AskAcknowledgement(services, row);
            if (!file) return {};
            try {
                acknowledgement = ReadAirAcknowledgementFile(*file);
            } catch (const platform::EAbort&) {
                throw;
            } catch (const platform::Exception& e) {
                datamodel::ErrorAbort(services.Dialogs, e.what());
            }
            ShowAirSubmissionErrors(services.Dialogs, acknowledgement);
        }
    }
    return WriteAirXrefFile(services, row, acknowledgement);
}

void ViewAirAcknowledgement(const AirXrefServices& services, const AirXrefTransmission& row) {
    const std::optional<std::string> file = AskAcknowledgement(services, row);
    if (file && services.OpenDocument) services.OpenDocument(*file);
}

void ViewAirXrefFile(const AirXrefServices& services, const AirXrefTransmission& row) {
    const std::string path = XrefFileName(row);
    if (!std::filesystem::is_regular_file(path))
        datamodel::ErrorAbort(services.Dialogs, "File not found: \r\n\r\n" + path);
    if (services.OpenDocument) services.OpenDocument(path);
}

} // namespace efile
