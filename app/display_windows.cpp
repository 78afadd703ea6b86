// Windows: the desktop is always there, and Qt's windows platform is the only one the program
// carries, so there is no display to choose or to try before the toolkit starts. The platform
// draws text with FreeType, as on Linux, rather than with GDI: the captions then break and stand
// as they do there (with GDI's rounded advances "Geometric  Shapes Volumes" breaks after its
// first word, and the signature starts 7 pixels further right).

#include "app/display.h"

#include <QtGlobal>

namespace app {

DisplayChoice::DisplayChoice() {
    m_problem = choose();
}

DisplayChoice::~DisplayChoice() = default;

void DisplayChoice::release() {}

std::string DisplayChoice::choose() {
    // An explicit QT_QPA_PLATFORM is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    return {};
}

} // namespace app
