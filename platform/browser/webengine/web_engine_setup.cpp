// The start-up settings of the Qt WebEngine browser control (see
// web_engine_setup.h).
#include "platform/browser/webengine/web_engine_setup.h"

#include <QByteArray>
#include <QCoreApplication>

#include <unistd.h>

namespace platform::browser {

void PrepareWebEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() != 0) return;
    static const char* const kFlagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
    QByteArray flags = qgetenv(kFlagsVariable);
    const QByteArray noSandbox("--no-sandbox");
    if (flags.split(' ').contains(noSandbox)) return;
    if (!flags.isEmpty()) flags.append(' ');
    flags.append(noSandbox);
    qputenv(kFlagsVariable, flags);
}

} // namespace platform::browser
