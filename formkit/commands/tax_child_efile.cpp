// TTaxChild's support of the e-file runs (see tax_child.h): the counts of
// the returns a run reports (a first run's counted in one walk under the
// long-operation window, with Cancel), the caution about missing TINs, the
// options dialog set up with those counts, the counts of the 1095 and 1094
// runs, and the check of an output file that already lies in the
// destination folder before a run appends to it
// (existing_transmittal_file.h), read block by block under a progress
// window with Cancel. None of them changes a return.
#include "formkit/window/tax_child.h"
#include "formkit/efile/efile_run_texts.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/efile/existing_transmittal_check.h"
#include "formkit/efile/existing_transmittal_file.h"
#include "formkit/window/form_host.h"
#include "formkit/efile/select_drive_dialog.h"
#include "formkit/efile/ssa_efile_options_dialog.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/clock/clock.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/long_operation.h"
#include "platform/widgets/qt_text.h"

#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace formkit {
namespace {

// The counting conditions, over the form's columns by role: returns to
// e-file (Efile set, not VOID), and among them the originals and the
// corrected ones. A form without a VOID column counts every return with
// Efile set; one without both correction columns has no corrected returns.
std::string EfileReportable(const RoleColumns& roles) {
    std::string condition = "(Mag=True)";
    if (!roles.voided.empty()) condition += " AND (" + std::string(roles.voided) + "=False)";
    return condition;
}
std::string EfileCorrected(const RoleColumns& roles) {
    return EfileReportable(roles) + " AND (" + std::string(roles.correctedG) + "=TRUE or " +
           std::string(roles.correctedC) + "=TRUE)";
}
// The first run's two figures: among the returns to e-file, the originals
// and those without a TIN.
struct EfileFirstRunCounts {
    int32_t originals = 0;
    int32_t missingTins = 0;
};

// Whether `field` (may be nullptr: no such column) holds `value`; a null
// reads as false (and a null text as empty), as the engine compares them.
bool EfileFlagIs(const platform::TField* field, bool value) {
    return field != nullptr && field->AsBoolean() == value;
}

// Counts the first run's figures in one walk of a read-only cursor of the
// whole table (the window's filter aside, as the counting queries read it)
// under the long-operation window, with the same conditions as
// EfileReportable and EfileCorrected; nothing when the user cancelled.
std::optional<EfileFirstRunCounts> CountFirstRunReturns(zod::TZODTable& windowTable, const RoleColumns& roles,
                                                       QWidget* parent, platform::Clock& clock,
                                                       platform::ui::Dialogs& dialogs, std::string_view caption) {
    zod::TZODTable rows;
    rows.SetSessionName(windowTable.GetSessionName());
    rows.SetDatabaseName(windowTable.GetDatabaseName());
    rows.SetTableName(windowTable.GetTableName());
    rows.SetReadOnly(true);
    rows.Open();
    const platform::TField* mag = rows.FindField("Mag");
    const platform::TField* voided = roles.voided.empty() ? nullptr : rows.FindField(roles.voided);
    const bool corrections = HasCorrections(roles);
    const platform::TField* correctedG = corrections ? rows.FindField(roles.correctedG) : nullptr;
    const platform::TField* correctedC = corrections ? rows.FindField(roles.correctedC) : nullptr;
    const platform::TField* tin = rows.FindField("TIN");

    platform::ui::LongOperation progress(parent, clock, dialogs, caption, "Counting the returns to report...");
    const int64_t total = rows.RecordCount();
    int64_t done = 0;
    EfileFirstRunCounts counts;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (!progress.Step(done++, total)) return std::nullopt;
        if (!EfileFlagIs(mag, true) || (voided != nullptr && !EfileFlagIs(voided, false))) continue;
        if (!corrections || (EfileFlagIs(correctedG, false) && EfileFlagIs(correctedC, false))) ++counts.originals;
        const std::string text = tin != nullptr ? tin->AsString() : std::string();
        if (platform::TrimStr(text).empty() || text == "000000000") ++counts.missingTins;
    }
    return counts;
}

constexpr std::string_view kEfileIsCorrectionClient =
    "Furthermore, client \"%s\" is a \"Correction Client\", so\r\n"
    "each return must be marked as either CORR(G) or CORR(C).";
constexpr std::string_view kEfileNotCorrectionClient =
    "Furthermore, client \"%s\" is NOT a \"Correction Client\", so\r\n"
    "each return marked as either CORR(G) or CORR(C) is not reported.";
constexpr std::string_view kEfileMissingPercent = "Percentage of TINS missing = %3.2f";

// From this many records on, a count announces itself as a tray balloon.
constexpr int32_t kEfileCountBalloonRecords = 5000;
constexpr int32_t kEfileReportableBalloonRecords = 1000;

