// The notice of the PDF files a print run wrote (printed_file_notice.h).
#include "formkit/printed_file_notice.h"

#include "platform/launcher/launcher.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"

#include <filesystem>

namespace formkit {
namespace {

// A file name of this system as program text.
std::string NoticePathText(const std::string& path) {
    return platform::ui::FromQString(platform::ui::PathToQString(path));
}

std::string NoticeFolder(const std::vector<std::string>& files) {
    return std::filesystem::path(files.back()).parent_path().string();
}

} // namespace

std::string PrintedFileNoticeText(const std::vector<std::string>& files) {
    if (files.size() == 1) return "The pages were written to the PDF file\r\n\r\n" + NoticePathText(files.front());
    return "The pages were written to " + std::to_string(files.size()) + " PDF files in the folder\r\n\r\n" +
           NoticePathText(NoticeFolder(files));
}

void ShowPrintedFileNotice(platform::ui::Dialogs& dialogs, platform::launcher::Launcher& launcher,
                           const std::vector<std::string>& files) {
    if (files.empty()) return;
    platform::ui::MessageBoxRequest request = platform::ui::MessageDialog(
        platform::ui::DialogType::Information, PrintedFileNoticeText(files), platform::ui::DialogButtons::Ok);
    request.ExtraButton = std::string(kOpenFolderButton);
    if (dialogs.ShowMessageBox(request) == platform::ui::DialogResult::Extra)
        launcher.ExploreFolder(NoticeFolder(files));
}

} // namespace formkit
