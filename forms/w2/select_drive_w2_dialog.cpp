// The W-2 e-file options dialog (see select_drive_w2_dialog.h): its
// exclusion rule, the RA record read for a resubmission, and OK.
#include "forms/w2/select_drive_w2_dialog.h"

#include "datamodel/message_routines.h"
#include "platform/base/format.h"
#include "platform/text/trim.h"
#include "quillory/tax_year.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace formkit {
namespace {

// The submitter data the RA record needs, in the order OK checks them.
constexpr std::array<SsaRequiredColumn, 7> kSsaW2Required = {{
    {"SubmitterEIN", false, "EIN"},
    {"PIN", false, "User Id"},
    {"SubmitterName", false, "Name"},
    {"SubmitterDeliveryAddress", false, "Street address"},
    {"SubmitterContact", true, "Contact name"},
    {"SubmitterEmail", true, "Contact E-Mail"},
    {"SubmitterTelephone", true, "Telephone"},
}};

// Oklahoma's own name of its file.
constexpr std::string_view kSsaW2OklahomaFile = "%s_001_%s_%s.txt";
// The longest state item text before its ")".
constexpr size_t kSsaW2StateItemLength = 25;

SsaEfileOptionsSetup SsaW2Setup() {
    return SsaEfileOptionsSetup{
        .ObjectName = TfmSelectDriveW2::kObjectName,
        .CreationCaption = TfmSelectDriveW2::kCreationCaption,
        .FolderValue = TfmSelectDriveW2::kFolderValue,
        .FallbackFolder = &datamodel::ProgramValues::SsaW2Folder,
        .HelpContext = TfmSelectDriveW2::kHelpContext,
        .ResubmittalCaption = " &Resubmittal Info. ",
        .StateListHint = "Right click for more options~(Specific State Reporting)|",
        .SpecificState = true,
        .StateItemLength = kSsaW2StateItemLength,
        .Required = kSsaW2Required,
    };
}

} // namespace

TfmSelectDriveW2::TfmSelectDriveW2(FormHost& mainWindow, datamodel::TQLDM& dataModule,
                                   const platform::ui::Services& services, QWidget* parent)
    : SsaEfileOptionsDialog(SsaW2Setup(), mainWindow, dataModule, services, parent) {}

bool TfmSelectDriveW2::IsExcluded(std::string_view state1, std::string_view state2, bool foreign) const {
    if (ForeignExcluded() && foreign) return true;
    if (CheckedStateCount() == 0) return false;
    // Each state blank or checked.
    return IsStateExcluded(state1) && IsStateExcluded(state2);
}

std::string TfmSelectDriveW2::StateFileName(std::string_view folder, std::string_view state,
                                            std::string_view clientId, std::string_view clientTin) {
    if (state == "OK")
        return std::string(folder) + platform::Format(kSsaW2OklahomaFile, "W2", clientTin, quillory::kTaxYear);
    return std::string(folder) + "W2REPORT_" + std::string(clientId) + "_" + std::string(state) + ".TXT";
}

void TfmSelectDriveW2::ReadResubmissionInfo() {
    const std::string record = ReadExistingFileStart(kRecordLength);
    if (record.size() == static_cast<size_t>(kRecordLength))
        SetResubmission(record[28] == '1', record.substr(29, 6));
    else
        SetResubmission(false, "");
}

void TfmSelectDriveW2::bOkayClick() {
    // 1. Federal or state-only.
    efileState_ = SingleIncludedState();
    // 2. The submitter data.
    RequireSubmitterData();
    // 3. Diskettes are not offered.
    // 4. A state file that is there already is replaced by the run. The
    //    run writes a new file beside it and renames it only when it is
    //    complete, so the old file is left alone here: a failed run keeps
    //    it.
    if (!efileState_.empty()) {
        const std::string file = StateFileName(GetDestinationFolder(), efileState_, program_.ActiveClientID,
                                               ActiveClientText("TIN"));
        std::error_code error;
        if (std::filesystem::exists(file, error)) {
            setEnabled(false);
            const std::string question = "\"" + efileState_ + "\" State transmittal\r\n\r\n" + file +
                                         "\r\n\r\nalready exists and will be replaced.\r\n\r\nDo you want to continue?";
            int32_t answer = datamodel::mrNo;
            try {
                // Yes/No, the first the default, the question icon.
                answer = datamodel::ShowMessageBox(services_.dialogs, question, "Confirm...", 4, 1, 4);
            } catch (...) {
                setEnabled(true);
                throw;
            }
            setEnabled(true);
            if (answer != datamodel::mrYes) return;
        }
    }
    // 5.
    accept();
}

} // namespace formkit
