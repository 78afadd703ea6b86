#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

#include <memory>

namespace runtime {
class Form;
}

namespace forms {

namespace design {

inline constexpr ControlDesc frmMainControls[] = {
    row(0, "Label1", Label, "Geometric Shapes Areas", 240, 240, 1095, 615),
    textIn(row(1, "Label2", Label, "Geometric  Shapes Volumes", 1800, 240, 1335, 615),
           ColorRole::DarkGrey),
    row(2, "cboArea", ComboBox, "", 240, 840, 1455, 315, "Geometric Shapes Areas"),
    row(3, "cboVolume", ComboBox, "", 1800, 840, 1455, 315, "Geometric  Shapes Volumes"),
    inFont(row(4, "Label3", Label, "Helmira Solutions Signed: R.M.K", 720, 1320, 2295, 255),
           FontRole::Signature),
    row(5, "cmdExit", CommandButton, "E&xit", 2760, 1320, 495, 255),
};

} // namespace design

// The main window, with the two selectors that open the calculator windows.
inline constexpr runtime::FormDesc frmMain{
    "frmMain", "Helmira Geometric Calculator", 3405,
    1665,      runtime::IconRole::Main,        design::frmMainControls};

// Returns a new, not yet built instance of the main window.
std::unique_ptr<runtime::Form> makeMain(Navigator &navigator);

} // namespace forms
