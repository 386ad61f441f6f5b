// TqlMain's transmitter command (Module > Transmitter / Submitter
// Information... and the e-file option dialogs' Edit buttons) and the main
// window's side of the transmitter window (TransmitterWindowHost).
// User-interface thread.
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "shell/transmitter_information_window.h"

#include <functional>
#include <string_view>
#include <utility>

namespace shell {
namespace {

// The transmitter window's requests, carried out by the main window.
class MainWindowTransmitterHost final : public TransmitterWindowHost {
public:
    MainWindowTransmitterHost(TqlMain& window, std::function<void()> reloadPreferences)
        : window_(window), reloadPreferences_(std::move(reloadPreferences)) {}

    void CollapseToolPanel() override { window_.CollapseToolPanel(); }
    void RestoreToolPanel() override { window_.RestoreToolPanel(); }
    void ReloadPreferences() override { reloadPreferences_(); }
    void WarnCapsLock() override { window_.WarnCapsLock(); }
    void ShowHelpContext(int32_t topic) override { window_.ShowHelpContext(topic); }

private:
    TqlMain& window_;
    std::function<void()> reloadPreferences_;
};

} // namespace

void TqlMain::muMainModuleTransmitterClick(std::string_view sender) {
    datamodel::TQLDM& dm = FormsDataModule();
    {
        MainWindowTransmitterHost host(*this, [this] { LoadPreferences(); });
        TfmTransmitterInformation window(
            TransmitterWindowContext{
                .Services = services_, .DataModule = dm, .Program = program_, .MainWindow = *this, .Host = host},
            this);
        if (sender == "bEditCorrespondenceInformation") window.SetOpenAtCorrespondence(true);
        if (sender == "bEditSubmitter") window.SetOpenAtSubmitter(true);
        if (sender == "bEditSubmitterContact") window.SetOpenAtSubmitterContact(true);
        window.exec();
    }
    ShowClientManagementIfIdle();
}

} // namespace shell
