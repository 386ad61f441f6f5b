// Internal to platform_browser_webengine: the QWebEnginePage of the
// browser control, which hands the engine's navigation requests and
// new-window requests to hooks of its owner. Without hooks it accepts
// every navigation and refuses every new window. User-interface thread
// only.
#pragma once

#include <QWebEnginePage>

#include <functional>

namespace platform::browser {

struct WebEnginePageHooks {
    // Before the main frame leaves its document for `url`.
    std::function<void(const QUrl& url)> BeforeNavigate;
    // The page of a new window the page asked for, or nullptr to refuse it.
    std::function<QWebEnginePage*()> CreateWindow;
    // A console message of the page's scripts; true when the hook has
    // consumed it (it is then not logged).
    std::function<bool(const QString& message)> ConsoleMessage;
};

class WebEngineHookedPage final : public QWebEnginePage {
public:
    explicit WebEngineHookedPage(QObject* parent) : QWebEnginePage(parent) {}

    // Replaces the hooks; {} removes them (before the owner goes away).
    void SetHooks(WebEnginePageHooks hooks) { hooks_ = std::move(hooks); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceId) override;

private:
    WebEnginePageHooks hooks_;
};

} // namespace platform::browser
