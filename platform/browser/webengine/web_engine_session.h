// Internal to platform_browser_webengine: the scripts the browser control
// runs in its page, each awaited on a local event loop, and the documents
// it hands out for the page.
//
// A script runs in the application's own script world, apart from the
// page's scripts (they share the document but not their globals, so a page
// cannot redefine what ours call). While one is awaited, the event loop
// keeps turning (user input held back), so the page's events, and the
// handlers they reach, may run meanwhile; they may even drop the control.
// Hence:
//   1. a document handed out stays in memory while any script is awaited,
//      even after the page has changed (it then answers as an empty
//      document), and is freed at the next change of the page with no
//      script awaited;
//   2. whoever runs a script holds the session (Hold) until it is done with
//      what the session owns.
// User-interface thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QWebEnginePage;

namespace platform::browser {

class WebEngineDocument;

class WebEngineSession : public std::enable_shared_from_this<WebEngineSession> {
public:
    // Serves `page` (not owned; the session notices when it is destroyed);
    // a script unanswered after `timeout` counts as not answered.
    WebEngineSession(QWebEnginePage* page, std::chrono::milliseconds timeout);
    ~WebEngineSession();
    WebEngineSession(const WebEngineSession&) = delete;
    WebEngineSession& operator=(const WebEngineSession&) = delete;

    // Keeps the session, and everything it owns, alive while held.
    std::shared_ptr<WebEngineSession> Hold() { return shared_from_this(); }

    // Runs `script` in the page and waits for its result; std::nullopt
    // when the page is gone, or did not answer in time (a page busy in a
    // script of its own never does).
    std::optional<QVariant> Run(const QString& script);

    // The document of the page shown now, made on first use after each
    // change. Valid until DocumentChanged (rule 1 above).
    WebEngineDocument& Document();
    // The page has begun to show another document: those handed out
    // before answer as empty documents from now on.
    void DocumentChanged();

private:
    void FreeRetiredDocuments();

    QPointer<QWebEnginePage> page_;
    std::chrono::milliseconds timeout_;
    int32_t awaiting_ = 0;
    std::unique_ptr<WebEngineDocument> current_;
    std::vector<std::unique_ptr<WebEngineDocument>> retired_;
};

} // namespace platform::browser
