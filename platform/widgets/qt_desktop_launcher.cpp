// The desktop launcher over xdg-open, Qt's detached processes and the
// command-line sound players (see qt_desktop_launcher.h).
#include "platform/widgets/qt_desktop_launcher.h"

#include "platform/launcher/program_search.h"
#include "platform/widgets/qt_text.h"

#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace platform::widgets {

namespace {

using launcher::ELaunchError;

constexpr std::string_view kDesktopOpener = "xdg-open";
constexpr std::string_view kDesktopOpenerMissing =
    "The program xdg-open that opens documents on this desktop was not found: install the package xdg-utils.";
constexpr std::string_view kSoundPlayers[] = {"paplay", "pw-play", "aplay"};

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

// Starts `executable` (a path, not searched) detached with `arguments`;
// returns once it has been loaded.
void StartDetached(const std::string& executable, const std::vector<std::string>& arguments) {
    QStringList qtArguments;
    qtArguments.reserve(static_cast<qsizetype>(arguments.size()));
    for (const std::string& argument : arguments) qtArguments.append(ui::PathToQString(argument));
    QProcess process;
    process.setProgram(ui::PathToQString(executable));
    process.setArguments(qtArguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) throw ELaunchError(ui::PathFromQString(process.errorString()));
}

} // namespace

std::string QtDesktopLauncher::SearchPath() const {
    return searchPath_ ? *searchPath_ : launcher::ProcessSearchPath();
}

void QtDesktopLauncher::OpenWithDesktop(const std::string& what) {
    // A missing opener is named, with the package that brings it: the
    // system's "No such file or directory" would seem to be about `what`.
    std::optional<std::string> opener = launcher::FindProgram(kDesktopOpener, SearchPath());
    if (!opener) throw ELaunchError(std::string(kDesktopOpenerMissing));
    StartDetached(*opener, {what});
}

void QtDesktopLauncher::OpenDocument(std::string_view path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(std::filesystem::path(path), error))
        throw ELaunchError("File not found: " + std::string(path));
    OpenWithDesktop(std::string(path));
}

void QtDesktopLauncher::OpenUrl(std::string_view url) { OpenWithDesktop(std::string(url)); }

void QtDesktopLauncher::ExploreFolder(std::string_view folder) {
    std::error_code error;
    const std::filesystem::path path(folder);
    if (folder.empty() || !std::filesystem::exists(path, error)) throw ELaunchError(SystemErrorText(ENOENT));
    if (!std::filesystem::is_directory(path, error)) throw ELaunchError(SystemErrorText(ENOTDIR));
    OpenWithDesktop(std::string(folder));
}

void QtDesktopLauncher::StartProgram(std::string_view program, const std::vector<std::string>& arguments) {
    // The program is found here, not by QProcess, so that the launcher's own
    // search path holds and a failure says why in the system's words.
    std::optional<std::string> executable = launcher::FindProgram(program, SearchPath());
    if (!executable) {
        const bool isPath = program.find('/') != std::string_view::npos;
        const bool exists = isPath && ::access(std::string(program).c_str(), F_OK) == 0;
        throw ELaunchError(SystemErrorText(exists ? EACCES : ENOENT));
    }
    StartDetached(*executable, arguments);
}

void QtDesktopLauncher::PlaySound(std::string_view path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), error)) return;
    const std::string searchPath = SearchPath();
    for (std::string_view player : kSoundPlayers) {
        if (auto found = launcher::FindProgram(player, searchPath)) {
            try {
                StartDetached(*found, {std::string(path)});
            } catch (const ELaunchError&) {
                // A sound is a courtesy: a player that fails to start is not
                // the user's concern.
            }
            return;
        }
    }
}

} // namespace platform::widgets
