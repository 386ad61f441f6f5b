// The notice at the end of a print run that wrote PDF files: it tells the
// user where the pages went (the file, or the folder and how many files)
// in an information box through the dialog service, with an "Open Folder"
// button that shows the folder in the desktop's file manager through the
// launcher service.
//
// Qt's user-interface thread only (the dialog service's thread).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::launcher {
class Launcher;
} // namespace platform::launcher

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

inline constexpr std::string_view kOpenFolderButton = "Open Folder";

// The text of the notice for `files` (file names of this system, at least
// one): "The pages were written to the PDF file" and the file, or "The
// pages were written to N PDF files in the folder" and their folder; files
// in several folders are counted folder by folder, each folder named, in
// the order of their first file (Windows-1252, as program texts are).
std::string PrintedFileNoticeText(const std::vector<std::string>& files);

// Shows the notice for `files`; nothing when there are none. "Open Folder"
// hands the folder of the last file (the run's last output) to `launcher`; its
// platform::launcher::ELaunchError passes on.
void ShowPrintedFileNotice(platform::ui::Dialogs& dialogs, platform::launcher::Launcher& launcher,
                           const std::vector<std::string>& files);

} // namespace formkit
