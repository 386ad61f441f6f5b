// TqlMain's entry to the integrated browser: the one browser window, made
// on first use over the control the environment makes and reused while it
// is open, and the main window's side of it (IntegratedBrowserHost).
// User-interface thread.
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "platform/launcher/launcher.h"
#include "shell/integrated_browser.h"
#include "shell/integrated_browser_window.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace shell {
namespace {

constexpr std::string_view kIntegratedBrowserRestart = "It is necessary to restart the integrated browser";

// The browser's requests, carried out by the main window.
class MainWindowBrowserHost final : public IntegratedBrowserHost {
public:
    explicit MainWindowBrowserHost(TqlMain& window) : window_(window) {}

    void ShowMessageWindow(std::string_view text) override { window_.ShowMessageWindow(text); }
    void CopyPathToClipboard(std::string_view path) override { window_.CopyPathToClipboard(path); }
    void ShowHelpContext(int32_t topic) override { window_.ShowHelpContext(topic); }

private:
    TqlMain& window_;
};

} // namespace

TqlBrowser* TqlMain::IntegratedBrowserWindow() const noexcept { return integratedBrowser_.data(); }

void TqlMain::StoreIntegratedBrowserValues() {
    if (integratedBrowser_) integratedBrowser_->StoreCapturedValues();
}

void TqlMain::ShowIntegratedBrowser(const std::string& transmittalFolder, bool testMode, std::string_view address) {
    // A control that lost its window cannot be used again.
    if (integratedBrowser_ && !integratedBrowser_->WebBrowser1().Alive()) {
        integratedBrowser_->close();
        integratedBrowser_ = nullptr;
        datamodel::ErrorAbort(services_.dialogs, kIntegratedBrowserRestart);
    }
    if (!integratedBrowser_) {
        std::unique_ptr<platform::browser::WebView> view =
            environment_.MakeWebView ? environment_.MakeWebView() : nullptr;
        if (!view) {
            // No browser engine: the site opens in the default browser, as
            // it does without the integrated browser's preference.
            services_.launcher.OpenUrl(address);
            return;
        }
        datamodel::TQLDM& dm = FormsDataModule();
        if (!integratedBrowserHost_) integratedBrowserHost_ = std::make_shared<MainWindowBrowserHost>(*this);
        integratedBrowser_ = new TqlBrowser(
            IntegratedBrowserContext{.Dialogs = services_.dialogs,
                                     .MainWindow = *this,
                                     .Program = program_,
                                     .Host = *integratedBrowserHost_,
                                     .Transmitter = dm.Transmitter(),
                                     .Clock = services_.clock},
            services_.screen, std::move(view), this);
    }
    TqlBrowser& browser = *integratedBrowser_;
    const bool reused = browser.isVisible();
    const bool otherAddress = browser.Logic().StartAddress() != address;
    // Values typed on the other system belong to its columns: stored first.
    if (reused && browser.Logic().FireMode() && browser.Logic().FireTestMode() != testMode)
        browser.Logic().SaveCapturedCredentials();
    browser.SetStartAddress(address);
    browser.SetTransmittalPath(transmittalFolder);
    browser.SetBsoMode(false);
    browser.SetFireTestMode(testMode);
    if (!testMode) browser.SetFireMode(true);
    // A window already open goes to the address asked for now.
    if (reused && otherAddress && !address.empty()) browser.WebBrowser1().Navigate(address);
    browser.show();
    browser.raise();
    browser.activateWindow();
}

} // namespace shell
