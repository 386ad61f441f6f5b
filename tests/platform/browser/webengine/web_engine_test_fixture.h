// The fixture of the browser control's tests: a shown host window with a
// control in it, a private folder of HTML pages, a record of the control's
// events, and waits on the event loop for what the engine does in its own
// time.
#pragma once

#include "platform/browser/webengine/web_engine_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace web_engine_test {

// How long a test waits for the engine before it fails: the PDF printing
// of the renderer takes over half a minute under a loaded parallel run.
inline constexpr int kEngineWaitMs = 120000;

class WebEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        host_ = std::make_unique<QWidget>();
        host_->resize(640, 480);
        host_->show();
        MakeView(platform::browser::kWebEngineScriptTimeout);
    }

    void TearDown() override {
        view_.reset();
        host_.reset();
        // The controls' widgets are deleted from the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Replaces the control with one that awaits scripts for `timeout`.
    void MakeView(std::chrono::milliseconds timeout) {
        view_ = platform::browser::MakeWebEngineView(host_.get(), timeout);
        view_->Widget()->resize(host_->size());
        view_->Widget()->show();
        Record();
    }

    // Writes page `name` with `html` into the private folder; answers its
    // address as the control shows it.
    std::string Page(const std::string& name, const std::string& html) {
        const QString path = folder_.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(html.data(), static_cast<qint64>(html.size()));
        return QUrl::fromLocalFile(path).toString().toStdString();
    }

    // Records every event of the control in events_ ("before a.html",
    // "navigate ...", "complete ...", "title ..."), and the progress apart.
    void Record() {
        view_->SetEvents({
            .BeforeNavigate = [this](std::string_view url) { events_.push_back("before " + Name(url)); },
            .NavigateComplete = [this](std::string_view url) { events_.push_back("navigate " + Name(url)); },
            .DocumentComplete =
                [this](std::string_view url) {
                    events_.push_back("complete " + Name(url));
                    ++completed_;
                },
            .TitleChanged = [this](std::string_view title) { events_.push_back("title " + std::string(title)); },
            .ProgressChanged =
                [this](int64_t progress, int64_t maximum) {
                    progress_.push_back(progress);
                    maxima_.push_back(maximum);
                },
            .NewWindowRequested = nullptr,
        });
    }

    // The file name of a page's address (the folder is the same for all).
    static std::string Name(std::string_view url) {
        const size_t slash = url.rfind('/');
        return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
    }

    // Turns the event loop until `done` holds; false when the engine took
    // too long. (QTest::qWaitFor sleeps between its turns, which holds the
    // engine's work back several times over.)
    static bool WaitFor(const std::function<bool()>& done) {
        if (done()) return true;
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        check.start(5);
        QTimer::singleShot(kEngineWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
        return done();
    }

    // Runs `action` and waits until one more document has completed.
    bool LoadWith(const std::function<void()>& action) {
        const int before = completed_;
        action();
        return WaitFor([&] { return completed_ > before; });
    }
    bool Load(const std::string& url) {
        return LoadWith([&] { view_->Navigate(url); });
    }

    // Makes the host the active window and the page its focus, as a click
    // would, so that typed keys reach the page.
    void FocusPage() {
        QApplication::setActiveWindow(host_.get());
        view_->Widget()->setFocus();
        ASSERT_TRUE(WaitFor([&] { return view_->Widget()->focusProxy() != nullptr; }));
        view_->Widget()->focusProxy()->setFocus();
    }

    // Runs `script` among the page's own scripts, as the page would (a
    // click on a link, a window opened), without waiting for it.
    void RunInPage(const char* script) {
        auto* engineView = qobject_cast<QWebEngineView*>(view_->Widget());
        ASSERT_NE(engineView, nullptr);
        engineView->page()->runJavaScript(QString::fromUtf8(script));
    }

    // Runs `script` among the page's own scripts and waits for its value.
    QVariant EvaluateInPage(const char* script) {
        auto* engineView = qobject_cast<QWebEngineView*>(view_->Widget());
        if (engineView == nullptr) return {};
        auto result = std::make_shared<std::optional<QVariant>>();
        engineView->page()->runJavaScript(QString::fromUtf8(script),
                                          [result](const QVariant& value) { *result = value; });
        EXPECT_TRUE(WaitFor([&] { return result->has_value(); })) << script;
        return result->value_or(QVariant());
    }

    QTemporaryDir folder_;
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<platform::browser::WebView> view_;
    std::vector<std::string> events_;
    std::vector<int64_t> progress_;
    std::vector<int64_t> maxima_;
    int completed_ = 0;
};

} // namespace web_engine_test
