// Windows.

#include "runtime/platform.h"

namespace runtime::platform {

QStringList fontFamilies(FontRole role) {
    // Windows has both typefaces; where one is missing, its own font substitution answers.
    if (role == FontRole::Signature)
        return {QStringLiteral("Script")};
    return {QStringLiteral("Times New Roman")};
}

void installHiddenWindowFocusFilter(bool (*)(WId)) {
    // Nothing to filter: the focus handed to a hidden window comes from the X server
    // (platform_unix.cpp).
}

// Qt's Windows font database asks the system for its fonts as it needs them: there is no
// configuration to read ahead.
FontConfigurationPreload::FontConfigurationPreload() = default;

} // namespace runtime::platform
