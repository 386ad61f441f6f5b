// The forms-overlay download as a person runs it: the Preferences menu's
// two overlay items are chosen, the download window is answered through its
// buttons, keys and panes, and the local fake server (or a client of the
// test's own) answers the request. Covers the window's texts, a completed
// download that replaces the overlay database (the saved "X" copy gone,
// the tray told), downloads the window refuses (error statuses, an empty or
// cut-short body, files that are no overlay database) which leave the old
// database and no file behind, Cancel before starting, a rename that fails
// and is rolled back, the refusal while a form window is open, a server
// that announces no size, the tray's size announcement, a running download
// that neither Escape nor the close button ends, and the window's picture.
#include "shell/download_overlays_window.h"

#include "datamodel/data_module.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/base/version_info.h"
#include "platform/dataset/field_type.h"
#include "platform/dataset/index_defs.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/os_file_system.h"
#include "platform/http/download_file.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/qt_modal_answer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace shell::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using ::testing::ElementsAre;

// It goes into the program's version info, the served paths and the window's source folder. Some
// expected paths below spell out 33.00 themselves, so a new value has to be entered there too.
constexpr const char* kProductVersion = "33.00";

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string, so a missing file and an empty one look alike here; comparing with the bytes of a
// made database tells both from a good file.
std::string DloTestRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the function returns and the next step sees the whole content.
void DloTestWrite(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A database file made with the engine: with `overlay` the table "Forms"
// (FormID, EMF) with its index IX_FORMID, as the program's overlay files
// have it, and one row `formId`; without it a table of another name.
// Answers the file's bytes.
std::string DloTestMakeDatabase(const std::string& path, const std::string& formId, bool overlay = true) {
    // The counter gives each database its own engine name, DloTestDatabase1, DloTestDatabase2 and
    // so on, so one test can make several without two sharing a name.
    static int made = 0;
    const std::string name = "DloTestDatabase" + std::to_string(++made);
    zod::TZODDatabase database;
    database.SetDatabaseName(name);
    database.SetDatabaseFileName(path);
    // Overlay and non-overlay files get the same password and settings. They differ just in the
    // names of the table and its index, so a refusal of the "Letters" file is not caused by how it
    // was opened.
    database.Password = std::string(datamodel::kCurrentYearPassword);
    database.MultiUser = true;
    database.SilentMode = true;
    database.CreateDatabase();
    database.Open();
    {
        // The inner block destroys the table object before the database is closed.
        zod::TZODTable forms;
        forms.SetDatabaseName(name);
        forms.SetTableName(overlay ? "Forms" : "Letters");
        forms.FieldDefs().Add("FormID", platform::ftString, 10);
        forms.FieldDefs().Add("EMF", platform::ftBlob);
        forms.CreateTable();
        // FormID is the unique primary key. The index is then selected by the same name, so the
        // two conditional expressions must stay in step.
        forms.AddIndex(overlay ? "IX_FORMID" : "IX_LETTER", "FormID", platform::ixPrimary | platform::ixUnique);
        forms.SetIndexName(overlay ? "IX_FORMID" : "IX_LETTER");
        forms.Open();
        forms.Append();
        forms.FieldByName("FormID").SetAsString(formId);
        forms.Post();
        forms.Close();
    }
    // The bytes are read after both table and database are closed, so the answer is the finished
    // file and can serve as the exact expectation for a later comparison.
    database.Close();
    return DloTestRead(path);
}

// A client of the test's own: the body arrives in two reports whose total
// is `announced` (0: the server announces no size).
class DloTestScriptedClient final : public platform::http::HttpClient {
public:
    // The two arguments are independent: `announced` may be larger than the body, which is how a
    // short download is played without any error from the client.
    DloTestScriptedClient(std::string body, int64_t announced) : body_(std::move(body)), announced_(announced) {}
    platform::http::HttpResponse Get(std::string_view, const platform::http::HttpRequestOptions&) override {
        return {200, body_};
    }
    // Writes the first half, reports it, writes the rest and reports the full size; an odd body of
    // 4097 bytes goes as 2048 and then 2049. It never compares the written size with the announced
    // one, so any refusal of a short file has to come from the caller.
    int64_t Download(std::string_view url, std::string_view path, const platform::http::HttpRequestOptions&,
                     const platform::http::DownloadProgress& progress) override {
        // Kept so that a test can check which address was asked for, as the request does not reach
        // the fake server.
        urls.emplace_back(url);
        platform::http::DownloadFile file(path);
        const size_t half = body_.size() / 2;
        file.Write(std::span<const char>(body_.data(), half));
        if (progress) progress(static_cast<int64_t>(half), announced_);
        file.Write(std::span<const char>(body_.data() + half, body_.size() - half));
        if (progress) progress(static_cast<int64_t>(body_.size()), announced_);
        file.Commit();
        return file.Written();
    }
    std::vector<std::string> urls;

private:
    std::string body_;
    int64_t announced_;
};

// Runs the download through the real main window. A test prepares the files and the server's
// answer, calls Start, registers the expected error and the window's answer, and then calls
// Choose. The answer has to be registered before Choose, because the modal window is handled while
// the menu item is still being triggered; the results are checked after Choose returns.
class DownloadOverlaysTest : public MainWindowTest {
protected:
    // The settings, the version and the overlay folder have to exist before Start. The version
    // info is program-wide, which is why the destructor resets it.
    DownloadOverlaysTest() {
        WriteIniForDefaultDatabase();
        platform::SetProgramVersionInfo(platform::VersionInfo{kProductVersion, "E", ""});
        fs::create_directories(OverlayFolder());
    }
    ~DownloadOverlaysTest() override {
        // The main window belongs to the base class and would otherwise outlive this class's
        // members, among them the client list widget that its environment hands out by address.
        window_.reset();
        platform::ResetProgramVersionInfo();
    }

    // Downloads for 2024 and for 2025 both land in this one folder; the year changes the address
    // and the texts but not the destination.
    std::string OverlayFolder() const { return AppFolder() + "/FORMS/2024"; }
    std::string OverlayFile() const { return OverlayFolder() + "/GDIFORMS.ZOD"; }
    std::string SavedFile() const { return OverlayFolder() + "/XGDIFORMS.ZOD"; }
    // For "2025" this gives /download/overlays/33.00/2025/GDIFORMS.zod. The extension is in small
    // letters on the server and in capitals on disk.
    static std::string ServedPath(const std::string& year) {
        return "/download/overlays/" + std::string(kProductVersion) + "/" + year + "/GDIFORMS.zod";
    }
    // The names in the overlay folder.
    std::set<std::string> OverlayFolderNames() const {
        // A set, because the order in which a directory is listed is not defined. Comparing it
        // whole also shows up stray files such as the saved copy or a partial download.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(OverlayFolder())) names.insert(entry.path().filename().string());
        return names;
    }

    // The main window, shown, with the overlay server at the fake and the
    // client list showing.
    TqlMain& Start(platform::FileSystem* files = nullptr) {
        // A test that uses its own HTTP client sets httpInUse_ before calling this.
        ShellEnvironment environment;
        environment.OverlayHost = server_.Url("");
        // A plain widget takes the part of the client list; the tests look just at whether it is
        // visible.
        environment.ClientManagement = [this]() -> QWidget* { return &clients_; };
        environment.Files = files;
        TqlMain& main = StartMainWindow(std::move(environment));
        main.resize(1024, 700);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        // The timer runs and the client list shows before any command is chosen, so that the tests
        // can see both stopped or hidden during the download and restored after it.
        main.StartMessageTimer();
        clients_.show();
        return main;
    }

    // Chooses the Preferences item `name` as a person does: the menu opened
    // (which captions its items), then the item.
    void Choose(const char* name) {
        QMenu& menu = window_->PreferencesMenu();
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        menu.hide();
        QCoreApplication::processEvents();
        // The item is found by its object name, not by its caption. A failed ASSERT leaves Choose
        // but not the calling test, so the tests also check shown_ or the outcome afterwards.
        QAction* item = menu.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled() && item->isVisible()) << name;
        // The trigger runs the command directly, so a modal window opened by it has been answered
        // and closed by the time this returns.
        item->trigger();
        QCoreApplication::processEvents();
    }

    // Answers the download window with `answer` once it shows; afterwards
    // tells whether it came.
    void AnswerWindow(std::function<void(TfmDownloadOverlays&)> answer) {
        // If some other dialog comes up, the ASSERT ends the callback before shown_ is set, and
        // the test's check of shown_ fails as well.
        qytest::AnswerNextModal([this, answer = std::move(answer)](QWidget* modal) {
            auto* window = dynamic_cast<TfmDownloadOverlays*>(modal);
            ASSERT_NE(window, nullptr) << "the download window was expected";
            shown_ = true;
            answer(*window);
        });
    }
    // The click runs the whole download before it returns, so a callback can read the window's
    // result on the next line. Being static with this signature, the function can also be passed
    // to AnswerWindow as it is.
    static void ClickDownload(TfmDownloadOverlays& window) {
        QTest::mouseClick(window.DownloadButton(), Qt::LeftButton);
    }

    // Has to be called before the step that raises the message. The text must match in full, and
    // the box is answered with OK.
    void ExpectError(const std::string& text) {
        dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(DialogType::Error, text, DialogButtons::Ok),
                                       DialogResult::Ok);
    }

    // After a download that did not replace anything: the old database as
    // it was, nothing else in its folder, no success in the tray, the
    // timer running again and the client list back.
    void ExpectOldOverlaysKept(const std::string& old) {
        // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
        EXPECT_TRUE(DloTestRead(OverlayFile()) == old) << "the overlay database changed";
        EXPECT_EQ(OverlayFolderNames(), std::set<std::string>{"GDIFORMS.ZOD"});
        EXPECT_FALSE(window_->LastBalloon().Shown);
        EXPECT_TRUE(window_->TimerRunning());
        EXPECT_TRUE(clients_.isVisible());
        // The wait cursor set during a download has to be taken off on the failing paths too.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    qytest::FakeHttpServer server_;
    QWidget clients_;
    // Served files are made here and not in the overlay folder, where they would upset the check
    // of its names.
    platform::testing::TempDir scratch_;
    // AnswerWindow sets it but never clears it, so a test that loops over cases resets it before
    // each round.
    bool shown_ = false;
};

