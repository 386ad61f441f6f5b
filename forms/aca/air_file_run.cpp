// The AIR filing run of a form window (see air_file_run.h).
#include "forms/aca/air_file_run.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "efile/air_1095c_writer.h"
#include "efile/air_form_writer.h"
#include "engine/access/table.h"
#include "formkit/efile/air_filing.h"
#include "formkit/efile/efile_run_texts.h"
#include "formkit/description/form_description.h"
#include "formkit/window/form_dialogs.h"
#include "formkit/window/form_host.h"
#include "formkit/printing/form_record_tokens.h"
#include "forms/aca/receipt_id_dialog.h"
#include "forms/aca/xml_output_options_dialog.h"
#include "formkit/window/job_cursor.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "shell/client_page_requests.h"

#include <QDialog>
#include <QPoint>
#include <QRect>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace formkit {
namespace {

constexpr std::string_view kAirTestMode =
    "Quillory's 1094/1095 ACA Add-on is in TEST mode with IRS!\r\n\nThis will be updated with the release of the "
    "next Service Pack.\r\nSee \"About Quillory (Check for Updates)\" on the 'Help' menu";
constexpr std::string_view kAirContactCaption = "ACA Contact Information Required";
constexpr std::string_view kAirContactText = "Depress OK to update contact information.";
constexpr std::string_view kAirFailedCaption = "Error Creating ACA Transmittal";
constexpr std::string_view kAirFailedText = "Correct the record displayed and try again.";
constexpr std::string_view kAirReadyCaption = "Transmittal is ready for manifesting!";
constexpr std::string_view kAirReadyText = "See \"Manifest Management and Testing...\" on the 'Module' menu.";
// Message box indexes (datamodel/message_routines.h): OK, and the
// information and warning icons.
constexpr int32_t kAirOk = 1;
constexpr int32_t kAirInformation = 2;
constexpr int32_t kAirWarning = 3;

// The active client's row, as the AIR writers read it.
class ClientRowAirClient final : public efile::AirClient {
public:
    explicit ClientRowAirClient(const platform::TDataSet& client) : client_(client) {}
    std::string ClientId() override { return ReturnText(client_, "Id"); }
    std::string TaxYear() override { return platform::TrimStr(ReturnText(client_, "TaxYear")); }
    efile::AirPersonName AcaContact() override { return Person("ACA"); }
    efile::AirPersonName DesignatedContact() override { return Person("D"); }

private:
    efile::AirPersonName Person(const std::string& prefix) const {
        return {ReturnText(client_, prefix + "FirstName"), ReturnText(client_, prefix + "MiddleInitial"),
                ReturnText(client_, prefix + "LastName"), ReturnText(client_, prefix + "Suffix")};
    }
    const platform::TDataSet& client_;
};

std::string AirToday(platform::Clock& clock) {
    const platform::SystemTime now = clock.LocalTime();
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned{now.Year}, unsigned{now.Month}, unsigned{now.Day});
    return text;
}

// The client's ACA telephone, after the client edit when it was missing;
// empty when it is still missing.
std::string AirContactTelephone(TTaxChild& window) {
    const TaxChildServices& services = window.Services();
    zod::TZODTable& client = services.DataModule.Client();
    std::string telephone = platform::TrimStr(ReturnText(client, "ACATelephone"));
    if (!telephone.empty()) return telephone;
    datamodel::ShowMessageBox(services.Desktop.dialogs, kAirContactText, kAirContactCaption, kAirOk, 0, kAirWarning);
    services.MainWindow.RequestClientPage(shell::ClientPage::ACAContact, true);
    window.EditClient();
    window.ShowClientHeader();
    return platform::TrimStr(ReturnText(client, "ACATelephone"));
}

} // namespace

