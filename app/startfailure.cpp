// The start-failure guard of display.h, the same on every platform.

#include "app/display.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

QtMessageHandler previousHandler = nullptr;

void reportStartFailure(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    // A fatal message while the guard is installed ends the program with status 2, the same status
    // main returns for a display problem; std::_Exit runs no destructors or atexit handlers.
    if (type == QtFatalMsg) {
        std::fputs("helmira-geometric-calculator: cannot start on this display: no usable "
                   "windowing platform\n",
                   stderr);
        std::_Exit(2);
    }
    // Any other message goes on to the handler this guard replaced.
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

StartFailureGuard::StartFailureGuard() {
    previousHandler = qInstallMessageHandler(reportStartFailure);
}

StartFailureGuard::~StartFailureGuard() {
    // Main resets the guard as soon as QApplication is built, so later fatal messages go to the
    // earlier handler.
    qInstallMessageHandler(previousHandler);
}

} // namespace app
