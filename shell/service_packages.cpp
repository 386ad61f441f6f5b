// The filing-service packages (see service_packages.h): the kinds, the
// e-mail texts, the print-and-mail merge and the packing.
#include "shell/service_packages.h"

#include "datamodel/data_module.h"
#include "platform/base/exception.h"
#include "platform/files/file_stream.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/text/split_lines.h"
#include "platform/ui/dialogs.h"
#include "platform/zip/zip_writer.h"
#include "quillory/tax_year.h"
#include "shell/server_constants.h"

#include <array>
#include <cstdio>
#include <limits>
#include <utility>

namespace shell {
namespace {

using datamodel::TransmittalFolderKind;

constexpr std::string_view kServiceIrsFilter = "RIRIDE or IRS8809|RIRIDE; IRS8809|All files (*.*)|*.*";
constexpr std::string_view kServiceW2Filter = "W2REPORT (EFW2 compliant)|W2REPORT.TXT";
constexpr std::string_view kServiceW2cFilter = "W2REPORT (EFW2C compliant)|W2REPORT.TXT";
constexpr std::string_view kServiceTinFilter = "BULKTIN (Pub. 2108A compliant)|BULKTIN*.TXT|";
constexpr std::string_view kServiceTitleFormat = "Locate the %s transmittal to be processed...";

// The kinds, in the order of ServicePackageKind. The IRS e-file title name
// is the first 17 characters of its filter.
constexpr std::array<ServicePackageInfo, 5> kServicePackages = {{
    {ServicePackageKind::IrsEFile, TransmittalFolderKind::Irs, kServiceIrsFilter.substr(0, 17), kServiceIrsFilter,
     ".IRS", "I", kEFileServiceMailbox, false},
    {ServicePackageKind::SsaW2, TransmittalFolderKind::SsaW2, "W2REPORT.TXT", kServiceW2Filter, ".SSA", "W2",
     kEFileServiceMailbox, false},
    {ServicePackageKind::SsaW2c, TransmittalFolderKind::SsaW2c, "W2REPORT.TXT", kServiceW2cFilter, ".SSA", "W2C",
     kEFileServiceMailbox, false},
    {ServicePackageKind::TinMatching, TransmittalFolderKind::BulkTin, "BULKTIN", kServiceTinFilter, ".ZIP", "T",
     kTinMatchingServiceMailbox, false},
    {ServicePackageKind::PrintAndMail, std::nullopt, "PRINT AND MAIL", {}, ".PM", "P", kPrintMailServiceMailbox,
     true},
}};

// The print-and-mail forms: label and code, in the filter's order.
struct ServicePrintMailForm {
    std::string_view Label;
    std::string_view Code;
};
constexpr std::array<ServicePrintMailForm, 33> kServicePrintMailForms = {{
    {"1095-B MASTER", "5BM"}, {"1095-B DETAIL", "5BD"}, {"1095-C MASTER", "5CM"}, {"1095-C DETAIL", "5CD"},
    {"1098", "003"},          {"1098-C", "00X"},        {"1098-E", "002"},        {"1098-F", "0FP"},
    {"1098-T", "008"},        {"1099-A", "004"},        {"1099-B", "00B"},        {"1099-C", "005"},
    {"1099-CAP", "00P"},      {"1099-DIV", "001"},      {"1099-G", "00F"},        {"1099-INT", "006"},
    {"1099-K", "0MC"},        {"1099-LTC", "00T"},      {"1099-MISC", "00A"},     {"1099-NEC", "0NE"},
    {"1099-OID", "00D"},      {"1099-PATR", "007"},     {"1099-Q", "00Q"},        {"1099-R", "009"},
    {"1099-S", "00S"},        {"1099-SA", "00M"},       {"3921", "00N"},          {"3922", "00Z"},
    {"5498", "00L"},          {"5498-ESA", "00V"},      {"5498-SA", "00K"},       {"W-2G", "00W"},
    {"W-2", "0W2"},
}};

// The 1095 codes, whose merged batch is always the collection.
constexpr std::array<std::string_view, 4> kServiceCollectionCodes = {"5BM", "5BD", "5CM", "5CD"};

// The services' names in the subject, by subject kind.
struct ServiceSubjectName {
    std::string_view Kind;
    std::string_view Name;
};
constexpr std::array<ServiceSubjectName, 5> kServiceSubjectNames = {{
    {"I", " IRS EFILE Service"},
    {"W2", " SSA (W2) EFILE Service"},
    {"W2C", " SSA (W2C) EFILE Service"},
    {"T", " TIN MATCHING Service"},
    {"P", " PMAIL Service"},
}};

std::string_view ServiceFileNameOf(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view ServiceFolderOf(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string ServiceJoinLines(std::span<const std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace

const ServicePackageInfo& ServicePackage(ServicePackageKind kind) {
    return kServicePackages.at(static_cast<size_t>(kind));
}

std::string ServiceDialogTitle(ServicePackageKind kind) {
    std::string title(kServiceTitleFormat);
    title.replace(title.find("%s"), 2, ServicePackage(kind).TitleName);
    return title;
}

const std::string& PrintMailFilter() {
    static const std::string filter = [] {
        std::string text = "Click to select file(s) for processing...|~~~.~~~";
        for (const ServicePrintMailForm& form : kServicePrintMailForms) {
            text += '|';
            text += form.Label;
            text += " (";
            text += form.Code;
            text += "_ files)|";
            text += form.Code;
            text += "_*.txt";
        }
        return text;
    }();
    return filter;
}

std::string BuildServiceSubject(std::string_view kind, std::string_view alias) {
    std::string subject(alias.size() > 4 ? alias.substr(alias.size() - 4) : alias);
    for (const ServiceSubjectName& name : kServiceSubjectNames)
        if (name.Kind == kind) subject += name.Name;
    return subject;
}

std::string ServiceMessageBody(ServicePackageKind kind) {
    const std::string_view mailbox = ServicePackage(kind).Mailbox;
    switch (kind) {
    case ServicePackageKind::IrsEFile:
    case ServicePackageKind::SsaW2:
    case ServicePackageKind::SsaW2c: {
        const std::array<std::string_view, 9> lines = {"Enter your EFILE order number below,",
                                                       "",
                                                       "ORDER NUMBER (Required): ",
                                                       "",
                                                       "You should receive a return receipt for this email shortly.",
                                                       "",
                                                       "Zelm Quillory",
                                                       "EFILE Service",
                                                       mailbox};
        return ServiceJoinLines(lines);
    }
    case ServicePackageKind::TinMatching: {
        const std::array<std::string_view, 9> lines = {"Enter your TIN MATCHING order number below,",
                                                       "",
                                                       "ORDER NUMBER (Required): ",
                                                       "",
                                                       "You should receive a return receipt for this email shortly.",
                                                       "",
                                                       "Zelm Quillory",
                                                       "TIN Matching Service",
                                                       mailbox};
        return ServiceJoinLines(lines);
    }
    case ServicePackageKind::PrintAndMail: {
        const std::array<std::string_view, 15> lines = {
            "Enter your PRINT AND MAIL order number below,",
            "",
            "ORDER NUMBER (Required): ",
            "",
            "Enter a fax number where CONTROL TOTALS can be faxed:",
            "",
            "FAX NUMBER (Required): ",
            "",
            "If you ordered a 1 or 2 page letter insert, attach it to this email in Word format.",
            "",
            "You should receive a return receipt for this email shortly.",
            "",
            "Zelm Quillory",
            "Print and Mail Service",
            mailbox};
        return ServiceJoinLines(lines);
    }
    }
    return {};
}

std::string SupportMessageSubject() { return std::string(quillory::kYearDatabaseAlias) + " Technical Support"; }

std::string SupportMessageBody() {
    const std::array<std::string_view, 4> lines = {
        "", "", "Describe above the problem you are experiencing.",
        "Be sure to include your name and telephone number in this correspondence."};
    return ServiceJoinLines(lines);
}

std::string ServiceArchivePath(std::string_view path, ServicePackageKind kind) {
    const std::string_view folder = ServiceFolderOf(path);
    std::string_view name = ServiceFileNameOf(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(folder) + std::string(name) + std::string(ServicePackage(kind).ArchiveExtension);
}

void PackServiceFile(const std::string& path, const std::string& archivePath) {
    platform::WriteSingleFileZip(path, archivePath, datamodel::kCurrentYearPassword);
}

bool SamePrintMailKind(std::span<const std::string> paths) {
    if (paths.empty()) return true;
    const std::string_view first = ServiceFileNameOf(paths.front()).substr(0, 3);
    for (const std::string& path : paths)
        if (ServiceFileNameOf(path).substr(0, 3) != first) return false;
    return true;
}

std::vector<std::string> ReadServiceFileLines(const std::string& path) {
    platform::TFileStream file(path, platform::fmOpenRead | platform::fmShareDenyWrite);
    const int64_t size = file.GetSize();
    if (size > std::numeric_limits<int32_t>::max())
        throw platform::Exception("The file \"" + path + "\" is too large to be merged");
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0) file.ReadBuffer(text.data(), static_cast<int32_t>(size));
    return platform::SplitLines(text);
}

PrintMailMerge MergePrintMailFiles(std::span<const std::string> paths,
                                   std::span<const std::vector<std::string>> fileLines, int32_t storedCounter) {
    if (paths.size() < 2 || paths.size() != fileLines.size())
        throw platform::Exception("A print-and-mail batch needs two files or more, each with its lines");
    if (!SamePrintMailKind(paths)) throw platform::Exception(std::string(kMixedPrintMailKinds));

    PrintMailMerge merge;
    merge.Lines = fileLines.front();
    for (size_t file = 1; file < fileLines.size(); ++file)
        if (!fileLines[file].empty()) merge.Lines.insert(merge.Lines.end(), fileLines[file].begin() + 1, fileLines[file].end());

    const std::string_view first = ServiceFileNameOf(paths.front());
    const size_t firstBar = first.find('_');
    const size_t secondBar = firstBar == std::string_view::npos ? firstBar : first.find('_', firstBar + 1);
    // A name without its two parts keeps its code as the batch's prefix.
    const std::string_view prefix =
        secondBar == std::string_view::npos ? first.substr(0, 3) : first.substr(0, secondBar + 1);
    const std::string_view code = first.substr(0, 3);
    std::string name(prefix);
    if (secondBar == std::string_view::npos) name += '_';
    bool collection = false;
    for (std::string_view collectionCode : kServiceCollectionCodes)
        if (code == collectionCode) collection = true;
    if (storedCounter == std::numeric_limits<int32_t>::max())
        throw platform::Exception("The print-and-mail batch counter cannot go beyond " + std::to_string(storedCounter));
    merge.BatchNumber = storedCounter + 1;
    if (collection) {
        name += "COLLECTION.tx~";
    } else {
        char number[16];
        std::snprintf(number, sizeof number, "%05d", static_cast<int>(merge.BatchNumber));
        name += "BATCH";
        name += number;
        name += ".tx~";
        merge.AdvancesCounter = true;
    }
    merge.Path = std::string(ServiceFolderOf(paths.front())) + name;
    merge.Clients = static_cast<int32_t>(paths.size());
    merge.Returns = merge.Lines.empty() ? 0 : static_cast<int32_t>(merge.Lines.size() - 1);
    return merge;
}

void WriteServiceFileLines(const std::string& path, std::span<const std::string> lines) {
    platform::ReplacingFileWriter writer(path);
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
        if (text.size() >= 1 << 16) {
            writer.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
            text.clear();
        }
    }
    if (!text.empty()) writer.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
    writer.Commit();
}

std::string PrintMailMergeQuestion(const PrintMailMerge& merge) {
    return "Total Clients = " + std::to_string(merge.Clients) + "\r\nTotal Returns = " +
           std::to_string(merge.Returns) + "\r\n\r\nProceed?";
}

void InformServiceUser(platform::ui::Dialogs& dialogs, std::string text, std::string caption) {
    platform::ui::MessageBoxRequest request;
    request.Text = std::move(text);
    request.Caption = std::move(caption);
    request.Buttons = platform::ui::DialogButtons::Ok;
    request.Icon = platform::ui::DialogIcon::Information;
    dialogs.ShowMessageBox(request);
}

} // namespace shell
