// A fixture for the main window's tests: a temporary program folder, the
// run's values, and the window's own services (TestServices), reached by
// the names the tests use. StartMainWindow builds the real window under the
// offscreen platform.
#pragma once

#include "datamodel/program_values.h"
#include "shell/main_window/main_window.h"
#include "shell/okay_to_exit_window.h"
#include "shell/program_start.h"
#include "tests/shell/test_services.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPoint>
#include <QPushButton>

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
    MainWindowTest() { OpenSettings(); }
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }
    ~MainWindowTest() override { window_.reset(); }

    // How often the first tick showed the tip of the day.
    int tipShows_ = 0;
    // The first tick shows the real forms-ordering window.
    bool realFormsDivision_ = false;
    // The message timer's interval in the tests: a day, so that it fires
    // only when a test ticks it, however slow the machine.
    static constexpr int kTimerTickedByHandMs = 24 * 60 * 60 * 1000;

    std::string AppFolder() const { return appFolder_.Path().string(); }
    std::string DefaultDatabase() const { return AppFolder() + "/2024DATA/RA2024.zod"; }

    // Names the default database in "VOV.INI", so that a start is not a
    // first run.
    void WriteIniForDefaultDatabase() {
        std::ofstream(appFolder_.File("VOV.INI")) << "[databases]\nRA2024=" << DefaultDatabase() << "\n";
    }

    void ExpectWelcome() {
        dialogs_.ExpectMessageBox("Welcome to \r\n\r\nQUILLORY - Tax Form Preparation for 2024\r\n\r\n"
                                  "The \"Quick Start Guide for New Users\" on the \"Help\" menu opens in your web browser.",
                                  "Information", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Information,
                                  platform::ui::DialogResult::Ok);
    }

    // (Re)opens the private settings store (at `file`, else the fixture's
    // own file); a window made later is handed the new store.
    void OpenSettings(const std::string& file = {}) { services_.OpenSettings(file); }

    // The services a window is handed (see TestServices).
    platform::ui::Services Services() { return services_.Services(); }

    // Builds the main window on the temporary program folder, which is also
    // its data folder unless the test names another.
    TqlMain& StartMainWindow(ShellEnvironment environment = {}) {
        environment.AppFolder = AppFolder();
        if (environment.DataFolder.empty()) environment.DataFolder = AppFolder();
        // The tip window is modal: the tests count its showings instead.
        if (!environment.ShowTipAtStart) environment.ShowTipAtStart = [this] { ++tipShows_; };
        // So is the forms-ordering window, unless a test asks for it.
        if (!environment.ShowFormsDivision && !realFormsDivision_) environment.ShowFormsDivision = [] {};
        // The tests tick the message timer themselves (qytest::TickTimer).
        environment.MessageTimerIntervalMs = kTimerTickedByHandMs;
        window_ = std::make_unique<TqlMain>(Services(), program_, std::move(environment));
        return *window_;
    }
    // A second start in the same folder: the first window is destroyed
    // first; the run's values start afresh, as in a new process.
    TqlMain& RestartMainWindow(ShellEnvironment environment = {}) {
        window_.reset();
        program_ = datamodel::ProgramValues{};
        return StartMainWindow(std::move(environment));
    }

    // Answers the next exit confirmation ("Confirm") with its Yes or No
    // button, as a person clicks them.
    static void AnswerExitConfirmation(platform::ui::DialogResult answer) {
        qytest::AnswerNextModal([answer](QWidget* modal) {
            auto* confirm = dynamic_cast<TfmOkayToExit*>(modal);
            ASSERT_NE(confirm, nullptr) << "the exit confirmation was expected";
            EXPECT_EQ(confirm->windowTitle(), QStringLiteral("Confirm"));
            (answer == platform::ui::DialogResult::Yes ? confirm->YesButton() : confirm->NoButton())->click();
        });
    }

    // The item of form `formIndex` in `menu` (the Forms menu or pop-up);
    // null when it has none.
    static QAction* FormItem(const QMenu& menu, int formIndex) {
        for (QAction* action : menu.actions())
            if (action->property("formIndex").isValid() && action->property("formIndex").toInt() == formIndex)
                return action;
        return nullptr;
    }

    // Chooses form `formIndex` from the Forms menu, opened first as a click
    // on its title opens it; a disabled item is left alone. Answers the
    // item, null when the menu has none.
    QAction* ChooseForm(int formIndex) {
        QMenu& menu = window_->FormsMenu();
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        QAction* item = FormItem(menu, formIndex);
        menu.hide();
        if (item != nullptr && item->isEnabled()) item->trigger();
        QCoreApplication::processEvents();
        return item;
    }

    // The program start's options over the fixture's folders, with a
    // single-instance folder of the fixture's own.
    ProgramStartOptions Options() {
        ProgramStartOptions options;
        options.Environment.AppFolder = AppFolder();
        options.Environment.DataFolder = AppFolder();
        options.InstanceFolder = instanceFolder_.Path().string();
        // The forms-ordering window is modal: on a slow run the main window's
        // timer reaches it before the test ends, and nothing would answer it.
        if (!realFormsDivision_) options.Environment.ShowFormsDivision = [] {};
        options.Environment.MessageTimerIntervalMs = kTimerTickedByHandMs;
        return options;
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
    platform::testing::TempDir instanceFolder_;
    TestServices services_;
    platform::testing::TempDir& settingsFolder_ = services_.settingsFolder;
    std::unique_ptr<platform::settings::SettingsStore>& store_ = services_.store;
    std::unique_ptr<platform::print::Printer>& printer_ = services_.printer;
    platform::ManualClock& clock_ = services_.clock;
    platform::ui::ScriptedDialogs& dialogs_ = services_.dialogs;
    platform::ui::RecordingApplication& application_ = services_.application;
    platform::launcher::RecordingLauncher& launcher_ = services_.launcher;
    platform::ui::RecordingHelpViewer& help_ = services_.help;
    platform::http::CurlHttpClient& http_ = services_.http;
    platform::ui::FixedScreenProbe& screen_ = services_.screen;
    platform::settings::FixedInstalledPrograms& installedPrograms_ = services_.installedPrograms;
    platform::ui::Dialogs*& dialogsInUse_ = services_.dialogsInUse;
    platform::launcher::Launcher*& launcherInUse_ = services_.launcherInUse;
    platform::ui::HelpViewer*& helpInUse_ = services_.helpInUse;
    platform::http::HttpClient*& httpInUse_ = services_.httpInUse;
    platform::Clock*& clockInUse_ = services_.clockInUse;
    datamodel::ProgramValues program_;
    std::unique_ptr<TqlMain> window_;
};

} // namespace shell::testing
