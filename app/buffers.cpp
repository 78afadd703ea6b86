#include "app/buffers.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>

namespace app {

namespace {

constexpr char integrationVariable[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
// No integration plugin has this name, so none is loaded and windows use shared memory.
constexpr char noIntegration[] = "none";

QtMessageHandler previousHandler = nullptr;

// Qt 6.4 has no quiet way to go without an integration: it warns that the named one failed to
// load, then lists those it has. These two messages, and no others, are expected here.
bool isNoIntegrationNotice(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type != QtWarningMsg || !context.category ||
        std::strcmp(context.category, "qt.qpa.wayland") != 0)
        return false;
    return text == QLatin1String("Failed to load client buffer integration: \"none\"") ||
           text.startsWith(QLatin1String("Available client buffer integrations: "));
}

void withoutNoIntegrationNotices(QtMsgType type, const QMessageLogContext &context,
                                 const QString &text) {
    if (!isNoIntegrationNotice(type, context, text))
        previousHandler(type, context, text);
}

} // namespace

void preferSharedMemoryBuffers() {
    if (qEnvironmentVariableIsSet(integrationVariable))
        return;
    qputenv(integrationVariable, QByteArray(noIntegration));
    previousHandler = qInstallMessageHandler(withoutNoIntegrationNotices);
}

} // namespace app
