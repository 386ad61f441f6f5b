// The browser control on a QWebEngineView (see web_engine_view.h).
#include "platform/browser/webengine/web_engine_view.h"

#include "platform/browser/webengine/web_engine_document.h"
#include "platform/browser/webengine/web_engine_page.h"
#include "platform/browser/webengine/web_engine_session.h"
#include "platform/browser/webengine/web_engine_snapshot.h"
#include "platform/widgets/qt_text.h"

#include <QDir>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QUuid>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace platform::browser {
namespace {

// A print job of the page: the printer it prints on, kept until the page
// says the job has finished (or the widget goes).
class WebEnginePrintJob final : public QObject {
public:
    WebEnginePrintJob(QObject* parent, std::unique_ptr<QPrinter> printer)
        : QObject(parent), printer_(std::move(printer)) {}
    QPrinter* Printer() const { return printer_.get(); }

private:
    std::unique_ptr<QPrinter> printer_;
};

class WebEngineBrowserView final : public WebView {
public:
    WebEngineBrowserView(QWidget* parent, std::chrono::milliseconds scriptTimeout);
    ~WebEngineBrowserView() override;
    WebEngineBrowserView(const WebEngineBrowserView&) = delete;
    WebEngineBrowserView& operator=(const WebEngineBrowserView&) = delete;

    QWidget* Widget() override { return view_.data(); }
    bool Alive() const override { return !view_.isNull() && !rendererLost_; }
    void SetEvents(WebViewEvents events) override { events_ = std::move(events); }
    void Navigate(std::string_view url) override;
    bool GoForward() override;
    bool GoBack() override;
    bool Reload() override;
    void Stop() override;
    bool Busy() const override { return !page_.isNull() && page_->isLoading(); }
    // While BeforeNavigate runs, the copy of the document being left.
    WebDocument* Document() override;
    std::string Url() const override;
    bool Print() override;

private:
    void AddSnapshotScript();
    void ConnectPage();
    void ConnectEvents();
    QWebEnginePage* OpenNewWindow();