// ---- Completed downloads.

TEST_F(DownloadOverlaysTest, BothItemsDownloadTheirYearAndReplaceTheOverlayDatabase) {
    struct Case {
        const char* item;
        std::string year;
        std::string caption;
    };
    const Case cases[] = {
        {"muMainPreferencesDownloadOverlays", "2025", "Download 2025 GDI Print Overlays"},
        {"muMainPreferencesRestoreOverlays", "2024", "Download 2024 GDI Print Overlays"},
    };
    // One main window serves both rounds, so the second also shows that the command works again
    // after a completed download.
    TqlMain& main = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        DloTestMakeDatabase(OverlayFile(), "OLD");
        // A saved copy left by an earlier failure goes first.
        DloTestWrite(SavedFile(), "left by an earlier download");
        // The row differs by year, NEW2025 and NEW2024, so the file of one round cannot pass for
        // that of the other.
        const std::string fresh = DloTestMakeDatabase(scratch_.File("served" + c.year + ".zod"), "NEW" + c.year);
        server_.Serve(ServedPath(c.year), fresh);
        // The server's list of requests grows over both rounds; the count taken here lets the
        // later check look at this round's requests alone.
        const size_t requestsBefore = server_.Requests().size();
        shown_ = false;
        AnswerWindow([&](TfmDownloadOverlays& window) {
            EXPECT_EQ(window.windowTitle(), platform::ui::ToQString(c.caption));
            EXPECT_EQ(window.WebLinkPane()->text(),
                      platform::ui::ToQString(server_.Url("/download/overlays/33.00/" + c.year + "/")));
            EXPECT_EQ(window.DestinationPane()->text(), platform::ui::PathToQString(OverlayFolder()));
            // Drops the first and last characters of the session GUID, its braces: 38 characters
            // become 36. The download is written under this name and takes the database's name
            // later.
            const std::string guid = program_.SessionGuid.substr(1, program_.SessionGuid.size() - 2);
            EXPECT_EQ(window.DestinationFile(), OverlayFolder() + "/" + guid);
            EXPECT_EQ(window.AvailableNote()->text(),
                      QStringLiteral("Overlays will be available for downloading on or after 01/02/2025"));
            EXPECT_FALSE(window.ProgressBar()->isVisible());
            EXPECT_TRUE(window.CancelButton()->isDefault());
            EXPECT_FALSE(main.TimerRunning()) << "the message timer runs beside the download";
            EXPECT_FALSE(clients_.isVisible()) << "the client list stays open";
            ClickDownload(window);
            // The download has already finished inside the click, so the result and the full
            // progress bar can be checked while the window object still exists.
            EXPECT_EQ(window.result(), QDialog::Accepted);
            EXPECT_EQ(window.ProgressBar()->maximum(), static_cast<int>(fresh.size()));
            EXPECT_EQ(window.ProgressBar()->value(), static_cast<int>(fresh.size()));
        });
        Choose(c.item);
        EXPECT_TRUE(shown_);

        const std::vector<std::string> requests = server_.Requests();
        EXPECT_THAT(std::vector<std::string>(requests.begin() + static_cast<long>(requestsBefore), requests.end()),
                    ElementsAre(ServedPath(c.year)));
        EXPECT_TRUE(DloTestRead(OverlayFile()) == fresh) << "the new overlay database is not in place";
        // The one remaining name proves that both the saved copy and the file named by the GUID
        // are gone.
        EXPECT_EQ(OverlayFolderNames(), std::set<std::string>{"GDIFORMS.ZOD"});
        EXPECT_TRUE(main.LastBalloon().Shown);
        // The title carries the year, so the balloon left from the first round cannot satisfy the
        // second.
        EXPECT_EQ(main.LastBalloon().Title, c.year + " Overlays");
        EXPECT_EQ(main.LastBalloon().Text, "Successfully downloaded");
        EXPECT_TRUE(main.TimerRunning());
        EXPECT_TRUE(clients_.isVisible());
    }
}

