#pragma once

#include "runtime/layout.h"

#include <QFont>
#include <QStringList>
#include <QtGui/qwindowdefs.h>

#include <string>
#include <thread>

// What differs between the systems the program runs on. Each system has its implementation file
// (platform_unix.cpp for X11 and Wayland, platform_windows.cpp for Windows); the build compiles
// the one for its target.
namespace runtime::platform {

// The font families asked for a role, most wanted first: the typeface's own name, then what
// stands in for it where the system does not have it. Where the system has none of them, the one
// installed face that comes nearest (fontStandsIn).
QStringList fontFamilies(FontRole role);

// Whether fontFamilies names, for the role, a face of the system's that stands in for all of the
// program's own, none of which is installed. Its texts are then fitted to the widths the windows
// were laid out for (runtime::font).
bool fontStandsIn(FontRole role);

// What the system's fonts mean for the windows. `usable` is false where the system has no font
// at all, so that every text would be drawn as empty boxes; `line` then says so, or names the
// faces of the program's own that are missing, the packages that bring them and what stands in
// for them; it is empty when the program's faces are there. Call it after
// FontConfigurationPreload::wait().
struct FontReport {
    bool usable = true;
    std::string line;
};
FontReport fontReport();

// Returns how the windows' text is fitted to the pixel grid: as the desktop has it where it
// says (fontconfig on Linux), else light hinting, vertical only, which Linux desktops use by
// default and which keeps a text's width that of its outlines.
QFont::HintingPreference fontHinting();

// Where the windowing system hands the keyboard focus to a window on its own, keeps it from
// giving the focus to one of the program's windows while that is hidden. `hiddenWindow` says
// whether a native window is such a window. Installed once; later calls do nothing.
void installHiddenWindowFocusFilter(bool (*hiddenWindow)(WId window));

// Makes a window made transparent for input (Qt::WindowTransparentForInput) let clicks through
// where the toolkit does not: Qt 6.4's Wayland platform gives such a window no empty input
// region, so there its input region is cut to its top-left pixel. Call before it is shown.
void letInputThrough(QWindow *window);

// Reads the system's font configuration, and which of the program's faces it has, on a thread of
// its own from construction until wait() or destruction. Made before the application object, it
// overlaps the connection to the display, which spends much of its time waiting for the display
// server; the first window needs both. Where the toolkit reads no font configuration of its own
// (Windows), it does nothing.
class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload() { wait(); }
    FontConfigurationPreload(const FontConfigurationPreload &) = delete;
    FontConfigurationPreload &operator=(const FontConfigurationPreload &) = delete;

    // Returns once the configuration is read.
    void wait() {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

} // namespace runtime::platform
