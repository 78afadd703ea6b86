#include "app/windowset.h"

#include "forms/words.h"
#include "runtime/program.h"
#include "runtime/style.h"

#include <QtGlobal>

namespace app {

void WindowSet::start() {
    // The program is known by its main window's caption.
    runtime::nameProgram(forms::frmMain.caption);
    // Before the first window asks for its fonts.
    runtime::setStandInWords(forms::controlWords, forms::signatureWords);
    slot(forms::frmMain).Show();
}

runtime::Form &WindowSet::slot(const runtime::FormDesc &window) {
    for (std::size_t i = 0; i < forms::windows.size(); ++i) {
        if (forms::windows[i] != &window)
            continue;
        if (!m_slots[i])
            m_slots[i] = forms::createWindow(window, *this);
        return *m_slots[i];
    }
    qFatal("%.*s is not one of the program's windows", int(window.name.size()), window.name.data());
}

void WindowSet::switchTo(const runtime::FormDesc &target) {
    // Every other window is hidden, the main window first, whether or not it is visible; the
    // first switch of a run builds them all.
    for (const runtime::FormDesc *window : forms::windows) {
        if (window != &target)
            slot(*window).Hide();
    }
    slot(target).Show();
}

void WindowSet::back(const runtime::FormDesc &from) {
    slot(from).Hide();
    slot(forms::frmMain).Show();
}

} // namespace app
