// Tests of the service-pack download window, driven through its buttons,
// keys and panes against the local fake server: a completed download
// through the about window's hook (setup program, desktop launcher,
// balloon, instructions, window closed), the balloon's size in kilobytes,
// downloads that fail or that the user cancels (no setup program, no
// launcher, the window open again), the copy that is no installation
// server, the destination pane, and the window's picture.
#include "shell/service_pack_download_window.h"

#include "platform/http/curl_http_client.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/server_constants.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/qt_modal_answer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace shell {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using ::testing::ElementsAre;
using ::testing::Pair;

constexpr const char* kSetupPath = "/2024/QL/SP/setup.exe";
constexpr const char* kCaptionWithVersion = "Download Service Pack 33.00E";

std::string SpdTestRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SpdTestWrite(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string SpdTestBody(size_t size) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>('A' + i % 26);
    return body;
}

// The window's HTTP client: requests for our download area go to the fake
// server (or wherever the test points them); every address asked for is
// recorded as the window asked for it.
class DownloadAreaReroute final : public platform::http::HttpClient {
public:
    DownloadAreaReroute(platform::http::HttpClient& client, std::string base)
        : client_(client), base_(std::move(base)) {}
    platform::http::HttpResponse Get(std::string_view url, const platform::http::HttpRequestOptions& options) override {
        urls_.emplace_back(url);
        return client_.Get(Reroute(url), options);
    }
    int64_t Download(std::string_view url, std::string_view path, const platform::http::HttpRequestOptions& options,
                     const platform::http::DownloadProgress& progress) override {
        urls_.emplace_back(url);
        if (failure_) throw platform::http::EHttpError(*failure_);
        return client_.Download(Reroute(url), path, options, progress);
    }
    void SetBase(std::string base) { base_ = std::move(base); }
    // From now on a download raises EHttpError(`failure`) without asking
    // the server; std::nullopt ends it.
    void FailWith(std::optional<std::string> failure) { failure_ = std::move(failure); }
    const std::vector<std::string>& Urls() const { return urls_; }

private:
    std::string Reroute(std::string_view url) const {
        if (!url.starts_with(kDownloadArea)) {
            ADD_FAILURE() << "not our download area: " << url;
            return std::string(url);
        }
        return base_ + "/" + std::string(url.substr(kDownloadArea.size()));
    }

    platform::http::HttpClient& client_;
    std::string base_;
    std::optional<std::string> failure_;
    std::vector<std::string> urls_;
};

class ServicePackDownloadTest : public ::testing::Test {
protected:
    ServicePackDownloadTest() {
        std::filesystem::create_directory(TempFolder());
        std::filesystem::create_directory(DesktopFolder());
    }
    void TearDown() override {
        try {
            dialogs_.Verify();
        } catch (const platform::ui::ScriptedDialogsFailure& failure) {
            ADD_FAILURE() << failure.what();
        }
    }

    // A folder whose name a desktop entry must quote and escape.
    std::string TempFolder() const { return folder_.File("Quillory 100% $TEMP"); }
    std::string DesktopFolder() const { return folder_.File("Desktop"); }
    std::string SetupFile() const { return TempFolder() + "/setup.exe"; }
    std::string ShortcutFile() const { return DesktopFolder() + "/Update Quillory 2024.desktop"; }

    platform::ui::Services Services() {
        const platform::ui::Services shared = services_.Services();
        return platform::ui::Services{
            .dialogs = shared.dialogs,
            .application = shared.application,
            .help = shared.help,
            .http = http_,
            .launcher = shared.launcher,
            .clock = shared.clock,
            .screen = shared.screen,
            .settings = shared.settings,
            .installedPrograms = shared.installedPrograms,
            .printer = shared.printer,
        };
    }

