// X11 and Wayland.

#include "runtime/platform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegion>
#include <QWindow>

#include <fontconfig/fontconfig.h>
#include <xcb/xproto.h>

namespace runtime::platform {

QStringList fontFamilies(FontRole role) {
    // Times New Roman and the Script face are Windows fonts: their metric twin (Liberation
    // Serif, the same advance widths) and installed script faces stand in for them.
    if (role == FontRole::Signature)
        return {QStringLiteral("Script"), QStringLiteral("Dancing Script"),
                QStringLiteral("URW Chancery L"), QStringLiteral("Z003")};
    return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")};
}

QFont::HintingPreference fontHinting() {
    return QFont::PreferDefaultHinting;
}

void letInputThrough(QWindow *window) {
    // X11 gives it an empty input shape itself. On Wayland a window's mask is its input region
    // alone; it does not clip what the window draws.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        window->setMask(QRegion(0, 0, 1, 1));
}

namespace {

// Choosing from a selector's list hides its window while the X server still has to hand the
// keyboard back to it from the closing list; Qt would then activate the hidden window and, its
// focus widget being hidden too, move the focus on to the next control. A window is given the
// focus only while it is shown.
class HiddenWindowFocusFilter : public QAbstractNativeEventFilter {
public:
    explicit HiddenWindowFocusFilter(bool (*hiddenWindow)(WId))
        : m_hiddenWindow(hiddenWindow) {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto *focusIn = static_cast<const xcb_focus_in_event_t *>(message);
        return m_hiddenWindow(focusIn->event);
    }

private:
    bool (*m_hiddenWindow)(WId);
};

} // namespace

void installHiddenWindowFocusFilter(bool (*hiddenWindow)(WId window)) {
    static HiddenWindowFocusFilter filter(hiddenWindow);
    static const bool installed = [] {
        QCoreApplication::instance()->installNativeEventFilter(&filter);
        return true;
    }();
    Q_UNUSED(installed);
}

FontConfigurationPreload::FontConfigurationPreload() {
    // The configuration becomes fontconfig's current one, which Qt's font database then takes
    // as it is; a second reader at the same time would only duplicate the work.
    m_thread = std::thread([] { FcInit(); });
}

} // namespace runtime::platform