TEST_F(DownloadOverlaysTest, AServerWithoutATotalLeavesTheBarAtNothingAndStillSucceeds) {
    const std::string old = DloTestMakeDatabase(OverlayFile(), "OLD");
    DloTestScriptedClient client(DloTestMakeDatabase(scratch_.File("served.zod"), "NEW"), 0);
    // The scripted client replaces the usual one before the main window is made. The fake server
    // then supplies just the host part of the address.
    httpInUse_ = &client;
    TqlMain& main = Start();
    AnswerWindow([&](TfmDownloadOverlays& window) {
        ClickDownload(window);
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(window.ProgressBar()->minimum(), 0);
        // Minimum and maximum both at 0 is Qt's busy indicator, which suits a download of unknown
        // length. The reported byte counts must not move the value.
        EXPECT_EQ(window.ProgressBar()->maximum(), 0);
        EXPECT_EQ(window.ProgressBar()->value(), 0);
    });
    Choose("muMainPreferencesDownloadOverlays");
    EXPECT_TRUE(shown_);
    EXPECT_THAT(client.urls, ElementsAre(server_.Url(ServedPath("2025"))));
    EXPECT_TRUE(DloTestRead(OverlayFile()) == DloTestRead(scratch_.File("served.zod")));
    EXPECT_NE(DloTestRead(OverlayFile()), old);
    EXPECT_EQ(main.LastBalloon().Title, "2025 Overlays");
}