    QPointer<QWebEngineView> view_;
    QPointer<WebEngineHookedPage> page_;
    // The receiver of the page's signals: they stop with it.
    std::unique_ptr<QObject> receiver_ = std::make_unique<QObject>();
    std::shared_ptr<WebEngineSession> session_;
    // The copy of the page's forms the page sent last, the token that
    // starts its messages, and whether BeforeNavigate is running (its
    // handler reads the copy: the page cannot answer then).
    QString snapshotToken_;
    std::shared_ptr<WebEngineSnapshotDocument> snapshot_;
    int32_t leaving_ = 0;
    QUrl snapshotUrl_;
    WebViewEvents events_;
    bool rendererLost_ = false;
    QPointer<WebEnginePrintJob> printJob_;
    // Expires with the control: code that waited in a modal loop checks it
    // before it touches the control again.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

std::string WebEngineUrlText(const QUrl& url) { return platform::ui::FromQString(url.toString()); }

// The PDF file the print dialog proposes for a page titled `title` when
// there is no printer (the dialog would otherwise propose a folder): the
// title, letters, digits and a few marks kept, in the documents folder.
QString WebEnginePdfFileName(const QString& title) {
    QString name;
    for (const QChar c : title.left(100)) {
        const bool kept = c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
                          c == QLatin1Char('_') || c == QLatin1Char('.');
        name.append(kept ? c : QLatin1Char('_'));
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    if (name.isEmpty()) name = QStringLiteral("Web page");
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(name + QStringLiteral(".pdf"));
}

WebEngineBrowserView::WebEngineBrowserView(QWidget* parent, std::chrono::milliseconds scriptTimeout) {
    view_ = new QWebEngineView(parent);
    page_ = new WebEngineHookedPage(view_);
    view_->setPage(page_);
    session_ = std::make_shared<WebEngineSession>(page_, scriptTimeout);
    AddSnapshotScript();
    ConnectPage();
    ConnectEvents();
}

void WebEngineBrowserView::AddSnapshotScript() {
    snapshotToken_ = QStringLiteral("quillory-forms-") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                     QLatin1Char(':');
    QWebEngineScript script;
    script.setName(QStringLiteral("quillory-forms"));
    script.setSourceCode(WebEngineSnapshotScript(snapshotToken_));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    page_->scripts().insert(script);
}

WebEngineBrowserView::~WebEngineBrowserView() {
    receiver_.reset();
    if (!page_.isNull()) page_->SetHooks({});
    if (view_.isNull()) return;
    view_->hide();
    // Deleted from the event loop: the control may be dropped from inside
    // one of the engine's signals, which must not find its page gone.
    if (printJob_.isNull()) {
        view_->deleteLater();
        return;
    }
    // A print job still running writes on its printer (owned by the
    // widget) from a thread of its own: the widget leaves its parent and
    // goes when the job has finished.
    view_->setParent(nullptr);
    QObject::connect(view_, &QWebEngineView::printFinished, view_, &QObject::deleteLater);
}

void WebEngineBrowserView::ConnectPage() {
    // The hooks run inside the engine's work, where the page cannot answer
    // a script; BeforeNavigate's handler reads the page's last copy of its
    // forms instead (web_engine_snapshot.h).
    page_->SetHooks({
        .BeforeNavigate =
            [this](const QUrl& url) {
                const auto handler = events_.BeforeNavigate;
                if (!handler) return;
                const std::weak_ptr<int> alive = lifetime_;
                // Kept for the handler, even if the page sends a new copy.
                const std::shared_ptr<WebEngineSnapshotDocument> copy = snapshot_;
                ++leaving_;
                handler(WebEngineUrlText(url));
                if (!alive.expired()) --leaving_;
            },
        .CreateWindow = [this]() { return OpenNewWindow(); },
        .ConsoleMessage =
            [this](const QString& message) {
                if (!message.startsWith(snapshotToken_)) return false;
                snapshot_ = WebEngineSnapshotDocument::Parse(message.mid(snapshotToken_.size()));
                return true;
            },
    });
    // The page's own state follows the engine at once.
    QObject::connect(page_, &QWebEnginePage::loadStarted, receiver_.get(), [this]() { session_->DocumentChanged(); });
    QObject::connect(page_, &QWebEnginePage::urlChanged, receiver_.get(), [this](const QUrl& url) {
        session_->DocumentChanged();
        if (url.adjusted(QUrl::RemoveFragment) != snapshotUrl_) snapshot_.reset();
        snapshotUrl_ = url.adjusted(QUrl::RemoveFragment);
    });
    QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, receiver_.get(),
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                         if (status != QWebEnginePage::NormalTerminationStatus) rendererLost_ = true;
                     });
}

void WebEngineBrowserView::ConnectEvents() {
    // The engine's signals come inside its own work, where the page cannot
    // answer a script: the owner hears of them from the event loop, in
    // their order, so that its handlers may read and fill the page. Each
    // handler is copied before it is called and is the last thing a slot
    // does: a handler may replace the events or drop the control.
    QObject::connect(
        page_, &QWebEnginePage::urlChanged, receiver_.get(),
        [this](const QUrl& url) {
            const auto handler = events_.NavigateComplete;
            if (handler) handler(WebEngineUrlText(url));
        },
        Qt::QueuedConnection);
    // The address of the document that finished, as it was then.
    QObject::connect(page_, &QWebEnginePage::loadFinished, receiver_.get(), [this](bool) {
        QMetaObject::invokeMethod(
            receiver_.get(),
            [this, url = Url()]() {
                const auto handler = events_.DocumentComplete;
                if (handler) handler(url);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(
        page_, &QWebEnginePage::titleChanged, receiver_.get(),
        [this](const QString& title) {
            const auto handler = events_.TitleChanged;
            if (handler) handler(platform::ui::FromQString(title));
        },
        Qt::QueuedConnection);
    QObject::connect(
        page_, &QWebEnginePage::loadProgress, receiver_.get(),
        [this](int progress) {
            const auto handler = events_.ProgressChanged;
            if (handler) handler(progress, 100);
        },
        Qt::QueuedConnection);
}

QWebEnginePage* WebEngineBrowserView::OpenNewWindow() {
    const std::weak_ptr<int> alive = lifetime_;
    const auto handler = events_.NewWindowRequested;
    if (handler && !handler()) return nullptr;
    if (alive.expired() || view_.isNull()) return nullptr;
    // A child of the control's widget, so that it goes with it.
    auto* window = new QWebEngineView(view_);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(view_->size());
    QObject::connect(window->page(), &QWebEnginePage::windowCloseRequested, window, &QWidget::close);
    QObject::connect(window->page(), &QWebEnginePage::titleChanged, window, &QWidget::setWindowTitle);
    window->show();
    return window->page();
}

void WebEngineBrowserView::Navigate(std::string_view url) {
    if (page_.isNull()) return;
    page_->load(QUrl::fromUserInput(platform::ui::ToQString(url)));
}

bool WebEngineBrowserView::GoForward() {
    if (page_.isNull() || !page_->history()->canGoForward()) return false;
    page_->triggerAction(QWebEnginePage::Forward);
    return true;
}

bool WebEngineBrowserView::GoBack() {
    if (page_.isNull() || !page_->history()->canGoBack()) return false;
    page_->triggerAction(QWebEnginePage::Back);
    return true;
}

bool WebEngineBrowserView::Reload() {
    if (page_.isNull() || page_->url().isEmpty()) return false;
    page_->triggerAction(QWebEnginePage::Reload);
    return true;
}

void WebEngineBrowserView::Stop() {
    if (!page_.isNull()) page_->triggerAction(QWebEnginePage::Stop);
}

WebDocument* WebEngineBrowserView::Document() {
    if (leaving_ > 0) return snapshot_.get();
    if (page_.isNull() || page_->url().isEmpty()) return nullptr;
    return &session_->Document();
}

std::string WebEngineBrowserView::Url() const {
    if (page_.isNull()) return {};
    return WebEngineUrlText(page_->url());
}

bool WebEngineBrowserView::Print() {
    if (view_.isNull() || page_->url().isEmpty()) return false;
    // One job at a time: the page prints one document at once.
    if (!printJob_.isNull()) return true;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) printer->setOutputFileName(WebEnginePdfFileName(view_->title()));
    const QPointer<QWebEngineView> view = view_;
    const std::weak_ptr<int> alive = lifetime_;
    QPrintDialog dialog(printer.get(), view);
    const int answer = dialog.exec();
    if (answer != QDialog::Accepted || alive.expired() || view.isNull()) return true;
    auto* job = new WebEnginePrintJob(view, std::move(printer));
    printJob_ = job;
    QObject::connect(view, &QWebEngineView::printFinished, job, &QObject::deleteLater, Qt::SingleShotConnection);
    view->print(job->Printer());
    return true;
}

} // namespace

std::unique_ptr<WebView> MakeWebEngineView(QWidget* parent) { return MakeWebEngineView(parent, kWebEngineScriptTimeout); }

std::unique_ptr<WebView> MakeWebEngineView(QWidget* parent, std::chrono::milliseconds scriptTimeout) {
    return std::make_unique<WebEngineBrowserView>(parent, scriptTimeout);
}

} // namespace platform::browser