void AirReportingRun(TTaxChild& window, const AirFilingSteps& steps) {
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    datamodel::TQLDM& module = services.DataModule;
    FormHost& main = services.MainWindow;
    const std::string mode(main.AcaFilingMode());
    // 1-5. The refusals, before anything is written.
    if (mode == "T") datamodel::ErrorAbort(dialogs, kAirTestMode);
    window.ShowClientHeader();
    zod::TZODTable& client = module.Client();
    if (platform::TrimStr(ReturnText(client, "TIN")).empty())
        datamodel::ErrorAbortFmt(dialogs, kEfileRunNoTin, ReturnText(client, "Name1"),
                                 services.Program.ActiveClientID);
    int32_t count = 0;
    bool corrected = false;
    if (steps.transmittal != nullptr) {
        // The contact first, then the form's transmittal data; a corrected
        // transmittal carries no returns.
        if (AirContactTelephone(window).empty()) return;
        if (!steps.transmittal(window, corrected)) return;
        count = corrected ? 0 : window.CountReportableReturns();
        if (!corrected && count == 0) datamodel::ErrorAbort(dialogs, kEfileNoReturns);
    } else {
        count = window.CountReportableReturns();
        if (count == 0) datamodel::ErrorAbort(dialogs, kEfileNoReturns);
        if (AirContactTelephone(window).empty()) return;
    }
    // A correction names the transmission it corrects and reads its payer
    // from that transmission's file.
    std::string receipt;
    efile::TCorrectedSubmissionInfoGrp submission;
    if (corrected) {
        TfmReceiptID& receipts = FormDialog<TfmReceiptID>(services.Dialogs, TfmReceiptID::kObjectName, "receipt ID dialog");
        receipts.SetFormType("1094/1095" + std::string(steps.correctionLetter));
        if (receipts.exec() != QDialog::Accepted) return;
        receipt = receipts.ReceiptId();
        if (receipt.empty()) return;
        receipt += "|1";
        submission = receipts.ReadCorrectedSubmissionInfo();
    }

    // 6. The output options, placed at the window's top, centred on it.
    //    The form window sits inside the main window: its place on the
    //    screen is its own rectangle mapped out, not its geometry in its
    //    parent.
    TfmXMLOptionsDlg& options = FormDialog<TfmXMLOptionsDlg>(services.Dialogs, TfmXMLOptionsDlg::kObjectName, "XML output options dialog");
    options.SetupForForm(steps.formCode, count, steps.jurat);
    options.adjustSize();
    const QRect frame(window.mapToGlobal(QPoint(0, 0)), window.size());
    options.move(frame.left() + (frame.width() - options.width()) / 2, frame.top());
    if (options.exec() != QDialog::Accepted) return;

    // 7-11. The document, on a cursor of the run's own.
    ClientRowAirClient airClient(client);
    const efile::AirWriterServices writerServices{dialogs, airClient, services.Desktop.clock};
    std::unique_ptr<zod::TZODTable> returns = OpenJobCursor(window.ReturnTable());
    std::optional<int64_t> failedAt;
    std::unique_ptr<efile::TAirFormWriter> writer;
    main.StopMessageTimer();
    struct RestartTimer {
        FormHost& main;
        ~RestartTimer() { main.StartMessageTimer(); }
    } restart{main};
    try {
        const WaitCursor wait;
        writer = steps.write(AirWriteRequest{
            .form = window.Description(),
            .returns = *returns,
            .client = client,
            .services = writerServices,
            .folder = options.Destination(),
            .mode = mode,
            .sign = options.Signed(),
            .today = AirToday(services.Desktop.clock),
            .writing = [&failedAt](const platform::TDataSet& row) {
                failedAt = row.FieldByName("Counter").AsLargeInt();
            },
            .receipt = receipt,
            .correctedSubmission = corrected ? &submission : nullptr,
            .window = &window,
        });
    } catch (const platform::EAbort&) {
        writer.reset();
    }
    if (!writer) {
        // 14. The window shows the return that failed.
        if (failedAt) window.ReturnTable().Locate("Counter", platform::Variant::FromInt64(*failedAt), {});
        datamodel::ShowMessageBox(dialogs, kAirFailedText, kAirFailedCaption, kAirOk, 0, kAirInformation);
        throw platform::EAbort();
    }
    // 13. Saved (a file above the IRS limit is refused there), then on the
    // clipboard.
    writer->SaveDocument();
    const std::string file = writer->FileName();
    writer.reset();
    main.CopyToClipboard(file);

    // 15-17. Logged, and the closing box.
    std::error_code error;
    const auto size = static_cast<int32_t>(std::filesystem::file_size(file, error));
    module.AddTransmission(ReturnText(client, "Id"), platform::TrimStr(ReturnText(client, "TaxYear")), steps.formCode,
                           file, mode, "FILER = " + ReturnText(client, "Name1"),
                           corrected ? 0 : window.CountReportableReturns(), 1,
                           error ? 0 : size, services.Desktop.clock);
    datamodel::ShowMessageBox(dialogs, std::filesystem::path(file).filename().string() + "\r\n\r\n" +
                                           std::string(kAirReadyText),
                              kAirReadyCaption, kAirOk, 0, kAirInformation);
}

} // namespace formkit
