// The browser control itself: handlers that fill the page as it completes
// or drop the control, new windows refused and allowed, a page that never
// answers, a renderer that dies, a widget destroyed with its parent, and
// printing, also when the control is dropped before the job ends.
#include "web_engine_test_fixture.h"

#include "tests/support/qt_modal_answer.h"

#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <csignal>

namespace web_engine_test {
namespace {

using platform::browser::WebElement;
using platform::browser::WebForm;
using platform::browser::WebViewEvents;

constexpr const char* kRegisterPage = R"(<!DOCTYPE html>
<html><head><title>Register</title></head><body>
<form><input name="txtUserid"><input name="good" type="checkbox"></form>
</body></html>)";

constexpr const char* kOpenerPage = R"(<!DOCTYPE html>
<html><head><title>Opener</title></head><body><form><input name="x" value="1"></form></body></html>)";

class WebEngineControlTest : public WebEngineTest {
protected:
    // The engine views that are windows of their own (new windows).
    std::vector<QWebEngineView*> NewWindows() const {
        std::vector<QWebEngineView*> windows;
        for (QWebEngineView* child : view_->Widget()->findChildren<QWebEngineView*>()) {
            if (child->isWindow()) windows.push_back(child);
        }
        return windows;
    }
};

TEST_F(WebEngineControlTest, DocumentCompleteHandlersReadAndFillThePage) {
    std::string read;
    WebViewEvents events;
    events.DocumentComplete = [&](std::string_view) {
        WebForm* form = view_->Document()->Form(0);
        ASSERT_NE(form, nullptr);
        form->Element("txtUserid")->SetValue("QY0001");
        form->Element("good")->SetChecked(true);
        read = form->Element("txtUserid")->Value();
        ++completed_;
    };
    view_->SetEvents(events);
    ASSERT_TRUE(Load(Page("register.html", kRegisterPage)));
    EXPECT_EQ(read, "QY0001");
    EXPECT_TRUE(view_->Document()->Form(0)->Element("good")->Checked());
}

TEST_F(WebEngineControlTest, NewWindowsOpenOnlyWhenTheHandlerAllowsThem) {
    const std::string opener = Page("opener.html", kOpenerPage);
    Page("register.html", kRegisterPage);
    for (const bool allow : {false, true}) {
        SCOPED_TRACE(allow ? "allowed" : "refused");
        int asked = 0;
        WebViewEvents events;
        events.DocumentComplete = [&](std::string_view) { ++completed_; };
        events.NewWindowRequested = [&]() {
            ++asked;
            return allow;
        };
        view_->SetEvents(events);
        ASSERT_TRUE(Load(opener));
        RunInPage("window.open('register.html')");
        ASSERT_TRUE(WaitFor([&] { return asked == 1; }));
        if (allow) {
            ASSERT_TRUE(WaitFor([&] {
                const std::vector<QWebEngineView*> windows = NewWindows();
                return windows.size() == 1 && windows[0]->title() == QStringLiteral("Register");
            }));
            EXPECT_TRUE(NewWindows()[0]->isVisible());
        } else {
            // Given the time the window would take, none appears.
            ASSERT_TRUE(Load(opener));
            EXPECT_TRUE(NewWindows().empty());
        }
        // The control's own page stays where it was.
        EXPECT_EQ(Name(view_->Url()), "opener.html");
    }
}

TEST_F(WebEngineControlTest, APageThatNeverAnswersHasNoFormsAndItsRendererCanDie) {
    MakeView(std::chrono::milliseconds(300));
    ASSERT_TRUE(Load(Page("opener.html", kOpenerPage)));
    ASSERT_EQ(view_->Document()->FormCount(), 1);
    EXPECT_TRUE(view_->Alive());

    RunInPage("setTimeout(function () { for (;;) {} }, 0)");
    // Once the page's script runs for ever, nothing answers.
    ASSERT_TRUE(WaitFor([&] { return view_->Document()->FormCount() == 0; }));
    EXPECT_EQ(view_->Document()->Form(0), nullptr);

    // A renderer that dies takes the control with it.
    auto* engineView = qobject_cast<QWebEngineView*>(view_->Widget());
    ASSERT_NE(engineView, nullptr);
    const qint64 renderer = engineView->page()->renderProcessPid();
    ASSERT_GT(renderer, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(renderer), SIGKILL), 0);
    ASSERT_TRUE(WaitFor([&] { return !view_->Alive(); }));
    EXPECT_EQ(view_->Document()->FormCount(), 0);
}

