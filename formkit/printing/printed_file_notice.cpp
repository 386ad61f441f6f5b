// The notice of the PDF files a print run wrote (printed_file_notice.h).
#include "formkit/printing/printed_file_notice.h"

#include "platform/launcher/launcher.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace formkit {
namespace {

// A file name of this system as program text.
std::string NoticePathText(const std::string& path) {
    // Tells the user where a print run's PDF files went. ShowPrintedFileNotice builds its message
    // with PrintedFileNoticeText, which groups the files by parent folder, and on the extra button
    // hands NoticeFolder's answer to the launcher. Paths are converted to program text only for
    // display; grouping and the launcher use them in the system's own form.
    return platform::ui::FromQString(platform::ui::PathToQString(path));
}

std::string NoticeFolder(const std::vector<std::string>& files) {
    // Needs at least one file, since back() of an empty vector is undefined; ShowPrintedFileNotice
    // returns early for an empty list.
    return std::filesystem::path(files.back()).parent_path().string();
}

} // namespace

std::string PrintedFileNoticeText(const std::vector<std::string>& files) {
    if (files.size() == 1) return "The pages were written to the PDF file\r\n\r\n" + NoticePathText(files.front());
    // The folders in the order of their first file, each with its count.
    std::vector<std::pair<std::string, size_t>> folders;
    for (const std::string& file : files) {
        const std::string folder = std::filesystem::path(file).parent_path().string();
        // A linear search over a vector keeps the folders in order of first appearance, which a
        // sorted map would lose. The files a/1.pdf, b/1.pdf and a/2.pdf give a with 2, then b with
        // 1.
        const auto found = std::find_if(folders.begin(), folders.end(),
                                        [&folder](const auto& entry) { return entry.first == folder; });
        if (found == folders.end())
            folders.emplace_back(folder, 1);
        else
            ++found->second;
    }
    if (folders.size() == 1)
        return "The pages were written to " + std::to_string(files.size()) + " PDF files in the folder\r\n\r\n" +
               NoticePathText(folders.front().first);
    // Several folders: the total comes first, then one paragraph per folder, so the example above
    // reads 3 files, then 2 in a and 1 in b.
    std::string text = "The pages were written to " + std::to_string(files.size()) + " PDF files:";
    for (const auto& [folder, count] : folders)
        text += "\r\n\r\n" + std::to_string(count) + (count == 1 ? " PDF file" : " PDF files") + " in the folder\r\n" +
                NoticePathText(folder);
    return text;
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