// Runs `sql` on the data module's work query (closed and emptied first)
// and reads the integer columns `columns` of its one row (0 for a null
// sum); the query is closed again afterwards.
std::vector<int32_t> EfileCount(datamodel::TQLDM& module, std::string_view sql,
                                std::initializer_list<std::string_view> columns) {
    zod::TZODQuery& query = module.ZODWorkQuery();
    query.Close();
    query.ClearSQL();
    query.SetSQL(sql);
    query.Open();
    std::vector<int32_t> values;
    for (const std::string_view column : columns) {
        const platform::TField& field = query.FieldByName(column);
        values.push_back(field.IsNull() ? 0 : field.AsInteger());
    }
    query.Close();
    return values;
}

} // namespace

bool TTaxChild::CheckReturnsToReport(bool notCorrectionClient, int mode) {
    FormHost& main = services_.MainWindow;
    datamodel::TQLDM& module = services_.DataModule;
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    const std::string caption = platform::ui::FromQString(windowTitle());
    const std::string& table = returns_->GetTableName();

    auto cursor = std::make_optional<WaitCursor>();
    auto finish = [&] {
        main.ShowTrayMessage("", "");
        cursor.reset();
        module.ZODWorkQuery().Close();
    };
    try {
        // 1.
        if (RecordCount() > kEfileCountBalloonRecords) main.ShowTrayMessage("Preparing " + caption, "Please wait...");
        // 2-4. A first run of a client that is not a correction client
        //      counts its returns without a TIN in the same pass.
        int32_t missing = 0;
        if (mode == 0 && notCorrectionClient) {
            fields_.SqlText.clear();
            const std::optional<EfileFirstRunCounts> counts =
                CountFirstRunReturns(*returns_, form_.roles, main.DialogParent(), services_.Desktop.clock,
                                     services_.Desktop.dialogs, caption);
            if (!counts) {
                finish();
                return false;
            }
            fields_.OriginalCount = counts->originals;
            fields_.CorrectedGCount = 0;
            fields_.CorrectedCCount = 0;
            missing = counts->missingTins;
        } else if (mode == 0) {
            fields_.SqlText = "SELECT COUNT(*) AS R FROM " + table + " WHERE " + EfileReportable(form_.roles);
            const int32_t count = EfileCount(module, fields_.SqlText, {"R"})[0];
            fields_.OriginalCount = count;
            fields_.CorrectedGCount = 0;
            fields_.CorrectedCCount = 0;
        } else if (!HasCorrections(form_.roles)) {
            // Without correction columns no return goes into a correction file.
            fields_.SqlText.clear();
            fields_.OriginalCount = 0;
            fields_.CorrectedGCount = 0;
            fields_.CorrectedCCount = 0;
        } else {
            fields_.SqlText = "SELECT COUNT(*) AS R, SUM(CAST(" + platform::AnsiUpperCase(form_.roles.correctedC) +
                              " AS WORD)) AS C, SUM(CAST(" + platform::AnsiUpperCase(form_.roles.correctedG) +
                              " AS WORD)) AS G FROM " + table + " WHERE " + EfileCorrected(form_.roles);
            const std::vector<int32_t> counts = EfileCount(module, fields_.SqlText, {"R", "G", "C"});
            fields_.CorrectedGCount = counts[1];
            fields_.CorrectedCCount = counts[2];
            fields_.OriginalCount = counts[0] - counts[1] - counts[2];
        }
        const int32_t reported = mode == 0 ? fields_.OriginalCount
                                           : fields_.OriginalCount + fields_.CorrectedGCount + fields_.CorrectedCCount;

        // 5.
        if (reported == 0) {
            std::string text(kEfileNoReturns);
            if (mode == 1)
                text += "\r\n\r\n" + platform::Format(kEfileIsCorrectionClient, fields_.ClientId);
            else if (notCorrectionClient)
                text += "\r\n\r\n" + platform::Format(kEfileNotCorrectionClient, fields_.ClientId);
            datamodel::ErrorAbort(dialogs, text);
        }

        // 6.
        bool goOn = true;
        if (notCorrectionClient && mode == 0) {
            if (missing > 0) {
                main.ShowTrayMessage("", "");
                cursor.reset();
                const double percent = static_cast<double>(missing) / reported * 100.0;
                const std::string text =
                    "Total records to be reported = " + std::to_string(reported) + "\r\n" +
                    "Total records requiring TINS = " + std::to_string(missing) + "\r\n\r\n" +
                    platform::Format(kEfileMissingPercent, percent) + "%\r\n\r\n" +
                    "TIP: You can print a 'Missing TIN Register' from the 'File' menu.\r\n\r\n" +
                    "WARNING: Failure to file corrections for incorrect or missing TINS can\r\n" +
                    "result in severe penalties, unless you establish reasonable cause.\r\n\r\n" +
                    "Do you still want to report these records?";
                const std::string title = "CAUTION: Form \"" + caption + "\" is Missing TINs";
                // Yes/No, the first the default, the warning icon.
                goOn = datamodel::ShowMessageBox(dialogs, text, title, 4, 1, 3) == datamodel::mrYes;
            }
        }
        finish();
        return goOn;
    } catch (...) {
        finish();
        throw;
    }
}

