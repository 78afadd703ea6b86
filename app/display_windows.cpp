// Windows: the desktop is always there, and Qt's windows platform is the only one the program
// carries, so there is nothing to choose or to try before the toolkit starts.

#include "app/display.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

QtMessageHandler previousHandler = nullptr;

void reportStartFailure(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr,
                     "helmira-geometric-calculator: cannot start on this display: no usable "
                     "windowing platform\n");
        std::_Exit(2);
    }
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

DisplayChoice::DisplayChoice() = default;

DisplayChoice::~DisplayChoice() = default;

void DisplayChoice::release() {}

std::string DisplayChoice::choose() {
    return {};
}

StartFailureGuard::StartFailureGuard() {
    previousHandler = qInstallMessageHandler(reportStartFailure);
}

StartFailureGuard::~StartFailureGuard() {
    qInstallMessageHandler(previousHandler);
}

} // namespace app