    // The window as the about window's download sets it up, shown.
    std::unique_ptr<TfmDownloadServicePack> ShowWindow(bool serverInstallation = true) {
        auto window = std::make_unique<TfmDownloadServicePack>(Services(), mainWindow_, DesktopFolder());
        window->SetVersion("33.00E");
        window->SetYearAlias("2024");
        window->SetDestinationFolder(TempFolder());
        window->SetServerInstallation(serverInstallation);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    void ExpectInstructions() {
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageBoxRequest{
                .Text = "The following shortcut has been created on your Desktop\r\n\r\n"
                        "\"Update Quillory 2024.desktop\"\r\n\r\n"
                        "1) Have all users exit Quillory.\r\n"
                        "2) Double-click the shortcut to install the service pack.\r\n"
                        "3) When the installation is done, start Quillory again.\r\n"
                        "4) Select \"About Quillory\" on the \"Help\" menu and check that the version now reads "
                        "33.00E.",
                .Caption = "Installation Instructions",
                .Buttons = DialogButtons::Ok,
                .Icon = DialogIcon::Information,
            },
            DialogResult::Ok);
    }
    void ExpectCancelQuestion(DialogResult answer) {
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageBoxRequest{
                .Text = "Cancel this operation?",
                .Caption = kCaptionWithVersion,
                .Buttons = DialogButtons::YesNo,
                // Yes throws the download away.
                .DefaultButton = 2,
                .Icon = DialogIcon::Question,
            },
            answer);
    }
    void ExpectError(const std::string& text) {
        dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Error, text,
                                                                   DialogButtons::Ok),
                                       DialogResult::Ok);
    }

    // The window after a download that did not complete: open, ready for
    // another try, with no setup program and no launcher left.
    void ExpectReadyAgain(const TfmDownloadServicePack& window) {
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.Downloading());
        EXPECT_TRUE(window.DownloadButton()->isEnabled());
        EXPECT_EQ(window.CloseButton()->text(), QStringLiteral("Close"));
        EXPECT_FALSE(window.ProgressBar()->isVisible());
        EXPECT_EQ(window.DestinationPane()->toolTip(), QStringLiteral("Click to 'Explore' this folder"));
        EXPECT_FALSE(std::filesystem::exists(SetupFile()));
        EXPECT_FALSE(std::filesystem::exists(ShortcutFile()));
        EXPECT_TRUE(std::filesystem::is_empty(TempFolder())) << "a partial file is left";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    testing::TestServices services_;
    platform::ui::ScriptedDialogs& dialogs_ = services_.dialogs;
    datamodel::RecordingMainWindow mainWindow_;
    qytest::FakeHttpServer server_;
    platform::http::CurlHttpClient curl_;
    DownloadAreaReroute http_{curl_, server_.Url("")};
    platform::testing::TempDir folder_;
};