// A client that hands over fewer bytes than the server announced (without
// noticing) does not get its file used.
TEST_F(DownloadOverlaysTest, AFileShorterThanTheAnnouncedTotalIsRefused) {
    const std::string old = DloTestMakeDatabase(OverlayFile(), "OLD");
    const std::string fresh = DloTestMakeDatabase(scratch_.File("served.zod"), "NEW");
    // With a file of 8192 bytes the announced total would be 12288, and the message would read
    // "holds 8192 of 12288 bytes".
    const auto announced = static_cast<int64_t>(fresh.size()) + 4096;
    DloTestScriptedClient client(fresh, announced);
    httpInUse_ = &client;
    Start();
    ExpectError("The downloaded file holds " + std::to_string(fresh.size()) + " of " + std::to_string(announced) +
                " bytes");
    AnswerWindow([](TfmDownloadOverlays& window) {
        ClickDownload(window);
        // The client reported success, so the rejection comes from the comparison of the two
        // sizes.
        EXPECT_EQ(window.result(), QDialog::Rejected);
    });
    Choose("muMainPreferencesDownloadOverlays");
    EXPECT_TRUE(shown_);
    ExpectOldOverlaysKept(old);
}

// With no overlay database yet, the download is put in place all the same.
TEST_F(DownloadOverlaysTest, ADownloadWithoutAnEarlierDatabaseIsPutInPlace) {
    const std::string fresh = DloTestMakeDatabase(scratch_.File("served.zod"), "NEW");
    server_.Serve(ServedPath("2025"), fresh);
    Start();
    // No old file exists here, so there is nothing to save under the "X" name first; the missing
    // file must not count as a failure.
    AnswerWindow(ClickDownload);
    Choose("muMainPreferencesDownloadOverlays");
    EXPECT_TRUE(DloTestRead(OverlayFile()) == fresh);
    EXPECT_EQ(OverlayFolderNames(), std::set<std::string>{"GDIFORMS.ZOD"});
}

