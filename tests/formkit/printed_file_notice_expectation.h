// What the tests of Print Forms expect after a run that wrote PDF files:
// the notice of where they went (formkit/printing/printed_file_notice.h), answered
// with `answer` (DialogResult::Extra presses "Open Folder").
#pragma once

#include "formkit/printing/printed_file_notice.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"

#include <string>
#include <vector>

namespace formkit::testing {

inline platform::ui::MessageBoxRequest PrintedFileNotice(const std::vector<std::string>& files) {
    platform::ui::MessageBoxRequest notice = platform::ui::MessageDialog(
        platform::ui::DialogType::Information, PrintedFileNoticeText(files), platform::ui::DialogButtons::Ok);
    notice.ExtraButton = std::string(kOpenFolderButton);
    return notice;
}

inline void ExpectPrintedFileNotice(platform::ui::ScriptedDialogs& dialogs, const std::vector<std::string>& files,
                                    platform::ui::DialogResult answer = platform::ui::DialogResult::Ok) {
    dialogs.ExpectExactMessageBox(PrintedFileNotice(files), answer);
}

} // namespace formkit::testing
