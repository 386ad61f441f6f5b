// The main-window service in use, and the headless one (see
// main_window_services.h).
#include "datamodel/main_window_services.h"

namespace datamodel {

namespace {

class HeadlessMainWindow final : public MainWindowServices {
public:
    void StopMessageTimer() override {}
    void StartMessageTimer() override {}
    void ShowTrayMessage(std::string_view, std::string_view) override {}
    void AnnounceLongOperation(std::string_view, std::string_view, int32_t, int32_t) override {}
    void SaveSettings(std::string_view) override {}
    std::string GetPlatformName() override { return "WINNT"; }
    void ShowStatusMessage(std::string_view) override {}
    void SetMessageColor(uint32_t) override {}
    void ClearStatusMessage() override {}
    void StartMeter(int32_t) override {}
    void SetMeterProgress(int32_t) override {}
    void HideMeter() override {}
    void SetBusyCursor(bool) override {}
    void PostAltKey(char) override {}
};

HeadlessMainWindow& HeadlessMainWindowService() {
    static HeadlessMainWindow services;
    return services;
}

MainWindowServices* g_mainWindow = nullptr;

} // namespace

MainWindowServices& MainWindow() { return g_mainWindow != nullptr ? *g_mainWindow : HeadlessMainWindowService(); }

void SetMainWindow(MainWindowServices* services) { g_mainWindow = services; }

ScopedMainWindow::ScopedMainWindow(MainWindowServices& services) : previous_(g_mainWindow) { g_mainWindow = &services; }

ScopedMainWindow::~ScopedMainWindow() { g_mainWindow = previous_; }

} // namespace datamodel
