// A fixture for the main window's tests: a temporary program folder, a
// private settings store, the manual clock, scripted dialogs, a recording
// application service, a fixed screen, no installed programs and fresh
// process-wide values. StartMainWindow builds the real window under the
// offscreen platform.
#pragma once

#include "datamodel/program_values.h"
#include "platform/clock/clock.h"
#include "platform/settings/installed_programs.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/user_settings.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/main_window.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell::testing {

// Answers every message box with its first button and records it: for the
// starts that end the program, where the messages are looked at afterwards.
class AnsweringDialogs final : public platform::ui::Dialogs {
public:
    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        boxes.push_back(request);
        return platform::ui::ButtonAt(request.Buttons, 1);
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest&) override { return std::nullopt; }
    void ShowWait(std::string_view) override {}
    void HideWait() override {}
    std::vector<platform::ui::MessageBoxRequest> boxes;
};

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        datamodel::Program = datamodel::ProgramValues{};
        platform::settings::SetInstalledProgramDisplayNames(std::vector<std::string>{});
        platform::ui::SetScreenProfile(platform::ui::ScreenProfile{1024, 768, 96, true});
        store_ = std::make_unique<platform::settings::SettingsStore>(settingsFolder_.File("settings.qys"));
        useStore_ = std::make_unique<platform::settings::ScopedUserSettings>(*store_);
    }
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }
    ~MainWindowTest() override {
        window_.reset();
        platform::settings::SetInstalledProgramDisplayNames(std::nullopt);
        platform::ui::SetScreenProfile(std::nullopt);
        datamodel::Program = datamodel::ProgramValues{};
    }

    // How often the first tick showed the tip of the day.
    int tipShows_ = 0;

    std::string AppFolder() const { return appFolder_.Path().string(); }
    std::string DefaultDatabase() const { return AppFolder() + "/2024DATA/RA2024.zod"; }

    // Names the default database in "VOV.INI", so that a start is not a
    // first run.
    void WriteIniForDefaultDatabase() {
        std::ofstream(appFolder_.File("VOV.INI")) << "[databases]\nRA2024=" << DefaultDatabase() << "\n";
    }

    void ExpectWelcome() {
        dialogs_.ExpectMessageBox("Welcome to \r\n\r\nQUILLORY - Tax Form Preparation for 2024\r\n\r\n"
                                  "User manuals are available in PDF format on the \"Help\" menu.",
                                  "Information", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Information,
                                  platform::ui::DialogResult::Ok);
    }

    // Builds the main window on the temporary program folder, which is also
    // its data folder unless the test names another.
    TqlMain& StartMainWindow(ShellEnvironment environment = {}) {
        environment.AppFolder = AppFolder();
        if (environment.DataFolder.empty()) environment.DataFolder = AppFolder();
        // The tip window is modal: the tests count its showings instead.
        if (!environment.ShowTipAtStart) environment.ShowTipAtStart = [this] { ++tipShows_; };
        window_ = std::make_unique<TqlMain>(std::move(environment));
        return *window_;
    }
    // A second start in the same folder: the first window is destroyed
    // first.
    TqlMain& RestartMainWindow(ShellEnvironment environment = {}) {
        window_.reset();
        return StartMainWindow(std::move(environment));
    }

    // The value `name` of the preferences section `section`; "" when
    // missing.
    std::string StoredPreference(std::string_view section, std::string_view name) {
        const auto* key = store_->OpenKey("QUILLORY\\" + std::string(section));
        if (key == nullptr) return {};
        const auto* value = key->FindValue(name);
        return value == nullptr ? std::string() : value->Text;
    }

    platform::testing::TempDir appFolder_;
    platform::testing::TempDir settingsFolder_;
    std::unique_ptr<platform::settings::SettingsStore> store_;
    std::unique_ptr<platform::settings::ScopedUserSettings> useStore_;
    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::ScopedDialogs useDialogs_{dialogs_};
    platform::ui::RecordingApplication application_;
    platform::ui::ScopedApplication useApplication_{application_};
    std::unique_ptr<TqlMain> window_;
};

} // namespace shell::testing
