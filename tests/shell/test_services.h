// The desktop services of the shell's window tests, one set per test:
// scripted dialogs, a recording application, help viewer and launcher, the
// manual clock, a fixed 1024 x 768 screen, no installed programs, a private
// settings store with the printers over it, and the libcurl client (tests
// point the version check at a server of their own). Services() hands them
// to a window. The dialogs, help viewer, launcher and HTTP client handed out
// pass each request on to the one the `...InUse` pointer names, so a test
// may put its own in their place at any time, also after the window was
// made.
#pragma once

#include "platform/clock/clock.h"
#include "platform/http/curl_http_client.h"
#include "platform/launcher/recording_launcher.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/installed_programs.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/recording_help_viewer.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/services.h"
#include "tests/platform/files/temp_dir.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell::testing {

// Services that pass each request on to the one a test points them at, so
// that a test may swap a service after the window was made.
class ForwardingLauncher final : public platform::launcher::Launcher {
public:
    explicit ForwardingLauncher(platform::launcher::Launcher*& target) : target_(target) {}
    void OpenDocument(std::string_view path) override { target_->OpenDocument(path); }
    void OpenUrl(std::string_view url) override { target_->OpenUrl(url); }
    void ExploreFolder(std::string_view folder) override { target_->ExploreFolder(folder); }
    void StartProgram(std::string_view program, const std::vector<std::string>& arguments) override {
        target_->StartProgram(program, arguments);
    }
    void PlaySound(std::string_view path) override { target_->PlaySound(path); }

private:
    platform::launcher::Launcher*& target_;
};

class ForwardingHttpClient final : public platform::http::HttpClient {
public:
    explicit ForwardingHttpClient(platform::http::HttpClient*& target) : target_(target) {}
    platform::http::HttpResponse Get(std::string_view url, const platform::http::HttpRequestOptions& options) override {
        return target_->Get(url, options);
    }
    int64_t Download(std::string_view url, std::string_view path, const platform::http::HttpRequestOptions& options,
                     const platform::http::DownloadProgress& progress) override {
        return target_->Download(url, path, options, progress);
    }

private:
    platform::http::HttpClient*& target_;
};

// The clock the windows read: the fixture's manual clock, or another a
// test hands in (a long run's responsiveness wants the real one).
class ForwardingClock final : public platform::Clock {
public:
    explicit ForwardingClock(platform::Clock*& target) : target_(target) {}
    uint32_t GetTickCount() override { return target_->GetTickCount(); }
    void Sleep(uint32_t milliseconds) override { target_->Sleep(milliseconds); }
    platform::SystemTime LocalTime() override { return target_->LocalTime(); }
    platform::SystemTime UniversalTime() override { return target_->UniversalTime(); }
    int64_t PerformanceCounter() override { return target_->PerformanceCounter(); }
    int64_t PerformanceFrequency() override { return target_->PerformanceFrequency(); }

private:
    platform::Clock*& target_;
};

