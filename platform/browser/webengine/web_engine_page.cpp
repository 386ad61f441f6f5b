// The browser control's page: navigation and new-window requests and console
// messages handed to hooks (see web_engine_page.h).
#include "platform/browser/webengine/web_engine_page.h"

namespace platform::browser {

bool WebEngineHookedPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    (void)type;
    // A copy: the hook may replace the hooks while it runs.
    const auto hook = hooks_.BeforeNavigate;
    if (isMainFrame && hook) hook(url);
    return true;
}

QWebEnginePage* WebEngineHookedPage::createWindow(WebWindowType type) {
    (void)type;
    const auto hook = hooks_.CreateWindow;
    return hook ? hook() : nullptr;
}

void WebEngineHookedPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                                   int lineNumber, const QString& sourceId) {
    const auto hook = hooks_.ConsoleMessage;
    if (hook && hook(message)) return;
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceId);
}

} // namespace platform::browser