// ---- Downloads that are refused.

TEST_F(DownloadOverlaysTest, ARefusedDownloadLeavesTheOldDatabaseAndNoFile) {
    using Answer = qytest::FakeHttpServer::Answer;
    // A genuine database with the right password, but with a table "Letters" in place of "Forms".
    // It shows that opening the file is not enough for it to be accepted.
    const std::string notOverlay = DloTestMakeDatabase(scratch_.File("letters.zod"), "A", false);
    struct Case {
        const char* name;
        // The server's answer; none: the path is not served (404).
        std::optional<Answer> answer;
        // The error shown; "" when it is the client's own text (asked of
        // the client beforehand).
        std::string error;
    };
    const std::string notDatabase(TfmDownloadOverlays::kNotAnOverlayDatabase);
    // The cases fail at different stages: error statuses and the cut-short body end in the
    // client's error, the empty body has its own message, and the others arrive whole and fail the
    // check of their content. The 302 is in the last group: its page is downloaded like any body
    // and then refused.
    const std::vector<Case> cases = {
        {"not found", std::nullopt, "HTTP/1.1 404 Not Found"},
        {"server error", Answer{.Status = 500, .Body = "server trouble"}, "HTTP/1.1 500 Internal Server Error"},
        {"empty body", Answer{.Body = ""}, std::string(TfmDownloadOverlays::kEmptyDownload)},
        {"cut short", Answer{.Body = std::string(3000, 'x'), .AnnouncedLength = 8192}, ""},
        {"not a database", Answer{.Body = std::string(5000, 'x')}, notDatabase},
        {"a moved page", Answer{.Status = 302, .Body = "<html>moved</html>"}, notDatabase},
        {"another database", Answer{.Body = notOverlay}, notDatabase},
    };
    // Made once for all cases, so each round also relies on the one before having left the
    // database unchanged.
    const std::string old = DloTestMakeDatabase(OverlayFile(), "OLD");
    TqlMain& main = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = ServedPath("2025");
        if (c.answer) server_.Serve(path, *c.answer);
        else server_.Serve(path, Answer{.Status = 404, .Body = "Not found"});
        std::string error = c.error;
        if (error.empty()) {
            try {
                // Downloads the same answer with the client directly to learn its error text, so
                // the test does not fix the wording for a body of 3000 bytes announced as 8192.
                // The probe writes to the scratch folder, away from the folder under test.
                http_.Download(server_.Url(path), scratch_.File("probe"), {}, {});
                ADD_FAILURE() << "the probe succeeded";
            } catch (const platform::http::EHttpError& failure) {
                error = failure.Message();
            }
        }
        ExpectError(error);
        shown_ = false;
        AnswerWindow([](TfmDownloadOverlays& window) {
            ClickDownload(window);
            EXPECT_EQ(window.result(), QDialog::Rejected);
        });
        Choose("muMainPreferencesDownloadOverlays");
        EXPECT_TRUE(shown_);
        ExpectOldOverlaysKept(old);
        EXPECT_FALSE(main.LastBalloon().Shown) << "the download's balloon stays";
    }
}

