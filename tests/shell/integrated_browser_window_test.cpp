// The integrated browser's window driven as a person drives it over the
// FIRE fixture pages: its caption before and after the page's title, the
// buttons per mode, "Fill-in", the copy and print buttons and "Help",
// closing (the typed password stored, "Changes recorded." shown; a busy
// control asks first), the timer closing a window whose control died, and
// a picture of the window. Then the main window's entry: the site in the
// default browser without a browser engine, one window reused, and a dead
// control refused with "It is necessary to restart the integrated browser".
#include "shell/integrated_browser_window.h"

#include "platform/base/exception.h"
#include "platform/widgets/qt_text.h"
#include "shell/main_window/main_window.h"
#include "tests/shell/integrated_browser_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace shell::integrated_browser_window_test {
namespace {

using namespace integrated_browser_testing;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;

// The fixture view with a widget that shows the page, each form field as
// its name and an edit line (the text widget shows no form controls).
class ShowingFixtureView final : public platform::browser::HtmlFixtureView {
public:
    ShowingFixtureView() : HtmlFixtureView(FireSitePages()), widget_(std::make_unique<QTextBrowser>()) {}
    QWidget* Widget() override { return widget_.get(); }
    void Navigate(std::string_view url) override {
        HtmlFixtureView::Navigate(url);
        static const QRegularExpression field(QStringLiteral(R"re(<(input|select)[^>]*name="([^"]+)"[^>]*>)re"));
        QString html = QString::fromUtf8(Html());
        html.replace(field, QStringLiteral("<p>\\2: ________________</p>"));
        widget_->setHtml(html);
    }

private:
    std::unique_ptr<QTextBrowser> widget_;
};

class IntegratedBrowserWindowTest : public IntegratedBrowserFixture {
protected:
    void TearDown() override {
        if (window_) {
            window_->Logic().SetFireMode(false);
            window_->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        IntegratedBrowserFixture::TearDown();
    }

    // The window over a fresh control, set up as the main window sets it
    // up, and shown.
    TqlBrowser& Open(std::string_view address = kFireLogon, bool testMode = false) {
        auto view = std::make_unique<ShowingFixtureView>();
        control_ = view.get();
        window_ = new TqlBrowser(IntegratedBrowserContext{.Dialogs = dialogs_,
                                                          .MainWindow = mainWindow_,
                                                          .Program = program_,
                                                          .Host = host_,
                                                          .Transmitter = dm_->Transmitter(),
                                         .Clock = clock_},
                                 services_.screen, std::move(view));
        window_->SetStartAddress(address);
        window_->SetTransmittalPath("/data/2024/IRS");
        window_->SetFireTestMode(testMode);
        if (!testMode) window_->SetFireMode(true);
        EXPECT_EQ(FromQString(window_->windowTitle()), "Quillory's Integrated Browser");
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
        QCoreApplication::processEvents(); // the start page opens
        return *window_;
    }

    // What field `name` of the window's page holds.
    std::string PageField(std::string_view name) {
        return IntegratedBrowser::GetFieldValue(*control_->Document()->Form(0), name);
    }
    void TypeInto(std::string_view name, std::string_view value) {
        control_->Document()->Form(0)->Element(name)->SetValue(value);
    }

    shell::testing::TestServices services_;
    QPointer<TqlBrowser> window_;
    ShowingFixtureView* control_ = nullptr;
};

TEST_F(IntegratedBrowserWindowTest, OpensTheStartPageAndFillsItIn) {
    StoreRow({{"TCC42", "42ABC"}});
    TqlBrowser& window = Open();
    EXPECT_EQ(control_->Url(), kFireLogon);
    EXPECT_EQ(FromQString(window.windowTitle()), "Integrated Browser: FIRE Log On");
    EXPECT_EQ(FromQString(window.PathToTransmittal().text()), "/data/2024/IRS  ");
    EXPECT_EQ(window.geometry(), QRect(10, 50, 1004, 668));
    for (QPushButton* button : {&window.BNext(), &window.BPrev(), &window.BRefresh()}) EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(window.ChTCC42().isVisible());
    EXPECT_EQ(FromQString(window.ChTCC42().text()), "42ABC");
    EXPECT_EQ(mainWindow_.StatusMessage(), "HTTPS://FIRE.TEST/LOGON.ASPX");

    QTest::mouseClick(&window.BFill(), Qt::LeftButton);
    EXPECT_EQ(PageField("txtUserid"), "PRODUSER");
    EXPECT_EQ(PageField("txtPassword"), "ProdPass1");

    QTest::mouseClick(&window.SbCopy(), Qt::LeftButton);
    EXPECT_EQ(host_.copied, std::vector<std::string>{"/data/2024/IRS"});
    QTest::mouseClick(&window.SbPrint(), Qt::LeftButton);
    EXPECT_EQ(control_->PrintCount(), 1);
    QTest::mouseClick(&window.BHelp(), Qt::LeftButton);
    EXPECT_EQ(host_.helpTopics, std::vector<int32_t>{3360});

    // Prev with nowhere to go beeps; after a second page it goes back.
    QTest::mouseClick(&window.BPrev(), Qt::LeftButton);
    EXPECT_EQ(dialogs_.Beeps().size(), 1U);
    ASSERT_TRUE(control_->Submit(0));
    QTest::mouseClick(&window.BPrev(), Qt::LeftButton);
    EXPECT_EQ(control_->Url(), kFireLogon);
    QTest::mouseClick(&window.BNext(), Qt::LeftButton);
    EXPECT_EQ(control_->Url(), kFireMenu);
}

TEST_F(IntegratedBrowserWindowTest, BsoModeOffersNoNavigationButtonsNorTheCheckBox) {
    StoreRow({{"TCC42", "42ABC"}});
    TqlBrowser& window = Open(kBsoLogon);
    window.SetBsoMode(true);
    for (QPushButton* button : {&window.BNext(), &window.BPrev(), &window.BRefresh()})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(window.ChTCC42().isVisible());
    EXPECT_EQ(FromQString(window.ChTCC42().text()), "");
}

TEST_F(IntegratedBrowserWindowTest, ClosingStoresTheChangedPassword) {
    TqlBrowser& window = Open(kFireChangePassword);
    TypeInto("txtOLDPassword", "ProdPass1");
    TypeInto("txtNewPassword", "Changed9");
    ASSERT_TRUE(control_->Submit(0));
    QTest::mouseClick(&window.BClose(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull()) << "the window frees itself";
    EXPECT_EQ(Stored("TPSWD"), "Changed9");
    EXPECT_EQ(host_.messages, std::vector<std::string>{"Integrated Browser: Changes recorded.\r\nClick to close."});
    EXPECT_EQ(mainWindow_.StatusMessage(), "");
}

TEST_F(IntegratedBrowserWindowTest, ABusyControlAsksBeforeClosing) {
    TqlBrowser& window = Open();
    control_->SetBusy(true);
    dialogs_.ExpectMessageBox("Are you sure you want to end this session?", "Browser is Busy", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::No);
    QTest::mouseClick(&window.BClose(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window_.isNull());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(control_->Busy());

    dialogs_.ExpectMessageBox("Are you sure you want to end this session?", "Browser is Busy", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    QTest::mouseClick(&window.BClose(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(IntegratedBrowserWindowTest, TheTimerClosesAWindowWhoseControlDied) {
    TqlBrowser& window = Open();
    EXPECT_TRUE(window.Timer1().isActive());
    EXPECT_EQ(window.Timer1().interval(), 5000);
    window.Timer1Timer();
    EXPECT_TRUE(window.isVisible()) << "a live control keeps the window";
    control_->Kill();
    window.Timer1Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(IntegratedBrowserWindowTest, WithoutAStartAddressItSaysSo) {
    dialogs_.ExpectMessageBox("URL not specified", "Integrated Browser", DialogButtons::Ok, DialogIcon::Warning,
                              DialogResult::Ok);
    TqlBrowser& window = Open("");
    EXPECT_TRUE(control_->Loaded().empty());
    // Nothing to print.
    dialogs_.ExpectMessageBox("Unable to convert the WebBrowser to an IHTMLDocument2", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    QTest::mouseClick(&window.SbPrint(), Qt::LeftButton);
    EXPECT_EQ(control_->PrintCount(), 0);
}

TEST_F(IntegratedBrowserWindowTest, NewWindowsAreRefusedOnlyWhileLoggingOutOfBso) {
    Open(kBsoLogon);
    window_->SetBsoMode(true);
    EXPECT_TRUE(control_->RequestNewWindow());
    control_->SetPage("https://bso.test/logout", "<title>Log Out of BSO</title><p>Goodbye</p>");
    control_->Navigate("https://bso.test/logout");
    EXPECT_EQ(FromQString(window_->windowTitle()), "Integrated Browser: Log Out of BSO");
    EXPECT_FALSE(control_->RequestNewWindow());
}

TEST_F(IntegratedBrowserWindowTest, Screenshot) {
    StoreRow({{"TCC42", "42ABC"}});
    TqlBrowser& window = Open(kFireRegister);
    window.resize(900, 600);
    shell::testing::ExpectWindowLooksRight(window, "integrated_browser");
    const std::string path = shell::testing::SaveWindowPicture(window, "integrated_browser");
    ASSERT_FALSE(path.empty());
    const QImage picture(platform::ui::PathToQString(path));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 900);
    // The page area shows the page's fields on white; the bottom panel's
    // buttons sit below it.
    EXPECT_LT(window.BFill().mapTo(&window, QPoint(0, 0)).y(), window.height());
    EXPECT_GT(window.BFill().mapTo(&window, QPoint(0, 0)).y(), window.height() / 2);
    EXPECT_EQ(FromQString(window.BFill().text()), "Fill-in");
}

// ---- The main window's entry.

class IntegratedBrowserCommandTest : public shell::testing::MainWindowTest {
protected:
    IntegratedBrowserCommandTest() { WriteIniForDefaultDatabase(); }
    ~IntegratedBrowserCommandTest() override {
        window_.reset();
        dm_.reset();
    }

    TqlMain& Start(bool withEngine) {
        ShellEnvironment environment;
        environment.ClientManagement = [this]() -> QWidget* { return &clients_; };
        environment.DataModule = [this] { return dm_.get(); };
        if (withEngine)
            environment.MakeWebView = [this]() -> std::unique_ptr<platform::browser::WebView> {
                auto view = std::make_unique<platform::browser::HtmlFixtureView>(FireSitePages());
                views_.push_back(view.get());
                return view;
            };
        TqlMain& main = StartMainWindow(std::move(environment));
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, main, dialogs_, application_, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->OpenCurrentYearDatabase();
        program_.PrefIntegratedBrowserDlg = false;
        return main;
    }

    QWidget clients_;
    std::unique_ptr<datamodel::TQLDM> dm_;
    std::vector<platform::browser::HtmlFixtureView*> views_;
};

TEST_F(IntegratedBrowserCommandTest, WithoutABrowserEngineTheSiteOpensInTheDefaultBrowser) {
    TqlMain& main = Start(false);
    main.ShowIntegratedBrowser("/data/IRS", false, kFireLogon);
    EXPECT_EQ(main.IntegratedBrowserWindow(), nullptr);
    EXPECT_EQ(launcher_.Requests(), std::vector<std::string>{"OpenUrl(" + std::string(kFireLogon) + ")"});
}

TEST_F(IntegratedBrowserCommandTest, OneWindowIsReusedAndADeadControlRefused) {
    TqlMain& main = Start(true);
    main.ShowIntegratedBrowser("/data/IRS", true, kFireLogon);
    QPointer<TqlBrowser> browser = main.IntegratedBrowserWindow();
    ASSERT_FALSE(browser.isNull());
    QCoreApplication::processEvents();
    EXPECT_TRUE(browser->Logic().FireTestMode());
    EXPECT_EQ(views_.back()->Url(), kFireLogon);

    main.ShowIntegratedBrowser("/data/IRS", false, kFireMenu);
    EXPECT_EQ(main.IntegratedBrowserWindow(), browser.data()) << "the same window";
    EXPECT_EQ(views_.size(), 1U);
    EXPECT_FALSE(browser->Logic().FireTestMode());
    EXPECT_TRUE(browser->Logic().FireMode());
    EXPECT_EQ(views_.back()->Url(), kFireMenu) << "the open window goes to the new address";

    views_.back()->Kill();
    dialogs_.ExpectMessageBox("It is necessary to restart the integrated browser.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    EXPECT_THROW(main.ShowIntegratedBrowser("/data/IRS", false, kFireLogon), platform::EAbort);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isNull());
    EXPECT_EQ(main.IntegratedBrowserWindow(), nullptr);

    // The next command makes a new window.
    main.ShowIntegratedBrowser("/data/IRS", false, kFireLogon);
    EXPECT_NE(main.IntegratedBrowserWindow(), nullptr);
    EXPECT_EQ(views_.size(), 2U);
}

TEST_F(IntegratedBrowserCommandTest, LeavingTheProgramStoresWhatWasTypedInTheBrowser) {
    TqlMain& main = Start(true);
    program_.PrefOkayToExit = false;
    main.ShowIntegratedBrowser("/data/IRS", false, kFireChangePassword);
    QCoreApplication::processEvents();
    platform::browser::HtmlFixtureView& control = *views_.back();
    ASSERT_EQ(control.Url(), kFireChangePassword);
    control.Document()->Form(0)->Element("txtNewPassword")->SetValue("AtExit7");
    ASSERT_TRUE(control.Submit(0));

    main.close();
    zod::TZODTable& transmitter = dm_->Transmitter();
    transmitter.Refresh();
    transmitter.First();
    EXPECT_EQ(transmitter.FieldByName("TPSWD").AsString().substr(0, 7), "AtExit7");
}

} // namespace
} // namespace shell::integrated_browser_window_test
