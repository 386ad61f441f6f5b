// The Electronic Reporting command of a form window (see efile_run.h).
#include "formkit/efile_run.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "efile/efw2_w2_inputs.h"
#include "efile/efw2_writer.h"
#include "efile/fire_writer.h"
#include "engine/access/table.h"
#include "formkit/efile_kind.h"
#include "formkit/efw2_run_services.h"
#include "formkit/efw2_run_values.h"
#include "formkit/existing_filers_window.h"
#include "formkit/form_description.h"
#include "formkit/form_host.h"
#include "formkit/form_record_tokens.h"
#include "formkit/fire_file_step.h"
#include "formkit/job_cursor.h"
#include "formkit/select_drive_dialog.h"
#include "formkit/select_drive_w2_dialog.h"
#include "formkit/ssa_efile_options_dialog.h"
#include "formkit/tax_child.h"
#include "formkit/tax_child_entry.h"
#include "formkit/wait_cursor.h"
#include "formkit/west_virginia_window.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/widgets/long_operation.h"
#include "platform/widgets/qt_text.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace formkit {
namespace {

constexpr std::string_view kEfileRunNotFiled = "%s is not filed electronically by this program";
constexpr std::string_view kEfileRunSsaNotYet =
    "Electronic Reporting of Form %s to the Social Security Administration is not available for this form yet";
constexpr std::string_view kEfileRunAirNotYet =
    "Electronic Reporting of Form %s to the IRS ACA system is not available for this form yet";
constexpr std::string_view kEfileRunRequestDenied = "Request denied!\r\nForm %s was not supported in %s";
constexpr std::string_view kEfileRunNoTin =
    "A Taxpayed ID is required for\r\n\r\n%s\r\n\r\nSee Edit Filer \"%s\" on the 'File' menu";
constexpr std::string_view kEfileRunTrayTitle = "Electronic Reporting: %s";
constexpr std::string_view kEfileRunAppending = "Appending %s";
constexpr std::string_view kEfileRunWritten = "%s successfully written";
constexpr std::string_view kEfileRunFailedTray = "An unexpected error occurred.";
constexpr std::string_view kEfileRunFailedBox =
    "An unexpected error occurred while appending your transmittal.\r\rContact technical support at ";
constexpr std::string_view kEfileRunPaDone =
    "%s was successfully written to transmittal\r\r%s\r\rUpload this transmittal to Pennsylvania MyPath.\r\r"
    "See \"PA Annual Reconciliation REV-1667\" on the \"Module\" menu.";
constexpr std::string_view kEfileRunStateDone =
    "%s was successfully written to transmittal\r\r%s\r\rUpload this transmittal to the filer's state (\"%s\"), "
    "not the Internal Revenue Service.\r\rRefer to your state's Dept. of Revenue for delivery instructions.";
constexpr std::string_view kEfileRunFederalDone =
    "%s was successfully appended to transmittal\r\r%s\r\rYou can continue appending information returns to "
    "this transmittal.\rUpload your completed transmittal to the IRS FIRE System.";

int32_t EfileRunYearNumber(std::string_view text) {
    const std::string_view trimmed = platform::TrimView(text);
    int32_t year = 0;
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), year);
    return year;
}

// What the writer of the window's run is given of the program: the error
// box, the main window, the existing-filers window and the West Virginia
// reconciliation (the run looks up the FIPS codes itself).
efile::MagServices EfileRunServices(const TaxChildServices& services) {
    efile::MagServices mag{services.Desktop.dialogs, services.MainWindow};
    mag.MakeExistingFilersDialog = [&services]() -> std::unique_ptr<efile::ExistingFilersDialog> {
        return std::make_unique<TfrmAppend>(services.Desktop, services.Program, services.MainWindow,
                                            services.MainWindow.DialogParent());
    };
    // The program's West Virginia reconciliation window, which a West
    // Virginia file asks at the end of each payer.
    mag.WestVirginia = [&services]() -> efile::WestVirginiaReconciliation* {
        return OptionalDialog(services.Dialogs.WestVirginia);
    };
    return mag;
}

