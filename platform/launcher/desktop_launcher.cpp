// The desktop launcher over xdg-open, detached processes and the
// command-line sound players.
#include "platform/launcher/desktop_launcher.h"

#include "platform/launcher/detached_process.h"
#include "platform/launcher/program_search.h"

#include <cerrno>
#include <filesystem>

namespace platform::launcher {

namespace {

constexpr std::string_view kDesktopOpener = "xdg-open";
constexpr std::string_view kSoundPlayers[] = {"paplay", "pw-play", "aplay"};

} // namespace

std::string DesktopLauncher::SearchPath() const { return searchPath_ ? *searchPath_ : ProcessSearchPath(); }

void DesktopLauncher::OpenDocument(std::string_view path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(std::filesystem::path(path), error))
        throw ELaunchError("File not found: " + std::string(path));
    StartProgram(kDesktopOpener, {std::string(path)});
}

void DesktopLauncher::OpenUrl(std::string_view url) { StartProgram(kDesktopOpener, {std::string(url)}); }

void DesktopLauncher::ExploreFolder(std::string_view folder) {
    std::error_code error;
    const std::filesystem::path path(folder);
    if (folder.empty() || !std::filesystem::exists(path, error)) throw ELaunchError(SystemErrorText(ENOENT));
    if (!std::filesystem::is_directory(path, error)) throw ELaunchError(SystemErrorText(ENOTDIR));
    StartProgram(kDesktopOpener, {std::string(folder)});
}

void DesktopLauncher::StartProgram(std::string_view program, const std::vector<std::string>& arguments) {
    std::string executable;
    if (program.find('/') != std::string_view::npos) {
        // A path is started as it is: the exec reports what is wrong with it.
        executable = std::string(program);
    } else if (auto found = FindProgram(program, SearchPath())) {
        executable = std::move(*found);
    } else {
        throw ELaunchError(SystemErrorText(ENOENT));
    }
    StartDetachedProcess(executable, arguments);
}

void DesktopLauncher::PlaySound(std::string_view path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), error)) return;
    const std::string searchPath = SearchPath();
    for (std::string_view player : kSoundPlayers) {
        if (auto found = FindProgram(player, searchPath)) {
            try {
                StartDetachedProcess(*found, {std::string(path)});
            } catch (const ELaunchError&) {
                // A sound is a courtesy: a player that fails to start is not
                // the user's concern.
            }
            return;
        }
    }
}

} // namespace platform::launcher
