// The Electronic Reporting command of a form window (see efile_run.h).
#include "formkit/efile/efile_run.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "efile/fire_writer.h"
#include "efile/west_virginia_reconciliation.h"
#include "engine/access/table.h"
#include "formkit/efile/air_filing.h"
#include "formkit/description/efile_kind.h"
#include "formkit/efile/efile_run_texts.h"
#include "formkit/efile/efw2_file_run.h"
#include "formkit/efile/efw2c_file_run.h"
#include "formkit/efile/efw2_run_services.h"
#include "formkit/efile/existing_filers_window.h"
#include "formkit/description/form_description.h"
#include "formkit/window/form_host.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/efile/fire_file_step.h"
#include "formkit/window/job_cursor.h"
#include "formkit/efile/select_drive_dialog.h"
#include "formkit/efile/ssa_efile_options_dialog.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_entry.h"
#include "formkit/window/wait_cursor.h"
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
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace formkit {
namespace {

constexpr std::string_view kEfileRunNotFiled = "%s is not filed electronically by this program";
constexpr std::string_view kEfileRunAirNotYet =
    "Electronic Reporting of Form %s to the IRS ACA system is not available for this form yet";
constexpr std::string_view kEfileRunRequestDenied = "Request denied!\r\nForm %s was not supported in %s";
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

constexpr std::string_view kEfileRunWriting = "Writing %s";
constexpr std::string_view kEfileRunW2Done =
    "%s was successfully appended to transmittal\r\r%s\r\rYou can continue appending W2s to this transmittal.\r"
    "Upload your completed transmittal to SSA BSO.\r\rTo verify your transmittal, see \"SSA AccuWage Online\" on the "
    "Module menu.";
constexpr std::string_view kEfileRunW2cDone =
    "%s was successfully appended to transmittal\r\r%s\r\rYou can continue appending W2Cs to this transmittal.\r"
    "Upload your completed transmittal to SSA BSO.\r\rTo verify your transmittal, see \"SSA AccuWage Online\" on the "
    "Module menu.";
constexpr std::string_view kEfileRunSsaStateDone =
    "%s was successfully written to transmittal\r\r%s\r\rUpload this transmittal to the filer's state (\"%s\"), "
    "not the Social Security Administration.\r\rRefer to your state's Dept. of Revenue for delivery instructions.";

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
// year, a client without a TIN, nothing to report or, in a run that
// `asksMissingTins` (the FIRE runs), the missing-TIN question answered No);
// false when the run ends here without a word.
bool EfileRunMayStart(TTaxChild& window, const std::string& taxYear, bool asksMissingTins) {
    const FormDescription& form = window.Description();
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    const zod::TZODTable& client = services.DataModule.Client();
    if (const int32_t firstYear = form.efile.filing.firstEfileYear; firstYear != 0) {
        window.SetFormNotSupported(EfileRunYearNumber(taxYear) < firstYear);
        if (window.Fields().FormNotSupported)
            datamodel::ErrorAbortFmt(dialogs, kEfileRunRequestDenied, window.FormName(), taxYear);
    }
    if (ReturnText(client, "TIN").empty())
        datamodel::ErrorAbortFmt(dialogs, kEfileRunNoTin, ReturnText(client, "Name1"),
                                 services.Program.ActiveClientID);
    if (!asksMissingTins) return window.CheckReturnsToReport(false, 0);
    const bool correctionClient = ReturnFlag(client, "CorrectedReturns");
    return window.CheckReturnsToReport(true, correctionClient ? 1 : 0);
}

// The closing texts of a kind of run.
struct EfileRunTexts {
    // The federal file's closing box: the caption and the file name.
    std::string_view FederalDone;
    // A state file's closing box: the caption, the file name and the state.
    std::string_view StateDone;
    // The tray text while a state-only file is written ("Appending %s"
    // for the federal file).
    std::string_view Writing;
};
constexpr EfileRunTexts kFireRunTexts{kEfileRunFederalDone, kEfileRunStateDone, kEfileRunAppending};
constexpr EfileRunTexts kW2RunTexts{kEfileRunW2Done, kEfileRunSsaStateDone, kEfileRunWriting};
constexpr EfileRunTexts kW2cRunTexts{kEfileRunW2cDone, kEfileRunSsaStateDone, kEfileRunWriting};

// What the run's end depends on.
struct EfileRunEnd {
    const EfileRunTexts& Texts;
    std::string EfileState;
    bool Pennsylvania = false;
    // The box the focus returns to.
    std::string_view FocusField = "TIN";
};

// The run's progress window, made when the run starts, holds the rest of
// the program's input until the run ends; its Cancel stops the walk at the
// next return.
struct EfileRunProgress {
    std::optional<platform::ui::LongOperation> window;
    int64_t done = 0;
    int64_t total = 0;
    // One return walked; Cancel ends the walk here.
    void Walked() {
        if (window && !window->Step(++done, total)) throw platform::EAbort();
    }
};

// The steps of one run's writer: open its file, write it, the file
// written, and let the writer go (a run that did not complete leaves the
// earlier file as it was).
struct EfileRunSteps {
    std::function<void()> Open;
    std::function<void()> Write;
    std::function<std::string()> FileName;
    std::function<void()> Release;
};

// The steps of a run object (FireFileRun, Efw2FileRun, Efw2cFileRun)
// held in `run`.
template <class Run>
EfileRunSteps StepsOf(std::optional<Run>& run) {
    return EfileRunSteps{.Open = [&run] { run->Open(); },
                         .Write = [&run] { run->Write(); },
                         .FileName = [&run] { return std::string(run->FileName()); },
                         .Release = [&run] { run.reset(); }};
}

// 6, 9-15 of every run: the file opened and written under the progress
// window with the tray messages, then the final block: the writer let go,
// the window as it was, and the closing box of what became of the run.
void RunEfileSteps(TTaxChild& window, std::unique_ptr<zod::TZODTable> returns, EfileRunProgress& progress,
                   const EfileRunEnd& end, const EfileRunSteps& steps) {
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    FormHost& main = services.MainWindow;
    const std::string& formName = window.FormName();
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
        steps.Open();
        const std::string appending = platform::Format(
            end.EfileState.empty() ? kEfileRunAppending : end.Texts.Writing, steps.FileName());
        progress.window.emplace(main.DialogParent(), services.Desktop.clock, dialogs, trayTitle, appending);
        main.ShowTrayMessage(trayTitle, appending);
        started = true;
        hourglass.emplace();
        progress.total = window.RecordCount();
        if (!progress.window->Step(progress.done, progress.total)) throw platform::EAbort();
        steps.Write();
        fileName = steps.FileName();
        completed = true;
    } catch (const platform::EAbort&) {
        // Cancel: the earlier file stays as it was and the run says no more.
        cancelled = progress.window && progress.window->Cancelled();
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }

    // The final block. 1. The writer lets its file go: a run that did not
    // complete leaves the earlier file as it was.
    steps.Release();
    progress.window.reset();
    // 2. The window as it was.
    returns.reset();
    main.StartMessageTimer();
    hourglass.reset();
    main.HideMeter();
    // 3-4. What became of the run.
    try {
        if (started && completed) {
            main.ShowTrayMessage(trayTitle, platform::Format(kEfileRunWritten, fileName));
            if (end.Pennsylvania) {
                datamodel::ShowInformation(dialogs, main, platform::Format(kEfileRunPaDone, caption, fileName));
            } else if (!end.EfileState.empty()) {
                datamodel::ShowInformation(dialogs, main,
                                           platform::Format(end.Texts.StateDone, caption, fileName, end.EfileState));
            } else {
                datamodel::ShowInformation(dialogs, main, platform::Format(end.Texts.FederalDone, caption, fileName));
            }
            if (!end.EfileState.empty())
                main.SetExplorerFolder(std::filesystem::path(fileName).parent_path().string());
        } else if (started && end.EfileState.empty() && !cancelled) {
            main.ShowTrayMessage(trayTitle, kEfileRunFailedTray);
            datamodel::ShowErrorMessage(dialogs, std::string(kEfileRunFailedBox) + std::string(kEfileSupportTelephone));
        }
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    // 5.
    main.ShowTrayMessage("", "");
    FocusEntryControl(window, end.FocusField);
    if (failure) std::rethrow_exception(failure);
}

// The FIRE run of the window (see efile_run.h).
void FireReportingRun(TTaxChild& window) {
    const FormDescription& form = window.Description();
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    datamodel::TQLDM& module = services.DataModule;
    datamodel::ProgramValues& program = services.Program;
    zod::TZODTable& client = module.Client();
    const std::string& formName = window.FormName();
    if (form.efile.fireAmounts.empty()) datamodel::ErrorAbortFmt(dialogs, kEfileRunNotFiled, formName);

    // 1-4.
    const std::string taxYear = ReturnText(client, "TaxYear");
    if (!EfileRunMayStart(window, taxYear, true)) return;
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
    EfileRunProgress progress;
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
            .ReturnWalked = [&progress] { progress.Walked(); },
        });
    } catch (const EFireFileNotFiled& refused) {
        datamodel::ErrorAbort(dialogs, refused.Message());
    }
    const bool pennsylvania = run->Pennsylvania();
    // 8. An existing federal file must be intact before anything is added.
    window.VerifyExistingTransmittal(run->FileName(), EfileKind::IrsFire);

    // 6, 9-15. The run proper and its final block.
    RunEfileSteps(window, std::move(returns), progress,
                  EfileRunEnd{.Texts = kFireRunTexts,
                              .EfileState = efileState,
                              .Pennsylvania = pennsylvania,
                              .FocusField = "TIN"},
                  StepsOf(run));
}

