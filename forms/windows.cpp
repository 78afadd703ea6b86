#include "forms/windows.h"

#include <QtGlobal>

namespace forms {

std::unique_ptr<runtime::Form> createWindow(const runtime::FormDesc &window, Navigator &navigator) {
    if (&window == &frmMain)
        return makeMain(navigator);
    for (const Calculator *calculator : calculators) {
        if (calculator == &window)
            return std::make_unique<CalculatorForm>(*calculator, navigator);
    }
    qFatal("%.*s is not one of the program's windows", int(window.name.size()), window.name.data());
}

} // namespace forms
