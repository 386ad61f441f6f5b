// TfmSelectDriveW2c: the options dialog the W-2c window shows before it
// writes the SSA corrections file (EFW2C, "W2REPORT.TXT"). Besides what
// both SSA dialogs share (ssa_efile_options_dialog.h) it requires an
// existing file of the folder to begin with the submitter (RCA) record,
// reads the resubmission flag (position 317) and the WFID (positions
// 318-323) from it, and keeps a W-2c without states.
//
// How the W-2c window uses it: SetTitle, SetFormName, SetReturnCount,
// then exec(); Rejected stops the run. After Accepted it reads
// GetDestinationFolder, IsResubmission, GetResubmissionWFID and, per W-2c
// and state line, IsExcluded and IsStateExcluded.
//
// Made once by the program start (object name "fmSelectDriveW2c").
#pragma once

#include "datamodel/transmittal_folders.h"
#include "formkit/efile/ssa_efile_options_dialog.h"

#include <string>
#include <string_view>

namespace formkit {

class TfmSelectDriveW2c : public SsaEfileOptionsDialog {
public:
    static constexpr std::string_view kObjectName = kEfw2cOptionsDialogName;
    static constexpr std::string_view kCreationCaption = "SSA W-2c Electronic Filing Options";
    static constexpr std::string_view kFolderValue =
        datamodel::TransmittalFolderValue(datamodel::TransmittalFolderKind::SsaW2c);
    static constexpr int kHelpContext = 2700;
    // What is read of an existing file: its first record.
    static constexpr int kRecordLength = 1024;

    TfmSelectDriveW2c(FormHost& mainWindow, datamodel::TQLDM& dataModule,
                      const platform::ui::Services& services, QWidget* parent = nullptr);

    // A W-2c of the two states (foreign or not) is left out: a foreign one
    // when foreign entities are excluded; one without states never; with
    // no state checked never; otherwise only when each of its non-blank
    // states is checked (a state without an item counts as not checked).
    bool IsExcluded(std::string_view state1, std::string_view state2, bool foreign) const override;

    // The message of an existing file that does not begin with "RCA":
    // `lead` "WARNING" while browsing, "ACCESS DENIED" on OK.
    static std::string NoSubmitterRecordMessage(std::string_view lead, std::string_view folder);

protected:
    void ReadResubmissionInfo() override;
    void bOkayClick() override;
};

} // namespace formkit
