// What the preferences dialog's tests share: the window's services over a
// private settings store with three printers (the PDF writer, "Office
// Laser" the default with unprintable margins, "Label Writer"), the run's
// values with printers chosen per print method, the main window's
// balloon-hint and focus-colour settings and focus-colour component, and a
// main window whose SaveSettings writes the store as the real one does.
// Helpers click and type as a person does.
#pragma once

#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/focus_color.h"
#include "shell/preferences/preferences_dialog.h"
#include "shell/preferences/preferences_storage.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/test_services.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell::testing {

// The main window as the dialog sees it: records its calls, keeps the
// message timer's state, and writes a group of preferences into the store.
class PreferencesMainWindow final : public datamodel::MainWindowServices {
public:
    PreferencesMainWindow(TestServices& services, datamodel::ProgramValues& program, ShellSettings& settings)
        : services_(services), program_(program), settings_(settings) {}

    void StopMessageTimer() override { timerRunning = false; }
    void StartMessageTimer() override { timerRunning = true; }
    void ShowTrayMessage(std::string_view, std::string_view) override {}
    void AnnounceLongOperation(std::string_view, std::string_view, int32_t, int32_t) override {}
    void SaveSettings(std::string_view section) override {
        savedSections.emplace_back(section);
        shell::SaveSettings(*services_.store, program_, section, settings_);
    }
    std::string GetPlatformName() override { return "WINNT"; }
    void ShowStatusMessage(std::string_view) override {}
    void SetMessageColor(uint32_t) override {}
    void ClearStatusMessage() override {}
    void StartMeter(int32_t) override {}
    void SetMeterProgress(int32_t) override {}
    void HideMeter() override {}
    void SetBusyCursor(bool) override {}
    void PostAltKey(char) override {}
    void ShowLockWait(std::string_view) override {}
    bool PollLockWaitCancel() override { return false; }
    void HideLockWait() override {}
    datamodel::RunningRuns& Runs() override { return runs_; }

    bool timerRunning = true;
    std::vector<std::string> savedSections;

private:
    TestServices& services_;
    datamodel::ProgramValues& program_;
    ShellSettings& settings_;
    datamodel::RunningRuns runs_;
};

class PreferencesHarness {
public:
    PreferencesHarness() {
        using platform::settings::SettingsValue;
        auto& laser = services.store->CreateKey("Printers\\Office Laser");
        laser.SetValue("Default", SettingsValue::OfString("1"));
        laser.SetValue("OffsetLeft", SettingsValue::OfString("50"));
        laser.SetValue("OffsetTop", SettingsValue::OfString("60"));
        laser.SetValue("MarginRight", SettingsValue::OfString("40"));
        laser.SetValue("MarginBottom", SettingsValue::OfString("70"));
        services.store->CreateKey("Printers\\Label Writer");
        services.printer->Refresh();
        // The store as a user's earlier run left it: nothing written yet.
        services.store->Flush();

        program.PdfFolder = pdfFolder.Path().string();
        program.InstalledProgram = true;
        program.PrintMethod = "L";
        program.PrefLaserReportPrinter = "Office Laser";
        program.PrefLaserFormPrinter = "Label Writer";
        program.PrefDotReportPrinter = "Label Writer";
        program.PrefDotFormPrinter = "Office Laser";
        program.PrefGDIReportPrinter = "Label Writer";
        program.PrefGDIFormPrinter = "Printer Removed Since";
        focusColor.SetBackgroundColor(settings.FocusColor.BackgroundColor);
        focusColor.SetForegroundColor(settings.FocusColor.ForegroundColor);
        focusColor.SetActive(settings.FocusColor.Active);
    }

    // The dialog over the harness, as the main window makes it.
    std::unique_ptr<TqlPreferences> MakeDialog(datamodel::TQLDM* dataModule = nullptr, int32_t activeForm = -1) {
        PreferencesContext context{
            .Services = services.Services(),
            .Program = program,
            .Settings = settings,
            .FocusColor = focusColor,
            .MainWindow = mainWindow,
            .DataModule = dataModule,
            .ActiveFormType = activeForm,
            .ApplyHintPauses = [this](int32_t show, int32_t hide) { hintPauses.emplace_back(show, hide); },
            .ShowBackground = [this](bool show) { backgrounds.push_back(show); },
            .CopyToClipboard = [this](std::string_view text) { clipboard = std::string(text); },
            .HelpFile = "/opt/quillory/help/QLTFP24.CHM",
            .InstallationHint = "~/opt/quillory~Installed",
            .PrintFolder = pdfFolder.Path().string(),
        };
        return std::make_unique<TqlPreferences>(std::move(context));
    }

    // Shows `dialog` and makes it the active window.
    static void Show(TqlPreferences& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    template <class Widget>
    static Widget& Find(const QWidget& dialog, const char* name) {
        auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) throw std::logic_error(std::string("no control ") + name);
        return *widget;
    }

    // A left click where a person clicks the control: on the indicator of
    // a check box or radio button, in the middle of anything else.
    static void Click(QWidget& control) {
        const bool indicator = qobject_cast<QCheckBox*>(&control) != nullptr ||
                               qobject_cast<QRadioButton*>(&control) != nullptr;
        QTest::mouseClick(&control, Qt::LeftButton, {},
                          indicator ? QPoint(8, control.height() / 2) : control.rect().center());
    }

    // Every value below the program's key: "Section|Name" -> text.
    std::map<std::string, std::string> StoredPreferences() const {
        std::map<std::string, std::string> values;
        const auto* root = std::as_const(*services.store).OpenKey("QUILLORY");
        if (root != nullptr) CollectPreferences(*root, "", values);
        return values;
    }

    TestServices services;
    platform::ui::ScriptedDialogs& dialogs = services.dialogs;
    platform::testing::TempDir pdfFolder;
    datamodel::ProgramValues program;
    ShellSettings settings;
    TFocusColor focusColor;
    PreferencesMainWindow mainWindow{services, program, settings};
    std::vector<std::pair<int32_t, int32_t>> hintPauses;
    std::vector<bool> backgrounds;
    std::string clipboard;

private:
    static void CollectPreferences(const platform::settings::SettingsKey& key, const std::string& path,
                                   std::map<std::string, std::string>& values) {
        for (const auto& [name, value] : key.Values()) values[path + "|" + name] = value.Text;
        for (const auto& sub : key.SubKeys())
            CollectPreferences(*sub, path.empty() ? sub->Name() : path + "\\" + sub->Name(), values);
    }
};

} // namespace shell::testing