int32_t TTaxChild::ShowEfileOptions(std::string_view taxYear) {
    // The SSA options dialogs: the returns pane instead of the counts.
    const EfileKind kind = form_.efile.filing.efileKind;
    if (kind == EfileKind::SsaEfw2 || kind == EfileKind::SsaEfw2c) {
        SsaEfileOptionsDialog* ssa = nullptr;
        if (kind == EfileKind::SsaEfw2)
            ssa = &RequiredDialog(services_.Dialogs.Efw2Options, "SSA e-file options dialog");
        else
            ssa = &RequiredDialog(services_.Dialogs.Efw2cOptions, "SSA e-file options dialog");
        ssa->SetTitle(TfmSelectDrive::TitleFor(platform::ui::FromQString(windowTitle())));
        ssa->SetFormName(formName_);
        ssa->SetReturnCount(fields_.OriginalCount);
        return ssa->exec() == QDialog::Accepted ? datamodel::mrOk : datamodel::mrCancel;
    }

    TfmSelectDrive* dialog = &RequiredDialog(services_.Dialogs.SelectDrive, "e-file options dialog");
    dialog->SetTitle(TfmSelectDrive::TitleFor(platform::ui::FromQString(windowTitle())));
    dialog->SetFormName(formName_);
    dialog->SetCombinedFederalState(form_.efile.filing.combinedFederalState);
    dialog->SetDefaultYear(taxYear);
    dialog->SetReturnCounts(fields_.OriginalCount, fields_.CorrectedGCount, fields_.CorrectedCCount);
    return dialog->exec() == QDialog::Accepted ? datamodel::mrOk : datamodel::mrCancel;
}

int32_t TTaxChild::CountReportableReturns() {
    FormHost& main = services_.MainWindow;
    datamodel::TQLDM& module = services_.DataModule;
    auto cursor = std::make_optional<WaitCursor>();
    main.StopMessageTimer();
    auto finish = [&] {
        main.StartMessageTimer();
        main.ShowTrayMessage("", "");
        cursor.reset();
    };
    try {
        if (RecordCount() > kEfileReportableBalloonRecords)
            main.ShowTrayMessage("Preparing " + platform::ui::FromQString(windowTitle()), "Please wait...");
        fields_.SqlText = "SELECT COUNT(*) AS R FROM " + returns_->GetTableName() + " WHERE " +
                          EfileReportable(form_.roles);
        const int32_t count = EfileCount(module, fields_.SqlText, {"R"})[0];
        finish();
        return count;
    } catch (...) {
        finish();
        throw;
    }
}

void TTaxChild::Count1094Returns(bool efile) {
    fields_.SqlText = "SELECT COUNT(*) AS R FROM \"" + returns_->GetTableName() + "\" T WHERE (T.VOID=FALSE) AND " +
                      (efile ? "(T.MAG=TRUE)" : "(T.SUMMARY=TRUE)");
    fields_.Count1094 = EfileCount(services_.DataModule, fields_.SqlText, {"R"})[0];
}

void TTaxChild::VerifyExistingTransmittal(std::string_view fileName, EfileKind kind) {
    const std::optional<TransmittalKind> which = TransmittalKindOf(kind);
    if (!which) throw std::invalid_argument("no appended file for this kind of e-file run");
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    // 1. A state-only file is not appended to the federal one.
    if (*which == TransmittalKind::Irs) {
        const TfmSelectDrive* options = OptionalDialog(services_.Dialogs.SelectDrive);
        if (options != nullptr && !options->EfileState().empty()) return;
    }
    if (*which == TransmittalKind::W2 && !fields_.EfileStateCode.empty()) return;

    // 2. The file read block by block under a progress window with
    //    Cancel; a file that cannot be read stops the run as a corrupt one
    //    does: the run must not append to what it could not check.
    const std::string path(fileName);
    std::error_code missing;
    if (!std::filesystem::exists(path, missing) && !missing) return;
    const WaitCursor cursor;
    ExistingTransmittal check;
    {
        platform::ui::LongOperation progress(services_.MainWindow.DialogParent(), services_.Desktop.clock, dialogs,
                                             platform::Format(kEfileRunTrayTitle, formName_),
                                             platform::Format(kEfileRunChecking, path));
        check = CheckExistingTransmittal(
            path, *which, [&progress](int64_t done, int64_t total) { return progress.Step(done, total); },
            kTransmittalBlockBytes, [&progress](const std::function<void()>& work) { progress.RunAside(work); });
    }
    switch (check.Result) {
    case ExistingTransmittal::End::Missing:
    case ExistingTransmittal::End::Intact:
        // 7. The side copy was made.
        return;
    case ExistingTransmittal::End::Cancelled:
        throw platform::EAbort();
    case ExistingTransmittal::End::Unreadable:
        datamodel::ErrorAbort(dialogs, check.Reason);
    case ExistingTransmittal::End::Corrupt:
        // 3-6. The file is left as it is, and the run does not go on.
        datamodel::ErrorAbort(dialogs, CorruptTransmittalMessage(fileName, check.Reason));
    }
}

} // namespace formkit
