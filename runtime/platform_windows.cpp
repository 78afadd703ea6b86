// Windows.

#include "runtime/platform.h"

#include <QFontDatabase>

namespace runtime::platform {

namespace {

// Returns the family of the script face the program carries, registered with the toolkit the
// first time it is asked for. Windows' own "Script" is a vector font (SCRIPT.FON), which the
// FreeType engine the program draws with can neither list nor read.
QString carriedScriptFamily() {
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DancingScript-Regular.otf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Dancing Script") : families.first();
    }();
    return family;
}

} // namespace

QStringList fontFamilies(FontRole role) {
    // Registered whichever role is asked for first, so that the list of installed families the
    // fonts are chosen from holds it: the signature's font is then asked for by that family
    // alone, without a fallback search for "Script".
    const QString script = carriedScriptFamily();
    // Times New Roman is on every Windows; where it is missing, Windows' font substitution
    // answers.
    if (role == FontRole::Signature)
        return {QStringLiteral("Script"), script};
    return {QStringLiteral("Times New Roman")};
}

bool fontStandsIn(FontRole) {
    // Times New Roman is on every Windows, and the script face is the program's own.
    return false;
}

FontReport fontReport() {
    return {};
}

QFont::HintingPreference fontHinting() {
    // Qt's FreeType engine hints fully on Windows unless told otherwise: stems snap to whole
    // pixels, which thins the bold captions, and hinted advances change where they break.
    return QFont::PreferVerticalHinting;
}

void letInputThrough(QWindow *) {
    // Windows lets clicks through a transparent, layered window, which Qt makes of it.
}

void installHiddenWindowFocusFilter(bool (*)(WId)) {
    // Nothing to filter: the focus handed to a hidden window comes from the X server
    // (platform_unix.cpp).
}

// Qt's Windows font database asks the system for its fonts as it needs them: there is no
// configuration to read ahead.
FontConfigurationPreload::FontConfigurationPreload() = default;

} // namespace runtime::platform
