// What a program that shows the Qt WebEngine browser control must do before
// it makes its QApplication. Call once, from the main thread, before the
// application object exists.
#pragma once

namespace platform::browser {

// Lets the browser engine share the application's graphics contexts (it
// must be asked before the application exists) and, in a process running
// as root, starts the engine without its sandbox: the engine refuses to
// start as root otherwise ("Running as root without --no-sandbox is not
// supported"). A --no-sandbox already in QTWEBENGINE_CHROMIUM_FLAGS is not
// added twice; the variable's other flags are kept.
void PrepareWebEngine();

} // namespace platform::browser
