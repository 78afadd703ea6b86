/*
 * Describes the sphere-area window, the fourth item under the area selector, with a formula over
 * its single radius box.
 */
#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

namespace forms {

namespace design {

// The radius box and the picture box both take ColorRole::Desktop through textIn. The check counts
// picture boxes and requires exactly one, because that box is the output.
inline constexpr ControlDesc frmSphereAreaControls[] = {
    textIn(row(0, "txtAreaSphereRadius", TextBox, "", 1320, 240, 1815, 285, "Enter Radius"),
           ColorRole::Desktop),
    row(1, "cmdAreaSphere", CommandButton, "Calculate", 120, 720, 975, 255),
    row(2, "cmdClear", CommandButton, "Clear", 2520, 1200, 615, 255),
    row(3, "cmdBack", CommandButton, "Back", 120, 1920, 615, 255),
    row(4, "cmdExit", CommandButton, "Close", 2520, 1920, 615, 255),
    inFont(row(5, "Label3", Label, "Helmira Solutions Signed:R.M.K.", 960, 1920, 2175, 255),
           FontRole::Signature),
    row(6, "Label12", Label, "Enter Radius", 120, 240, 1095, 255),
    textIn(row(7, "picArea", PictureBox, "", 120, 1200, 2055, 255), ColorRole::Desktop),
};

} // namespace design

// InputsFirst is the clearing order here, as in the sphere, pyramid and torus windows.
inline constexpr Calculator frmSphereArea{
    {"frmSphereArea", "Area of Sphere", 3255, 2325, runtime::IconRole::Calculator,
     design::frmSphereAreaControls},
    {"cboArea", "Sphere"},
    "cmdAreaSphere",
    "cmdExit",
    ClearOrder::InputsFirst,
    formula<calc::sphereSurface>(calc::sphereSurfaceFormula),
};

} // namespace forms
