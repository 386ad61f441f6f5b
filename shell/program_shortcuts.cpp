// The program's shortcut files: where each place is, the desktop entry's
// text, writing (through a hidden file renamed over the shortcut) and
// deleting. See program_shortcuts.h for the file's layout.
#include "shell/program_shortcuts.h"

#include "platform/files/file_errors.h"
#include "platform/widgets/qt_text.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace shell {
namespace {

namespace fs = std::filesystem;

// Text of a string value of a desktop entry: backslash, tab, line breaks
// and a leading blank escaped.
std::string ShortcutEntryString(std::string_view value) {
    std::string text;
    for (const char c : value) {
        switch (c) {
        case '\\': text += "\\\\"; break;
        case '\n': text += "\\n"; break;
        case '\t': text += "\\t"; break;
        case '\r': text += "\\r"; break;
        default: text += c;
        }
    }
    if (!text.empty() && text.front() == ' ') text.replace(0, 1, "\\s");
    return text;
}

// One argument of the Exec key: always quoted; inside the quotes '"', '`',
// '$' and '\' take a backslash, and '%' (a field code) is doubled.
std::string ShortcutExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// The error number of a failed call; EIO when it left none.
int ShortcutErrorNumber(int reported) { return reported != 0 ? reported : EIO; }

} // namespace

std::string_view ShortcutPlaceName(int32_t place) {
    switch (static_cast<ProgramShortcutPlace>(place)) {
    case ProgramShortcutPlace::Desktop: return "your desktop";
    case ProgramShortcutPlace::StartMenu: return "your start menu";
    case ProgramShortcutPlace::ProgramsMenu: return "your programs menu";
    }
    return {};
}

std::optional<std::string> LocateShortcutFolder(int32_t place, const ShortcutFolders& folders, bool forCreation) {
    std::string base;
    bool desktopsOwnApplications = false;
    switch (static_cast<ProgramShortcutPlace>(place)) {
    case ProgramShortcutPlace::Desktop:
        base = folders.Desktop.empty()
                   ? platform::ui::PathFromQString(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                   : folders.Desktop;
        break;
    case ProgramShortcutPlace::StartMenu:
    case ProgramShortcutPlace::ProgramsMenu:
        desktopsOwnApplications = folders.Applications.empty();
        base = desktopsOwnApplications ? platform::ui::PathFromQString(
                                             QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation))
                                       : folders.Applications;
        break;
    default: return std::nullopt;
    }
    if (base.empty()) return std::nullopt;
    std::error_code error;
    if (forCreation && desktopsOwnApplications && !fs::exists(base, error)) fs::create_directories(base, error);
    if (!fs::is_directory(base, error)) return std::nullopt;
    std::string folder = FullPathName(base);
    if (static_cast<ProgramShortcutPlace>(place) == ProgramShortcutPlace::ProgramsMenu) {
        if (folder.back() != '/') folder += '/';
        folder += kProgramsMenuFolderName;
    }
    return folder;
}

std::string DesktopEntryText(const ProgramShortcutTarget& target) {
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n";
    text += "Name=" + ShortcutEntryString(kProgramShortcutName) + "\n";
    text += "Comment=" + ShortcutEntryString(quillory::kTaxFormPreparationTitle) + "\n";
    text += "Exec=" + ShortcutEntryString(ShortcutExecArgument(target.ProgramFile)) + "\n";
    text += "Path=" + ShortcutEntryString(target.WorkingFolder) + "\n";
    text += "Terminal=false\n"
            "Categories=Office;Finance;\n";
    return text;
}

std::string ProgramShortcutFile(std::string_view folder) {
    return (fs::path(folder) / (std::string(kProgramShortcutName) + std::string(kProgramShortcutExtension))).string();
}

void WriteProgramShortcut(std::string_view folder, const ProgramShortcutTarget& target) {
    const fs::path directory(folder);
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        fs::create_directory(directory, error);
        if (error) throw platform::EInOutError("Cannot create folder", directory.string(), error.value());
    }
    const fs::path file = ProgramShortcutFile(folder);
    const fs::path temporary =
        directory / ("." + std::string(kProgramShortcutName) + std::string(kProgramShortcutExtension) + ".new");
    auto discard = [&temporary] {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    };
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw platform::EInOutError("Cannot create file", temporary.string(), ShortcutErrorNumber(errno));
        out << DesktopEntryText(target);
        out.close();
        if (!out) {
            const int reported = ShortcutErrorNumber(errno);
            discard();
            throw platform::EInOutError("Cannot write file", temporary.string(), reported);
        }
    }
    fs::permissions(temporary,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    error);
    if (!error) fs::rename(temporary, file, error);
    if (error) {
        discard();
        throw platform::EInOutError("Cannot create file", file.string(), error.value());
    }
}

void RemoveProgramShortcut(std::string_view folder, bool alsoEmptyFolder) {
    const fs::path file = ProgramShortcutFile(folder);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (!fs::exists(status)) throw platform::EInOutError("Cannot delete file", file.string(), ENOENT);
    // Only the shortcut file itself goes, never a folder of its name.
    if (fs::is_directory(status)) throw platform::EInOutError("Cannot delete file", file.string(), EISDIR);
    if (!fs::remove(file, error))
        throw platform::EInOutError("Cannot delete file", file.string(), ShortcutErrorNumber(error.value()));
    // The folder goes only once nothing else is left in it.
    if (alsoEmptyFolder) fs::remove(fs::path(folder), error);
}

std::string RunningProgramFile() {
    return FullPathName(platform::ui::PathFromQString(QCoreApplication::applicationFilePath()));
}

std::string FullPathName(std::string_view path) {
    std::error_code error;
    fs::path full = fs::absolute(fs::path(path), error);
    if (error) full = fs::path(path);
    std::string text = full.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

} // namespace shell
