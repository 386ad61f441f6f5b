// TEMPORARY: minimal definitions of the desktop services the help tests
// use, until the platform's own implementations are merged (then this file
// goes). Each service is only a pointer that tests set through the scoped
// installers; nothing here talks to the desktop.
#include "platform/base/version_info.h"
#include "platform/http/http_client.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/help_viewer.h"

#include <stdexcept>

namespace platform {

namespace {
std::optional<VersionInfo>& StubVersionInfo() {
    static std::optional<VersionInfo> info = VersionInfo{"33.00", "D", "Copyright (c) Quillory"};
    return info;
}
} // namespace

std::optional<VersionInfo> ProgramVersionInfo() { return StubVersionInfo(); }
void SetProgramVersionInfo(std::optional<VersionInfo> info) { StubVersionInfo() = std::move(info); }
void ResetProgramVersionInfo() { StubVersionInfo() = VersionInfo{"33.00", "D", "Copyright (c) Quillory"}; }

} // namespace platform

namespace platform::http {
namespace {
HttpClient* g_stubHttpClient = nullptr;
} // namespace
HttpClient& CurrentHttpClient() {
    if (g_stubHttpClient == nullptr) throw std::logic_error("no HTTP client installed");
    return *g_stubHttpClient;
}
void SetCurrentHttpClient(HttpClient* client) { g_stubHttpClient = client; }
ScopedHttpClient::ScopedHttpClient(HttpClient& client) : previous_(g_stubHttpClient) { g_stubHttpClient = &client; }
ScopedHttpClient::~ScopedHttpClient() { g_stubHttpClient = previous_; }
} // namespace platform::http

namespace platform::launcher {
namespace {
Launcher* g_stubLauncher = nullptr;
} // namespace
Launcher& CurrentLauncher() {
    if (g_stubLauncher == nullptr) throw std::logic_error("no launcher installed");
    return *g_stubLauncher;
}
void SetCurrentLauncher(Launcher* launcher) { g_stubLauncher = launcher; }
ScopedLauncher::ScopedLauncher(Launcher& launcher) : previous_(g_stubLauncher) { g_stubLauncher = &launcher; }
ScopedLauncher::~ScopedLauncher() { g_stubLauncher = previous_; }
} // namespace platform::launcher

namespace platform::ui {
namespace {
HelpViewer* g_stubHelpViewer = nullptr;
} // namespace
HelpViewer& CurrentHelpViewer() {
    if (g_stubHelpViewer == nullptr) throw std::logic_error("no help viewer installed");
    return *g_stubHelpViewer;
}
void SetCurrentHelpViewer(HelpViewer* viewer) { g_stubHelpViewer = viewer; }
ScopedHelpViewer::ScopedHelpViewer(HelpViewer& viewer) : previous_(g_stubHelpViewer) { g_stubHelpViewer = &viewer; }
ScopedHelpViewer::~ScopedHelpViewer() { g_stubHelpViewer = previous_; }
} // namespace platform::ui
