// The W-2c e-file options dialog (see select_drive_w2c_dialog.h): its
// exclusion rule, the RCA record read for a resubmission, and OK.
#include "forms/w2/select_drive_w2c_dialog.h"

#include "datamodel/message_routines.h"
#include "formkit/window/wait_cursor.h"
#include "platform/text/trim.h"

#include <array>
#include <string>
#include <string_view>

namespace formkit {
namespace {

// The submitter data the RCA record needs, in the order OK checks them.
constexpr std::array<SsaRequiredColumn, 6> kSsaW2cRequired = {{
    {"SubmitterEIN", false, "EIN"},
    {"PIN", false, "User Id"},
    {"SubmitterName", false, "Name"},
    {"SubmitterDeliveryAddress", false, "Street address"},
    {"SubmitterContact", true, "Contact name"},
    {"SubmitterTelephone", true, "Telephone"},
}};

constexpr std::string_view kSsaW2cRecordId = "RCA";

SsaEfileOptionsSetup SsaW2cSetup() {
    return SsaEfileOptionsSetup{
        .ObjectName = TfmSelectDriveW2c::kObjectName,
        .CreationCaption = TfmSelectDriveW2c::kCreationCaption,
        .FolderValue = TfmSelectDriveW2c::kFolderValue,
        .FallbackFolder = &datamodel::ProgramValues::SsaW2cFolder,
        .HelpContext = TfmSelectDriveW2c::kHelpContext,
        .ResubmittalCaption = " &Resubmittal Info.",
        .StateListHint = "Right click for more options|",
        .SpecificState = false,
        .StateItemLength = 0,
        .Required = kSsaW2cRequired,
    };
}

bool SsaW2cBlank(std::string_view state) { return platform::TrimStr(state).empty(); }

} // namespace

TfmSelectDriveW2c::TfmSelectDriveW2c(FormHost& mainWindow, datamodel::TQLDM& dataModule,
                                     const platform::ui::Services& services, QWidget* parent)
    : SsaEfileOptionsDialog(SsaW2cSetup(), mainWindow, dataModule, services, parent) {}

bool TfmSelectDriveW2c::IsExcluded(std::string_view state1, std::string_view state2, bool foreign) const {
    if (ForeignExcluded() && foreign) return true;
    if (SsaW2cBlank(state1) && SsaW2cBlank(state2)) return false;
    if (CheckedStateCount() == 0) return false;
    // A blank first state counts as checked.
    if (!SsaW2cBlank(state1) && !StateChecked(state1)) return false;
    if (SsaW2cBlank(state2)) return true;
    return StateChecked(state2);
}

std::string TfmSelectDriveW2c::NoSubmitterRecordMessage(std::string_view lead, std::string_view folder) {
    return std::string(lead) + ": Existing file\r\n\r\n" + std::string(folder) + std::string(kFileName) +
           "\r\n\r\ndoes not contain a valid submitter (RCA) record";
}

void TfmSelectDriveW2c::ReadResubmissionInfo() {
    const WaitCursor wait;
    SetResubmission(false, "");
    const std::string start = ReadExistingFileStart(kRecordLength);
    if (start.empty()) return;
    if (start.compare(0, kSsaW2cRecordId.size(), kSsaW2cRecordId) != 0)
        datamodel::ErrorAbort(services_.dialogs, NoSubmitterRecordMessage("WARNING", GetDestinationFolder()));
    // Position 317 the resubmission indicator, 318-323 the WFID.
    const bool resubmission = start.size() > 316 && start[316] == '1';
    SetResubmission(resubmission, start.size() > 317 ? std::string_view(start).substr(317, 6) : std::string_view());
}

void TfmSelectDriveW2c::bOkayClick() {
    // 1. Diskettes are not offered.
    // 2. An existing file must begin with the submitter record.
    {
        const WaitCursor wait;
        const std::string start = ReadExistingFileStart(kRecordLength);
        if (!start.empty() && start.compare(0, kSsaW2cRecordId.size(), kSsaW2cRecordId) != 0)
            datamodel::ErrorAbort(services_.dialogs,
                                  NoSubmitterRecordMessage("ACCESS DENIED", GetDestinationFolder()));
    }
    // 3. The submitter data.
    RequireSubmitterData();
    accept();
}

} // namespace formkit
