/*
 * Describes the cylinder-volume window, which is listed fourth under the volume selector, with a
 * formula over its radius and height boxes. The boxes are read in table order.
 */
#pragma once

#include "forms/calculator.h"
#include "forms/design.h"

namespace forms {

namespace design {

// Both prompt labels take ColorRole::Default through textIn, whereas most other windows leave
// their labels as row gives them.
inline constexpr ControlDesc frmCylinderVolControls[] = {
    row(0, "txtVolCylinderR", TextBox, "", 1320, 120, 1695, 285, "Enter Radius"),
    row(1, "txtVolCylinderH", TextBox, "", 1320, 480, 1695, 285, "Enter Height"),
    row(2, "cmdVolCylinder", CommandButton, "Calculate ", 120, 840, 975, 255),
    row(3, "cmdClear", CommandButton, "Clear", 2520, 1320, 615, 255),
    row(4, "cmdBack", CommandButton, "Back", 120, 1920, 615, 255),
    row(5, "cmdExit", CommandButton, "Close", 2520, 1920, 615, 255),
    inFont(row(6, "Label3", Label, "Helmira Solutions Signed:R.M.K.", 840, 2040, 2175, 255),
           FontRole::Signature),
    textIn(row(7, "Label1", Label, "Enter Radius", 120, 120, 1095, 255), ColorRole::Default),
    textIn(row(8, "Label2", Label, "Enter Height", 120, 480, 1095, 255), ColorRole::Default),
    row(9, "picVol", PictureBox, "", 120, 1320, 1935, 255),
};

} // namespace design

// InputsFirst is the clearing order that the Clear button follows here. The circle, cylinder and
// ellipse area windows and the ellipsoid window use OutputFirst instead.
inline constexpr Calculator frmCylinderVol{
    {"frmCylinderVol", "Volume of Cylinder", 3255, 2325, runtime::IconRole::Calculator,
     design::frmCylinderVolControls},
    {"cboVolume", "Cylinder"},
    "cmdVolCylinder",
    "cmdExit",
    ClearOrder::InputsFirst,
    formula<calc::cylinderVolume>(calc::cylinderVolumeFormula),
};

} // namespace forms
