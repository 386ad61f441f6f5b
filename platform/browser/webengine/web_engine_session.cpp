// Scripts awaited on a local event loop and the documents handed out for
// the page (see web_engine_session.h).
#include "platform/browser/webengine/web_engine_session.h"

#include "platform/browser/webengine/web_engine_document.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace platform::browser {

WebEngineSession::WebEngineSession(QWebEnginePage* page, std::chrono::milliseconds timeout)
    : page_(page), timeout_(timeout) {}

WebEngineSession::~WebEngineSession() = default;

std::optional<QVariant> WebEngineSession::Run(const QString& script) {
    if (page_.isNull()) return std::nullopt;
    // The answer may come after the wait has given up, when the loop below
    // is gone: the callback reaches the loop only through this shared
    // record, which forgets it when the wait ends.
    struct Answer {
        std::optional<QVariant> value;
        QEventLoop* loop = nullptr;
    };
    const auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer](const QVariant& result) {
        answer->value = result;
        if (answer->loop != nullptr) answer->loop->quit();
    });
    if (!answer->value && !page_.isNull()) {
        QTimer::singleShot(timeout_, &loop, &QEventLoop::quit);
        QObject::connect(page_.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        ++awaiting_;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        --awaiting_;
    }
    answer->loop = nullptr;
    return answer->value;
}

WebEngineDocument& WebEngineSession::Document() {
    if (awaiting_ == 0) FreeRetiredDocuments();
    if (!current_) current_ = std::make_unique<WebEngineDocument>(*this);
    return *current_;
}

void WebEngineSession::DocumentChanged() {
    if (current_) {
        current_->Retire();
        retired_.push_back(std::move(current_));
    }
    if (awaiting_ == 0) FreeRetiredDocuments();
}

void WebEngineSession::FreeRetiredDocuments() { retired_.clear(); }

} // namespace platform::browser