// What the SSA options dialog `options` (of the wage or of the corrections
// file, which outlives the run) chose, for a file of `efileState` (empty:
// the federal file).
Efw2FileChoices SsaChoicesOf(const SsaEfileOptionsDialog& options, std::string efileState) {
    return Efw2FileChoices{
        .EfileState = std::move(efileState),
        .Folder = options.GetDestinationFolder(),
        .Resubmission = options.IsResubmission(),
        .ResubmissionWFID = options.GetResubmissionWFID(),
        .IsExcluded = [&options](std::string_view state1, std::string_view state2,
                                 bool foreign) { return options.IsExcluded(state1, state2, foreign); },
        .IsStateExcluded = [&options](std::string_view state) { return options.IsStateExcluded(state); },
    };
}

// The SSA wage file run (EFW2) of the W-2 window: the refusals, the SSA
// options dialog, the check of an existing federal file, then the client's
// reported W-2s written (efw2_file_run.h) into "W2REPORT.TXT" or the state
// file of the one state left in, and the closing box.
void Efw2ReportingRun(TTaxChild& window) {
    const TaxChildServices& services = window.Services();
    datamodel::TQLDM& module = services.DataModule;
    const std::string taxYear = ReturnText(module.Client(), "TaxYear");
    // 1-2. The W-2 run asks nothing about missing SSNs.
    if (!EfileRunMayStart(window, taxYear, false)) return;
    if (window.ShowEfileOptions(taxYear) != datamodel::mrOk) {
        FocusEntryControl(window, "TIN");
        return;
    }
    const SsaEfileOptionsDialog& options =
        RequiredDialog(services.Dialogs.Efw2Options, "SSA e-file options dialog");
    const std::string efileState = platform::TrimStr(options.EfileState());

    // The run walks a cursor of its own; the window stays on its return.
    std::unique_ptr<zod::TZODTable> returns = OpenJobCursor(window.ReturnTable());
    EfileRunProgress progress;
    std::optional<Efw2FileRun> run;
    run.emplace(Efw2FileInputs{
        .Returns = *returns,
        .Module = module,
        .ClientId = services.Program.ActiveClientID,
        .Choices = SsaChoicesOf(options, efileState),
        .Services = MakeEfw2RunServices(services),
        .ReturnWalked = [&progress] { progress.Walked(); },
    });
    // An existing federal file must be intact before anything is added.
    window.SetEfileStateCode(efileState);
    window.VerifyExistingTransmittal(run->FileName(), EfileKind::SsaEfw2);

    RunEfileSteps(window, std::move(returns), progress,
                  EfileRunEnd{.Texts = kW2RunTexts,
                              .EfileState = efileState,
                              .Pennsylvania = efileState == "PA",
                              .FocusField = "TIN"},
                  StepsOf(run));
}