// The options the user chose in the e-file options dialog.
FireFileChoices EfileRunChoices(const TfmSelectDrive& options) {
    return FireFileChoices{
        .ReportingYear = options.ReportingYear(),
        .PriorYear = options.IsPriorYear(),
        .TestFile = options.IsTestFile(),
        .EfileState = options.EfileState(),
        .Folder = options.GetDestinationFolder(),
        .FileType = options.IsCorrectedGFile() ? 1 : options.IsCorrectedCFile() ? 2 : 0,
        .IsExcluded = [exclusions = options.Exclusions()](std::string_view state, bool foreign) {
            return exclusions.IsExcluded(state, foreign);
        },
    };
}

} // namespace

namespace {

// 1-4 of every run: the refusals (a form not filed yet in the client's tax
// year, a client without a TIN, nothing to report or the missing-TIN
// question answered No); false when the run ends here without a word.
bool EfileRunMayStart(TTaxChild& window, const std::string& taxYear) {
    const FormDescription& form = window.Description();
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    const zod::TZODTable& client = services.DataModule.Client();
    if (const int32_t firstYear = form.filing.firstEfileYear; firstYear != 0) {
        window.SetFormNotSupported(EfileRunYearNumber(taxYear) < firstYear);
        if (window.Fields().FormNotSupported)
            datamodel::ErrorAbortFmt(dialogs, kEfileRunRequestDenied, window.FormName(), taxYear);
    }
    if (ReturnText(client, "TIN").empty())
        datamodel::ErrorAbortFmt(dialogs, kEfileRunNoTin, ReturnText(client, "Name1"),
                                 services.Program.ActiveClientID);
    const bool correctionClient = ReturnFlag(client, "CorrectedReturns");
    return window.CheckReturnsToReport(true, correctionClient ? 1 : 0);
}

// The FIRE run of the window (see efile_run.h).
void FireReportingRun(TTaxChild& window) {
    const FormDescription& form = window.Description();
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    FormHost& main = services.MainWindow;
    datamodel::TQLDM& module = services.DataModule;
    datamodel::ProgramValues& program = services.Program;
    zod::TZODTable& client = module.Client();
    const std::string& formName = window.FormName();
    if (form.fireAmounts.empty()) datamodel::ErrorAbortFmt(dialogs, kEfileRunNotFiled, formName);

    // 1-4.
    const std::string taxYear = ReturnText(client, "TaxYear");
    if (!EfileRunMayStart(window, taxYear)) return;
    // 5. The options.
    if (window.ShowEfileOptions(taxYear) != datamodel::mrOk) {
        FocusEntryControl(window, "TIN");
        return;
    }
    const TfmSelectDrive* options = &RequiredDialog(services.Dialogs.SelectDrive, "e-file options dialog");
    const std::string efileState = options->EfileState();

    // 7. The form's writer and its file.
    // The run walks a cursor of its own: the window stays on its return,
    // with an edit it held posted as a move would post it.
    std::unique_ptr<zod::TZODTable> returns = OpenJobCursor(window.ReturnTable());
    // The run's progress window, made when the run starts, holds the rest of
    // the program's input until the run ends; its Cancel stops the walk at
    // the next return.
    std::optional<platform::ui::LongOperation> progress;
    int64_t done = 0;
    int64_t total = 0;
    std::optional<FireFileRun> run;
    try {
        run.emplace(FireFileInputs{
            .Form = form,
            .FormName = formName,
            .Returns = *returns,
            .Module = module,
            .ClientId = program.ActiveClientID,
            .Choices = EfileRunChoices(*options),
            .Services = EfileRunServices(services),
            .Dialogs = dialogs,
            .ReturnWalked =
                [&progress, &done, &total] {
                    if (progress && !progress->Step(++done, total)) throw platform::EAbort();
                },
        });
    } catch (const EFireFileNotFiled& refused) {
        datamodel::ErrorAbort(dialogs, refused.Message());
    }
    const bool pennsylvania = run->Pennsylvania();
    // 8. An existing federal file must be intact before anything is added.
    window.VerifyExistingTransmittal(run->FileName(), EfileKind::IrsFire);

    // 6, 9-15. The run proper; the final block below always follows.
    const std::string caption = platform::ui::FromQString(window.windowTitle());
    const std::string trayTitle = platform::Format(kEfileRunTrayTitle, formName);
    main.StopMessageTimer();
    bool started = false;
    bool completed = false;
    std::optional<WaitCursor> hourglass;
    bool cancelled = false;
    std::string fileName;
    std::exception_ptr failure;
    try {
        run->Open();
        const std::string appending = platform::Format(kEfileRunAppending, run->FileName());
        progress.emplace(main.DialogParent(), services.Desktop.clock, trayTitle, appending);
        main.ShowTrayMessage(trayTitle, appending);
        started = true;
        hourglass.emplace();
        total = window.RecordCount();
        if (!progress->Step(done, total)) throw platform::EAbort();
        run->Write();
        fileName = run->FileName();
        completed = true;
    } catch (const platform::EAbort&) {
        // Cancel: the earlier file stays as it was and the run says no more.
        cancelled = progress && progress->Cancelled();
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }

    // The final block. 1. The writer lets its file go: a run that did not
    // complete leaves the earlier file as it was.
    run.reset();
    progress.reset();
    // 2. The window as it was.
    returns.reset();
    main.StartMessageTimer();
    hourglass.reset();
    main.HideMeter();
    // 3-4. What became of the run.
    try {
        if (started && completed) {
            main.ShowTrayMessage(trayTitle, platform::Format(kEfileRunWritten, fileName));
            if (pennsylvania) {
                datamodel::ShowInformation(dialogs, main, platform::Format(kEfileRunPaDone, caption, fileName));
            } else if (!efileState.empty()) {
                datamodel::ShowInformation(dialogs, main,
                                           platform::Format(kEfileRunStateDone, caption, fileName, efileState));
            } else {
                datamodel::ShowInformation(dialogs, main, platform::Format(kEfileRunFederalDone, caption, fileName));
            }
            if (!efileState.empty()) main.SetExplorerFolder(std::filesystem::path(fileName).parent_path().string());
        } else if (started && efileState.empty() && !cancelled) {
            main.ShowTrayMessage(trayTitle, kEfileRunFailedTray);
            datamodel::ShowErrorMessage(dialogs, std::string(kEfileRunFailedBox) + std::string(kEfileSupportTelephone));
        }
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    // 5.
    main.ShowTrayMessage("", "");
    FocusEntryControl(window, "TIN");
    if (failure) std::rethrow_exception(failure);
}

// The SSA wage file runs (EFW2, EFW2C): the refusals, the SSA options
// dialog, then, for EFW2, the writer made with the program's services and
// its submitter (RA) and employer (RE) inputs filled from the transmitter
// and client rows. The W-2 returns' values are read by the W-2 form's own
// window: a form without that reader ends here with a message, before any
// file is touched.
void SsaReportingRun(TTaxChild& window, EfileKind kind) {
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    datamodel::TQLDM& module = services.DataModule;
    const std::string taxYear = ReturnText(module.Client(), "TaxYear");
    if (!EfileRunMayStart(window, taxYear)) return;
    if (window.ShowEfileOptions(taxYear) != datamodel::mrOk) {
        FocusEntryControl(window, "TIN");
        return;
    }
    if (kind == EfileKind::SsaEfw2) {
        const SsaEfileOptionsDialog* options =
            &RequiredDialog(services.Dialogs.SelectDriveW2, "SSA e-file options dialog");
        zod::TZODTable& transmitter = module.Transmitter();
        if (!transmitter.Active()) transmitter.Open();
        efile::TMagW2 writer(MakeEfw2RunServices(services));
        efile::FillEfw2W2Inputs(writer, Efw2TransmitterOf(transmitter), Efw2ClientOf(module.Client()),
                                efile::Efw2RunChoices{.Resubmission = options->IsResubmission(),
                                                      .ResubmissionWFID = options->GetResubmissionWFID()},
                                nullptr);
    }
    datamodel::ErrorAbortFmt(dialogs, kEfileRunSsaNotYet, window.FormName());
}

} // namespace

void ElectronicReportingCommand(TTaxChild& window) {
    const EfileKind kind = window.Description().filing.efileKind;
    switch (kind) {
    case EfileKind::IrsFire: FireReportingRun(window); return;
    case EfileKind::SsaEfw2:
    case EfileKind::SsaEfw2c: SsaReportingRun(window, kind); return;
    case EfileKind::IrsAir: break;
    }
    datamodel::ErrorAbortFmt(window.Services().Desktop.dialogs, kEfileRunAirNotYet, window.FormName());
}

} // namespace formkit
