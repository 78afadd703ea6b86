// X11 and Wayland.

#include "runtime/platform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegion>
#include <QWindow>

#include <fontconfig/fontconfig.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <vector>

namespace runtime::platform {

namespace {

// The program's own faces for a role. Times New Roman and the Script face are Windows fonts:
// their metric twin (Liberation Serif, the same advance widths) and installed script faces
// stand in for them.
QStringList ownFamilies(FontRole role) {
    if (role == FontRole::Signature)
        return {QStringLiteral("Script"), QStringLiteral("Dancing Script"),
                QStringLiteral("URW Chancery L"), QStringLiteral("Z003")};
    return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")};
}

// For each role: the face the program's Debian package brings, its package, and what fontconfig
// is asked for when none of the role's faces is installed: the nearest serif face (a metric twin
// of Times New Roman first, where one is installed), or a script face.
struct RoleFonts {
    FontRole role;
    const char *face;
    const char *package;
    const char *nearest;
};
constexpr RoleFonts roleFonts[] = {
    {FontRole::Control, "Liberation Serif", "fonts-liberation", "Times New Roman:bold"},
    {FontRole::Signature, "Dancing Script", "fonts-dancingscript", "cursive"},
};

// What the font configuration holds for the program.
struct FontSurvey {
    bool anyFont = false;
    // By role: the installed family that stands in for the program's faces, or empty where one
    // of them is installed.
    QString standIn[2];
};

QString matchedFamily(const char *pattern) {
    FcPattern *wanted = FcNameParse(reinterpret_cast<const FcChar8 *>(pattern));
    if (!wanted)
        return {};
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, wanted, &result);
    QString family;
    FcChar8 *name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        family = QString::fromUtf8(reinterpret_cast<const char *>(name));
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(wanted);
    return family;
}

FontSurvey surveyFonts() {
    FontSurvey survey;
    if (!FcInit())
        return survey;
    QStringList installed;
    FcPattern *any = FcPatternCreate();
    FcObjectSet *families = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet *fonts = FcFontList(nullptr, any, families)) {
        survey.anyFont = fonts->nfont > 0;
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8 *name = nullptr;
            for (int n = 0;
                 FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n)
                installed.append(QString::fromUtf8(reinterpret_cast<const char *>(name)));
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(families);
    FcPatternDestroy(any);
    if (!survey.anyFont)
        return survey;
    for (const RoleFonts &role : roleFonts) {
        const QStringList own = ownFamilies(role.role);
        const bool installedOwn = std::any_of(own.begin(), own.end(), [&](const QString &family) {
            return installed.contains(family, Qt::CaseInsensitive);
        });
        if (!installedOwn)
            survey.standIn[int(role.role)] = matchedFamily(role.nearest);
    }
    return survey;
}

// Read once, by the first to ask: the preload's thread or, in the tests, the first window.
const FontSurvey &fontSurvey() {
    static const FontSurvey survey = surveyFonts();
    return survey;
}

} // namespace

QStringList fontFamilies(FontRole role) {
    const QString &standIn = fontSurvey().standIn[int(role)];
    return standIn.isEmpty() ? ownFamilies(role) : QStringList{standIn};
}

bool fontStandsIn(FontRole role) {
    return !fontSurvey().standIn[int(role)].isEmpty();
}

FontReport fontReport() {
    const FontSurvey &survey = fontSurvey();
    std::string packages;
    for (const RoleFonts &role : roleFonts)
        packages += std::string(packages.empty() ? "" : " ") + role.package;
    if (!survey.anyFont)
        return {false, "no usable font: fontconfig lists no font, and every text would be "
                       "empty boxes; install the Debian packages " +
                           packages};
    std::vector<const RoleFonts *> missing;
    for (const RoleFonts &role : roleFonts)
        if (!survey.standIn[int(role.role)].isEmpty())
            missing.push_back(&role);
    if (missing.empty())
        return {};
    std::string faces;
    std::string standIns;
    packages.clear();
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const char *joint = i == 0 ? "" : " and ";
        faces += joint + std::string(missing[i]->face);
        standIns += joint + survey.standIn[int(missing[i]->role)].toStdString();
        packages += std::string(i == 0 ? "" : " ") + missing[i]->package;
    }
    const bool one = missing.size() == 1;
    return {true, std::string(one ? "the font " : "the fonts ") + faces +
                      (one ? " is not installed (Debian package "
                           : " are not installed (Debian "
                             "packages ") +
                      packages + "); " + standIns +
                      (one ? " stands in for it" : " stand in for them")};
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
    m_thread = std::thread([] { fontSurvey(); });
}

} // namespace runtime::platform