// The corrections file run (EFW2C) of the W-2c window: the refusals, the
// SSA options dialog, the check of an existing file, then the client's
// reported W-2cs appended (efw2c_file_run.h) to the folder's corrections
// file, and the closing box; the focus goes back to the first name.
void Efw2cReportingRun(TTaxChild& window) {
    const TaxChildServices& services = window.Services();
    datamodel::TQLDM& module = services.DataModule;
    constexpr std::string_view kFocus = "FirstName";
    const std::string taxYear = ReturnText(module.Client(), "TaxYear");
    if (!EfileRunMayStart(window, taxYear, false)) return;
    if (window.ShowEfileOptions(taxYear) != datamodel::mrOk) {
        FocusEntryControl(window, kFocus);
        return;
    }
    const SsaEfileOptionsDialog& options =
        RequiredDialog(services.Dialogs.Efw2cOptions, "SSA e-file options dialog");

    std::unique_ptr<zod::TZODTable> returns = OpenJobCursor(window.ReturnTable());
    EfileRunProgress progress;
    std::optional<Efw2cFileRun> run;
    run.emplace(Efw2cFileInputs{
        .Returns = *returns,
        .Module = module,
        .ClientId = services.Program.ActiveClientID,
        .Choices = SsaChoicesOf(options, {}),
        .Services = EfileRunServices(services),
        .ReturnWalked = [&progress] { progress.Walked(); },
    });
    window.VerifyExistingTransmittal(run->FileName(), EfileKind::SsaEfw2c);

    RunEfileSteps(window, std::move(returns), progress,
                  EfileRunEnd{.Texts = kW2cRunTexts, .EfileState = {}, .Pennsylvania = false, .FocusField = kFocus},
                  StepsOf(run));
}

} // namespace

void ElectronicReportingCommand(TTaxChild& window) {
    const EfileKind kind = window.Description().efile.filing.efileKind;
    switch (kind) {
    case EfileKind::IrsFire: FireReportingRun(window); return;
    case EfileKind::SsaEfw2: Efw2ReportingRun(window); return;
    case EfileKind::SsaEfw2c: Efw2cReportingRun(window); return;
    case EfileKind::IrsAir:
        if (const AirFilingSteps* steps = window.Description().efile.airFiling; steps != nullptr && steps->run) {
            steps->run(window, *steps);
            return;
        }
        break;
    }
    datamodel::ErrorAbortFmt(window.Services().Desktop.dialogs, kEfileRunAirNotYet, window.FormName());
}

} // namespace formkit
