// TfmSelectDriveW2: the options dialog the W-2 window shows before it
// writes the SSA wage file (EFW2, "W2REPORT.TXT"). Besides what both SSA
// dialogs share (ssa_efile_options_dialog.h) it reads the resubmission
// flag and WFID from the RA record of the folder's file, turns the run
// into a state-only file when exactly one state is left unchecked, and
// asks before a run replaces an existing state file.
//
// How the W-2 window uses it: SetTitle, SetFormName, SetReturnCount, then
// exec(); Rejected stops the run. After Accepted it reads
// GetDestinationFolder, IsResubmission, GetResubmissionWFID, EfileState
// and, per W-2 and state line, IsExcluded and IsStateExcluded.
//
// Made once by the program start (object name "fmSelectDriveW2").
#pragma once

#include "datamodel/transmittal_folders.h"
#include "formkit/efile/ssa_efile_options_dialog.h"

#include <string>
#include <string_view>

namespace formkit {

class TfmSelectDriveW2 : public SsaEfileOptionsDialog {
public:
    static constexpr std::string_view kObjectName = kEfw2OptionsDialogName;
    static constexpr std::string_view kCreationCaption = "SSA W-2 Electronic Filing Options";
    static constexpr std::string_view kFolderValue =
        datamodel::TransmittalFolderValue(datamodel::TransmittalFolderKind::SsaW2);
    static constexpr int kHelpContext = 2690;
    // The RA record: its length, the resubmission indicator (position 29)
    // and the WFID (positions 30-35).
    static constexpr int kRecordLength = 512;

    TfmSelectDriveW2(FormHost& mainWindow, datamodel::TQLDM& dataModule, const platform::ui::Services& services,
                     QWidget* parent = nullptr);

    // EfileState: the one state left unchecked when 61 are checked.

    // A W-2 of the two states (foreign or not) is left out: a foreign one
    // when foreign entities are excluded; otherwise, once any state is
    // checked, when each of its states is blank or checked (a W-2 without
    // states is then left out; a state without an item counts as not
    // checked).
    bool IsExcluded(std::string_view state1, std::string_view state2, bool foreign) const override;

    // The file of a state-only run for `state` in `folder` (ending in "/"):
    // "W2REPORT_<client>_<state>.TXT"; for Oklahoma
    // "W2_001_<client's TIN>_2024.txt".
    static std::string StateFileName(std::string_view folder, std::string_view state, std::string_view clientId,
                                     std::string_view clientTin);

protected:
    void ReadResubmissionInfo() override;
    void bOkayClick() override;
};

} // namespace formkit
