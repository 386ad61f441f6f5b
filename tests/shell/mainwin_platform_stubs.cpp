// TEMPORARY: trivial definitions of the desktop services whose own
// implementations are being written in parallel, so that the shell tests
// and the program link until they are merged. Delete at merge.
#include "platform/base/version_info.h"
#include "platform/http/http_client.h"
#include "platform/launcher/launcher.h"
#include "platform/settings/installed_programs.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/private_fonts.h"
#include "shell/version_check.h"

#include <algorithm>

namespace platform::http {
namespace {
// Supplies desktop services with harmless defaults that a test can replace. For HTTP, launcher and
// help, a pointer names the installed object and null selects the stub; these pointers own
// nothing, so an installed object must outlive its use. The scoped classes put back whatever was
// installed before them, so they nest if destroyed in reverse order. Version, screen, font and
// program-name data are kept in plain variables in the same spirit. Without a replacement, an HTTP
// request throws as if there were no network, while the launcher and help calls do nothing.
class StubHttpClient final : public HttpClient {
public:
    HttpResponse Get(std::string_view, const HttpRequestOptions&) override { throw EHttpError("No network"); }
};
StubHttpClient stubHttpClient;
HttpClient* installedHttpClient = nullptr;
} // namespace
HttpClient& CurrentHttpClient() { return installedHttpClient != nullptr ? *installedHttpClient : stubHttpClient; }
// Null brings the stub back.
void SetCurrentHttpClient(HttpClient* client) { installedHttpClient = client; }
// The previous pointer is saved in the initializer list, before the body overwrites it. It may be
// null, which later restores the stub.
ScopedHttpClient::ScopedHttpClient(HttpClient& client) : previous_(installedHttpClient) { installedHttpClient = &client; }
ScopedHttpClient::~ScopedHttpClient() { installedHttpClient = previous_; }
} // namespace platform::http

namespace platform::launcher {
namespace {
class StubLauncher final : public Launcher {
public:
    void OpenDocument(std::string_view) override {}
    void OpenUrl(std::string_view) override {}
    void ExploreFolder(std::string_view) override {}
    void StartProgram(std::string_view, const std::vector<std::string>&) override {}
    void PlaySound(std::string_view) override {}
};
StubLauncher stubLauncher;
Launcher* installedLauncher = nullptr;
} // namespace
Launcher& CurrentLauncher() { return installedLauncher != nullptr ? *installedLauncher : stubLauncher; }
void SetCurrentLauncher(Launcher* launcher) { installedLauncher = launcher; }
ScopedLauncher::ScopedLauncher(Launcher& launcher) : previous_(installedLauncher) { installedLauncher = &launcher; }
// Also undoes any SetCurrentLauncher call made during the scope.
ScopedLauncher::~ScopedLauncher() { installedLauncher = previous_; }
} // namespace platform::launcher

namespace platform::ui {
namespace {
class StubHelpViewer final : public HelpViewer {
public:
    // Reports no help, so callers that ask first can skip the other calls, which do nothing here.
    bool Available() override { return false; }
    void ShowContents(std::string_view) override {}
    void ShowContext(std::string_view, int32_t) override {}
    void Quit(std::string_view) override {}
};
StubHelpViewer stubHelpViewer;
HelpViewer* installedHelpViewer = nullptr;
std::optional<ScreenProfile> fixedProfile;
ScreenProbe screenProbe = nullptr;
} // namespace
HelpViewer& CurrentHelpViewer() { return installedHelpViewer != nullptr ? *installedHelpViewer : stubHelpViewer; }
void SetCurrentHelpViewer(HelpViewer* viewer) { installedHelpViewer = viewer; }
ScopedHelpViewer::ScopedHelpViewer(HelpViewer& viewer) : previous_(installedHelpViewer) { installedHelpViewer = &viewer; }
ScopedHelpViewer::~ScopedHelpViewer() { installedHelpViewer = previous_; }

// A fixed profile wins over the probe, and with neither the default profile is returned. The probe
// is called anew each time, so its answer may change between calls.
ScreenProfile CurrentScreenProfile() {
    if (fixedProfile) return *fixedProfile;
    return screenProbe != nullptr ? screenProbe() : ScreenProfile{};
}
// An empty optional lifts the fixed profile, and the probe counts again.
void SetScreenProfile(std::optional<ScreenProfile> profile) { fixedProfile = profile; }
void SetScreenProbe(ScreenProbe probe) { screenProbe = probe; }
} // namespace platform::ui

namespace platform {
namespace {
std::optional<VersionInfo> stampedVersion() { return VersionInfo{"1.00", "", ""}; }
// Needed beside the optional, because an empty replacement is itself a valid setting: a program
// without version information.
bool versionReplaced = false;
std::optional<VersionInfo> replacedVersion;
} // namespace
std::optional<VersionInfo> ProgramVersionInfo() { return versionReplaced ? replacedVersion : stampedVersion(); }
void SetProgramVersionInfo(std::optional<VersionInfo> info) {
    versionReplaced = true;
    replacedVersion = std::move(info);
}
// Unlike setting an empty optional, this returns to the stamped version.
void ResetProgramVersionInfo() {
    versionReplaced = false;
    replacedVersion.reset();
}
} // namespace platform

namespace platform::widgets {
namespace {
// Built on first use, so it is ready even if called while other globals are being initialized.
std::vector<std::string>& StubFonts() {
    static std::vector<std::string> fonts;
    return fonts;
}
} // namespace
// The path is recorded without opening the file. Adding it twice keeps one entry and still returns
// true, so a single removal is enough.
bool AddPrivateFont(std::string_view path) {
    auto& fonts = StubFonts();
    if (std::find(fonts.begin(), fonts.end(), path) == fonts.end()) fonts.emplace_back(path);
    return true;
}
// Returns false when the path was not added or is already removed.
bool RemovePrivateFont(std::string_view path) {
    auto& fonts = StubFonts();
    auto found = std::find(fonts.begin(), fonts.end(), path);
    if (found == fonts.end()) return false;
    fonts.erase(found);
    return true;
}
std::vector<std::string> PrivateFonts() { return StubFonts(); }
} // namespace platform::widgets

namespace platform::settings {
namespace {
std::optional<std::vector<std::string>> replacedNames;
} // namespace
// Unset and replaced by an empty list give the same result: no programs.
std::vector<std::string> InstalledProgramDisplayNames() { return replacedNames ? *replacedNames : std::vector<std::string>{}; }
void SetInstalledProgramDisplayNames(std::optional<std::vector<std::string>> names) { replacedNames = std::move(names); }
} // namespace platform::settings

namespace shell {
// The parts are joined without a separator: "2.1" and "b" give "2.1b". Without version information
// the text is empty.
std::string LocalVersionText() {
    const auto info = platform::ProgramVersionInfo();
    return info ? info->ProductVersion + info->ServicePack : std::string();
}
// Goes through the current client, so a test decides the reply by installing its own. With the
// stub, the EHttpError passes on to the caller.
std::string FetchNewestVersion(const platform::http::HttpRequestOptions& options) {
    return platform::http::CurrentHttpClient().Get("https://localhost/CheckVersion.php?Alias=RA2024", options).Body;
}
} // namespace shell