TEST_F(WebEngineControlTest, AHandlerMayDropTheControl) {
    const std::string opener = Page("opener.html", kOpenerPage);
    bool dropped = false;
    WebViewEvents events;
    events.DocumentComplete = [&](std::string_view) {
        view_.reset();
        dropped = true;
    };
    events.TitleChanged = [&](std::string_view) {};
    view_->SetEvents(events);
    view_->Navigate(opener);
    ASSERT_TRUE(WaitFor([&] { return dropped; }));
    // The engine's signals still on their way, and the widget's deletion,
    // find nobody to call.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view_, nullptr);
}

TEST_F(WebEngineControlTest, AWidgetDestroyedWithItsParentLeavesAControlThatIsNotAlive) {
    ASSERT_TRUE(Load(Page("opener.html", kOpenerPage)));
    host_.reset();
    EXPECT_FALSE(view_->Alive());
    EXPECT_EQ(view_->Widget(), nullptr);
    EXPECT_EQ(view_->Document(), nullptr);
    EXPECT_EQ(view_->Url(), "");
    EXPECT_FALSE(view_->Busy());
    EXPECT_FALSE(view_->GoBack());
    EXPECT_FALSE(view_->GoForward());
    EXPECT_FALSE(view_->Reload());
    EXPECT_FALSE(view_->Print());
    view_->Navigate("about:blank");
    view_->Stop();
}

TEST_F(WebEngineControlTest, PrintAsksThroughTheDialogOnlyWhenThereIsAPageAndWritesThePdfChosen) {
    EXPECT_FALSE(view_->Print());
    ASSERT_TRUE(Load(Page("opener.html", kOpenerPage)));
    bool asked = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        asked = qobject_cast<QPrintDialog*>(modal) != nullptr;
        modal->close();
    });
    EXPECT_TRUE(view_->Print());
    EXPECT_TRUE(asked);

    // Without a printer the dialog proposes a PDF file named after the
    // page (not a folder, where nothing could be written); the user types
    // another name and presses OK.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has printers";
    const QString pdf = folder_.filePath(QStringLiteral("page.pdf"));
    QString proposed;
    qytest::AnswerNextModal([&](QWidget* modal) {
        for (QLineEdit* line : modal->findChildren<QLineEdit*>()) {
            if (!line->isVisible() || line->objectName() != QStringLiteral("filename")) continue;
            proposed = line->text();
            line->setText(pdf);
        }
        static_cast<QDialog*>(modal)->accept();
    });
    auto* engineView = qobject_cast<QWebEngineView*>(view_->Widget());
    ASSERT_NE(engineView, nullptr);
    std::optional<bool> printed;
    QObject::connect(engineView, &QWebEngineView::printFinished, engineView, [&](bool ok) { printed = ok; });
    EXPECT_TRUE(view_->Print());
    ASSERT_TRUE(WaitFor([&] { return printed.has_value(); }));
    EXPECT_TRUE(*printed);
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Opener.pdf"))) << proposed.toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
}

TEST_F(WebEngineControlTest, AControlDroppedWhilePrintingLetsTheJobFinish) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has printers";
    ASSERT_TRUE(Load(Page("opener.html", kOpenerPage)));
    const QString pdf = folder_.filePath(QStringLiteral("dropped.pdf"));
    qytest::AnswerNextModal([&](QWidget* modal) {
        for (QLineEdit* line : modal->findChildren<QLineEdit*>()) {
            if (line->isVisible() && line->objectName() == QStringLiteral("filename")) line->setText(pdf);
        }
        static_cast<QDialog*>(modal)->accept();
    });
    const QPointer<QWebEngineView> engineView = qobject_cast<QWebEngineView*>(view_->Widget());
    ASSERT_FALSE(engineView.isNull());
    std::optional<bool> printed;
    QObject::connect(engineView, &QWebEngineView::printFinished, engineView, [&](bool ok) { printed = ok; });
    EXPECT_TRUE(view_->Print());
    // The window and its control go at once, the job still running.
    view_.reset();
    host_.reset();
    ASSERT_TRUE(WaitFor([&] { return printed.has_value(); }));
    EXPECT_TRUE(*printed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(engineView.isNull());
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
}

} // namespace
} // namespace web_engine_test