TEST_F(ServicePackDownloadTest, TheAboutWindowsHookDownloadsLeavesTheLauncherAndCloses) {
    const std::string body = SpdTestBody(3000);
    server_.Serve(kSetupPath, body);
    const ServicePackDownload download = MakeServicePackDownload(Services(), mainWindow_, DesktopFolder());
    ExpectInstructions();
    bool answered = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* window = dynamic_cast<TfmDownloadServicePack*>(modal);
        ASSERT_NE(window, nullptr);
        answered = true;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Download Service Pack 33.00E"));
        EXPECT_EQ(window->SourcePane()->text(),
                  QStringLiteral("https://download.quillory.example/2024/QL/SP/setup.exe"));
        EXPECT_EQ(window->DestinationPane()->text(), platform::ui::PathToQString(SetupFile()));
        EXPECT_FALSE(window->ProgressBar()->isVisible());
        QTest::mouseClick(window->DownloadButton(), Qt::LeftButton);
    });
    download(nullptr, ServicePackRequest{"33.00E", "2024", TempFolder(), true});
    EXPECT_TRUE(answered);

    EXPECT_THAT(http_.Urls(), ElementsAre("https://download.quillory.example/2024/QL/SP/setup.exe"));
    EXPECT_TRUE(SpdTestRead(SetupFile()) == body) << "the setup program differs from the body sent";
    const std::string base = folder_.Path().string();
    EXPECT_EQ(SpdTestRead(ShortcutFile()), "[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Version=1.0\n"
                                           "Name=Update Quillory 2024\n"
                                           "Exec=\"" + base + "/Quillory 100%% \\\\$TEMP/setup.exe\"\n" +
                                               "Path=" + base + "/Quillory 100% $TEMP\n" + "Terminal=false\n");
    const auto exec = std::filesystem::perms::owner_exec;
    EXPECT_NE(std::filesystem::status(ShortcutFile()).permissions() & exec, std::filesystem::perms::none);
    EXPECT_NE(std::filesystem::status(SetupFile()).permissions() & exec, std::filesystem::perms::none);
    EXPECT_THAT(mainWindow_.TrayMessages(),
                ElementsAre(Pair("Downloading Version 33.00E", "Total Bytes = 3 KB"), Pair("", "")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The balloon's kilobytes are rounded half to even.
TEST_F(ServicePackDownloadTest, TheBalloonAnnouncesTheTotalInRoundedKilobytes) {
    struct Case {
        size_t bytes;
        const char* text;
    };
    const Case cases[] = {{1000, "Total Bytes = 1 KB"},
                          {1536, "Total Bytes = 2 KB"},
                          {2560, "Total Bytes = 2 KB"},
                          {3584, "Total Bytes = 4 KB"},
                          {100 * 1024 + 511, "Total Bytes = 100 KB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        server_.Serve(kSetupPath, SpdTestBody(c.bytes));
        const auto window = ShowWindow();
        ExpectInstructions();
        mainWindow_.ClearCalls();
        QTest::mouseClick(window->DownloadButton(), Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        EXPECT_THAT(mainWindow_.Calls(), ElementsAre("ShowTrayMessage(Downloading Version 33.00E|" +
                                                         std::string(c.text) + ")",
                                                     "ShowTrayMessage(|)"));
        EXPECT_EQ(std::filesystem::file_size(SetupFile()), c.bytes);
    }
}

// A transfer error is no completed download: the user is told why, and an
// older setup program and launcher go with the failed one.
TEST_F(ServicePackDownloadTest, AFailedDownloadIsReportedAndLeavesNothingBehind) {
    using Answer = qytest::FakeHttpServer::Answer;
    struct Case {
        const char* name;
        // Where the download area leads.
        std::string base;
        // The fake's answer for the setup program.
        Answer answer;
        // The client's failure, when it fails without asking the server.
        std::optional<std::string> clientFailure;
        // The reason; "" when it is the client's own text (asked of the
        // client beforehand).
        std::string reason;
    };
    const Case cases[] = {
        {"server error", server_.Url(""), Answer{.Status = 500, .Body = "server trouble"}, std::nullopt,
         "HTTP/1.1 500 Internal Server Error"},
        {"not found", server_.Url("/missing"), Answer{}, std::nullopt, "HTTP/1.1 404 Not Found"},
        {"short body", server_.Url(""), Answer{.Body = "part", .AnnouncedLength = 4096}, std::nullopt, ""},
        {"no connection", server_.Url(""), Answer{}, "Failed to connect. (Connection refused)",
         "Failed to connect. (Connection refused)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.Serve(kSetupPath, c.answer);
        std::string reason = c.reason;
        if (reason.empty()) {
            // What the client itself says of this failure.
            try {
                curl_.Download(c.base + kSetupPath, folder_.File("probe"), {}, {});
                ADD_FAILURE() << "the probe succeeded";
            } catch (const platform::http::EHttpError& error) {
                reason = error.Message();
            }
        }
        http_.FailWith(c.clientFailure);
        http_.SetBase(c.base);
        SpdTestWrite(SetupFile(), "older setup program");
        SpdTestWrite(ShortcutFile(), "older launcher");
        const auto window = ShowWindow();
        ExpectError("The service pack could not be downloaded:\r\n\r\n" + reason);
        mainWindow_.ClearCalls();
        QTest::mouseClick(window->DownloadButton(), Qt::LeftButton);
        ExpectReadyAgain(*window);
        EXPECT_EQ(mainWindow_.Calls().back(), "ShowTrayMessage(|)") << "the balloon stays";
    }
}

// Cancel, Escape and the window's close button each ask while the body
// arrives; Yes stops the transfer.
TEST_F(ServicePackDownloadTest, ConfirmedCancelStopsTheDownloadAndDeletesTheLauncher) {
    server_.Serve(kSetupPath, qytest::FakeHttpServer::Answer{.Body = SpdTestBody(64 * 1024), .StallAfter = 1000});
    struct Case {
        const char* name;
        std::function<void(TfmDownloadServicePack&)> cancel;
    };
    const Case cases[] = {
        {"Cancel", [](TfmDownloadServicePack& w) { QTest::mouseClick(w.CloseButton(), Qt::LeftButton); }},
        {"Escape", [](TfmDownloadServicePack& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close", [](TfmDownloadServicePack& w) { w.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpdTestWrite(ShortcutFile(), "launcher of an earlier download");
        const auto window = ShowWindow();
        mainWindow_.ClearCalls();
        ExpectCancelQuestion(DialogResult::Yes);
        // Runs from the events the progress handler lets through: once the
        // first part of the body has arrived, the user cancels.
        bool cancelled = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (cancelled || window->ProgressBar()->value() == 0) return;
            cancelled = true;
            EXPECT_TRUE(window->Downloading());
            EXPECT_FALSE(window->DownloadButton()->isEnabled());
            EXPECT_EQ(window->CloseButton()->text(), QStringLiteral("Cancel"));
            EXPECT_TRUE(window->DestinationPane()->toolTip().isEmpty());
            EXPECT_TRUE(window->ProgressBar()->isVisible());
            EXPECT_EQ(window->ProgressBar()->maximum(), 64 * 1024);
            EXPECT_EQ(window->ProgressBar()->value(), 1000);
            EXPECT_NE(QApplication::overrideCursor(), nullptr);
            c.cancel(*window);
        });
        watcher.start(0);
        QTest::mouseClick(window->DownloadButton(), Qt::LeftButton);
        watcher.stop();
        EXPECT_TRUE(cancelled);
        ExpectReadyAgain(*window);
        EXPECT_THAT(mainWindow_.Calls(),
                    ElementsAre("ShowTrayMessage(Downloading Version 33.00E|Total Bytes = 64 KB)",
                                "ShowTrayMessage(|)"));
    }
    EXPECT_EQ(server_.Requests().size(), 3U);
}

TEST_F(ServicePackDownloadTest, AnsweringNoLetsTheDownloadFinish) {
    const std::string body = SpdTestBody(5000);
    server_.Serve(kSetupPath, body);
    const auto window = ShowWindow();
    ExpectCancelQuestion(DialogResult::No);
    ExpectInstructions();
    QTimer::singleShot(0, window.get(), [&] { QTest::mouseClick(window->CloseButton(), Qt::LeftButton); });
    QTest::mouseClick(window->DownloadButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(SpdTestRead(SetupFile()) == body);
    EXPECT_TRUE(std::filesystem::exists(ShortcutFile()));
}

TEST_F(ServicePackDownloadTest, NotTheInstallationServerDeletesTheLauncherAndRefuses) {
    server_.Serve(kSetupPath, "setup");
    SpdTestWrite(ShortcutFile(), "launcher of an earlier download");
    const auto window = ShowWindow(false);
    ExpectError("Service packs can only be installed from the installation server");
    QTest::mouseClick(window->DownloadButton(), Qt::LeftButton);
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(http_.Urls().empty());
    ExpectReadyAgain(*window);
    EXPECT_TRUE(mainWindow_.Calls().empty());
}

TEST_F(ServicePackDownloadTest, TheDestinationPaneExploresItsFolder) {
    const auto window = ShowWindow();
    EXPECT_EQ(window->DestinationPane()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(window->DestinationPane(), Qt::LeftButton);
    EXPECT_THAT(services_.launcher.Requests(), ElementsAre("ExploreFolder(" + TempFolder() + ")"));

    services_.launcher.FailWith("No file manager");
    ExpectError("Error:\r\nNo file manager");
    QTest::mouseClick(window->DestinationPane(), Qt::LeftButton);
    EXPECT_THAT(dialogs_.Beeps(), ElementsAre(platform::ui::DialogBeep::Default));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ServicePackDownloadTest, CloseClosesTheWindowWhenNothingRuns) {
    const auto window = ShowWindow();
    QTest::mouseClick(window->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(ServicePackDownloadTest, ScreenshotOfTheWindow) {
    const auto window = ShowWindow();
    testing::ExpectWindowLooksRight(*window, "download_service_pack");
}

} // namespace
} // namespace shell