class ForwardingDialogs final : public platform::ui::Dialogs {
public:
    explicit ForwardingDialogs(platform::ui::Dialogs*& target) : target_(target) {}
    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        return target_->ShowMessageBox(request);
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest& request) override {
        return target_->AskPassword(request);
    }
    std::optional<std::string> AskText(const platform::ui::TextRequest& request) override {
        return target_->AskText(request);
    }
    void ShowWait(std::string_view text) override { target_->ShowWait(text); }
    void HideWait() override { target_->HideWait(); }
    void Beep(platform::ui::DialogBeep sound) override { target_->Beep(sound); }
    std::optional<std::string> AskOpenFile(const platform::ui::FileRequest& request) override {
        return target_->AskOpenFile(request);
    }
    std::optional<std::vector<std::string>> AskOpenFiles(const platform::ui::FileRequest& request) override {
        return target_->AskOpenFiles(request);
    }
    std::optional<std::string> AskSaveFile(const platform::ui::FileRequest& request) override {
        return target_->AskSaveFile(request);
    }
    std::optional<platform::ui::SavedFileChoice> AskSaveFileAndFilter(
        const platform::ui::FileRequest& request) override {
        return target_->AskSaveFileAndFilter(request);
    }
    std::optional<std::string> AskFolder(const platform::ui::FolderRequest& request) override {
        return target_->AskFolder(request);
    }
    std::optional<platform::ui::FontChoice> AskFont(const platform::ui::FontChoice& initial) override {
        return target_->AskFont(initial);
    }
    std::optional<platform::ui::PrintChoice> AskPrint(const platform::ui::PrintRequest& request) override {
        return target_->AskPrint(request);
    }
    std::optional<platform::ui::PrinterSetupChoice> AskPrinterSetup(
        const platform::ui::PrinterSetupRequest& request) override {
        return target_->AskPrinterSetup(request);
    }
    void BringShownDialogToFront() override { target_->BringShownDialogToFront(); }
    const void* SetPromptOwner(const void* window) override { return target_->SetPromptOwner(window); }
    const void* PromptOwner() const override { return target_->PromptOwner(); }

private:
    platform::ui::Dialogs*& target_;
};

class ForwardingHelpViewer final : public platform::ui::HelpViewer {
public:
    explicit ForwardingHelpViewer(platform::ui::HelpViewer*& target) : target_(target) {}
    bool Available() override { return target_->Available(); }
    bool HasHelpFile(std::string_view helpFile) override { return target_->HasHelpFile(helpFile); }
    void ShowContents(std::string_view helpFile) override { target_->ShowContents(helpFile); }
    void ShowContext(std::string_view helpFile, int32_t context) override { target_->ShowContext(helpFile, context); }
    void Quit(std::string_view helpFile) override { target_->Quit(helpFile); }

private:
    platform::ui::HelpViewer*& target_;
};

class TestServices {
public:
    TestServices() { OpenSettings(); }

    // (Re)opens the settings store at `file` (the set's own file when
    // empty), the printers with it; windows made before keep theirs.
    void OpenSettings(const std::string& file = {}) {
        printer.reset();
        store = std::make_unique<platform::settings::SettingsStore>(file.empty() ? settingsFolder.File("settings.qys")
                                                                                 : file);
        printer = std::make_unique<platform::print::Printer>(platform::print::PrinterList(*store));
    }

    platform::ui::Services Services() {
        return platform::ui::Services{
            .dialogs = forwardDialogs_,
            .application = application,
            .help = forwardHelp_,
            .http = forwardHttp_,
            .launcher = forwardLauncher_,
            .clock = forwardClock_,
            .screen = screen,
            .settings = *store,
            .installedPrograms = installedPrograms,
            .printer = *printer,
        };
    }

    platform::testing::TempDir settingsFolder;
    platform::ui::ScriptedDialogs dialogs;
    platform::ui::RecordingApplication application;
    platform::ui::RecordingHelpViewer help;
    platform::http::CurlHttpClient http;
    platform::launcher::RecordingLauncher launcher;
    platform::ManualClock clock;
    platform::ui::FixedScreenProbe screen{platform::ui::ScreenProfile{1024, 768, 96, true}};
    platform::settings::FixedInstalledPrograms installedPrograms;
    std::unique_ptr<platform::settings::SettingsStore> store;
    std::unique_ptr<platform::print::Printer> printer;
    platform::ui::Dialogs* dialogsInUse = &dialogs;
    platform::ui::HelpViewer* helpInUse = &help;
    platform::http::HttpClient* httpInUse = &http;
    platform::launcher::Launcher* launcherInUse = &launcher;
    platform::Clock* clockInUse = &clock;

private:
    ForwardingDialogs forwardDialogs_{dialogsInUse};
    ForwardingHelpViewer forwardHelp_{helpInUse};
    ForwardingLauncher forwardLauncher_{launcherInUse};
    ForwardingHttpClient forwardHttp_{httpInUse};
    ForwardingClock forwardClock_{clockInUse};
};

} // namespace shell::testing
