// The browser control on Qt WebEngine: a WebView (web_page.h) over a
// QWebEngineView. Its events come from the engine's page: BeforeNavigate
// when the main frame is asked to leave its document, NavigateComplete when
// the address changes, DocumentComplete when a load ends (also a failed
// one), TitleChanged, ProgressChanged in percent (maximum 100), and
// NewWindowRequested when a page opens a window: a window allowed opens as
// a child window of the control's widget.
//
// BeforeNavigate and NewWindowRequested are called while the engine waits
// for the answer, when the page cannot run a script: during BeforeNavigate,
// Document() is the copy of the forms that the page last sent (when the
// user typed, clicked or submitted, and before it unloaded; see
// web_engine_snapshot.h), and writes to it do not reach the page. The other
// events reach their handlers from the event loop, in the engine's order,
// where the page can be read and filled.
//
// The document is read and written by scripts run in the page, each awaited
// on a local event loop (user input held back meanwhile) for at most the
// script timeout; a page that does not answer in time has no forms. A
// handler may drop the control from inside an event: its widget is then
// deleted from the event loop. Alive() turns false when the widget has been
// destroyed (with its parent, say) or the page's renderer process died.
//
// Print shows Qt's print dialog; on a machine without printers it proposes
// a PDF file named after the page's title in the documents folder. The job
// runs on after Print returns, on a printer the widget owns.
//
// The program calls PrepareWebEngine (web_engine_setup.h) before it makes
// its QApplication. User-interface thread only.
#pragma once

#include "platform/browser/web_page.h"

#include <chrono>
#include <memory>

class QWidget;

namespace platform::browser {

// How long a script run in the page is awaited.
inline constexpr std::chrono::milliseconds kWebEngineScriptTimeout{5000};

// A browser control whose widget is a child of `parent` (nullptr: a
// top-level widget). Destroying the control deletes its widget from the
// event loop (a print job still running first leaves the parent and
// finishes). Needs a QApplication.
std::unique_ptr<WebView> MakeWebEngineView(QWidget* parent);
// The same, awaiting each script in the page for `scriptTimeout`.
std::unique_ptr<WebView> MakeWebEngineView(QWidget* parent, std::chrono::milliseconds scriptTimeout);

} // namespace platform::browser