TEST_F(DownloadOverlaysTest, CancelBeforeStartingWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(TfmDownloadOverlays&)> cancel;
    };
    // Enter belongs here because Cancel is the window's default button; pressing it must not start
    // a download.
    const Case cases[] = {
        {"Cancel", [](TfmDownloadOverlays& w) { QTest::mouseClick(w.CancelButton(), Qt::LeftButton); }},
        {"Escape", [](TfmDownloadOverlays& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"Enter on the default button", [](TfmDownloadOverlays& w) { QTest::keyClick(&w, Qt::Key_Return); }},
    };
    const std::string old = DloTestMakeDatabase(OverlayFile(), "OLD");
    // A valid file is served, so a download started by mistake would succeed and be noticed by the
    // checks on the folder and the requests.
    server_.Serve(ServedPath("2025"), DloTestMakeDatabase(scratch_.File("served.zod"), "NEW"));
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_ = false;
        AnswerWindow([&](TfmDownloadOverlays& window) {
            c.cancel(window);
            EXPECT_EQ(window.result(), QDialog::Rejected);
        });
        Choose("muMainPreferencesDownloadOverlays");
        EXPECT_TRUE(shown_);
        ExpectOldOverlaysKept(old);
    }
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

// The new file cannot take the database's name: the old database goes back
// under its own name (never left only as the saved copy) and the download
// is deleted.
TEST_F(DownloadOverlaysTest, ARenameThatFailsPutsTheOldDatabaseBack) {
    platform::OsFileSystem system;
    platform::FaultInjectingFileSystem files(system);
    const std::string old = DloTestMakeDatabase(OverlayFile(), "OLD");
    server_.Serve(ServedPath("2025"), DloTestMakeDatabase(scratch_.File("served.zod"), "NEW"));
    // The main window gets the file system that can be told to fail; the overlay files themselves
    // are real ones on disk.
    TqlMain& main = Start(&files);
    // The first rename keeps the old database as "X" + its name; the second
    // would give the download its name.
    files.FailCall(platform::FileCall::Rename, 2, EACCES);
    ExpectError("Download was not successful.");
    AnswerWindow(ClickDownload);
    Choose("muMainPreferencesDownloadOverlays");
    EXPECT_TRUE(shown_);
    // Three renames: the old database to its saved name, the download to the database's name,
    // which fails, and the saved copy back. Two would mean that the old database was never
    // restored.
    EXPECT_EQ(files.Calls(platform::FileCall::Rename), 3U);
    ExpectOldOverlaysKept(old);
    EXPECT_FALSE(main.LastBalloon().Shown);
}

