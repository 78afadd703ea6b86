/*
 * Describes the sphere-volume window, the first item of the volume selector, with a one-input
 * formula over its radius box.
 */
#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

namespace forms {

namespace design {

inline constexpr ControlDesc frmSphereVolControls[] = {
    row(0, "txtVolSphereRadius", TextBox, "", 1320, 120, 1935, 285, "Enter Radius"),
    row(1, "cmdVolSphere", CommandButton, "Calculate", 120, 600, 975, 255),
    row(2, "cmdClear", CommandButton, "Clear", 2520, 1080, 615, 255),
    row(3, "cmdBack", CommandButton, "Back", 120, 1920, 615, 255),
    row(4, "cmdExit", CommandButton, "Close", 2520, 1920, 615, 255),
    inFont(row(5, "Label3", Label, "Helmira Solutions Signed:R.M.K.", 1080, 1920, 2175, 255),
           FontRole::Signature),
    row(6, "Label19", Label, "Enter Radius", 120, 120, 1335, 255),
    row(7, "picVol", PictureBox, "", 120, 1080, 2055, 255),
};

} // namespace design

// Each button name in this record must be a command button of the table above. The selector
// "cboVolume" must be a combo box of the main window, or the compile-time check fails.
inline constexpr Calculator frmSphereVol{
    {"frmSphereVol", "Volume of Sphere", 3255, 2325, runtime::IconRole::Calculator,
     design::frmSphereVolControls},
    {"cboVolume", "Sphere"},
    "cmdVolSphere",
    "cmdExit",
    ClearOrder::InputsFirst,
    formula<calc::sphereVolume>(calc::sphereVolumeFormula),
};

} // namespace forms