TEST_F(DownloadOverlaysTest, AnOpenFormWindowRefusesTheCommandWithItsCaption) {
    const std::string old = DloTestMakeDatabase(OverlayFile(), "OLD");
    TqlMain& main = Start();
    // Two forms are open and the second is made active, so the message must name the active one
    // and not simply the first. Its title also has an ampersand, which has to appear unchanged.
    for (const char* title : {"1099-MISC - Acme Supply", "W-2 - Brown & Sons"}) {
        // The MDI area takes ownership of the subwindow and the subwindow of its inner widget, so
        // nothing is deleted here.
        QMdiSubWindow* form = main.MdiArea().addSubWindow(new QWidget);
        form->setWindowTitle(platform::ui::ToQString(title));
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        main.MdiArea().setActiveSubWindow(form);
    }
    ExpectError("Please close Form \"W-2 - Brown & Sons\" and try again.");
    Choose("muMainPreferencesRestoreOverlays");
    // The command stops before the download window is made, so the client list and the message
    // timer must be as they were.
    EXPECT_FALSE(shown_);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(clients_.isVisible()) << "the client list was closed";
    EXPECT_TRUE(DloTestRead(OverlayFile()) == old);
    EXPECT_TRUE(main.TimerRunning());
}

TEST_F(DownloadOverlaysTest, TheDestinationPaneExploresTheOverlayFolder) {
    Start();
    AnswerWindow([](TfmDownloadOverlays& window) {
        EXPECT_EQ(window.DestinationPane()->toolTip(), QStringLiteral("Click to 'Explore' this folder"));
        EXPECT_EQ(window.DestinationPane()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(window.DestinationPane(), Qt::LeftButton);
        // Exploring the folder is a side action: the window stays open and still has to be
        // cancelled.
        EXPECT_TRUE(window.isVisible());
        QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
    });
    Choose("muMainPreferencesDownloadOverlays");
    EXPECT_TRUE(shown_);
    EXPECT_THAT(launcher_.Requests(), ElementsAre("ExploreFolder(" + OverlayFolder() + ")"));
    EXPECT_TRUE(server_.Requests().empty());
}

// ---- The window on its own, over a recording main window.

class DownloadOverlaysWindowTest : public ::testing::Test {
protected:
    // An expected message that never came makes Verify throw, which fails the test even when its
    // own checks passed.
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // Shows the window without a modal loop, so a test clicks its buttons directly. Year, source
    // folder and destination are set before it is shown. The window refers to the fixture's
    // members and must be destroyed before them, which the tests ensure by holding it in a local
    // variable.
    std::unique_ptr<TfmDownloadOverlays> ShowWindow() {
        auto window = std::make_unique<TfmDownloadOverlays>(
            services_.Services(), mainWindow_, [this](std::string_view folder) { explored_.emplace_back(folder); },
            server_.Url(""));
        window->SetYearText("2025");
        window->SetSourceFolder(kProductVersion);
        // The destination is the full name of a file that does not exist yet; the window's pane
        // shows just its folder.
        window->SetDestination(folder_.File("4F1C2A3B-0000-4000-8000-00000000ABCD"));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    static std::string ServedFilePath() { return "/download/overlays/33.00/2025/GDIFORMS.zod"; }
    // Covers one message, so a test that downloads repeatedly calls it again before each click.
    void ExpectNotAnOverlayDatabase() {
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(DialogType::Error, std::string(TfmDownloadOverlays::kNotAnOverlayDatabase),
                                        DialogButtons::Ok),
            DialogResult::Ok);
    }

    TestServices services_;
    // Refers into services_, which therefore has to be declared first.
    platform::ui::ScriptedDialogs& dialogs_ = services_.dialogs;
    datamodel::RecordingMainWindow mainWindow_;
    qytest::FakeHttpServer server_;
    platform::testing::TempDir folder_;
    std::vector<std::string> explored_;
};

TEST_F(DownloadOverlaysWindowTest, TheWindowHoldsTheMessageTimerWhileItLives) {
    {
        // The block ends the window's life, so that the restart of the timer is already recorded
        // when the calls are compared.
        const auto window = ShowWindow();
        EXPECT_FALSE(mainWindow_.TimerRunning());
    }
    EXPECT_THAT(mainWindow_.Calls(), ElementsAre("StopMessageTimer", "StartMessageTimer"));
}

// The balloon announces the size in kilobytes, rounded half to even.
TEST_F(DownloadOverlaysWindowTest, TheTrayAnnouncesTheSizeInKilobytes) {
    const std::string path = ServedFilePath();
    struct Case {
        size_t bytes;
        const char* kilobytes;
    };
    // In kilobytes of 1024 bytes, 1023 is 0.999 and gives 1, 1536 is 1.5 and gives 2, 2560 is
    // exactly 2.5 and gives 2, and 2600 is 2.54 and gives 3. The 2560 case is the one that tells
    // half to even from ordinary rounding up, which would give 3.
    const Case cases[] = {{1023, "1"}, {1536, "2"}, {2560, "2"}, {2600, "3"}, {100 * 1024, "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        server_.Serve(path, std::string(c.bytes, 'x'));
        const auto window = ShowWindow();
        // Opening the window has recorded a stop of the timer; clearing it makes the size
        // announcement the first call.
        mainWindow_.ClearCalls();
        ExpectNotAnOverlayDatabase();
        QTest::mouseClick(window->DownloadButton(), Qt::LeftButton);
        EXPECT_EQ(mainWindow_.Calls().front(),
                  "ShowTrayMessage(Downloading 2025 Overlays|Total Bytes = " + std::string(c.kilobytes) + " KB)");
        // The empty title and text take the balloon down again, and this has to be the last call
        // even though the download was refused.
        EXPECT_EQ(mainWindow_.Calls().back(), "ShowTrayMessage(|)");
        EXPECT_EQ(window->result(), QDialog::Rejected);
        EXPECT_TRUE(fs::is_empty(folder_.Path())) << "the refused file is left";
    }
}

// Neither Escape nor the close button ends a running download; the window
// shows it running meanwhile.
TEST_F(DownloadOverlaysWindowTest, ARunningDownloadCannotBeCancelled) {
    // Four megabytes, so that the download lasts long enough for the watcher to run while it is in
    // progress. The content is no database, hence the expected refusal at the end.
    server_.Serve(ServedFilePath(), std::string(4 * 1024 * 1024, 'x'));
    const auto window = ShowWindow();
    ExpectNotAnOverlayDatabase();
    bool tried = false;
    QTimer watcher;
    // A timer of 0 ms fires whenever events are processed, so this runs from inside the download,
    // while the click below has not yet returned. The flag is set before the keys and clicks are
    // sent, so events they cause cannot start the checks a second time.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (tried || !window->Downloading()) return;
        tried = true;
        EXPECT_FALSE(window->DownloadButton()->isEnabled());
        EXPECT_FALSE(window->CancelButton()->isEnabled());
        EXPECT_TRUE(window->ProgressBar()->isVisible());
        EXPECT_FALSE(window->AvailableNote()->isVisible());
        EXPECT_TRUE(window->DestinationPane()->toolTip().isEmpty());
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        window->close();
        // The folder pane is inactive during the download; explored_ must still be empty at the
        // end.
        QTest::mouseClick(window->DestinationPane(), Qt::LeftButton);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->Downloading());
    });
    watcher.start(0);
    QTest::mouseClick(window->DownloadButton(), Qt::LeftButton);
    watcher.stop();
    // Without this the test would pass even if the watcher never found a running download and none
    // of its checks ran.
    EXPECT_TRUE(tried);
    EXPECT_TRUE(explored_.empty());
    EXPECT_THAT(server_.Requests(), ElementsAre(ServedFilePath()));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DownloadOverlaysWindowTest, ScreenshotOfTheWindow) {
    const auto window = ShowWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Download 2025 GDI Print Overlays"));
    EXPECT_EQ(window->DownloadButton()->text(), QStringLiteral("Download"));
    EXPECT_EQ(window->CancelButton()->text(), QStringLiteral("Cancel"));
    // The pane shows the folder without the file name set as the destination.
    EXPECT_EQ(window->DestinationPane()->text(), platform::ui::PathToQString(folder_.Path().string()));
    EXPECT_TRUE(window->AvailableNote()->isVisible());
    EXPECT_FALSE(window->ProgressBar()->isVisible());
    ExpectWindowLooksRight(*window, "download_overlays");
}

} // namespace
} // namespace shell::testing
